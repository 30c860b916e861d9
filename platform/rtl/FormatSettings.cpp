// Format settings from the C library's locale data.
#include "platform/rtl/FormatSettings.h"

#include <langinfo.h>
#include <locale.h>
#include <cstdlib>
#include <memory>

namespace rtl {

// Fills the settings for numbers, dates and times from a named locale of the C library. FromLocale
// resolves the name, opens that locale, translates its strftime formats into the class library's
// letters, and then derives the separators and the short time format from the translated text, so
// the translation has to come first. When the locale can't be used, the built-in defaults are
// returned instead of an error. One program-wide copy is made on first use, and the getter and
// setter at the end both work on it.
std::string FormatFromStrftime(const std::string& f)
{
    std::string out;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%' || i + 1 >= f.size()) {
            // Letters would read as format letters: quote them.
            const char c = f[i];
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
                out += std::string("\"") + c + "\"";
            else
                out += c;
            continue;
        }
        char d = f[++i];
        // Flags and the E and O modifiers have no counterpart in the format letters and are
        // skipped: "%-d" still gives "dd".
        while ((d == 'E' || d == 'O' || d == '-' || d == '_' || d == '0' || d == '^' || d == '#') && i + 1 < f.size())
            d = f[++i];
        switch (d) {
        case 'd': out += "dd"; break;
        case 'e': out += "d"; break;
        case 'm': out += "mm"; break;
        case 'y': out += "yy"; break;
        case 'Y': out += "yyyy"; break;
        case 'b':
        case 'h': out += "mmm"; break;
        case 'B': out += "mmmm"; break;
        case 'a': out += "ddd"; break;
        case 'A': out += "dddd"; break;
        case 'H':
        case 'I': out += "hh"; break;
        case 'k':
        case 'l': out += "h"; break;
        // Minutes take n because m is the month, so "%H:%M" becomes "hh:nn".
        case 'M': out += "nn"; break;
        case 'S': out += "ss"; break;
        case 'p':
        case 'P': out += "AMPM"; break;
        case 'T': out += "hh:nn:ss"; break;
        case 'R': out += "hh:nn"; break;
        case 'r': out += "hh:nn:ss AMPM"; break;
        case 'D': out += "mm/dd/yy"; break;
        case 'F': out += "yyyy-mm-dd"; break;
        case 'n':
        case 't': out += ' '; break;
        case '%': out += '%'; break;
        default: break;  // time zone, week numbers: nothing the class library shows
        }
    }
    // Drop blanks left at either end by dropped directives.
    const auto first = out.find_first_not_of(' ');
    // "%T %Z", for example, leaves "hh:nn:ss " to be trimmed; an all-blank result becomes the
    // empty string.
    const auto last = out.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
}

namespace {

// First character of a numeric date or time format that is neither a letter nor quoted.
std::string separatorOf(const std::string& format, const std::string& fallback)
{
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Quoted text is literal wording, so the search resumes after its closing quote; an
        // unclosed quote ends it with the fallback.
        if (c == '"') {
            const auto close = format.find('"', i + 1);
            if (close == std::string::npos)
                break;
            i = close;
            continue;
        }
        // "dd.mm.yyyy" gives ".", while blanks are passed over, so "d mmm yyyy" gives the
        // fallback.
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) && c != ' ')
            return std::string(1, c);
    }
    return fallback;
}

struct LocaleDeleter {
    void operator()(locale_t l) const { freelocale(l); }
};

// Read from the locale on first use (thread-safe); replaced only by SetFormatSettings.
TFormatSettings& programSettings()
{
    static TFormatSettings settings = TFormatSettings::FromLocale("");
    return settings;
}

// The locale a name stands for: the environment's when empty.
std::string resolvedLocaleName(const std::string& name)
{
    if (!name.empty())
        return name;
    // The C library's own precedence for the time category; a variable set to nothing counts as
    // unset.
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"})
        if (const char* value = std::getenv(variable); value && *value)
            return value;
    return "C";
}

}  // namespace

