// Delimited text: golden files, RFC 4180 quoting both ways, delimiter detection, appending and
// inserting, hidden columns, and damaged or missing files.
#include "grid/testsupport/ZebGridFileTestSupport.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysCalls.h"

using namespace zebgrid;

namespace {

using namespace zebtest;
using testsupport::readFile;
using testsupport::TempDir;
using Rows = std::vector<std::vector<QString>>;

// The first `cols` columns of every row.
Rows Texts(const TZebStringGrid& grid, int cols)
{
    Rows rows;
    for (int r = 0; r < grid.RowCount(); ++r) {
        rows.emplace_back();
        for (int c = 0; c < cols; ++c)
            rows.back().push_back(grid.Cells(c, r));
    }
    return rows;
}

TEST_F(GridTest, CsvFieldsAreQuotedByRfc4180)
{
    struct Case {
        const char* cell;
        bool tilde;
        const char* field;
    } cases[] = {
        {"plain", false, "plain"},
        {"", false, "\"\""},
        {"a,b", false, "\"a,b\""},
        {"say \"hi\"", false, "\"say \"\"hi\"\"\""},
        {"\"", false, "\"\"\"\""},
        {"x\r\ny", false, "\"x\ny\""},
        {"lone\rcr", false, "\"lone\rcr\""},
        {"", true, "^"},
        {"x\r\ny", true, "x~y"},
        {"a,b", true, "\"a,b\""},
        {"2\r\n\"q\",", true, "\"2~\"\"q\"\",\""},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        TestGrid grid;
        MakePlain(grid, 2, 1);
        grid.SetCells(0, 0, c.cell);
        grid.SetCells(1, 0, "z");
        if (c.tilde)
            grid.SetTildeQuoting(QLatin1Char('1'));
        grid.SaveToCSV(Q(dir / "f.csv"));
        EXPECT_EQ(readFile(dir / "f.csv"), std::string(c.field) + ",z\r\n");
    }
}

// The file is Windows-1252 while every character fits (short texts kept as Latin-1 or UTF-16
// by the store, long ones on the heap); one character that does not fit makes all of it UTF-8,
// also when it comes after more text than the writer holds at a time.
TEST_F(GridTest, CsvIsWindows1252UnlessACharacterDoesNotFit)
{
    const std::string longText(300, 'w');  // 1 000 rows of it: beyond the writer's buffer
    struct Case {
        const char* name;
        const char* last;   // the last row's second cell, UTF-8
        std::string bytes;  // the last line as written
        bool utf8;
    } cases[] = {
        {"latin-1", "caf\xC3\xA9", "caf\xE9", false},
        {"euro (utf-16 in the store)", "\xE2\x82\xAC\x35", "\x80\x35", false},
        {"long with e acute", "\xC3\xA9 and more than fifteen characters", "\xE9 and more than fifteen characters",
         false},
        {"undefined 1252 byte kept", "\xC2\x81", "\x81", false},
        {"C1 control without a 1252 byte", "\xC2\x80", "\xC2\x80", true},
        {"A macron", "\xC4\x80", "\xC4\x80", true},
        {"emoji", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", true},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGrid grid;
        MakePlain(grid, 2, 1000);
        for (int r = 0; r < 999; ++r) {
            grid.SetCells(0, r, QString::fromStdString(longText));
            grid.SetCells(1, r, QString::fromUtf8("\xC3\xA9"));
        }
        grid.SetCells(0, 999, "x");
        grid.SetCells(1, 999, QString::fromUtf8(c.last));
        grid.SaveToCSV(Q(dir / "enc.csv"));
        const std::string bytes = readFile(dir / "enc.csv");
        const std::string firstLine = longText + (c.utf8 ? ",\xC3\xA9\r\n" : ",\xE9\r\n");
        ASSERT_EQ(bytes.size(), 999 * firstLine.size() + c.bytes.size() + 4);
        EXPECT_EQ(bytes.substr(0, firstLine.size()), firstLine);
        EXPECT_EQ(bytes.substr(998 * firstLine.size(), firstLine.size()), firstLine);
        EXPECT_EQ(bytes.substr(999 * firstLine.size()), "x," + c.bytes + "\r\n");
    }

    // An unpaired surrogate is written as U+FFFD, so in UTF-8.
    TestGrid grid;
    MakePlain(grid, 1, 1);
    grid.SetCells(0, 0, QString(QChar(0xD800)) + QLatin1Char('z'));
    grid.SaveToCSV(Q(dir / "half.csv"));
    EXPECT_EQ(readFile(dir / "half.csv"), "\xEF\xBF\xBDz\r\n");

    // Appending keeps the file's text: UTF-8 text before makes the whole file UTF-8.
    const auto file = dir.write("utf8.csv", "\xC4\x80\r\n");
    grid.SetCells(0, 0, QString::fromUtf8("\xC3\xA9"));
    grid.WriteCSV(Q(file), true);
    EXPECT_EQ(readFile(file), "\xC4\x80\r\n\xC3\xA9\r\n");
    const auto latin = dir.write("1252.csv", "\xE9\r\n");
    grid.WriteCSV(Q(latin), true);
    EXPECT_EQ(readFile(latin), "\xE9\r\n\xE9\r\n");
}

// Text whose Windows-1252 bytes would form UTF-8 ("Ã©tÃ©") is written as UTF-8, and text that
// starts with U+FEFF keeps it, so CSV and cell text files read back as written, also where
// the telling bytes come after more text than the writer holds at a time.
TEST_F(GridTest, TextThatLooksLikeUtf8ReadsBackAsWritten)
{
    const char* cases[] = {"\xC3\x83\xC2\xA9t\xC3\x83\xC2\xA9", "na\xC3\x83\xC2\xAFve",
                           "\xC3\x83\xC2\xA4 \xC3\x82\xC2\xB0\x43", "\xC3\xAF\xC2\xBB\xC2\xBFstart",
                           "\xEF\xBB\xBFmark"};
    TempDir dir;
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        for (int rows : {1, 1000}) {
            TestGrid grid;
            MakePlain(grid, 2, rows);
            for (int r = 0; r + 1 < rows; ++r)
                grid.SetCells(1, r, QString(300, QLatin1Char('w')));
            grid.SetCells(0, rows - 1, QString::fromUtf8(text));
            grid.SetCells(0, 0, QString::fromUtf8(text));
            grid.SaveToCSV(Q(dir / "look.csv"));
            TestGrid csv;
            MakePlain(csv, 2, rows);
            csv.LoadFromCSV(Q(dir / "look.csv"));
            EXPECT_EQ(csv.Cells(0, 0), QString::fromUtf8(text)) << "csv";
            EXPECT_EQ(csv.Cells(0, rows - 1), QString::fromUtf8(text)) << "csv";
            grid.SaveToFile(Q(dir / "look.txt"));
            TestGrid cells;
            cells.LoadFromFile(Q(dir / "look.txt"));
            EXPECT_EQ(cells.Cells(0, 0), QString::fromUtf8(text)) << "cell file";
            EXPECT_EQ(cells.Cells(0, rows - 1), QString::fromUtf8(text)) << "cell file";
        }
    }
}

// Only a file's first character can be a byte-order mark: cells that start with U+FEFF keep it
// through every writer and reader, wherever they stand and whatever the rest of the text is.
TEST_F(GridTest, CellsThatStartWithAByteOrderMarkKeepIt)
{
    const QString mark(QChar(0xFEFF));
    const Rows texts[] = {
        {{mark + "a", mark + "b"}, {mark, "d"}},
        {{"a", mark + QString::fromUtf8("\xC3\xA9")}, {mark + mark, "x"}},
        {{"\xC3\xA9", "b"}, {"c", mark + "d"}},
    };
    TempDir dir;
    const struct {
        const char* path;
        std::function<void(TestGrid&, TestGrid&)> copy;
    } paths[] = {
        {"csv",
         [&](TestGrid& from, TestGrid& to) {
             from.SaveToCSV(Q(dir / "mark.csv"));
             to.LoadFromCSV(Q(dir / "mark.csv"));
         }},
        {"cell file",
         [&](TestGrid& from, TestGrid& to) {
             from.SaveToFile(Q(dir / "mark.txt"));
             to.LoadFromFile(Q(dir / "mark.txt"));
         }},
        {"clipboard",
         [](TestGrid& from, TestGrid& to) {
             from.CopyAllToClipboard();
             to.PasteFromClipboard(0, 0);
         }},
    };
    for (const Rows& rows : texts) {
        for (const auto& p : paths) {
            SCOPED_TRACE(p.path);
            TestGrid grid, back;
            MakePlain(grid, 2, 2);
            MakePlain(back, 2, 2);
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 2; ++c)
                    grid.SetCells(c, r, rows[std::size_t(r)][std::size_t(c)]);
            p.copy(grid, back);
            EXPECT_EQ(Texts(back, 2), rows);
        }
    }
}

