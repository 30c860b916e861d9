// The cell text file and the fixed-width text: golden files, round trips with hidden columns,
// the readers' tolerance of damaged files, and saves that fail without harming the old file.
#include "grid/testsupport/ZebGridFileTestSupport.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysCalls.h"
#include "platform/testsupport/FailingOpen.h"

using namespace zebgrid;

namespace {

using namespace zebtest;
using testsupport::readFile;
using testsupport::TempDir;

// Every writer on the awkward grid, byte for byte.
TEST_F(GridTest, WritersMatchTheirGoldenFiles)
{
    using Grid = TZebStringGrid;
    const auto noFixedCells = [](Grid& g) { g.SetIncludeFixedCells(false); };
    const auto tilde = [](Grid& g) { g.SetTildeQuoting(QLatin1Char('~')); };
    struct Case {
        const char* golden;
        std::function<void(Grid&, const QString&)> save;
        std::function<void(Grid&)> adjust;
    } cases[] = {
        {"awkward.txt", &Grid::SaveToFile, {}},         {"awkward-nofixed.txt", &Grid::SaveToFile, noFixedCells},
        {"awkward.asc", &Grid::SaveToASCII, {}},        {"awkward.csv", &Grid::SaveToCSV, {}},
        {"awkward-tilde.csv", &Grid::SaveToCSV, tilde},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        ExpectGolden(AwkwardFile(c.save, c.adjust), c.golden);
    }
}

TEST_F(GridTest, CellFileWritesTheCountsTheWidthsAndTheNonEmptyCells)
{
    TestGrid grid;
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);
    grid.SetColCount(3);
    grid.SetRowCount(2);
    for (int c = 0; c < 3; ++c)
        grid.SetColWidths(c, 64);
    grid.SetCells(0, 0, "a");
    grid.SetCells(1, 0, "b");
    TempDir dir;
    grid.SaveToFile(Q(dir / "t.txt"));
    EXPECT_EQ(readFile(dir / "t.txt"), "3,2\r\ncw 0,64\r\ncw 1,64\r\ncw 2,64\r\n0,0,a\r\n1,0,b\r\n");

    grid.SetCells(2, 1, "x\r\ny");
    grid.SaveToFile(Q(dir / "t.txt"));
    EXPECT_NE(readFile(dir / "t.txt").find("2,1,x\t\by\r\n"), std::string::npos);
    for (bool multi : {false, true}) {
        TestGrid back;
        back.SetMultilinecells(multi);
        back.LoadFromFile(Q(dir / "t.txt"));
        EXPECT_EQ(back.Cells(2, 1), multi ? QString("x\r\ny") : QString("x")) << multi;
    }
}

// Saved and loaded into a grid hiding the same column, the state comes back whole: every cell
// in its real column, hidden ones included, with or without the fixed cells.
TEST_F(GridTest, ReadersGiveBackWhatTheWritersSaved)
{
    using Grid = TZebStringGrid;
    // The cell file names non-empty cells only, so the target starts empty; CSV writes every
    // shown cell, so the target's shown cells hold something else first.
    const auto empty = [](Grid& g, int c, int r) { g.SetCells(c, r, ""); };
    const auto junk = [](Grid& g, int c, int r) {
        if (!g.IsColumnHidden(c))
            g.SetCells(c, r, "junk");
    };
    struct Case {
        const char* name;
        void (Grid::*save)(const QString&);
        void (Grid::*load)(const QString&);
        std::function<void(Grid&, int, int)> prepare;
    } cases[] = {
        {"cell file", &Grid::SaveToFile, &Grid::LoadFromFile, empty},
        {"csv", &Grid::SaveToCSV, &Grid::LoadFromCSV, junk},
    };
    TempDir dir;
    for (const Case& c : cases)
        for (bool includeFixed : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (includeFixed ? " with fixed cells" : " without"));
            TestGrid source;
            FillAwkward(source);
            source.SetIncludeFixedCells(includeFixed);
            (source.*c.save)(Q(dir / "saved"));
            TestGrid target;
            FillAwkward(target);
            target.SetIncludeFixedCells(includeFixed);
            const int first = includeFixed ? 0 : 1;
            for (int r = first; r < target.RowCount(); ++r)
                for (int col = first; col < target.RealColCount(); ++col)
                    c.prepare(target, col, r);
            (target.*c.load)(Q(dir / "saved"));
            target.checkConsistency();
            EXPECT_EQ(StateOf(target), StateOf(source));
        }
}

