// TDateTime arithmetic, the clock, and date/time formatting and scanning.
#include "platform/rtl/DateTime.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <sys/time.h>

namespace rtl {
namespace {

constexpr std::int64_t kMsPerDay = 86400000;
constexpr int kDaysFrom1970To1899 = 25569;  // 1970-01-01 is day 25569 of TDateTime

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // March becomes month 0, and (153 * month + 2) / 5 gives the days before it: 0, 31, 61, 92 and
    // so on. The -3 wraps in unsigned arithmetic and still yields m - 3.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 moves the origin from 0000-03-01 to 1970-01-01. That
    // date gives era 4 and day 135080 in it: 584388 + 135080 - 719468 = 0.
    return era * 146097 + std::int64_t(doe) - 719468;
}

// The inverse of daysFromCivil, with the same March-based years and 400-year eras.
void civilFromDays(std::int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // The divisions take the leap days out before dividing by 365; without them the last days of a
    // long stretch would be counted into the following year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2));
}

constexpr std::int64_t kFirstDay = -693593;  // 0001-01-01
constexpr std::int64_t kLastDay = 2958465;   // 9999-12-31

// Whole days and milliseconds of the day, after rounding to the millisecond; false for a value
// outside years 1 to 9999 (NaN and infinities included), which is checked before any integer
// conversion so that no value can overflow one.
bool trySplit(TDateTime value, std::int64_t& days, std::int64_t& ms)
{
    // A coarse check, two days wide on either side, just to keep the product within 64 bits. The
    // exact limits are tested at the end, because rounding to the millisecond can carry the value
    // into the next day.
    if (!(value > double(kFirstDay - 2) && value < double(kLastDay + 2)))
        return false;
    const std::int64_t total = std::llround(value * double(kMsPerDay));
    days = total / kMsPerDay;
    // The time of day is the size of the fraction even for negative values: -1.25 is day -1 at
    // 06:00, not 18:00 of the day before. TryStrToDateTime builds its values by the same rule.
    ms = (total < 0 ? -total : total) % kMsPerDay;
    return days >= kFirstDay && days <= kLastDay;
}

// The throwing form of trySplit. DecodeDate, DecodeTime and DayOfWeek all go through it, so they
// agree on which day a value just before midnight rounds to.
void split(TDateTime value, std::int64_t& days, std::int64_t& ms)
{
    if (!trySplit(value, days, ms))
        throw EConvertError("Invalid argument to date decode");
}

TDateTime systemNow()
{
    timeval tv{};
    gettimeofday(&tv, nullptr);
    const std::time_t seconds = tv.tv_sec;
    std::tm local{};
    localtime_r(&seconds, &local);
    // Local time, to the millisecond. localtime_r may report second 60 for a leap second, which
    // EncodeTime would reject with an exception, hence the limit of 59.
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), int(tv.tv_usec / 1000));
}

// The one place the current time comes from: Now, and through it Date and Time, call whatever
// function is held here. It is returned by reference so that ScopedClock can exchange it.
std::function<TDateTime()>& clock()
{
    static std::function<TDateTime()> now = systemNow;
    return now;
}

// Changes ASCII letters alone and leaves the bytes of UTF-8 sequences as they are.
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

