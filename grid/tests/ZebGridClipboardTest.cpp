// Copy, cut and paste of blocks through the (offscreen) clipboard, rich text, and the smart fill.
#include "grid/testsupport/ZebGridFileTestSupport.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/Clipbrd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace zebgrid;

namespace {

using namespace zebtest;
using Cells = std::vector<QString>;

// Records what a paste reports.
class PasteGrid : public TestGrid {
public:
    QPoint origin{-2, -2};
    vcl::TGridRect pasted{};

protected:
    void PasteDone(QPoint Origin, vcl::TGridRect Pasted) override
    {
        origin = Origin;
        pasted = Pasted;
    }
};

void Select(TZebStringGrid& grid, int left, int top, int right, int bottom)
{
    grid.SetSelection(vcl::TGridRect{left, top, right, bottom});
}

// The cells of a rectangle, column by column (the fill's order).
Cells Block(const TZebStringGrid& grid, int left, int top, int right, int bottom)
{
    Cells cells;
    for (int c = left; c <= right; ++c)
        for (int r = top; r <= bottom; ++r)
            cells.push_back(grid.Cells(grid.ColToReal(c), r));
    return cells;
}

QString ClipboardText() { return QGuiApplication::clipboard()->text(); }

TEST_F(GridTest, CopyPutsTabsAndLineBreaksAndPasteGrowsTheGrid)
{
    PasteGrid grid;
    MakePlain(grid, 4, 4);
    grid.SetCells(1, 1, "a");
    grid.SetCells(2, 1, QString::fromUtf8("b\xC3\xA9"));
    grid.SetCells(1, 2, "c");
    grid.SetCells(2, 2, "d");
    Select(grid, 1, 1, 2, 2);
    grid.CopySelectionToClipboard();
    EXPECT_EQ(ClipboardText(), QString::fromUtf8("a\tb\xC3\xA9\r\nc\td"));
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data("text/plain;charset=utf-8"),
              QByteArray("a\tb\xC3\xA9\r\nc\td"));
    EXPECT_EQ(grid.ClipboardOrigin(), QPoint(1, 1));

    EXPECT_EQ(grid.PasteFromClipboard(3, 3), 4);
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(Block(grid, 3, 3, 4, 4), (Cells{"a", "c", QString::fromUtf8("b\xC3\xA9"), "d"}));
    EXPECT_EQ(grid.origin, QPoint(1, 1));
    EXPECT_EQ(grid.pasted, (vcl::TGridRect{3, 3, 4, 4}));
    grid.checkConsistency();

    grid.CopyAllToClipboard();
    EXPECT_EQ(ClipboardText().count(QLatin1String("\r\n")), 4);
    EXPECT_EQ(ClipboardText().count(QLatin1Char('\t')), 20);
}

TEST_F(GridTest, PastedTextTakesEveryLineEndAndNoRowForTheLastOne)
{
    struct Case {
        const char* text;
        int rows;
        Cells column0;
    } cases[] = {
        {"a\tb\r\nc\td", 2, {"a", "c"}},
        {"a\tb\nc\td\n", 2, {"a", "c"}},  // other programs end lines with LF, and the last one too
        {"a\rc\r", 2, {"a", "c"}},
        {"a\r\n\r\nc", 3, {"a", "", "c"}},
        {"\"x\ny\"\tz", 2, {"\"x", "y\""}},  // quotes mean nothing unless the grid quotes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TestGrid grid;
        MakePlain(grid, 1, 1);
        grid.PasteText(0, 0, c.text);
        EXPECT_EQ(grid.RowCount(), c.rows);
        EXPECT_EQ(Block(grid, 0, 0, 0, grid.RowCount() - 1), c.column0);
    }
}

