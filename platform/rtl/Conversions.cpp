// Number conversions with Pascal's rounding and error positions.
#include "platform/rtl/Conversions.h"

#include <algorithm>
#include <charconv>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace rtl {
namespace {

// A decimal value: Digits (no leading or trailing zeros; empty for zero) scaled so that the first
// digit stands at 10^Exponent.
struct Decimal {
    // For example, 0.0123 is held as "123" with Exponent -2, and 1200 as "12" with Exponent 3.
    std::string Digits;
    int Exponent = 0;
    bool Negative = false;
    bool Zero() const { return Digits.empty(); }
};

// Needs a finite value, because the parsing below looks for the 'e' in the printed text;
// FloatToStrF and FormatFloat both turn NaN and infinities away first. The sign is taken from the
// sign bit, so -0.0 comes back with no digits but Negative set, and callers must test Zero()
// before they print a minus.
Decimal toDecimal(double v)
{
    Decimal d;
    d.Negative = std::signbit(v);
    v = std::fabs(v);
    if (v == 0)
        return d;
    char buffer[80];
    // These are 41 digits of the stored value, not the shortest text that reads back. 1.005 is
    // stored slightly low, so its digits begin 1.00499 and two decimals give 1.00.
    std::snprintf(buffer, sizeof buffer, "%.40e", v);  // glibc prints the exact binary value's digits
    const std::string text = buffer;
    const auto e = text.find('e');
    // Joins the digit before the point to those after it, stepping over the point at index 1:
    // "1.2345000...e+03" ends as "12345" with Exponent 3 once the trailing zeros are gone.
    d.Digits = text.substr(0, 1) + text.substr(2, e - 2);
    d.Exponent = std::stoi(text.substr(e + 1));
    while (!d.Digits.empty() && d.Digits.back() == '0')
        d.Digits.pop_back();
    return d;
}

// Keeps n significant digits, rounding half away from zero.
void roundSignificant(Decimal& d, int n)
{
    if (d.Zero() || n >= int(d.Digits.size()))
        return;
    // With a negative n the first digit lies at least two places below the last kept one, so the
    // value is under a tenth of a unit there and rounds to zero.
    if (n < 0) {
        d.Digits.clear();
        return;
    }
    // The first dropped digit is enough: a 5 there already means at least half a unit, whatever
    // follows it. The sign plays no part, which makes the rounding go away from zero.
    const bool up = d.Digits[std::size_t(n)] >= '5';
    d.Digits.resize(std::size_t(n));
    if (up) {
        int i = n - 1;
        while (i >= 0 && d.Digits[std::size_t(i)] == '9')
            d.Digits[std::size_t(i--)] = '0';
        // The carry ran through every kept digit. "9996" to three digits becomes "999", then
        // "000", then "100" with Exponent one higher, so the length stays n while the value gains
        // a place.
        if (i < 0) {
            d.Digits.insert(d.Digits.begin(), '1');
            d.Digits.pop_back();
            ++d.Exponent;
            if (d.Digits.empty())
                d.Digits = "1";
        } else {
            ++d.Digits[std::size_t(i)];
        }
    }
    // Rounding can leave zeros at the end, and the other functions count Digits.size() as
    // significant digits, so they are stripped again here.
    while (!d.Digits.empty() && d.Digits.back() == '0')
        d.Digits.pop_back();
}

// Keeps `decimals` digits after the point.
void roundDecimals(Decimal& d, int decimals)
{
    if (d.Zero())
        return;
    // Counts the significant digits from the first one down to the last kept decimal. "12345" with
    // Exponent 1 (12.345) and two decimals gives 1 + 1 + 2 = 4 digits.
    const int keep = d.Exponent + 1 + decimals;
    if (keep == 0) {  // only the first dropped digit decides
        if (d.Digits[0] >= '5') {
            d.Digits = "1";
            // The value becomes one unit of the last kept decimal: 0.007 to two decimals has keep
            // = -3 + 1 + 2 = 0, its 7 rounds up, and the result is "1" at Exponent -2, that is
            // 0.01.
            d.Exponent = -decimals;
        } else {
            d.Digits.clear();
        }
        return;
    }
    roundSignificant(d, keep);
}

// Integer digits ("" when below one) and fraction digits (exactly `places`, zero-padded) of d.
void split(const Decimal& d, int places, std::string& integer, std::string& fraction)
{
    integer.clear();
    fraction.clear();
    // Positions past the stored digits are filled with zeros, so "12" with Exponent 3 gives
    // "1200". Zero starts at -1 because its Exponent may be left over from the value before
    // rounding.
    for (int pos = d.Zero() ? -1 : d.Exponent; pos >= 0; --pos) {
        const int index = d.Exponent - pos;
        integer += index < int(d.Digits.size()) ? d.Digits[std::size_t(index)] : '0';
    }
    // Digits beyond `places` are cut, not rounded, so d must already be rounded. A negative index
    // stands for a zero between the point and the first digit: "5" with Exponent -2 gives '0',
    // then '5'.
    for (int k = 1; k <= places; ++k) {
        const int index = d.Exponent + k;
        fraction += index >= 0 && index < int(d.Digits.size()) ? d.Digits[std::size_t(index)] : '0';
    }
}

std::string group(const std::string& digits, const std::string& separator)
{
    std::string out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // A separator goes where a multiple of three digits remains: in "1234567" that is before
        // the 2 (six left) and the 5 (three left). The test on i keeps one from leading a text
        // such as "123".
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits[std::size_t(i)];
    }
    return out;
}

