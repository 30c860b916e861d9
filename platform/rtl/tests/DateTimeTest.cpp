// Date and time values, formats and scanning, driven by injected settings and clock.
#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace rtl;

namespace {
// Day first, 24-hour clock: the settings of the suite's first users.
TFormatSettings dayFirst() { return TFormatSettings::Classic(); }

// Month first with a 12-hour clock. The order of the letters in ShortDateFormat matters for
// reading as well as writing: "3/12/1999" is 12 March here and 3 December under dayFirst().
TFormatSettings unitedStates()
{
    TFormatSettings fs;
    fs.ShortDateFormat = "M/d/yyyy";
    fs.LongTimeFormat = "h:nn:ss AMPM";
    fs.ShortTimeFormat = "h:nn AMPM";
    return fs;
}

// The point as date separator also replaces each slash of a format, so "dd/mm/yyyy" prints
// "07.03.2026" with these settings.
TFormatSettings german()
{
    TFormatSettings fs;
    fs.ShortDateFormat = "dd.mm.yyyy";
    fs.DateSeparator = ".";
    fs.DecimalSeparator = ",";
    fs.ThousandSeparator = ".";
    return fs;
}
}  // namespace

// A date is a count of days from 1899-12-30, which is day 0, and the fraction is the time of day,
// so noon is 0.5. Dates and times can therefore be added together.
TEST(DateTime, EncodeAndDecode)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
    EXPECT_EQ(EncodeDate(2000, 2, 29), 36585);
    EXPECT_EQ(EncodeDate(1, 1, 1), -693593);
    EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    // Fields out of range raise instead of carrying over: 1999 has no 29 February, and 31 April
    // does not turn into 1 May.
    for (auto [y, m, d] : {std::tuple{1999, 2, 29}, {2000, 13, 1}, {0, 1, 1}, {2024, 4, 31}})
        EXPECT_THROW(EncodeDate(y, m, d), EConvertError) << y << "-" << m << "-" << d;
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);

    int y, m, d, h, n, s, ms;
    DecodeDate(EncodeDate(2026, 12, 17) + EncodeTime(23, 59, 58, 999), y, m, d);
    EXPECT_EQ((std::tuple{y, m, d}), (std::tuple{2026, 12, 17}));
    DecodeTime(EncodeTime(23, 59, 58, 999), h, n, s, ms);
    EXPECT_EQ((std::tuple{h, n, s, ms}), (std::tuple{23, 59, 58, 999}));
    // The value is 1e-11 of a day short of midnight, under a thousandth of a millisecond, so
    // rounding carries it into day 36586.
    DecodeDate(36585.99999999999, y, m, d);  // rounds to the millisecond: the next day
    EXPECT_EQ((std::tuple{y, m, d}), (std::tuple{2000, 3, 1}));
    // Days are numbered from Sunday as 1, which makes Thursday 5 and Saturday 7.
    EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 17)), 5);  // Thursday
    EXPECT_EQ(DayOfWeek(0), 7);                         // 1899-12-30, a Saturday
}

// The time is left out when hour, minute and second are all zero, so half a second past midnight
// still prints as a bare date. In 12-hour form, hour 0 is written as 12 AM.
TEST(DateTime, DateTimeToStrHasNoTimePartAtMidnight)
{
    const TDateTime midnight = EncodeDate(2026, 12, 17);
    EXPECT_EQ(DateTimeToStr(midnight, dayFirst()), "17/12/2026");
    EXPECT_EQ(DateTimeToStr(midnight + EncodeTime(9, 5, 3, 0), dayFirst()), "17/12/2026 09:05:03");
    EXPECT_EQ(DateTimeToStr(midnight + EncodeTime(0, 0, 0, 500), dayFirst()), "17/12/2026");  // ms do not count
    EXPECT_EQ(DateTimeToStr(midnight + EncodeTime(13, 5, 3, 0), unitedStates()), "12/17/2026 1:05:03 PM");
    EXPECT_EQ(DateToStr(midnight, german()), "17.12.2026");
    EXPECT_EQ(TimeToStr(EncodeTime(0, 30, 0, 0), unitedStates()), "12:30:00 AM");
}

