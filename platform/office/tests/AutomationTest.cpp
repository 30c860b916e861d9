// A1 addresses, the variant-to-text conversion and the recording servers.
#include "platform/office/Automation.h"
#include "platform/office/RecordingServers.h"

#include <gtest/gtest.h>

using namespace office;

TEST(Addresses, ColumnLettersBothWays)
{
    // Letters count in base 26 without a zero digit, so the cases sit where a digit is added or
    // carried: 26 is Z and 27 is AA, 702 (26 * 26 + 26) is ZZ and 703 is AAA. The last column,
    // XFD, is 24 * 676 + 6 * 26 + 4 = 16384.
    const struct {
        int number;
        const char* letters;
    } cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ColumnLetters(c.number), QString::fromLatin1(c.letters)) << c.number;
        EXPECT_EQ(ColumnNumber(QString::fromLatin1(c.letters)), c.number) << c.letters;
    }
    // Columns start at 1, so 0 stands for "no column" in both directions: it has no letters, and a
    // text that is no column name gives 0.
    EXPECT_EQ(ColumnLetters(0), QString());
    for (const char* text : {"", "A1", "ÄB", "ABCD", "-"})
        EXPECT_EQ(ColumnNumber(QString::fromUtf8(text)), 0) << text;
}

TEST(Addresses, RangesInA1Notation)
{
    // The expected numbers are first column, first row, last column, last row. A single cell is a
    // range whose two corners are equal.
    const struct {
        const char* text;
        bool ok;
        TRangeAddress expected;
    } cases[] = {
        {"$A$1:$D$10", true, {1, 1, 4, 10}},
        {"B2:C4", true, {2, 2, 3, 4}},
        {"$B$3", true, {2, 3, 2, 3}},
        {"c4:a1", true, {1, 1, 3, 4}},  // corners in any order
        {"AA100:ZZ200", true, {27, 100, 702, 200}},
        {"A0", false, {}},
        {"A1:B2:C3", false, {}},
        {"1A", false, {}},
        {"", false, {}},
        {"A1:", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TRangeAddress r;
        // Stops the test on a wrong verdict, so the fields below are compared only after a
        // successful parse.
        ASSERT_EQ(ParseRangeAddress(QString::fromLatin1(c.text), r), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(r.FirstColumn, c.expected.FirstColumn);
        EXPECT_EQ(r.FirstRow, c.expected.FirstRow);
        EXPECT_EQ(r.LastColumn, c.expected.LastColumn);
        EXPECT_EQ(r.LastRow, c.expected.LastRow);
    }
}

TEST(VarToStr, ValuesAsTheFormatSettingsShowThem)
{
    rtl::TFormatSettings pt = rtl::TFormatSettings::Classic();
    // Only the decimal separator differs between the two settings, so a number changes its text
    // while dates and booleans keep theirs. In the dates, 0.4375 of a day is 10.5 hours, hence
    // 10:30:00.
    pt.DecimalSeparator = ",";
    const struct {
        TCellValue value;
        const char* classic;
        const char* portuguese;
    } cases[] = {
        {{}, "", ""},
        {TCellValue::FromNumber(1.5), "1.5", "1,5"},
        {TCellValue::FromNumber(-42), "-42", "-42"},
        {TCellValue::FromBoolean(true), "True", "True"},
        {TCellValue::FromBoolean(false), "False", "False"},
        {TCellValue::FromText(QStringLiteral("São Paulo")), "São Paulo", "São Paulo"},
        {TCellValue::FromDate(46373), "17/12/2026", "17/12/2026"},  // no time part at midnight
        {TCellValue::FromDate(46373.4375), "17/12/2026 10:30:00", "17/12/2026 10:30:00"},
        {TCellValue::FromError(QStringLiteral("#DIV/0!")), "#DIV/0!", "#DIV/0!"},
        {TCellValue::FromDate(1e20), "1E20", "1E20"},  // no date can show it: the number
        {TCellValue::FromDate(-700000.5), "-700000.5", "-700000,5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VarToStr(c.value, rtl::TFormatSettings::Classic()), QString::fromUtf8(c.classic));
        EXPECT_EQ(VarToStr(c.value, pt), QString::fromUtf8(c.portuguese));
    }
}

TEST(RecordingServers, LogEveryCallAndFailTheChosenOne)
{
    TRecordingServers servers;
    servers.Sheet = {{TCellValue::FromText("a"), TCellValue::FromNumber(2)}, {{}, TCellValue::FromText("d")}};
    ScopedServers use(servers);
    auto excel = CreateSpreadsheetServer("excel.application");
    ASSERT_TRUE(excel);
    TWorksheet& sheet = excel->WorkBooksOpen("/f.xlsx").ActiveSheet();
    // Column C lies beyond the two columns of Sheet and reads as empty, which leaves nothing after
    // each "|"; ";" parts the rows.
    EXPECT_EQ(TRecordingServers::Show(sheet.RangeValue("B1:C2")), QStringLiteral("2|;d|"));
    EXPECT_EQ(servers.Log, QStringList({"CreateOleObject(excel.application)", "WorkBooks.Open(/f.xlsx)",
                                        "Workbook.ActiveSheet", "Sheet.Range(B1:C2).Value"}));

    servers.Log.clear();
    // Counting starts again with the cleared log: creating the server is call 1 and passes,
    // DocumentsAdd is call 2 and throws.
    servers.FailAt = 2;
    auto word = CreateWordServer("word.application");
    ASSERT_TRUE(word);
    EXPECT_THROW(word->DocumentsAdd(), EOleException);
    servers.Log.clear();
    servers.FailAt = 1;
    // A failure in the creation itself shows as a null server, not as an exception.
    EXPECT_FALSE(CreateWordServer("word.application"));
}

// Names match whatever their case, and a name the server kind does not know gives null.
TEST(FileServers, KnowTheirOwnNamesOnly)
{
    EXPECT_TRUE(FileServers().CreateSpreadsheetServer("Excel.Application"));
    EXPECT_TRUE(FileServers().CreateWordServer("word.application"));
    EXPECT_FALSE(FileServers().CreateSpreadsheetServer("word.application"));
    EXPECT_FALSE(FileServers().CreateWordServer("calc.application"));
}