std::string specialText(double v)
{
    // NaN must be tested first, since it compares false with 0 and would otherwise come out as
    // "INF".
    if (std::isnan(v))
        return "NAN";
    return v < 0 ? "-INF" : "INF";
}

// Shared by both integer forms of Val. It sets `out` on each way out, so callers may pass an
// uninitialised variable, and on an error `out` holds the digits accepted so far.
template <class T>
int valInteger(std::string_view s, T& out)
{
    using U = std::make_unsigned_t<T>;
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    bool hex = false;
    if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        hex = true, ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true, i += 2;
    }
    out = 0;
    if (i >= s.size())
        return int(i) + 1;
    // Hex may fill the whole unsigned range, so "$FFFFFFFF" is -1 in 32 bits. Decimal stops at the
    // signed maximum, with one more allowed after a minus so that "-2147483648" can be read.
    const std::uint64_t limit = hex ? std::uint64_t(std::numeric_limits<U>::max())
                                    : std::uint64_t(std::numeric_limits<T>::max()) + (negative ? 1 : 0);
    std::uint64_t value = 0;
    auto result = [&] {
        // The negation is done in unsigned arithmetic, because the lowest value has no positive
        // counterpart in T and negating it there would overflow.
        const U bits = U(value);
        return negative ? T(U(0) - bits) : T(bits);
    };
    for (; i < s.size(); ++i) {
        const char c = s[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        const std::uint64_t next = value * (hex ? 16 : 10) + std::uint64_t(digit);
        // The division test catches a `next` that has wrapped around 64 bits, and the last test
        // catches the final digit. For 32 bits "2147483648" passes the first at 214748364 but
        // fails the second, giving position 10 and 214748364 in `out`.
        if (digit < 0 || value > limit / (hex ? 16 : 10) || next > limit) {
            out = result();
            return int(i) + 1;
        }
        value = next;
    }
    out = result();
    return 0;
}

}  // namespace

int Val(std::string_view s, std::int32_t& value) { return valInteger(s, value); }

int Val(std::string_view s, std::int64_t& value) { return valInteger(s, value); }