TEST_F(GridTest, CsvReaderTakesRfc4180AndDetectsTheDelimiter)
{
    struct Case {
        const char* bytes;
        QChar delimiter;
        Rows rows;
    } cases[] = {
        {"a;b;c\r\nd;e;f\r\n", QChar(0), {{"a", "b", "c"}, {"d", "e", "f"}}},
        {"a,b,c\r\n", QChar(0), {{"a", "b", "c"}}},  // one line still detects
        {"a|b", QChar(0), {{"a", "b"}}},
        {"a\tb\r\nc\td\r\n", QChar(0), {{"a", "b"}, {"c", "d"}}},
        {"a#b\nc#d\n", QChar(0), {{"a", "b"}, {"c", "d"}}},  // LF line ends
        {"\"x,y\",z\r\n\"p,q\",r\r\n", QChar(0), {{"x,y", "z"}, {"p,q", "r"}}},
        {"\"say \"\"hi\"\"\",after\r\n", QChar(0), {{"say \"hi\"", "after"}}},
        {"\"multi\r\nline\",b\r\nc,d\r\n", QChar(0), {{"multi\r\nline", "b"}, {"c", "d"}}},
        {"\"lf\nonly\",b\r\n", QChar(0), {{"lf\r\nonly", "b"}}},
        {"a,,c\r\n,e,\r\n", QChar(0), {{"a", "", "c"}, {"", "e", ""}}},  // empty fields
        {"\"\",x\r\n", QChar(0), {{"", "x"}}},
        {"one\r\ntwo\r\n", QChar(0), {{"one"}, {"two"}}},      // no delimiter: each line whole
        {"a,b\r\nc,d,e\r\n", QChar(0), {{"a,b"}, {"c,d,e"}}},  // counts differ: none detected
        {"a,b;c\r\n", QLatin1Char(';'), {{"a,b", "c"}}},       // a set delimiter is not detected
        {"\"quoted\"tail,x\r\n", QChar(0), {{"quotedtail", "x"}}},
        {"\"unclosed,x\r\n", QChar(0), {{"unclosed,x\r\n"}}},
        {"caf\xE9,\xC3\xA9\xE9\r\n", QChar(0), {{"caf\xC3\xA9", "\xC3\x83\xC2\xA9\xC3\xA9"}}},  // not UTF-8: 1252
        {"\xCE\xA9,b\r\n", QChar(0), {{"\xCE\xA9", "b"}}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        TestGrid grid;
        MakePlain(grid, 1, 1);
        grid.SetDelimiter(c.delimiter);
        grid.LoadFromCSV(Q(dir.write("r.csv", c.bytes)));
        grid.checkConsistency();
        const int cols = int(c.rows[0].size());
        EXPECT_EQ(grid.RowCount(), int(c.rows.size()));
        EXPECT_GE(grid.ColCount(), cols);
        EXPECT_EQ(Texts(grid, cols), c.rows);
        EXPECT_EQ(grid.Delimiter(), c.delimiter);  // a detected delimiter is not kept
    }
}

TEST_F(GridTest, CsvTildeFormGivesBackAllButTildesAndCarets)
{
    TestGrid source;
    FillAwkward(source);
    TempDir dir;
    // The tilde form gives back every cell but those it cannot tell apart: ~ is a line break
    // and ^ the empty cell.
    source.SetTildeQuoting(QLatin1Char('~'));
    source.SaveToCSV(Q(dir / "t.csv"));
    TestGrid target;
    FillAwkward(target);
    target.SetTildeQuoting(QLatin1Char('~'));
    target.LoadFromCSV(Q(dir / "t.csv"));
    GridState expected = StateOf(source);
    expected.cells[3][1] = "\r\n";
    expected.cells[3][2] = "";
    EXPECT_EQ(StateOf(target), expected);
}

TEST_F(GridTest, CsvInsertAddsExactlyTheFileRowsAndAppendAddsToTheFile)
{
    TempDir dir;
    const auto file = dir.write("two.csv", "a,b\r\nc,d\r\n");
    TestGrid grid;
    MakePlain(grid, 2, 5);
    grid.SetCells(0, 4, "last");
    grid.ReadCSV(Q(file), true);
    EXPECT_EQ(grid.RowCount(), 7);
    EXPECT_EQ(Texts(grid, 2), (Rows{{"", ""}, {"", ""}, {"", ""}, {"", ""}, {"last", ""}, {"a", "b"}, {"c", "d"}}));

    // Without Insert the grid takes the file's rows, below the fixed rows when they are left out.
    TestGrid fixedGrid;
    fixedGrid.SetColCount(3);
    fixedGrid.SetRowCount(9);
    fixedGrid.SetIncludeFixedCells(false);
    fixedGrid.LoadFromCSV(Q(file));
    EXPECT_EQ(fixedGrid.RowCount(), 3);
    EXPECT_EQ(Texts(fixedGrid, 3), (Rows{{"", "", ""}, {"", "a", "b"}, {"", "c", "d"}}));

    // Appending: a missing file is created, an existing one keeps its rows (a last line without
    // a line end gets one).
    TestGrid small;
    MakePlain(small, 2, 1);
    small.SetCells(0, 0, "x");
    small.SetCells(1, 0, "y");
    small.WriteCSV(Q(dir / "new.csv"), true);
    EXPECT_EQ(readFile(dir / "new.csv"), "x,y\r\n");
    small.WriteCSV(Q(dir / "new.csv"), true);
    EXPECT_EQ(readFile(dir / "new.csv"), "x,y\r\nx,y\r\n");
    const auto open = dir.write("open.csv", "p,q");
    small.WriteCSV(Q(open), true);
    EXPECT_EQ(readFile(open), "p,q\r\nx,y\r\n");
}

TEST_F(GridTest, CsvWithOemConversionWritesAndReadsOemBytes)
{
    // Code page 437 bytes as they are, also where they would read as UTF-8 (├⌐ is C3 A9).
    const struct {
        const char* first;
        const char* second;
        std::string bytes;
    } cases[] = {
        {"caf\xC3\xA9", "\xC3\xBC", "caf\x82,\x81\r\n"},
        {"\xE2\x94\x9C\xE2\x8C\x90", "", "\xC3\xA9,\"\"\r\n"},
        {"\xE2\x94\x9C\xE2\x8C\x90\xE2\x94\x9C\xE2\x8C\x90", "x", "\xC3\xA9\xC3\xA9,x\r\n"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        TestGrid grid;
        MakePlain(grid, 2, 1);
        grid.SetOemConvert(true);
        grid.SetCells(0, 0, QString::fromUtf8(c.first));
        grid.SetCells(1, 0, QString::fromUtf8(c.second));
        grid.SaveToCSV(Q(dir / "oem.csv"));
        EXPECT_EQ(readFile(dir / "oem.csv"), c.bytes);
        TestGrid back;
        MakePlain(back, 1, 1);
        back.SetOemConvert(true);
        back.LoadFromCSV(Q(dir / "oem.csv"));
        EXPECT_EQ(Texts(back, 2), Texts(grid, 2));

        // Appending keeps the OEM bytes already in the file.
        grid.WriteCSV(Q(dir / "oem.csv"), true);
        EXPECT_EQ(readFile(dir / "oem.csv"), c.bytes + c.bytes);
    }
}

TEST_F(GridTest, CsvFailuresLeaveTheGridAndTheOldFile)
{
    TempDir dir;
    TestGrid grid;
    FillAwkward(grid);
    const GridState before = StateOf(grid);
    const QString missing = Q(dir / "missing.csv");
    try {
        grid.LoadFromCSV(missing);
        ADD_FAILURE() << "loaded";
    } catch (const EZebGridError& e) {
        EXPECT_EQ(QString::fromStdString(e.Message()), "File " + missing + " not found");
    }
    EXPECT_EQ(StateOf(grid), before);

    const auto file = dir.write("old.csv", "old");
    for (bool append : {false, true}) {
        rtl::SysCalls calls;
        calls.rename = [](const char*, const char*) {
            errno = EXDEV;
            return -1;
        };
        rtl::ScopedSysCalls inject(calls);
        EXPECT_THROW(grid.WriteCSV(Q(file), append), rtl::EInOutError);
        EXPECT_EQ(readFile(file), "old");
    }
}

// Every prefix of a good file, and each byte of it replaced: no crash, nothing huge, the
// counts what the file holds.
TEST_F(GridTest, DamagedCsvFilesLoadWithoutHarm)
{
    TempDir dir;
    const std::vector<std::string> damaged =
        DamagedCopies(AwkwardFile(&TZebStringGrid::SaveToCSV), {'"', ',', '\n', '\xC3'});
    TestGrid grid;
    MakePlain(grid, 2, 2);
    for (const std::string& bytes : damaged) {
        grid.SetColCount(2);
        grid.LoadFromCSV(Q(dir.write("d.csv", bytes)));
        grid.checkConsistency();
        ASSERT_LE(grid.RowCount(), int(bytes.size()) + 1);
        ASSERT_LE(grid.ColCount(), int(bytes.size()) + 2);
    }
}

}  // namespace
