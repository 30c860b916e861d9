// Tables for the shared text routines: number kinds, condition matching, line breaks,
// quoting helpers and the date step.
#include "grid/ZebUtil.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Graphics.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace zebgrid;

namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(ZebUtil, TextNumberKind)
{
    struct Case {
        const char* text;
        int kind;
    } cases[] = {
        {"", 0},        {"123", 0},   {"-", 0},      {"12-5", 0},       {"-12", 0},  {"1-2-3", 2},
        {"1,234.5", 1}, {"1.5", 1},   {"1,23,4", 1}, {"12,345,678", 1}, {",123", 2}, {"1,,2", 2},
        {"1,2,3", 2},   {"1.2.3", 2}, {"12a", 2},    {"1 2", 2},        {"½", 2},    {"١٢", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextNumberKind(Q(c.text)), c.kind) << c.text;
}

TEST(ZebUtil, TextNumberKindFollowsTheLocaleSeparators)
{
    const zebutil::NumberSeparators german{QLatin1Char('.'), QLatin1Char(',')};
    EXPECT_EQ(TextNumberKind(Q("1.234,5"), german), 1);
    EXPECT_EQ(TextNumberKind(Q("1,2,3"), german), 2);  // two decimal separators
    EXPECT_EQ(TextNumberKind(Q(".123"), german), 2);   // thousands separator first
    EXPECT_EQ(TextNumberKind(Q("1.2.3"), german), 2);  // separators too close

    // Without separators given, the program's format settings decide.
    const rtl::TFormatSettings saved = rtl::FormatSettings();
    rtl::TFormatSettings settings = rtl::TFormatSettings::Classic();
    settings.DecimalSeparator = ",";
    settings.ThousandSeparator = ".";
    rtl::SetFormatSettings(settings);
    EXPECT_EQ(TextNumberKind(Q("1.5.0")), 2);
    EXPECT_EQ(TextNumberKind(Q("1,5")), 1);
    rtl::SetFormatSettings(rtl::TFormatSettings::Classic());
    EXPECT_EQ(TextNumberKind(Q("1.2.3")), 2);
    EXPECT_EQ(TextNumberKind(Q("1,5")), 1);
    rtl::SetFormatSettings(saved);
}

TEST(ZebUtil, MatchCondition)
{
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    } cases[] = {
        // Combined comparisons.
        {">=3 & <=7", "5", true},
        {">=3 & <=7", "9", false},
        {">=3 & <=7", "3", true},
        {">3 & <7", "3", false},
        {">3 <7", "9", true},  // no combiner: either side is enough
        {">5 ^ <2", "1", true},
        {">5 ^ <2", "3", false},
        {">5 ^ x", "3", true},  // the missing side counts as true
        // Single comparisons: numeric when both read as numbers, else ordinal.
        {">5", "3", false},
        {">5", "7", true},
        {">9", "10", true},
        {"<=2.5", "2.5", true},
        {"<2.5", "2.5", false},
        {">1e2", "150", true},
        {"> -3", "-2", true},
        {">b", "c", true},
        {">b", "a", false},
        {">=b", "b", true},
        {"<Zürich", "Zug", true},
        // Wildcards and negation.
        {"a*c", "abbc", true},
        {"a*c", "abbd", false},
        {"a*", "a", true},
        {"**", "", true},
        {"a?c", "ac", false},
        {"a?c", "abc", true},
        {"ä?fel", "äpfel", true},
        {"!abc", "abd", true},
        {"!abc", "abc", false},
        {"!a*", "abc", false},
        {"ab", "abc", false},  // the pattern ends before the text
        {"abc", "ab", false},
        {"", "", true},
        {"", "x", false},
        // Operators after a "*" are interpreted again against each tail.
        {"0x*>5", "0x9", true},
        {"0x*>5", "0x3", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchCondition(Q(c.pattern), Q(c.text)), c.match) << '"' << c.pattern << "\" on \"" << c.text << '"';
}

TEST(ZebUtil, MatchConditionCutsLongOperandsTo20Characters)
{
    // As 20 digits the operand is 1.2e19, below the text; as 25 digits it would be above it.
    const QString operand = Q("1234567890123456789012345");
    EXPECT_TRUE(MatchCondition(QLatin1Char('>') + operand, Q("123456789012345678901")));
    EXPECT_FALSE(MatchCondition(QLatin1Char('<') + operand, Q("123456789012345678901")));
}

TEST(ZebUtil, SinglePosAndCount)
{
    struct Case {
        char ch;
        const char* text;
        int pos;
        int count;
    } cases[] = {
        {'"', "ab\"\"", 4, 1},  // a doubled quote at the end: the last one counts
        {'"', "\"\"a", 0, 0},  {'"', "\"", 1, 1},     {'"', "\"a", 0, 0},  // position 1 never counts in a longer text
        {'"', "a\"b", 2, 1},   {',', "a,b,c", 2, 2},  {',', "a,,b", 0, 0},
        {',', "a,b,", 2, 2},   {',', "ä,ö,ü,", 2, 3}, {',', "", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SinglePos(QLatin1Char(c.ch), Q(c.text)), c.pos) << c.text;
        EXPECT_EQ(SingleCount(QLatin1Char(c.ch), Q(c.text)), c.count) << c.text;
    }
}

TEST(ZebUtil, CollapseDoubled)
{
    EXPECT_EQ(CollapseDoubled(QLatin1Char('"'), Q("a\"\"\"\"b")), Q("a\"b"));
    EXPECT_EQ(CollapseDoubled(QLatin1Char('"'), Q("\"\"a\"b\"\"")), Q("\"a\"b\""));
    EXPECT_EQ(CollapseDoubled(QLatin1Char('"'), Q("aab")), Q("aab"));
    EXPECT_EQ(CollapseDoubled(QLatin1Char('a'), Q("aab")), Q("ab"));
}

TEST(ZebUtil, NextLine)
{
    QString text = Q("a\r\nb");
    EXPECT_EQ(NextLine(text, false), Q("a"));
    EXPECT_EQ(text, QString());

    text = Q("a\r\nb");
    EXPECT_EQ(NextLine(text, true), Q("a"));
    EXPECT_EQ(text, Q("b"));
    EXPECT_EQ(NextLine(text, true), Q("b"));
    EXPECT_EQ(text, QString());

    text = Q("ä\rö\r\r\nü");  // lone CR, then an empty line
    EXPECT_EQ(NextLine(text, true), Q("ä"));
    EXPECT_EQ(NextLine(text, true), Q("ö"));
    EXPECT_EQ(NextLine(text, true), QString());
    EXPECT_EQ(text, Q("ü"));

    text = Q("a\nb");  // a lone LF belongs to the line
    EXPECT_EQ(NextLine(text, true), Q("a\nb"));
    EXPECT_EQ(text, QString());
}

TEST(ZebUtil, LineBreakEncodings)
{
    struct Case {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""}, {"abc", "abc"}, {"a\r\nb", "a\t\bb"}, {"ä\rö\nü", "ä\tö\bü"}};
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeLineBreaks(Q(c.plain)), Q(c.encoded));
        EXPECT_EQ(DecodeLineBreaks(Q(c.encoded), true), Q(c.plain));
    }
    EXPECT_EQ(DecodeLineBreaks(Q("first\t\bsecond"), false), Q("first"));

    EXPECT_EQ(LineCount(Q("a\r\nb\r\nc"), true), 3);
    EXPECT_EQ(LineCount(Q("a\r\nb\r\nc"), false), 1);
    EXPECT_EQ(LineCount(QString(), true), 1);

    QString text = Q("a\nb\r\nc");
    LFToCRLF(text);
    EXPECT_EQ(text, Q("a\r\nb\r\r\nc"));

    text = Q("a\r\nb\rc\nd");
    CRToTilde(text);
    EXPECT_EQ(text, Q("a~b~cd"));
    TildeToCRLF(text);
    EXPECT_EQ(text, Q("a\r\nb\r\ncd"));

    EXPECT_EQ(RemoveCR(Q("a\r\nb\r")), Q("a\nb"));
    EXPECT_EQ(DecodeBackslashN(Q("First\\nSecond")), Q("First\rSecond"));
    EXPECT_EQ(DecodeBackslashN(Q("a\\\\nb\\")), Q("a\\\rb\\"));
    EXPECT_EQ(DecodeBackslashN(Q("\\N\\t")), Q("\\N\\t"));
}