int Val(std::string_view s, double& value)
{
    value = 0;
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    const std::size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    // Counts the digits on both sides of the point together, so ".5" and "5." are numbers, while
    // "." alone has none and gives position 2.
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++digits;
    }
    int error = 0;
    std::size_t end = i;  // end of the part that makes a number
    if (digits == 0) {
        return int(i) + 1;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        std::size_t expDigits = 0;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9')
            ++j, ++expDigits;
        // An exponent without digits is left out of the converted part, yet the mantissa still
        // counts: "1e" gives the value 1 and error position 3.
        if (expDigits == 0)
            error = int(j) + 1;
        else
            end = j;
        i = j;
    }
    if (!error && i < s.size())
        error = int(i) + 1;
    std::string text(s.substr(start, end - start));
    // std::from_chars takes a leading minus but not a plus, so the plus is removed. It ignores the
    // locale, which keeps "." as the point everywhere.
    if (!text.empty() && text[0] == '+')
        text.erase(0, 1);
    double parsed = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // Too large for a double: the position after the number is reported.
        value = text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
        return error ? error : int(end) + 1;
    }
    value = parsed;
    return error;
}

std::int32_t StrToInt(std::string_view s)
{
    std::int32_t v;
    if (Val(s, v) != 0)
        throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
    return v;
}

std::int32_t StrToIntDef(std::string_view s, std::int32_t def)
{
    std::int32_t v;
    // The partly read number is dropped on an error: "12a" gives def, not 12.
    return Val(s, v) == 0 ? v : def;
}

std::int64_t StrToInt64(std::string_view s)
{
    std::int64_t v;
    if (Val(s, v) != 0)
        throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
    return v;
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

static std::string hexText(std::uint64_t bits, int digits)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The loop body runs at least once so that zero gives "0". Digits come out lowest first and
    // are therefore inserted at the front; `digits` is a minimum and longer results are not cut.
    do {
        out.insert(out.begin(), hex[bits & 15]);
        bits >>= 4;
    } while (bits);
    if (int(out.size()) < digits)
        out.insert(0, std::size_t(digits) - out.size(), '0');
    return out;
}

// The cast to 32 unsigned bits comes before widening to 64, otherwise -1 would be sign-extended
// and show sixteen F's instead of eight.
std::string IntToHex(std::int32_t value, int digits) { return hexText(std::uint32_t(value), digits); }

std::string IntToHex(std::int64_t value, int digits) { return hexText(std::uint64_t(value), digits); }