// Into a fresh grid the hidden column shows, every cell in the same real column.
TEST_F(GridTest, CellFileLoadsIntoAFreshGridWithTheHiddenColumnShown)
{
    TestGrid source;
    FillAwkward(source);
    TempDir dir;
    source.SaveToFile(Q(dir / "g.txt"));
    TestGrid fresh;
    fresh.SetMultilinecells(true);
    fresh.LoadFromFile(Q(dir / "g.txt"));
    EXPECT_EQ(fresh.ColCount(), 5);
    EXPECT_EQ(fresh.ColWidths(3), 50);
    EXPECT_EQ(CellsOf(fresh), CellsOf(source));
}

TEST_F(GridTest, CellFileLinesAreReadAsFarAsTheyMakeSense)
{
    TempDir dir;
    const auto load = [&](TestGrid& grid, const std::string& bytes) {
        grid.LoadFromFile(Q(dir.write("c.txt", bytes)));
        grid.checkConsistency();
    };
    TestGrid grid;
    load(grid, "10,3\r\n5,1,a,b\r\n40,1,far\r\n2,9,low\r\n3x,2y,partly numbers\r\nno commas\r\n");
    EXPECT_EQ(grid.ColCount(), 10);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cells(5, 1), "a,b");  // the text runs to the line's end
    EXPECT_EQ(grid.Cells(3, 2), "partly numbers");
    EXPECT_EQ(grid.Cells(0, 0), "");  // "no commas" is no cell line

    // Cells the file does not name keep their texts; widths of columns beyond are skipped.
    TestGrid kept;
    kept.SetCells(1, 1, "stays");
    load(kept, "3,3\r\ncw 0,40\r\ncw 7,99\r\ncw 1,-4\r\n0,0,new\r\n");
    EXPECT_EQ(kept.Cells(1, 1), "stays");
    EXPECT_EQ(kept.Cells(0, 0), "new");
    EXPECT_EQ(kept.ColWidths(0), 40);
    EXPECT_EQ(kept.ColWidths(1), 64);

    // A file without a count line loads into the grid as it is.
    TestGrid plain;
    plain.SetColCount(4);
    load(plain, "\r\n3,1,x\r\n");
    EXPECT_EQ(plain.ColCount(), 4);
    EXPECT_EQ(plain.Cells(3, 1), "x");

    // A file whose lines end with LF alone (an editor on Linux saved it) loads the same; a lone
    // LF stays in the line only in a file that ends its lines with CR LF.
    for (const char* eol : {"\n", "\r\n"}) {
        SCOPED_TRACE(eol == std::string("\n") ? "LF" : "CR LF");
        TestGrid lf;
        load(lf, "3,2" + std::string(eol) + "cw 1,50" + eol + "0,0,a" + eol + "2,1,x\x08y" + eol);
        EXPECT_EQ(lf.ColCount(), 3);
        EXPECT_EQ(lf.RowCount(), 2);
        EXPECT_EQ(lf.ColWidths(1), 50);
        EXPECT_EQ(lf.Cells(0, 0), "a");
        EXPECT_EQ(lf.Cells(2, 1), "x\ny");
    }
    TestGrid mixed;
    load(mixed, "3,2\r\n0,0,a\nb\r\n");
    EXPECT_EQ(mixed.Cells(0, 0), "a\nb");

    // UTF-8 where Windows-1252 does not reach; Windows-1252 bytes otherwise.
    TestGrid greek;
    greek.SetCells(1, 1, QString::fromUtf8("\xCE\xA9mega"));
    greek.SetCells(2, 1, QString::fromUtf8("caf\xC3\xA9"));
    greek.SaveToFile(Q(dir / "greek.txt"));
    EXPECT_NE(readFile(dir / "greek.txt").find("\xCE\xA9mega"), std::string::npos);
    TestGrid latin;
    load(latin, "5,5\r\n1,1,caf\xE9\r\n");
    EXPECT_EQ(latin.Cells(1, 1), QString::fromUtf8("caf\xC3\xA9"));
    TestGrid greekBack;
    greekBack.LoadFromFile(Q(dir / "greek.txt"));
    EXPECT_EQ(CellsOf(greekBack), CellsOf(greek));
}

