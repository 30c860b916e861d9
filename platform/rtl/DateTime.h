// Dates and times of the class library: TDateTime, encode/decode, the clock, and the text
// conversions driven by a TFormatSettings.
//
// TDateTime is the class library's value: days since 1899-12-30 (local time), the time of day
// as the fraction. Behaviour kept:
//   EncodeDate/EncodeTime raise EConvertError "Invalid argument to date encode" / "... time encode".
//   DecodeDate/DecodeTime round to the millisecond first (0.99999999999 is the next day).
//   Only years 1 to 9999 are dates: DecodeDate, DecodeTime, DayOfWeek and the formatting of a
//     value outside them (NaN and infinities too) raise EConvertError "Invalid argument to date
//     decode"; IsDateTimeInRange asks first.
//   FormatDateTime(fmt, dt): the class library's letters, case-insensitive: d dd ddd dddd ddddd
//     (short date) dddddd (long date), m mm mmm mmmm (minutes right after an h), yy yyyy, h hh,
//     n nn, s ss, z zzz, t (short time) tt (long time), am/pm a/p ampm (12-hour clock for the
//     hours before them), c (short date, then the long time unless it is exactly midnight),
//     / and : (the settings' separators), "..." and '...' literal.
//   DateToStr = "ddddd", TimeToStr = "tt", DateTimeToStr = "c" (no time part at midnight).
//   StrToDate: numbers in the order of ShortDateFormat's d, m, y letters, separated by
//     DateSeparator, blanks allowed around them; two numbers take the current year; years of
//     one or two digits fall in the TwoDigitYearCenturyWindow. StrToTime: h[:n[:s[.z]]] with an
//     optional AM/PM (the settings' strings or "AM"/"PM") before or after. StrToDateTime: a date
//     with an optional time, or a time alone. The whole text must be used (no
//     trailing text passes); failures raise EConvertError "'<s>' is not a valid date" /
//     "... time" / "... date and time"; the Try forms answer false instead.
//   Now/Date/Time read the clock in force: the system's local time, or a test's (ScopedClock).
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <functional>
#include <string>
#include <string_view>

namespace rtl {

using TDateTime = double;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

bool TryEncodeDate(int year, int month, int day, TDateTime& out);
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
// The value is a moment of years 1 to 9999 once rounded to the millisecond.
bool IsDateTimeInRange(TDateTime value);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec);
// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime value);

TDateTime Now();
TDateTime Date();
TDateTime Time();

// Replaces the clock for its lifetime (tests, golden files).
class ScopedClock {
public:
    explicit ScopedClock(std::function<TDateTime()> now);
    explicit ScopedClock(TDateTime fixed) : ScopedClock([fixed] { return fixed; }) {}
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    std::function<TDateTime()> previous_;
};

std::string FormatDateTime(std::string_view format, TDateTime value, const TFormatSettings& fs = FormatSettings());
std::string DateToStr(TDateTime value, const TFormatSettings& fs = FormatSettings());
std::string TimeToStr(TDateTime value, const TFormatSettings& fs = FormatSettings());
std::string DateTimeToStr(TDateTime value, const TFormatSettings& fs = FormatSettings());

bool TryStrToDate(std::string_view s, TDateTime& value, const TFormatSettings& fs = FormatSettings());
bool TryStrToTime(std::string_view s, TDateTime& value, const TFormatSettings& fs = FormatSettings());
bool TryStrToDateTime(std::string_view s, TDateTime& value, const TFormatSettings& fs = FormatSettings());
TDateTime StrToDate(std::string_view s, const TFormatSettings& fs = FormatSettings());
TDateTime StrToTime(std::string_view s, const TFormatSettings& fs = FormatSettings());
TDateTime StrToDateTime(std::string_view s, const TFormatSettings& fs = FormatSettings());

}  // namespace rtl