TEST_F(GridTest, QuotedMultiLineCellsTravelWholeThroughTheClipboard)
{
    TestGrid grid;
    MakePlain(grid, 2, 2);
    grid.SetMultilinecells(true);
    grid.SetQuoteMultilineClipboard(true);
    grid.SetCells(0, 0, "x\r\n\"y\"");
    grid.SetCells(1, 0, "z");
    grid.CopyRangeToClipboard(0, 0, 1, 0);
    EXPECT_EQ(ClipboardText(), "\"x\n\"\"y\"\"\"\tz");
    EXPECT_EQ(grid.PasteFromClipboard(0, 1), 2);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(Block(grid, 0, 1, 1, 1), (Cells{"x\r\n\"y\"", "z"}));
}

// Every awkward cell copied between two plain cells, then pasted back. With quoting on, copy then
// paste gives the cells as they were (a lone LF arrives as the grid's line break, CR LF); off, the
// documented shifts: a TAB splits the cell, line breaks split the row.
TEST_F(GridTest, CopyThenPasteKeepsEveryCellWithQuoting)
{
    struct Case {
        const char* cell;
        const char* quotedBack;  // what quoting on gives back (nullptr: the cell itself)
        Cells plainBack;         // quoting off: the pasted block's column, or its row when it is one row
    } cases[] = {
        {"", nullptr, {""}},
        {"plain", nullptr, {"plain"}},
        {"\"", nullptr, {"\""}},
        {"\"\"", nullptr, {"\"\""}},
        {"\"a\" b", nullptr, {"\"a\" b"}},
        {"a\"b", nullptr, {"a\"b"}},
        {"a\"", nullptr, {"a\""}},
        {"a\tb", nullptr, {"a", "b"}},
        {"x\r\ny", nullptr, {"x", "y"}},
        {"x\r\n\"y\"\r\n", nullptr, {"x", "\"y\""}},  // a last line end adds no row
        {"x\ny", "x\r\ny", {"x", "y"}},
        {"x\ry", nullptr, {"x", "y"}},
        {"\t", nullptr, {"", ""}},
        {"\r\n", nullptr, {""}},
        {"\xC3\xA9t\xC3\xA9 \"\xE2\x82\xAC\"", nullptr, {"\xC3\xA9t\xC3\xA9 \"\xE2\x82\xAC\""}},
    };
    for (const Case& c : cases) {
        const QString cell = QString::fromUtf8(c.cell);
        SCOPED_TRACE(c.cell);
        for (const bool multiLine : {false, true}) {
            TestGrid grid;
            MakePlain(grid, 3, 1);
            grid.SetMultilinecells(multiLine);
            grid.SetQuoteMultilineClipboard(true);
            grid.SetCells(0, 0, "left");
            grid.SetCells(1, 0, cell);
            grid.SetCells(2, 0, "right");
            grid.CopyRangeToClipboard(0, 0, 2, 0);
            grid.ClearCells();
            EXPECT_EQ(grid.PasteFromClipboard(0, 0), 3);
            EXPECT_EQ(grid.RowCount(), 1);
            EXPECT_EQ(grid.ColCount(), 3);
            EXPECT_EQ(Block(grid, 0, 0, 2, 0),
                      (Cells{"left", c.quotedBack ? QString::fromUtf8(c.quotedBack) : cell, "right"}));
        }

        // Quoting off: the cell goes out as it is and its separators shift the block.
        TestGrid grid;
        MakePlain(grid, 1, 1);
        grid.SetCells(0, 0, cell);
        grid.CopyRangeToClipboard(0, 0, 0, 0);
        EXPECT_EQ(ClipboardText(), cell);
        TestGrid target;
        MakePlain(target, 1, 1);
        target.PasteFromClipboard(0, 0);
        const Cells back = target.ColCount() > 1 ? Block(target, 0, 0, target.ColCount() - 1, 0)
                                                 : Block(target, 0, 0, 0, target.RowCount() - 1);
        EXPECT_EQ(back, c.plainBack);
    }
}

