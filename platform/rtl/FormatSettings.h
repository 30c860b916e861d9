// The locale's number and date formats (the class library's TFormatSettings and its globals).
//
// Replaces DecimalSeparator, ThousandSeparator, DateSeparator, TimeSeparator, ShortDateFormat,
// LongDateFormat, ShortTimeFormat, LongTimeFormat, the AM/PM strings and the month and day
// names. Every conversion takes a TFormatSettings; the default argument is the program's value,
// taken once from the user's locale (LC_ALL/LC_TIME/LC_NUMERIC through nl_langinfo). Tests pass
// their own value, e.g. TFormatSettings::Classic() with fields changed.
//
// Differences on Linux: the locale's strftime formats are translated to the class library's
// format letters (%d -> dd, %m -> mm, %Y -> yyyy, %H -> hh, %M -> nn, %p -> AMPM ...). The "C"
// locale has no national format: it maps to Classic(), the day-first numeric form
// dd/mm/yyyy hh:nn:ss with "." as decimal and "," as thousand separator.
#pragma once

#include <array>
#include <string>

namespace rtl {

struct TFormatSettings {
    std::string DecimalSeparator = ".";
    std::string ThousandSeparator = ",";
    std::string DateSeparator = "/";
    std::string TimeSeparator = ":";
    std::string ShortDateFormat = "dd/mm/yyyy";
    std::string LongDateFormat = "dddd, d mmmm yyyy";
    std::string ShortTimeFormat = "hh:nn";
    std::string LongTimeFormat = "hh:nn:ss";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> LongMonthNames{"January", "February", "March",     "April",   "May",      "June",
                                               "July",    "August",   "September", "October", "November", "December"};
    std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    // Two-digit years fall in the 100 years ending this many years after the current year
    // (the class library's TwoDigitYearCenturyWindow; 0 = the current century).
    int TwoDigitYearCenturyWindow = 50;

    static TFormatSettings Classic() { return {}; }
    // The settings of a locale ("" = the user's, from the environment). Unknown locales give Classic().
    static TFormatSettings FromLocale(const std::string& localeName = "");
};

// The program's settings: the user's locale, read once.
const TFormatSettings& FormatSettings();
// Replaces the program's settings (a program may fix its formats; tests prefer passing their own).
// Call it before other threads format anything.
void SetFormatSettings(const TFormatSettings& settings);

// A strftime format (as nl_langinfo gives it) in the class library's letters.
std::string FormatFromStrftime(const std::string& strftimeFormat);

}  // namespace rtl