TEST_F(GridTest, AFailedCellFileLoadLeavesTheGridAsItWas)
{
    TempDir dir;
    struct Case {
        const char* bytes;  // nullptr: no file
        const char* message;
    } cases[] = {
        {nullptr, "File %1 not found"},
        {"0,5\r\n", "File contains no data or corrupt file %1"},
        {"5,0\r\n1,1,x\r\n", "File contains no data or corrupt file %1"},
        {"-3,2\r\n", "File contains no data or corrupt file %1"},
        {"x,y\r\n", "File contains no data or corrupt file %1"},
        {"7\r\n", "File contains no data or corrupt file %1"},
        // Counts far beyond what the file names are refused before anything is allocated.
        {"2000000000,2\r\n0,0,a\r\n", "File contains no data or corrupt file %1"},
        {"2,2000000000\r\n0,0,a\r\n", "File contains no data or corrupt file %1"},
        {"99999999999999,3\r\n", "File contains no data or corrupt file %1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes ? c.bytes : "(missing)");
        TestGrid grid;
        FillAwkward(grid);
        const GridState before = StateOf(grid);
        const QString name = c.bytes ? Q(dir.write("bad.txt", c.bytes)) : Q(dir / "missing.txt");
        try {
            grid.LoadFromFile(name);
            ADD_FAILURE() << "loaded";
        } catch (const EZebGridError& e) {
            EXPECT_EQ(QString::fromStdString(e.Message()), QString(c.message).arg(name));
        }
        EXPECT_EQ(StateOf(grid), before);
        grid.checkConsistency();
    }

    // A folder and an unreadable file are not found either.
    TestGrid grid;
    EXPECT_THROW(grid.LoadFromFile(Q(dir.path())), EZebGridError);
    const auto file = dir.write("locked.txt", "3,3\r\n");
    rtl::ScopedSysCalls inject(testsupport::FailingOpen(file.string()));
    EXPECT_THROW(grid.LoadFromFile(Q(file)), EZebGridError);
}

// Every prefix of a good file, and each byte of it replaced, loads or fails cleanly: no crash,
// no huge allocation (the sanitizer build runs this), the grid unchanged after a failure.
TEST_F(GridTest, DamagedCellFilesLoadOrFailCleanly)
{
    TempDir dir;
    const std::vector<std::string> damaged =
        DamagedCopies(AwkwardFile(&TZebStringGrid::SaveToFile), {',', '9', '-', '\r'});
    TestGrid grid;
    for (const std::string& bytes : damaged) {
        grid.ClearCells();
        grid.SetColCount(3);
        grid.SetRowCount(2);
        grid.SetCells(1, 1, "before");
        const GridState before = StateOf(grid);
        try {
            grid.LoadFromFile(Q(dir.write("d.txt", bytes)));
        } catch (const EZebGridError&) {
            EXPECT_EQ(StateOf(grid), before);
        }
        grid.checkConsistency();
        ASSERT_LE(grid.RowCount(), 1 << 21);
    }
}

TEST_F(GridTest, FailedSavesRaiseAndLeaveTheOldFile)
{
    TestGrid grid;
    FillAwkward(grid);
    TempDir dir;
    const auto file = dir.write("old.txt", "old contents");
    using Save = void (TZebStringGrid::*)(const QString&);
    for (Save save : {&TZebStringGrid::SaveToFile, &TZebStringGrid::SaveToASCII}) {
        rtl::SysCalls calls;
        calls.write = [](int, const void*, std::size_t) -> long {
            errno = ENOSPC;
            return -1;
        };
        rtl::ScopedSysCalls inject(calls);
        EXPECT_THROW((grid.*save)(Q(file)), rtl::EInOutError);
        EXPECT_EQ(readFile(file), "old contents");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left
    }
    EXPECT_THROW(grid.SaveToFile(Q(dir / "no-such-folder" / "x.txt")), rtl::EInOutError);
}

TEST_F(GridTest, FixedWidthTextAlignsEveryColumnToItsLongestLine)
{
    TestGrid grid;
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);
    grid.SetColCount(2);
    grid.SetRowCount(1);
    grid.SetCells(0, 0, "ab");
    grid.SetCells(1, 0, "c");
    TempDir dir;
    grid.SaveToASCII(Q(dir / "a.asc"));
    EXPECT_EQ(readFile(dir / "a.asc"), "ab c \r\n");

    // Alignments, a continuation line at its column's place, and no cut at 255 characters.
    grid.SetColCount(3);
    grid.SetRowCount(2);
    grid.SetMultilinecells(true);
    grid.OnGetAlignment = [](QObject*, int, int ACol, vcl::TAlignment& a) {
        a = ACol == 1 ? vcl::taRightJustify : ACol == 2 ? vcl::taCenter : vcl::taLeftJustify;
    };
    const QString wide(300, QLatin1Char('w'));
    grid.SetCells(0, 0, "left");
    grid.SetCells(1, 0, "r");
    grid.SetCells(2, 0, "mid");
    grid.SetCells(0, 1, "x");
    grid.SetCells(1, 1, "one\r\ntwo2");
    grid.SetCells(2, 1, "c\r\n" + wide);
    grid.SaveToASCII(Q(dir / "b.asc"));
    const auto blanks = [](int n) { return std::string(std::size_t(n), ' '); };
    EXPECT_EQ(readFile(dir / "b.asc"),
              "left "
              "   r " +
                  blanks(149) + "mid" + blanks(149) + "\r\n" +  // centred: w or w + 1
                  "x    "
                  " one " +
                  blanks(150) + "c" + blanks(150) + "\r\n" + "     two2 " + wide.toStdString() + "\r\n");
}

}  // namespace