TFormatSettings TFormatSettings::FromLocale(const std::string& localeName)
{
    TFormatSettings s;
    const std::string name = resolvedLocaleName(localeName);
    // The C locale has no national format.
    if (name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0)
        return s;
    // A separate locale object leaves the process's global locale untouched.
    locale_t raw = newlocale(LC_ALL_MASK, name.c_str(), locale_t(nullptr));
    if (!raw)
        return s;
    // Frees the locale on each return below. The strings from nl_langinfo_l belong to it, so they
    // are copied into s before that.
    std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleDeleter> loc(raw);
    // Names and separators are passed on as UTF-8 only.
    if (std::string(nl_langinfo_l(CODESET, raw)) != "UTF-8")
        return s;
    const std::string dateFormat = nl_langinfo_l(D_FMT, raw);

    s.ShortDateFormat = FormatFromStrftime(dateFormat);
    s.DateSeparator = separatorOf(s.ShortDateFormat, s.DateSeparator);
    std::string timeFormat = nl_langinfo_l(T_FMT, raw);
    if (timeFormat.empty())
        timeFormat = "%H:%M:%S";
    s.LongTimeFormat = FormatFromStrftime(timeFormat);
    s.TimeSeparator = separatorOf(s.LongTimeFormat, s.TimeSeparator);
    // The short time format: the long one without its seconds.
    s.ShortTimeFormat = s.LongTimeFormat;
    // "hh:nn:ss AMPM" becomes "hh:nn AMPM"; with no separator directly before "ss", the short
    // format stays equal to the long one.
    if (const auto sec = s.ShortTimeFormat.find(s.TimeSeparator + "ss"); sec != std::string::npos)
        s.ShortTimeFormat.erase(sec, s.TimeSeparator.size() + 2);
    // 24-hour locales often leave these strings empty; "AM" and "PM" then remain.
    if (const char* am = nl_langinfo_l(AM_STR, raw); am && *am)
        s.TimeAMString = am;
    if (const char* pm = nl_langinfo_l(PM_STR, raw); pm && *pm)
        s.TimePMString = pm;
    static const nl_item abmon[] = {ABMON_1, ABMON_2, ABMON_3, ABMON_4,  ABMON_5,  ABMON_6,
                                    ABMON_7, ABMON_8, ABMON_9, ABMON_10, ABMON_11, ABMON_12};
    static const nl_item mon[] = {MON_1, MON_2, MON_3, MON_4,  MON_5,  MON_6,
                                  MON_7, MON_8, MON_9, MON_10, MON_11, MON_12};
    // ABDAY_1 and DAY_1 are Sunday, matching index 0 of the day name arrays.
    static const nl_item abday[] = {ABDAY_1, ABDAY_2, ABDAY_3, ABDAY_4, ABDAY_5, ABDAY_6, ABDAY_7};
    static const nl_item day[] = {DAY_1, DAY_2, DAY_3, DAY_4, DAY_5, DAY_6, DAY_7};
    for (int k = 0; k < 12; ++k) {
        s.ShortMonthNames[k] = nl_langinfo_l(abmon[k], raw);
        s.LongMonthNames[k] = nl_langinfo_l(mon[k], raw);
    }
    for (int k = 0; k < 7; ++k) {
        s.ShortDayNames[k] = nl_langinfo_l(abday[k], raw);
        s.LongDayNames[k] = nl_langinfo_l(day[k], raw);
    }
    if (const std::string radix = nl_langinfo_l(RADIXCHAR, raw); !radix.empty())
        s.DecimalSeparator = radix;
    s.ThousandSeparator = nl_langinfo_l(THOUSEP, raw);
    // Picks a mark that differs from the decimal one: a decimal "," gives ".", anything else gives
    // ",".
    if (s.ThousandSeparator.empty())
        s.ThousandSeparator = s.DecimalSeparator == "," ? "." : ",";
    return s;
}

const TFormatSettings& FormatSettings() { return programSettings(); }

// Assigns into the one shared object, so references already handed out by FormatSettings() show
// the new values too.
void SetFormatSettings(const TFormatSettings& settings) { programSettings() = settings; }

}  // namespace rtl
