// Number conversions pinned on the results of Pascal's run-time library.
#include "platform/rtl/Conversions.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace rtl;

namespace {
// Comma for decimals and point for thousands, with the other settings left at their defaults.
// Running the same calls under this and Classic() shows that the separators come from the settings
// passed in.
TFormatSettings brazil()
{
    TFormatSettings fs;
    fs.DecimalSeparator = ",";
    fs.ThousandSeparator = ".";
    return fs;
}
}  // namespace

// Val answers 0 on success, else the 1-based position of the character that stopped it, and stores
// what it had read by then: "12a" gives 3 and 12. Input that ends too early reports one past its
// end, so "" gives 1 and "-" gives 2. Leading blanks are skipped, a trailing one is an error. On
// overflow the digit that no longer fits is the error: "2147483648" stops at position 10 holding
// 214748364. Hexadecimal may fill all 32 bits, so "$FFFFFFFF" is -1.
TEST(Conversions, ValIntegerErrorPositionAndPartialValue)
{
    struct Case {
        const char* text;
        int code;
        std::int32_t value;
    } cases[] = {
        {"12a", 3, 12},
        {"123", 0, 123},
        {"  -45", 0, -45},
        {"+7", 0, 7},
        {"", 1, 0},
        {"-", 2, 0},
        {"abc", 1, 0},
        {"12 ", 3, 12},
        {"$1F", 0, 31},
        {"0x10", 0, 16},
        {"x1a", 0, 26},
        {"-$10", 0, -16},
        {"$FFFFFFFF", 0, -1},
        {"$1FFFFFFFF", 10, 0x1FFFFFFF},
        {"2147483647", 0, 2147483647},
        {"2147483648", 10, 214748364},
        {"-2147483648", 0, -2147483647 - 1},
        {"3,4", 2, 3},
        {"10001,Proc", 6, 10001},
        {" 5", 0, 5},
        // Hexadecimal after "$", "x", "X", "0x" or "0X", with or without a sign in front.
        {"0x1F", 0, 31},
        {"0X1f", 0, 31},
        {"X1F", 0, 31},
        {"-$1", 0, -1},
        {"-0x1F", 0, -31},
        {"+x1F", 0, 31},
        {"$", 2, 0},
        {"0x", 3, 0},
        {"$100000000", 10, 0x10000000},
        {"$-1", 2, 0},
    };
    for (const auto& c : cases) {
        // No row expects -99, so a Val that left the variable untouched would fail even where the
        // expected value is 0.
        std::int32_t v = -99;
        EXPECT_EQ(Val(c.text, v), c.code) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    // The type of the variable sets the range; the largest 64-bit value must not trip the overflow
    // check on its last digit.
    std::int64_t big = 0;
    EXPECT_EQ(Val("9223372036854775807", big), 0);
    EXPECT_EQ(big, INT64_MAX);
}

// Same contract as for integers. The decimal mark is a point here, as no settings are passed:
// "1,5" stops at position 2 with 1. An exponent without digits is an error, yet the mantissa is
// kept: "1e" gives 3 and 1.
TEST(Conversions, ValRealErrorPositionAndPartialValue)
{
    struct Case {
        const char* text;
        int code;
        double value;
    } cases[] = {
        {"1.5", 0, 1.5}, {" -2.25e2", 0, -225}, {"3.", 0, 3},  {".5", 0, 0.5},    {"1e", 3, 1},   {"1.5x", 4, 1.5},
        {"", 1, 0},      {"abc", 1, 0},         {"1,5", 2, 1}, {"+4E-1", 0, 0.4}, {"12 ", 3, 12},
    };
    for (const auto& c : cases) {
        double v = -99;
        EXPECT_EQ(Val(c.text, v), c.code) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
}

TEST(Conversions, StrToIntIsStrict)
{
    EXPECT_EQ(StrToInt("42"), 42);
    EXPECT_EQ(StrToInt("$FF"), 255);
    EXPECT_EQ(StrToInt(" -3"), -3);
    // "99999999999" is well formed but exceeds 32 bits; it must raise the same message as
    // malformed text.
    for (const char* bad : {"", "12a", "1.0", "99999999999", "12 "}) {
        try {
            StrToInt(bad);
            // Reached only when nothing was thrown; it records the failure and lets the loop go on
            // to the remaining texts.
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + std::string(bad) + "' is not a valid integer value");
        }
    }
    EXPECT_EQ(StrToIntDef("abc", 7), 7);
    EXPECT_EQ(IntToStr(-12), "-12");
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    // Negative numbers print as their 32-bit two's complement: 4294967296 - 2147221503 =
    // 2147745793, which is 80040001 in hexadecimal.
    EXPECT_EQ(IntToHex(std::int32_t(-2147221503), 8), "80040001");  // an OLE result as it is shown
}

TEST(Conversions, StrToFloatUsesTheDecimalSeparator)
{
    EXPECT_DOUBLE_EQ(StrToFloat("1.5", TFormatSettings::Classic()), 1.5);
    // Blanks are accepted on both sides here, whereas StrToInt refuses a trailing one.
    EXPECT_DOUBLE_EQ(StrToFloat(" 1,5 ", brazil()), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloat("-2,5E3", brazil()), -2500);
    // A thousand separator is not accepted on input, neither the point here nor the comma in the
    // next check.
    EXPECT_THROW(StrToFloat("1.5", brazil()), EConvertError);
    EXPECT_THROW(StrToFloat("1,234.5", TFormatSettings::Classic()), EConvertError);
    try {
        StrToFloat("abc", TFormatSettings::Classic());
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'abc' is not a valid floating point value");
    }
}

// In ffGeneral, precision counts significant digits and digits is the minimum width of the
// exponent, so 1.5e-7 with 2 gives "1.5E-07". Exponent form is used when the integer part has more
// digits than the precision, or when the value is too small: 0.0001 stays plain, 0.00001 becomes
// "1E-5".
TEST(Conversions, FloatToStrFGeneral)
{
    const TFormatSettings fs = TFormatSettings::Classic();
    struct Case {
        double value;
        int precision;
        int digits;
        const char* text;
    } cases[] = {
        {1.5, 15, 0, "1.5"},
        {0.1, 15, 0, "0.1"},
        {100, 15, 0, "100"},
        {-2.5, 15, 0, "-2.5"},
        {0, 15, 0, "0"},
        {1234.5678, 0, 0, "1.2E3"},  // precision 0 is raised to two significant digits
        {1234.5678, 4, 0, "1235"},
        {12345.678, 4, 0, "1.235E4"},  // integer part longer than the precision
        {0.000012345, 3, 0, "1.23E-5"},
        {0.00012345, 3, 0, "0.000123"},
        {0.00001, 15, 0, "1E-5"},
        {0.0001, 15, 0, "0.0001"},
        {1e20, 15, 0, "1E20"},
        {1.5e-7, 15, 2, "1.5E-07"},
        {2.675, 3, 0, "2.67"},  // the double is 2.67499999...
        {0.125, 2, 0, "0.13"},  // an exact half rounds away from zero
        {1.0 / 3, 15, 0, "0.333333333333333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrF(c.value, ffGeneral, c.precision, c.digits, fs), c.text) << c.value << " p" << c.precision;
    EXPECT_EQ(FloatToStr(1.5, brazil()), "1,5");
    // With ffFixed and ffNumber, digits is the number of decimals instead; ffNumber also groups
    // the thousands.
    EXPECT_EQ(FloatToStrF(1234.5, ffFixed, 15, 2, fs), "1234.50");
    EXPECT_EQ(FloatToStrF(-1234567.891, ffNumber, 15, 2, fs), "-1,234,567.89");
    EXPECT_EQ(FloatToStrF(std::nan(""), ffGeneral, 15, 0, fs), "NAN");
}

// A 0 always prints a digit, a # only a significant one, so zero under "###,###" leaves an empty
// text. Rounding comes before grouping: 999.5 becomes 1000, then "1,000". Sections split by
// semicolons serve positive, negative and zero values. A negative section prints no minus of its
// own, and an empty one falls back to the first section with the minus, as "-2.00" shows.
TEST(Conversions, FormatFloatPatterns)
{
    const TFormatSettings fs = TFormatSettings::Classic();
    struct Case {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"###,##0.00", 1234.5, "1,234.50"},
        {"###,##0.00", 0, "0.00"},
        {"###,##0.00", 0.004, "0.00"},
        {"###,##0.00", 0.005, "0.01"},
        {"###,##0.00", -1234567.891, "-1,234,567.89"},
        {"###,###", 1234567, "1,234,567"},
        {"###,###", 0, ""},
        {"###,###", 999.5, "1,000"},
        {"###,###,### Mb", 52, "52 Mb"},
        {"###,##0.00 KB", 2048.0 / 1024, "2.00 KB"},
        {"###,### MB", 120000, "120,000 MB"},
        {"0.##", 1, "1"},
        {"0.##", 1.5, "1.5"},
        {"#.##", 0.5, ".5"},
        {"000", 7, "007"},
        {"0", 2.5, "3"},  // half away from zero, unlike Round
        {"\"R$ \"#,##0.00", 1234.5, "R$ 1,234.50"},
        {"0.00;(0.00)", -1.5, "(1.50)"},
        {"0.00;(0.00);'zero'", 0, "zero"},
        {"0.00;;'zero'", -2, "-2.00"},
        {"", 1.5, "1.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.format, c.value, fs), c.text) << c.format << " " << c.value;
    // Patterns are written with comma and point whatever the settings; the settings only choose
    // the characters that come out.
    EXPECT_EQ(FormatFloat("###,##0.00", 1234.5, brazil()), "1.234,50");
}

// Trunc cuts toward zero and Round sends exact halves to the even neighbour (2.5 to 2, 3.5 to 4),
// while MulDiv sends them away from zero.
TEST(Conversions, TruncRoundAndMulDiv)
{
    struct RoundCase {
        double value;
        std::int64_t trunc, round;
    } rounds[] = {
        {2.5, 2, 2},    {3.5, 3, 4}, {-2.5, -2, -2},
        {-3.5, -3, -4}, {2.6, 2, 3}, {-2.6, -2, -3},
        {0.5, 0, 0},    {1.5, 1, 2}, {1e10 + 0.5, 10000000000, 10000000000},
    };
    for (const auto& c : rounds) {
        EXPECT_EQ(Trunc(c.value), c.trunc) << c.value;
        EXPECT_EQ(Round(c.value), c.round) << c.value;
    }
    // Neither 1e300 nor NaN has a 64-bit integer value, so both raise instead of returning some
    // number.
    EXPECT_THROW(Trunc(1e300), EInvalidOp);
    EXPECT_THROW(Round(std::nan("")), EInvalidOp);

    // MulDiv reports a zero divisor and an unrepresentable result alike as -1, which a caller
    // cannot tell from a genuine -1.
    struct MulDivCase {
        std::int32_t a, b, c, result;
    } muldivs[] = {
        {10, 3, 4, 8},    // 7.5 rounds up
        {-10, 3, 4, -8},  // away from zero
        {10, 3, -4, -8},
        {1, 1, 3, 0},
        {2, 1, 3, 1},
        {100000, 100000, 100000, 100000},  // 10^10 intermediate does not overflow
        {5, 7, 0, -1},                     // division by zero
        {2147483647, 2, 1, -1},            // result out of range
        {127, 253 - 20 - 1, 127, 232},
    };
    for (const auto& c : muldivs)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}