// Valid days run from -693593 (1 January of year 1) to 2958465 (31 December 9999), judged after
// rounding to the millisecond. 2958465.99999999 is 0.864 ms short of midnight, rounds to
// 23:59:59.999 and still fits. For negative values the whole part is cut toward zero and the
// fraction counts forward, so -0.5 is noon of day 0, just as 0.5 is.
TEST(DateTime, OnlyYearsOneToNineThousandNineHundredNinetyNineAreDates)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        const char* text;  // nullptr: no date
    } cases[] = {
        {1e20, nullptr},
        {-1e20, nullptr},
        {700000, "13/07/3816"},
        {-700000, nullptr},
        {3e6, nullptr},
        {2958465, "31/12/9999"},
        {2958465.99999999, "31/12/9999 23:59:59"},
        {2958465.9999999999, nullptr},  // rounds to the millisecond: year 10000
        {2958466, nullptr},
        {-693593, "01/01/0001"},
        {-693593.5, "01/01/0001 12:00:00"},  // before day 0 the fraction is still the time of day
        {-693594, nullptr},
        {std::nan(""), nullptr},
        {inf, nullptr},
        {-inf, nullptr},
        {-0.5, "30/12/1899 12:00:00"},
        {60, "28/02/1900"},
        {61, "01/03/1900"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The range test and the conversions must agree: a value it refuses has to raise in each
        // function below, and one it accepts has to print.
        EXPECT_EQ(IsDateTimeInRange(c.value), c.text != nullptr);
        if (c.text) {
            EXPECT_EQ(DateTimeToStr(c.value, dayFirst()), c.text);
            continue;
        }
        int y, m, d;
        EXPECT_THROW(DateTimeToStr(c.value, dayFirst()), EConvertError);
        EXPECT_THROW(DecodeDate(c.value, y, m, d), EConvertError);
        // The variable y fills two of the output slots because only the exception matters here.
        EXPECT_THROW(DecodeTime(c.value, y, m, d, y), EConvertError);
        EXPECT_THROW(DayOfWeek(c.value), EConvertError);
    }
}