// A drag offers the text a copy puts on the clipboard.
TEST_F(GridTest, DragTextIsTheCopiedText)
{
    TestGrid grid;
    MakePlain(grid, 2, 2);
    grid.SetQuoteMultilineClipboard(true);
    grid.SetCells(0, 0, "\"");
    grid.SetCells(1, 0, "a\tb");
    grid.SetCells(0, 1, "x\ny");
    grid.SetCells(1, 1, "\"a\" b");
    grid.SetSelection(vcl::TGridRect{0, 0, 1, 1});
    grid.CopySelectionToClipboard();
    EXPECT_EQ(grid.SelectionAsText(), ClipboardText());
    EXPECT_EQ(ClipboardText(), "\"\"\"\"\t\"a\tb\"\r\n\"x\ny\"\t\"\"\"a\"\" b\"");
}

TEST_F(GridTest, CutEmptiesOnlyChangeableCellsAndKeepsGraphics)
{
    TestGrid grid;
    MakePlain(grid, 3, 3);
    FillNamed(grid);
    grid.SetEnableGraphics(true);
    grid.AddCellCheckBox(1, 1, true, false);
    grid.OnCanEditCell = [](QObject*, int ARow, int ACol, bool& canedit) { canedit = !(ACol == 2 && ARow == 2); };
    Select(grid, 1, 1, 2, 2);
    grid.CutSelectionToClipboard();
    EXPECT_EQ(ClipboardText(), "1,1\t2,1\r\n1,2\t2,2");
    EXPECT_EQ(Block(grid, 1, 1, 2, 2), (Cells{"", "", "", "2,2"}));
    EXPECT_TRUE(grid.IsCheckBoxCell(1, 1));

    // A paste skips the refused cell but counts it.
    EXPECT_EQ(grid.PasteText(1, 1, "p\tq\r\nr\ts"), 4);
    EXPECT_EQ(Block(grid, 1, 1, 2, 2), (Cells{"p", "r", "q", "2,2"}));
}

TEST_F(GridTest, BlocksFollowTheShownColumns)
{
    TestGrid grid;
    MakePlain(grid, 4, 1);
    FillNamed(grid);
    grid.HideColumn(1);
    grid.CopyRangeToClipboard(0, 0, 1, 0);
    EXPECT_EQ(ClipboardText(), "0,0\t2,0");
    grid.PasteText(1, 0, "p\tq");
    EXPECT_EQ(grid.Cells(1, 0), "1,0");  // the hidden column keeps its cell
    EXPECT_EQ(grid.Cells(2, 0), "p");
    EXPECT_EQ(grid.Cells(3, 0), "q");
}

TEST_F(GridTest, RichTextGoesAsRtfAndComesBackIntoOneCell)
{
    const QString rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 bold and plain\\par}";
    TestGrid grid;
    MakePlain(grid, 2, 2);
    grid.SetCells(0, 0, rtf);
    grid.SetCells(1, 0, "next");
    grid.Navigation().SetAllowRTFClipboard(true);
    grid.CopyRangeToClipboard(0, 0, 1, 0);
    EXPECT_EQ(ClipboardText(), "bold and plain\tnext");  // the plain text of the rich cell
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data("text/rtf"), rtf.toLatin1());

    // With both on the clipboard, rich text wins and fills one cell.
    EXPECT_EQ(grid.PasteFromClipboard(0, 1), 0);
    EXPECT_EQ(grid.Cells(0, 1), rtf);
    EXPECT_EQ(grid.Cells(1, 1), "");

    grid.Navigation().SetAllowRTFClipboard(false);
    EXPECT_EQ(grid.PasteFromClipboard(0, 1), 2);
    EXPECT_EQ(grid.Cells(1, 1), "next");

    vcl::Clipboard().Clear();  // nothing to paste
    EXPECT_EQ(grid.PasteFromClipboard(0, 1), 0);
}

class SmartFill : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        rtl::SetFormatSettings(rtl::TFormatSettings::Classic());  // dd/mm/yyyy, "." decimals
    }
    void TearDown() override
    {
        rtl::SetFormatSettings(saved_);
        GridTest::TearDown();
    }

private:
    rtl::TFormatSettings saved_ = rtl::FormatSettings();
};