// Leaves `value` untouched when it returns false. The text is rewritten to use "." because Val
// knows no other separator.
bool TryStrToFloat(std::string_view s, double& value, const TFormatSettings& fs)
{
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return false;
    s = s.substr(first, s.find_last_not_of(' ') - first + 1);
    std::string text(s);
    // With another separator set, a "." is refused rather than read as a decimal point. Just the
    // first separator is replaced, so with a comma "1,2,3" becomes "1.2,3" and Val rejects it.
    if (fs.DecimalSeparator != ".") {
        if (text.find('.') != std::string::npos)
            return false;
        if (const auto at = text.find(fs.DecimalSeparator); at != std::string::npos)
            text.replace(at, fs.DecimalSeparator.size(), ".");
    }
    double v;
    if (Val(text, v) != 0 || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

double StrToFloat(std::string_view s, const TFormatSettings& fs)
{
    double v;
    if (!TryStrToFloat(s, v, fs))
        throw EConvertError("'" + std::string(s) + "' is not a valid floating point value");
    return v;
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs)
{
    if (!std::isfinite(value))
        return specialText(value);
    precision = std::clamp(precision, 2, 18);
    Decimal d = toDecimal(value);
    const bool fixed = format == ffFixed || format == ffNumber;
    if (fixed) {
        digits = std::clamp(digits, 0, 18);
        // One rounding, at whichever position comes first: the precision or the decimals.
        if (d.Zero() || d.Exponent + 1 + digits <= precision)
            roundDecimals(d, digits);
        else
            roundSignificant(d, precision);
    } else {
        roundSignificant(d, precision);
    }
    // Tested after rounding, and before the sign is made, so -0.001 with two decimals gives "0.00"
    // without a minus.
    if (d.Zero()) {
        return fixed && digits > 0 ? "0" + fs.DecimalSeparator + std::string(std::size_t(digits), '0') : "0";
    }
    const std::string sign = d.Negative ? "-" : "";
    // Exponent is the one after rounding, which can have grown by a carry. Fixed formats also fall
    // through to scientific text when the integer part is too long: 12345 with precision 2 and no
    // decimals gives "1.2E4".
    if (fixed && d.Exponent < precision) {
        std::string integer, fraction;
        split(d, digits, integer, fraction);
        if (integer.empty())
            integer = "0";
        if (format == ffNumber)
            integer = group(integer, fs.ThousandSeparator);
        return sign + integer + (digits > 0 ? fs.DecimalSeparator + fraction : "");
    }
    if (d.Exponent >= precision || d.Exponent < -4) {
        std::string out = sign + d.Digits.substr(0, 1);
        if (d.Digits.size() > 1)
            out += fs.DecimalSeparator + d.Digits.substr(1);
        std::string exponent = std::to_string(std::abs(d.Exponent));
        const int least = std::clamp(digits, 0, 4);
        if (int(exponent.size()) < least)
            exponent.insert(0, std::size_t(least) - exponent.size(), '0');
        return out + "E" + (d.Exponent < 0 ? "-" : "") + exponent;
    }
    std::string integer, fraction;
    // The number of stored digits that lie after the point: "12345" with Exponent 1 has 5 - 1 - 1
    // = 3, giving 12.345. It would be negative for "12" with Exponent 3, hence the lower bound of
    // zero.
    const int places = std::max(0, int(d.Digits.size()) - d.Exponent - 1);
    split(d, places, integer, fraction);
    if (integer.empty())
        integer = "0";
    return sign + integer + (fraction.empty() ? "" : fs.DecimalSeparator + fraction);
}

std::string FloatToStr(double value, const TFormatSettings& fs) { return FloatToStrF(value, ffGeneral, 15, 0, fs); }

namespace {

// One section of a FormatFloat pattern, read once.
struct Section {
    // A view into the caller's format string, which must outlive the Section. As an example of the
    // counts, "#,##0.0#" has 4 integer places with at least 1 shown, and 2 fraction places with at
    // least 1 shown.
    std::string_view text;
    int integerPlaces = 0;
    int leastInteger = 0;
    int fractionPlaces = 0;
    int leastFraction = 0;
    bool thousands = false;
};

Section analyse(std::string_view text)
{
    Section s;
    s.text = text;
    bool afterPoint = false;
    int firstZero = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            const auto close = text.find(c, i + 1);
            i = close == std::string_view::npos ? text.size() : close;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++s.fractionPlaces;
                if (c == '0')
                    s.leastFraction = s.fractionPlaces;
            } else {
                if (c == '0' && firstZero < 0)
                    firstZero = s.integerPlaces;
                ++s.integerPlaces;
            }
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else if (c == ',') {
            s.thousands = true;
        }
    }
    // Every integer place from the first '0' up to the point is mandatory, even if written '#':
    // "0##" asks for at least three digits.
    s.leastInteger = firstZero < 0 ? 0 : s.integerPlaces - firstZero;
    return s;
}

// Semicolons inside quotes do not split. The result has at least one entry, which callers rely on
// when they take the first: an empty format gives one empty section.
std::vector<std::string_view> sections(std::string_view format)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '"' || c == '\'') {
            const auto close = format.find(c, i + 1);
            i = close == std::string_view::npos ? format.size() - 1 : close;
        } else if (c == ';') {
            out.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(format.substr(start));
    return out;
}