bool startsWithNoCase(std::string_view s, std::string_view prefix)
{
    // An empty prefix counts as no match; otherwise an empty AM or PM text in the settings would
    // match at any position.
    if (prefix.empty() || s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (upper(s[i]) != upper(prefix[i]))
            return false;
    return true;
}

std::string padded(int value, int width)
{
    std::string s = std::to_string(value);
    if (int(s.size()) < width)
        s.insert(0, std::size_t(width) - s.size(), '0');
    return s;
}

// ---- formatting

class Formatter {
public:
    // Decodes the value once for all fields and throws EConvertError if it is out of range. The
    // settings are kept by reference and must outlive the Formatter.
    Formatter(TDateTime value, const TFormatSettings& fs) : fs_(fs)
    {
        DecodeDate(value, year_, month_, day_);
        DecodeTime(value, hour_, min_, sec_, msec_);
        dayOfWeek_ = DayOfWeek(value);
    }

    // Walks the format and appends to out_. Formats named inside a format, such as the short date
    // for "ddddd", are handled by calling it again with level + 1.
    void append(std::string_view format, int level)
    {
        if (level >= 3)
            return;  // a format that names itself
        char last = 0;
        std::size_t i = 0;
        // Takes the rest of a run of the same letter in either case and returns its full length;
        // it starts at 1 because the first letter has already been taken.
        auto count = [&](char letter) {
            int n = 1;
            while (i < format.size() && upper(format[i]) == letter)
                ++i, ++n;
            return n;
        };
        while (i < format.size()) {
            const char raw = format[i++];
            char token = upper(raw);
            if (token >= 'A' && token <= 'Z') {
                // An "m" means minutes when the last field letter before it was an "h". Separators
                // and quoted text do not change `last`, so "hh:mm" works, while a second "mm"
                // after it is a month again because `last` is then 'N'.
                if (token == 'M' && last == 'H')
                    token = 'N';
                last = token;
            }
            switch (token) {
            case 'Y':
            case 'M':
            case 'D': appendDateField(token, count(token), level); break;
            case 'H':
            case 'S':
            case 'Z': {
                const int n = count(token);
                appendTimeField(token, n, token == 'H' && twelveHour(format.substr(i)));
                break;
            }
            case 'N':  // "m" after an hour: the letter as written counts
                // Counting by the token would look for N's and miss the rest of an "mm" run, so
                // the written letter is used.
                appendTimeField(token, count(upper(raw)), false);
                break;
            case 'T': append(count('T') == 1 ? fs_.ShortTimeFormat : fs_.LongTimeFormat, level + 1); break;
            case 'C':
                count('C');
                append(fs_.ShortDateFormat, level + 1);
                // At exactly midnight the time is left out; milliseconds alone do not bring it
                // back.
                if (hour_ != 0 || min_ != 0 || sec_ != 0) {
                    out_ += ' ';
                    append(fs_.LongTimeFormat, level + 1);
                }
                break;
            // The marker test needs the "a" itself, so the text passed starts one character back.
            // The returned count moves i past the marker's remaining letters.
            case 'A': i += appendMarker(format.substr(i - 1)); break;
            case '/': out_ += fs_.DateSeparator; break;
            case ':': out_ += fs_.TimeSeparator; break;
            case '"':
            case '\'': {
                const auto close = format.find(raw, i);
                const std::size_t end = close == std::string_view::npos ? format.size() : close;
                out_ += format.substr(i, end - i);
                // Steps over the closing quote. Without one, the rest of the format has been taken
                // as literal text.
                i = end < format.size() ? end + 1 : end;
                break;
            }
            default: out_ += raw; break;
            }
        }
    }

    std::string result() const { return out_; }

private:
    // y, m, d runs of `n` letters: numbers, names, or the short and long date formats.
    void appendDateField(char token, int n, int level)
    {
        // One or two letters give the last two digits, three or more the full year: 2005 is "05"
        // or "2005".
        if (token == 'Y')
            out_ += n <= 2 ? padded(year_ % 100, 2) : padded(year_, 4);
        else if (token == 'M')
            appendNumberOrName(month_, n, fs_.ShortMonthNames[std::size_t(month_ - 1)],
                               fs_.LongMonthNames[std::size_t(month_ - 1)]);
        else if (n <= 4)
            appendNumberOrName(day_, n, fs_.ShortDayNames[std::size_t(dayOfWeek_ - 1)],
                               fs_.LongDayNames[std::size_t(dayOfWeek_ - 1)]);
        else
            append(n == 5 ? fs_.ShortDateFormat : fs_.LongDateFormat, level + 1);
    }

    // One letter: the number; two: with a leading zero; three: the short name; more: the long one.
    void appendNumberOrName(int number, int n, const std::string& shortName, const std::string& longName)
    {
        out_ += n == 1 ? std::to_string(number) : n == 2 ? padded(number, 2) : n == 3 ? shortName : longName;
    }

    // h, n, s, z runs: one letter without leading zeros, more with them.
    void appendTimeField(char token, int n, bool twelveHours)
    {
        if (token == 'H') {
            int hour = hour_;
            if (twelveHours) {
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out_ += n == 1 ? std::to_string(hour) : padded(hour, 2);
        } else if (token == 'N') {
            out_ += n == 1 ? std::to_string(min_) : padded(min_, 2);
        } else if (token == 'S') {
            out_ += n == 1 ? std::to_string(sec_) : padded(sec_, 2);
        } else {
            out_ += n == 1 ? std::to_string(msec_) : padded(msec_, 3);
        }
    }

    // am/pm, a/p or ampm at the start of `rest` (else a plain "a"); returns the letters it
    // took beyond the first.
    std::size_t appendMarker(std::string_view rest)
    {
        const bool pm = hour_ >= 12;
        if (startsWithNoCase(rest, "am/pm")) {
            out_ += rest.substr(pm ? 3 : 0, 2);  // in the case of the format's letters
            return 4;
        }
        if (startsWithNoCase(rest, "a/p")) {
            out_ += rest[pm ? 2 : 0];
            return 2;
        }
        if (startsWithNoCase(rest, "ampm")) {
            out_ += pm ? fs_.TimePMString : fs_.TimeAMString;
            return 3;
        }
        // No marker here: just this letter is copied, and the letters after it are read as
        // ordinary format tokens.
        out_ += rest[0];
        return 0;
    }

    // An AM/PM marker later in the format makes the hours 12-hour ones.
    static bool twelveHour(std::string_view rest)
    {
        for (std::size_t i = 0; i < rest.size(); ++i) {
            const char c = rest[i];
            if (c == '"' || c == '\'') {
                const auto close = rest.find(c, i + 1);
                // An unclosed quote makes all that follows literal, so no marker can come after
                // it.
                if (close == std::string_view::npos)
                    return false;
                i = close;
            } else if (startsWithNoCase(rest.substr(i), "am/pm") || startsWithNoCase(rest.substr(i), "a/p") ||
                       startsWithNoCase(rest.substr(i), "ampm")) {
                return true;
            }
        }
        return false;
    }

    const TFormatSettings& fs_;
    std::string out_;
    int year_, month_, day_, hour_, min_, sec_, msec_, dayOfWeek_;
};

// ---- scanning

class Scanner {
public:
    // Keeps a view of the text and a reference to the settings, so both must outlive the Scanner.
    // The methods share pos_ and do not move it back when they fail, so another attempt needs a
    // new Scanner or a reset.
    Scanner(std::string_view s, const TFormatSettings& fs) : s_(s), fs_(fs) {}

    bool atEnd()
    {
        blanks();
        return pos_ >= s_.size();
    }
    std::size_t position() const { return pos_; }
    void reset(std::size_t pos) { pos_ = pos; }

    bool date(TDateTime& value)
    {
        int n1, n2, n3, l1, l2, l3;
        if (!number(n1, l1) || !token(fs_.DateSeparator) || !number(n2, l2))
            return false;
        int y, m, d;
        int yearLength = 4;
        const char order = dateOrder();
        // The third number is optional, but a second separator must be followed by one: "1/2" is
        // accepted and "1/2/" is not.
        if (token(fs_.DateSeparator)) {
            if (!number(n3, l3))
                return false;
            switch (order) {
            case 'Y': y = n1, m = n2, d = n3, yearLength = l1; break;
            case 'M': m = n1, d = n2, y = n3, yearLength = l3; break;
            default: d = n1, m = n2, y = n3, yearLength = l3; break;
            }
        } else {
            int unused;
            // Without a year, the current one is taken from the clock. Two numbers are day and
            // month if the short format starts with the day, otherwise month and day.
            DecodeDate(Date(), y, unused, unused);
            if (order == 'D')
                d = n1, m = n2;
            else
                m = n1, d = n2;
        }
        // The number of digits typed decides, not the value: "99" gets a century, while "0099"
        // stays year 99.
        if (yearLength <= 2) {
            int current, unused;
            DecodeDate(Date(), current, unused, unused);
            // The window starts this many years before the current one. In 2024 with a window of
            // 50 it starts at 1974: 80 becomes 1980, while 30 first becomes 1930 and then moves up
            // to 2030. A window of 0 keeps the current century.
            current -= fs_.TwoDigitYearCenturyWindow;
            y += current / 100 * 100;
            if (fs_.TwoDigitYearCenturyWindow > 0 && y < current)
                y += 100;
        }
        return TryEncodeDate(y, m, d, value);
    }

    bool time(TDateTime& value)
    {
        // The AM/PM word may stand before the hour or after the time; the second look further down
        // is made just when none was found here.
        int base = ampm();
        int hour, min = 0, sec = 0, msec = 0, length;
        if (!number(hour, length))
            return false;
        if (token(fs_.TimeSeparator)) {
            if (!number(min, length))
                return false;
            if (token(fs_.TimeSeparator)) {
                if (!number(sec, length))
                    return false;
                if (token(fs_.DecimalSeparator) && !number(msec, length))
                    return false;
            }
        }
        if (base < 0)
            base = ampm();
        if (base >= 0) {
            // With a marker the hour must be 1 to 12. Twelve counts as 0 before the base is added,
            // so 12 AM is 0, 12 PM is 12 and 3 PM is 15.
            if (hour == 0 || hour > 12)
                return false;
            if (hour == 12)
                hour = 0;
            hour += base;
        }
        return TryEncodeTime(hour, min, sec, msec, value);
    }

private:
    void blanks()
    {
        while (pos_ < s_.size() && s_[pos_] == ' ')
            ++pos_;
    }

    // Up to four digits.
    bool number(int& n, int& length)
    {
        blanks();
        std::size_t i = pos_;
        n = 0;
        // The limit is on the value, so "20240115" stops after 2024 and n stays below 10000.
        // Leading zeros do not use up the limit but do count in `length`.
        while (i < s_.size() && n < 1000 && s_[i] >= '0' && s_[i] <= '9')
            n = n * 10 + (s_[i++] - '0');
        if (i == pos_)
            return false;
        length = int(i - pos_);
        pos_ = i;
        return true;
    }

    bool token(const std::string& t)
    {
        blanks();
        // An empty separator setting does not match, as it would succeed without moving on. Blanks
        // before the separator are skipped, so "1 / 2" reads like "1/2".
        if (t.empty() || s_.substr(pos_, t.size()) != t)
            return false;
        pos_ += t.size();
        return true;
    }

    // 0 for AM, 12 for PM, -1 when neither stands here.
    int ampm()
    {
        blanks();
        const std::string_view rest = s_.substr(pos_);
        // The settings' own words are tried before the English ones, which are accepted whatever
        // the settings say.
        for (const auto& [word, base] :
             {std::pair<std::string_view, int>{fs_.TimeAMString, 0}, {"AM", 0}, {fs_.TimePMString, 12}, {"PM", 12}}) {
            if (startsWithNoCase(rest, word)) {
                pos_ += word.size();
                return base;
            }
        }
        return -1;
    }

    // 'D', 'M' or 'Y': which comes first in the short date format.
    char dateOrder() const
    {
        const std::string& f = fs_.ShortDateFormat;
        for (std::size_t i = 0; i < f.size(); ++i) {
            const char c = upper(f[i]);
            if (f[i] == '"' || f[i] == '\'') {
                const auto close = f.find(f[i], i + 1);
                if (close == std::string::npos)
                    break;
                i = close;
            } else if (c == 'D' || c == 'M' || c == 'Y') {
                return c;
            }
        }
        // A format that names no day, month or year outside quotes counts as month first.
        return 'M';
    }

    std::string_view s_;
    const TFormatSettings& fs_;
    std::size_t pos_ = 0;
};

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, since it indexes the table unchecked.
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& out)
{
    // The order matters: the month is checked before DaysInMonth is called with it. `out` is left
    // alone on failure.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    out = TDateTime(daysFromCivil(year, unsigned(month), unsigned(day)) + kDaysFrom1970To1899);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime value;
    if (!TryEncodeDate(year, month, day, value))
        throw EConvertError("Invalid argument to date encode");
    return value;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out)
{
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
        return false;
    // The milliseconds are summed as whole numbers, at most 86399999, and divided once, so 18:00
    // is exactly 0.75.
    out = TDateTime(((hour * 60 + min) * 60 + sec) * 1000 + msec) / TDateTime(kMsPerDay);
    return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec)
{
    TDateTime value;
    if (!TryEncodeTime(hour, min, sec, msec, value))
        throw EConvertError("Invalid argument to time encode");
    return value;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day)
{
    std::int64_t days, ms;
    split(value, days, ms);
    civilFromDays(days - kDaysFrom1970To1899, year, month, day);
}

void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec)
{
    std::int64_t days, ms;
    split(value, days, ms);
    msec = int(ms % 1000);
    sec = int(ms / 1000 % 60);
    min = int(ms / 60000 % 60);
    hour = int(ms / 3600000);
}

