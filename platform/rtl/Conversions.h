// Pascal and class-library number conversions: Val, StrToInt, StrToFloat, FloatToStrF,
// FormatFloat, Trunc, Round and Win32 MulDiv.
//
// Behaviour callers rely on:
//   Val(s, v)        -> 0, or the 1-based position of the first character it could not take
//                      (one past the end when the text stops early, e.g. "" gives 1, "-" gives 2).
//                      v holds what was read up to there ("12a" -> 12, position 3; "abc" -> 0).
//                      Integers: leading blanks, a sign, hex after "$", "x" or "0x"; decimal
//                      overflow of the target is an error at the digit that overflows; hex takes
//                      up to the target's bit pattern. Reals: leading blanks, sign, digits, ".",
//                      digits, exponent "e"/"E" with sign; always "." whatever the locale.
//   StrToInt(s)      Val of a 32-bit integer; any error raises EConvertError
//                      "'<s>' is not a valid integer value". StrToIntDef gives a default instead.
//   StrToFloat(s)    blanks around, the settings' decimal separator, no thousand separators;
//                      EConvertError "'<s>' is not a valid floating point value".
//   FloatToStrF(v, ffGeneral, precision, digits)   shortest fixed or scientific text with at
//                      most `precision` significant digits (clamped to 2..18; the class library
//                      never gives fewer than two), scientific when the integer part needs more
//                      digits than that or |v| < 0.0001 (not 0.00001); `digits` = least exponent digits (0..4).
//                      ffFixed and ffNumber: `digits` decimals (ffNumber with thousand separators).
//   FloatToStr(v)    FloatToStrF(v, ffGeneral, 15, 0).
//   FormatFloat(fmt, v)   '0' and '#' digit places, '.' the decimal point, ',' thousand groups,
//                      "..." and '...' literal text, up to three ';' sections (positive, negative,
//                      zero); with '#' only, zero prints nothing ("###,###" of 0 is ""). Values
//                      round half away from zero. Exponent formats ("0.0E+00") are not supported
//                      (the text shows them as literal letters).
//   Trunc(v), Round(v)   64-bit; Round rounds half to even (the FPU's rounding); a value out of range
//                      raises EInvalidOp.
//   MulDiv(a, b, c)  a*b/c with a 64-bit product, rounded half away from zero; -1 when c is 0 or the
//                      result does not fit in 32 bits.
// Number texts are UTF-8; decimal and thousand separators come from a TFormatSettings (default:
// the program's, FormatSettings()).
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

RTL_DECLARE_EXCEPTION(EMathError, Exception);
RTL_DECLARE_EXCEPTION(EInvalidOp, EMathError);

int Val(std::string_view s, std::int32_t& value);
int Val(std::string_view s, std::int64_t& value);
int Val(std::string_view s, double& value);

std::int32_t StrToInt(std::string_view s);
std::int32_t StrToIntDef(std::string_view s, std::int32_t def);
std::int64_t StrToInt64(std::string_view s);
std::string IntToStr(std::int64_t value);
// Upper-case hex digits, at least `digits` of them; a negative value shows its bit pattern
// (8 digits for 32-bit values, 16 for 64-bit ones).
std::string IntToHex(std::int32_t value, int digits);
std::string IntToHex(std::int64_t value, int digits);

double StrToFloat(std::string_view s, const TFormatSettings& fs = FormatSettings());
bool TryStrToFloat(std::string_view s, double& value, const TFormatSettings& fs = FormatSettings());

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
// ffExponent and ffCurrency are not used by the suite: they format as ffGeneral.
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& fs = FormatSettings());
std::string FloatToStr(double value, const TFormatSettings& fs = FormatSettings());
std::string FormatFloat(std::string_view format, double value, const TFormatSettings& fs = FormatSettings());

std::int64_t Trunc(double value);
std::int64_t Round(double value);
std::int32_t MulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator);

}  // namespace rtl