// One letter prints without padding, two pad with a zero. An m means month unless it follows an h.
// An am/pm marker turns the whole format to the 12-hour clock even though it stands after the
// hour, so 14 prints as 2, and the marker keeps the case it was written in. Text in single or
// double quotes is copied as it is.
TEST(DateTime, FormatDateTimeLetters)
{
    const TDateTime t = EncodeDate(2026, 3, 7) + EncodeTime(14, 5, 9, 42);
    const TFormatSettings fs = dayFirst();
    struct Case {
        const char* format;
        const char* text;
    } cases[] = {
        {"hh:nn", "14:05"},           {"hh:mm", "14:05"},  // m right after h is minutes
        {"dd/mm/yyyy", "07/03/2026"}, {"d/m/yy", "7/3/26"},
        {"mmm mmmm", "Mar March"},    {"ddd dddd", "Sat Saturday"},
        {"h:n:s.zzz", "14:5:9.042"},  {"h am/pm", "2 pm"},
        {"hh AM/PM", "02 PM"},        {"h a/p", "2 p"},
        {"hh ampm", "02 PM"},         {"t", "14:05"},
        {"tt", "14:05:09"},           {"ddddd", "07/03/2026"},
        {"'at' hh\"h\"", "at 14h"},   {"yyyy-mm-dd", "2026-03-07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.format, t, fs), c.text) << c.format;
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", t, german()), "07.03.2026");
}

TEST(DateTime, StrToDateFollowsTheShortDateFormat)
{
    // Pins today to 17 December 2026, 06:00. Without it the rows with a missing or two-digit year
    // would change their result as the real year moves on.
    ScopedClock clock(EncodeDate(2026, 12, 17) + 0.25);
    // A two-digit year falls in the hundred years starting 50 before the current one, here 1976 to
    // 2075: 76 gives 1976, while 75 would lie before the window and gives 2075.
    struct Case {
        const char* text;
        TFormatSettings fs;
        int y, m, d;
    } cases[] = {
        {"3/12/1999", dayFirst(), 1999, 12, 3},
        {"3/12/1999", unitedStates(), 1999, 3, 12},
        {" 03 / 12 / 1999 ", dayFirst(), 1999, 12, 3},
        {"3/12", dayFirst(), 2026, 12, 3},   // the current year
        {"1/2/99", dayFirst(), 1999, 2, 1},  // window of 50 years before 2026
        {"1/2/76", dayFirst(), 1976, 2, 1},
        {"1/2/75", dayFirst(), 2075, 2, 1},
        {"17.12.2026", german(), 2026, 12, 17},
    };
    for (const auto& c : cases) {
        int y, m, d;
        DecodeDate(StrToDate(c.text, c.fs), y, m, d);
        EXPECT_EQ((std::tuple{y, m, d}), (std::tuple{c.y, c.m, c.d})) << c.text;
    }
    // Besides dates that do not exist, this covers a separator other than the one in the settings
    // ("1-2-2000") and a fourth part.
    for (const char* bad : {"", "31/2/2000", "1/2/3/4", "12a", "1-2-2000", "12345/1/1"}) {
        try {
            StrToDate(bad, dayFirst());
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + std::string(bad) + "' is not a valid date");
        }
    }
}

// Parts left out count as zero. The AM/PM marker may stand before or after the time in either
// case; 12 AM is hour 0.
TEST(DateTime, StrToTimeAndStrToDateTime)
{
    struct Case {
        const char* text;
        int h, n, s, ms;
    } cases[] = {
        {"10", 10, 0, 0, 0},         {"10:30", 10, 30, 0, 0},
        {"10:30:15", 10, 30, 15, 0}, {"10:30:15.250", 10, 30, 15, 250},
        {"12:00 AM", 0, 0, 0, 0},    {"1:05 pm", 13, 5, 0, 0},
        {"PM 2:00", 14, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int h, n, s, ms;
        DecodeTime(StrToTime(c.text, dayFirst()), h, n, s, ms);
        EXPECT_EQ((std::tuple{h, n, s, ms}), (std::tuple{c.h, c.n, c.s, c.ms})) << c.text;
    }
    // A marker rules out hours above 12, a colon must be followed by a number, and left-over text
    // is an error.
    for (const char* bad : {"", "25:00", "13:00 PM", "10:", "10:30 x"})
        EXPECT_THROW(StrToTime(bad, dayFirst()), EConvertError) << bad;

    EXPECT_EQ(StrToDateTime("17/12/2026 12:00", dayFirst()), EncodeDate(2026, 12, 17) + 0.5);
    EXPECT_EQ(StrToDateTime("17/12/2026", dayFirst()), EncodeDate(2026, 12, 17));
    // A time alone is accepted and lands on day 0, so 18:00 is simply 0.75.
    EXPECT_EQ(StrToDateTime("18:00", dayFirst()), 0.75);
    EXPECT_THROW(StrToDateTime("17/12/2026 x", dayFirst()), EConvertError);
    // What DateTimeToStr writes reads back.
    const TDateTime t = EncodeDate(2001, 9, 8) + EncodeTime(7, 6, 5, 0);
    // The comparison is exact, which works because t has no milliseconds: the long time formats
    // stop at seconds and would lose them.
    for (const auto& fs : {dayFirst(), unitedStates(), german()})
        EXPECT_EQ(StrToDateTime(DateTimeToStr(t, fs), fs), t) << DateTimeToStr(t, fs);
}

// ScopedClock overrides the clock for as long as the object lives, hence the inner block. Date and
// Time split the same moment into its whole days and its fraction.
TEST(DateTime, ClockCanBeReplaced)
{
    const TDateTime fixed = EncodeDate(2026, 12, 17) + EncodeTime(1, 2, 3, 0);
    {
        ScopedClock clock(fixed);
        EXPECT_EQ(Now(), fixed);
        EXPECT_EQ(Date(), EncodeDate(2026, 12, 17));
        // Taking the fraction out of a value above 46000 loses some low bits, so this allows 1e-9
        // of a day, under a tenth of a millisecond.
        EXPECT_NEAR(Time(), EncodeTime(1, 2, 3, 0), 1e-9);
    }
    EXPECT_GT(Now(), EncodeDate(2020, 1, 1));
}