bool IsDateTimeInRange(TDateTime value)
{
    std::int64_t days, ms;
    return trySplit(value, days, ms);
}

// Returns 1 for Sunday to 7 for Saturday. The remainder can be as low as -6, so 7 is added to keep
// it from being negative: day 0 gives 13 % 7 + 1 = 7, and day -1 gives 12 % 7 + 1 = 6, a Friday.
int DayOfWeek(TDateTime value)
{
    std::int64_t days, ms;
    split(value, days, ms);
    // 1899-12-30 was a Saturday.
    return int(((days % 7) + 7 + 6) % 7) + 1;
}

TDateTime Now() { return clock()(); }

TDateTime Date() { return std::floor(Now()); }

TDateTime Time()
{
    // The clock is read once; calling Now() and Date() separately could straddle midnight.
    const TDateTime now = Now();
    return now - std::floor(now);
}

// Saves the current clock before putting the new one in place, and the destructor puts it back.
// Nested instances must therefore end in the reverse order of their creation.
ScopedClock::ScopedClock(std::function<TDateTime()> now) : previous_(std::move(clock())) { clock() = std::move(now); }

ScopedClock::~ScopedClock() { clock() = std::move(previous_); }

std::string FormatDateTime(std::string_view format, TDateTime value, const TFormatSettings& fs)
{
    Formatter f(value, fs);
    f.append(format.empty() ? std::string_view("c") : format, 0);
    return f.result();
}