// Expects a value already rounded to this section's fractionPlaces. It works out the final integer
// and fraction texts first, then walks the pattern and drops them into the digit places.
std::string render(const Section& s, const Decimal& rounded, bool withSign, const TFormatSettings& fs)
{
    std::string integer, fraction;
    split(rounded, s.fractionPlaces, integer, fraction);
    while (int(fraction.size()) > s.leastFraction && fraction.back() == '0')
        fraction.pop_back();
    if (int(integer.size()) < s.leastInteger)
        integer.insert(0, std::size_t(s.leastInteger) - integer.size(), '0');
    // Grouping comes after the zero padding so that padded zeros are grouped too: "0,000" of 12
    // gives "0,012".
    if (s.thousands)
        integer = group(integer, fs.ThousandSeparator);

    std::string out = withSign ? "-" : "";
    bool integerDone = false;
    bool afterPoint = false;
    std::size_t nextFraction = 0;
    const std::string_view text = s.text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            const auto close = text.find(c, i + 1);
            const std::size_t end = close == std::string_view::npos ? text.size() : close;
            out += text.substr(i + 1, end - i - 1);
            i = end;
        } else if ((c == '0' || c == '#' || c == ',') && !afterPoint) {
            // The whole integer part is written at the first digit place and later places add
            // nothing. Numbers longer than the pattern thus keep all their digits, and "##-##" of
            // 1234 gives "1234-".
            if (!integerDone && c != ',') {
                out += integer;
                integerDone = true;
            }
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
            if (!integerDone) {
                out += integer;
                integerDone = true;
            }
            // The point is dropped when no fraction digits are left: "0.##" of 3 gives "3".
            if (!fraction.empty())
                out += fs.DecimalSeparator;
        } else if ((c == '0' || c == '#') && afterPoint) {
            if (nextFraction < fraction.size())
                out += fraction[nextFraction++];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string FormatFloat(std::string_view format, double value, const TFormatSettings& fs)
{
    if (!std::isfinite(value))
        return specialText(value);
    const auto parts = sections(format);
    if (parts.size() == 1 && parts[0].empty())
        return FloatToStrF(value, ffGeneral, 15, 0, fs);
    auto sectionAt = [&](std::size_t index) {
        return index < parts.size() && !parts[index].empty() ? parts[index] : parts[0];
    };

    const Section first = analyse(parts[0]);
    Decimal d = toDecimal(value);
    roundSignificant(d, 18);
    roundDecimals(d, first.fractionPlaces);
    // The zero section is chosen by the rounded value, so with "0.00;(0.00);nil" the value -0.001
    // gives "nil".
    if (d.Zero() && parts.size() >= 3 && !parts[2].empty())
        return render(analyse(parts[2]), d, false, fs);
    if (d.Negative && !d.Zero() && parts.size() >= 2 && !parts[1].empty()) {
        const Section negative = analyse(parts[1]);
        // Starts again from the original value, because d is already rounded to the first
        // section's decimals and this section may have a different number. No minus is added: the
        // section marks the sign itself, as "0;(0)" turns -5 into "(5)".
        Decimal n = toDecimal(value);
        roundSignificant(n, 18);
        roundDecimals(n, negative.fractionPlaces);
        return render(negative, n, false, fs);
    }
    return render(analyse(sectionAt(0)), d, d.Negative && !d.Zero(), fs);
}

std::int64_t Trunc(double value)
{
    // The upper bound is 2^63 and is excluded, since the largest 64-bit integer has no exact
    // double. Writing the test as a negation makes NaN fail it as well.
    if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0))
        throw EInvalidOp("Invalid floating point operation");
    return std::int64_t(value);
}

std::int64_t Round(double value)
{
    // std::nearbyint follows the current rounding mode, so to-nearest is set for this one call and
    // the caller's mode is put back before anything can be thrown. 2.5 gives 2 and 3.5 gives 4.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(mode);
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        throw EInvalidOp("Invalid floating point operation");
    return std::int64_t(r);
}

std::int32_t MulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator)
{
    if (denominator == 0)
        return -1;
    std::int64_t product = std::int64_t(number) * numerator;
    std::int64_t divisor = denominator;
    // Makes the divisor positive so that the sign of the product alone decides the rounding
    // direction. The product is at most 2^62 in size, so negating it cannot overflow.
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    const std::int64_t half = divisor / 2;
    // Adding half the divisor away from zero turns the truncating division into rounding: 7/2
    // becomes (7 + 1)/2 = 4, and -7/2 becomes (-7 - 1)/2 = -4.
    const std::int64_t result = product >= 0 ? (product + half) / divisor : (product - half) / divisor;
    // The lowest 32-bit value also counts as not fitting. Since -1 can be a genuine quotient too,
    // callers cannot tell the two apart from the result.
    if (result > std::numeric_limits<std::int32_t>::max() || result < -std::numeric_limits<std::int32_t>::max())
        return -1;
    return std::int32_t(result);
}

}  // namespace rtl