TEST(ZebUtil, QuotingAndMasking)
{
    struct Case {
        const char* text;
        const char* quoted;
    } cases[] = {
        {"", "\"\""},
        {"a,b", "\"a,b\""},
        {"a\r\nb", "\"a\nb\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
    };
    for (const Case& c : cases) {
        QString text = Q(c.text);
        QuoteText(text);
        EXPECT_EQ(text, Q(c.quoted)) << c.text;
    }

    // OEM text: each OEM byte held as the Windows-1252 character of that byte.
    QString oem = Q("Ä café");
    AnsiToOemText(oem);
    EXPECT_EQ(oem, Q("Ž caf‚"));  // 437: Ä = 0x8E, é = 0x82
    OemToAnsiText(oem);
    EXPECT_EQ(oem, Q("Ä café"));
    QString foreign = Q("Ж");  // no Windows-1252 byte: not OEM text, left alone
    OemToAnsiText(foreign);
    EXPECT_EQ(foreign, Q("Ж"));

    QString secret = Q("pässword");
    MaskText(secret, QLatin1Char('*'));
    EXPECT_EQ(secret, Q("********"));

    EXPECT_EQ(UpCaseText(Q("abz-AZ äx")), Q("ABZ-AZ äX"));
}

// TDateTime values: days from 30 December 1899.
constexpr double k15Jan2000 = 36540;
constexpr double k14Jan2000 = 36539;
constexpr double k15Dec1999 = 36509;
constexpr double k31Jan2000 = 36556;
constexpr double k29Feb2000 = 36585;
constexpr double k15Jan2001 = 36906;

TEST(ZebUtil, IncDate)
{
    struct Case {
        double date, step;
        int years, months, days;
        double result;
    } cases[] = {
        {k15Jan2000, -31, 0, -1, 0, k15Dec1999},        {k15Dec1999, 31, 0, 1, 0, k15Jan2000},
        {k15Jan2000, -1, 0, 0, -1, k14Jan2000},         {k15Jan2000, 366, 1, 0, 0, k15Jan2001},
        {k15Jan2000, 7.5, 0, 1, 1, k15Jan2000 + 7.5},  // several fields differ: the raw step
        {k15Jan2000, 0.25, 0, 0, 0, k15Jan2000 + 0.25},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(IncDate(c.date, c.step, c.years, c.months, c.days), c.result)
            << c.date << " " << c.years << "/" << c.months << "/" << c.days;

    // Whole months and years keep the day or take the month's last one; any number of months.
    EXPECT_DOUBLE_EQ(IncDate(k31Jan2000, 29, 0, 1, 0), k29Feb2000);
    EXPECT_DOUBLE_EQ(IncDate(k29Feb2000, 366, 1, 0, 0), rtl::EncodeDate(2001, 2, 28));
    EXPECT_DOUBLE_EQ(IncDate(k31Jan2000, 0, 0, 13, 0), rtl::EncodeDate(2001, 2, 28));
    EXPECT_DOUBLE_EQ(IncDate(k15Jan2000, 0, 0, -13, 0), rtl::EncodeDate(1998, 12, 15));
}

}  // namespace

namespace {

TEST(ZebUtil, DrawTransparentBitmapReplacesTheFirstPixelsColour)
{
    vcl::TBitmap bitmap(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            bitmap.SetPixel(x, y, x == y ? vcl::clRed : vcl::clLime);

    QImage target(20, 20, QImage::Format_ARGB32);
    target.fill(Qt::white);
    {
        vcl::TQtCanvas canvas(&target);
        DrawTransparentBitmap(canvas, bitmap, vcl::clBlue, vcl::Rect(5, 6, 19, 19));
    }
    EXPECT_EQ(target.pixelColor(5, 6), QColor(Qt::blue));  // the first pixel's colour
    EXPECT_EQ(target.pixelColor(7, 8), QColor(Qt::blue));
    EXPECT_EQ(target.pixelColor(6, 6), QColor(Qt::green));
    EXPECT_EQ(target.pixelColor(4, 6), QColor(Qt::white));  // outside: untouched
    EXPECT_EQ(target.pixelColor(9, 6), QColor(Qt::white));  // its own size, not the rectangle's

    vcl::TRecordingCanvas recording;
    DrawTransparentBitmap(recording, vcl::TBitmap(), vcl::clBlue, vcl::Rect(0, 0, 9, 9));  // empty: nothing
    DrawTransparentBitmap(recording, bitmap, vcl::clBlue, vcl::Rect(5, 6, 19, 19));
    ASSERT_EQ(recording.Ops().size(), 1u);
    EXPECT_EQ(recording.Ops()[0].rect, vcl::Bounds(5, 6, 4, 4));
}

}  // namespace