TEST_F(SmartFill, ContinuesValuesAndSeries)
{
    struct Case {
        const char* clipboard;
        vcl::TGridRect selection;
        Cells filled;  // column by column
    } cases[] = {
        {"7", {0, 0, 2, 1}, {"7", "7", "7", "7", "7", "7"}},
        {"1\r\n3", {0, 0, 0, 4}, {"1", "3", "5", "7", "9"}},
        {"10\r\n8", {0, 0, 0, 4}, {"10", "8", "6", "4", "2"}},
        {"1.5\t2.5", {0, 0, 3, 0}, {"1.5", "2.5", "3.5", "4.5"}},
        {"0.1\t0.2", {0, 0, 4, 0}, {"0.1", "0.2", "0.3", "0.4", "0.5"}},
        {"1.25\t1.5", {0, 0, 3, 0}, {"1.25", "1.50", "1.75", "2.00"}},
        {"10.5\t11.5", {0, 0, 2, 0}, {"10.5", "11.5", "12.5"}},
        {"15/01/2026\r\n15/02/2026", {0, 0, 0, 3}, {"15/01/2026", "15/02/2026", "15/03/2026", "15/04/2026"}},
        {"31/12/2025\r\n31/01/2026",
         {0, 0, 0, 4},
         {"31/12/2025", "31/01/2026", "28/02/2026", "31/03/2026", "30/04/2026"}},
        {"30/12/2025\r\n31/12/2025", {0, 0, 0, 2}, {"30/12/2025", "31/12/2025", "01/01/2026"}},
        {"02/01/2026\r\n01/01/2026", {0, 0, 0, 2}, {"02/01/2026", "01/01/2026", "31/12/2025"}},
        {"10:00\r\n10:30", {0, 0, 0, 2}, {"10:00:00", "10:30:00", "11:00:00"}},
        {"a\r\nb", {0, 0, 0, 2}, {"a", "b", "old"}},                       // no numbers: nothing filled
        {"1\t2\r\n3\t4", {0, 0, 1, 1}, {"1", "3", "2", "4"}},              // four values: a plain paste
        {"1\r\n3", {0, 0, 1, 2}, {"1", "3", "old", "old", "old", "old"}},  // not one column or row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard);
        TestGrid grid;
        MakePlain(grid, 6, 6);
        for (int col = 0; col < 6; ++col)
            for (int row = 0; row < 6; ++row)
                grid.SetCells(col, row, "old");
        grid.Navigation().SetAllowSmartClipboard(true);
        grid.SetSelection(c.selection);
        vcl::Clipboard().SetAsText(c.clipboard);
        grid.PasteSelectionFromClipboard();
        const vcl::TGridRect& s = c.selection;
        EXPECT_EQ(Block(grid, s.Left, s.Top, s.Right, s.Bottom), c.filled);
    }
}

TEST_F(SmartFill, StepsOverRefusedCellsAndStopsAtBadValues)
{
    TestGrid grid;
    MakePlain(grid, 2, 6);
    grid.Navigation().SetAllowSmartClipboard(true);
    grid.SetCells(0, 2, "kept");
    grid.OnCanEditCell = [](QObject*, int ARow, int, bool& canedit) { canedit = ARow != 2; };
    Select(grid, 0, 0, 0, 4);
    vcl::Clipboard().SetAsText("1\r\n3");
    grid.PasteSelectionFromClipboard();
    EXPECT_EQ(Block(grid, 0, 0, 0, 4), (Cells{"1", "3", "kept", "7", "9"}));

    // Without the smart clipboard only the pasted cells change.
    grid.Navigation().SetAllowSmartClipboard(false);
    vcl::Clipboard().SetAsText("5\r\n6");
    grid.PasteSelectionFromClipboard();
    EXPECT_EQ(Block(grid, 0, 0, 0, 4), (Cells{"5", "6", "kept", "7", "9"}));

    // A separator in something that is no date is a conversion error.
    grid.Navigation().SetAllowSmartClipboard(true);
    vcl::Clipboard().SetAsText("1/2\r\nx/y");
    EXPECT_THROW(grid.PasteSelectionFromClipboard(), rtl::EConvertError);
}

}  // namespace