// Goes through the format language: "ddddd" expands to the settings' ShortDateFormat.
std::string DateToStr(TDateTime value, const TFormatSettings& fs) { return FormatDateTime("ddddd", value, fs); }

std::string TimeToStr(TDateTime value, const TFormatSettings& fs) { return FormatDateTime("tt", value, fs); }

std::string DateTimeToStr(TDateTime value, const TFormatSettings& fs) { return FormatDateTime("c", value, fs); }

bool TryStrToDate(std::string_view s, TDateTime& value, const TFormatSettings& fs)
{
    Scanner scan(s, fs);
    TDateTime v;
    // The whole text must be used up apart from trailing blanks, and `value` changes just on
    // success.
    if (!scan.date(v) || !scan.atEnd())
        return false;
    value = v;
    return true;
}

bool TryStrToTime(std::string_view s, TDateTime& value, const TFormatSettings& fs)
{
    Scanner scan(s, fs);
    TDateTime v;
    if (!scan.time(v) || !scan.atEnd())
        return false;
    value = v;
    return true;
}

bool TryStrToDateTime(std::string_view s, TDateTime& value, const TFormatSettings& fs)
{
    Scanner scan(s, fs);
    TDateTime date, time = 0;
    if (scan.date(date) && (scan.atEnd() || (scan.time(time) && scan.atEnd()))) {
        // Before day 0 the time is subtracted, because the fraction's size is the time of day: day
        // -1 at 06:00 is -1.25.
        value = date >= 0 ? date + time : date - time;
        return true;
    }
    // Text that is not a date, with or without a time, is tried from its start as a time alone,
    // which gives a value on day 0.
    return TryStrToTime(s, value, fs);
}

TDateTime StrToDate(std::string_view s, const TFormatSettings& fs)
{
    TDateTime v;
    if (!TryStrToDate(s, v, fs))
        throw EConvertError("'" + std::string(s) + "' is not a valid date");
    return v;
}

TDateTime StrToTime(std::string_view s, const TFormatSettings& fs)
{
    TDateTime v;
    if (!TryStrToTime(s, v, fs))
        throw EConvertError("'" + std::string(s) + "' is not a valid time");
    return v;
}

TDateTime StrToDateTime(std::string_view s, const TFormatSettings& fs)
{
    TDateTime v;
    if (!TryStrToDateTime(s, v, fs))
        throw EConvertError("'" + std::string(s) + "' is not a valid date and time");
    return v;
}

}  // namespace rtl
