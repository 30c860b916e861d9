// The grid base: geometry, cursor and selection, the cell store, painting and scrolling.
#include "platform/vcl/Grids.h"
#include "platform/testsupport/GridTestSupport.h"

#include <QScrollBar>
#include <gtest/gtest.h>

using namespace vcl;
using gridtest::Counted;
using gridtest::TestGrid;

namespace {

// 5 x 5 cells of 64 x 24 with one-pixel lines and one fixed row and column, in 200 x 100.
struct Geometry : ::testing::Test {
    // The test framework builds a new fixture for each test, so counts, sizes and options changed
    // in one test never reach the next.
    TestGrid grid;
    // With a pitch of 65 by 25 pixels the columns start at 0, 65, 130 and 195 and the rows at 0,
    // 25, 50 and 75. Column 3 therefore shows 5 of its 64 pixels, while row 3 ends at 99 and just
    // fits; the expected numbers below build on this.
    void SetUp() override { grid.SetClientSize(200, 100); }
};

// Right and bottom are exclusive and leave out the line: cell (2,3) starts at 2 x 65 = 130 and 3 x
// 25 = 75 and ends at 194 and 99. Cell (3,1) would end at 259 and is cut to 200. Column 4 would
// start at 260, so its rectangle is empty, as it is for an index outside the grid, which does not
// throw here.
TEST_F(Geometry, CellRectIsTheCellWithoutItsLinesCutToTheClientArea)
{
    EXPECT_EQ(grid.ClientWidth(), 200);
    EXPECT_EQ(grid.CellRect(0, 0), Rect(0, 0, 64, 24));
    EXPECT_EQ(grid.CellRect(1, 1), Rect(65, 25, 129, 49));
    EXPECT_EQ(grid.CellRect(2, 3), Rect(130, 75, 194, 99));
    EXPECT_EQ(grid.CellRect(3, 1), Rect(195, 25, 200, 49)) << "partly visible: cut at the client edge";
    EXPECT_TRUE(grid.CellRect(4, 1).IsEmpty()) << "beyond the client area";
    EXPECT_TRUE(grid.CellRect(1, 4).IsEmpty());
    EXPECT_TRUE(grid.CellRect(5, 1).IsEmpty()) << "beyond ColCount";
    EXPECT_TRUE(grid.CellRect(-1, 1).IsEmpty());
}

// Scrolling maps LeftCol to x = 65 and TopRow to y = 25, the first pixels behind the fixed cells.
// A cell needs both its column and its row on screen: (3,1) is empty because row 1 lies above
// TopRow 2, although column 3 shows.
TEST_F(Geometry, CellRectWhileScrolledKeepsFixedCellsAndHidesScrolledOnes)
{
    grid.SetColCount(8);
    grid.SetRowCount(8);
    grid.SetLeftCol(3);
    grid.SetTopRow(2);
    EXPECT_EQ(grid.CellRect(0, 0), Rect(0, 0, 64, 24)) << "the corner never scrolls";
    EXPECT_EQ(grid.CellRect(0, 2), Rect(0, 25, 64, 49)) << "row header of the top row";
    EXPECT_EQ(grid.CellRect(3, 0), Rect(65, 0, 129, 24)) << "column header of the left column";
    EXPECT_EQ(grid.CellRect(3, 2), Rect(65, 25, 129, 49));
    EXPECT_TRUE(grid.CellRect(1, 2).IsEmpty()) << "scrolled out to the left";
    EXPECT_TRUE(grid.CellRect(2, 2).IsEmpty());
    EXPECT_TRUE(grid.CellRect(3, 1).IsEmpty()) << "scrolled out at the top";
}

// Pixel 64 still belongs to column 0 and pixel 65 opens column 1; in the same way y = 24 is row 0
// and y = 25 is row 1. A point outside on one axis gives -1 for both, so a caller can test either
// value.
TEST_F(Geometry, MouseToCellGivesGridLinesToTheCellBefore)
{
    struct Case {
        int x, y, col, row;
    };
    const Case cases[] = {
        {0, 0, 0, 0},    {63, 23, 0, 0},  {64, 5, 0, 0},  // the vertical line after column 0
        {65, 5, 1, 0},   {5, 24, 0, 0},   {5, 25, 0, 1},  // the horizontal line after row 0
        {129, 49, 1, 1}, {130, 50, 2, 2}, {199, 99, 3, 3}, {-1, 5, -1, -1}, {5, -1, -1, -1},
    };
    for (const Case& c : cases) {
        // The preset 9 is no expected result, so a call that left an output unwritten would fail
        // the comparison.
        int col = 9, row = 9;
        grid.MouseToCell(c.x, c.y, col, row);
        EXPECT_EQ(col, c.col) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    }
    grid.SetColCount(8);
    // x = 70 lies 5 pixels into the first scrollable column, which is now column 4 instead of 1,
    // while x = 30 is still over fixed column 0.
    grid.SetLeftCol(4);
    EXPECT_EQ(grid.MouseCoord(70, 30), (TGridCoord{4, 1})) << "scrolled: first scrollable pixel is LeftCol";
    EXPECT_EQ(grid.MouseCoord(30, 30), (TGridCoord{0, 1})) << "fixed column stays";
    // Two columns end at pixel 129, so x = 150 hits nothing although it lies inside the client
    // area.
    grid.SetColCount(2);
    EXPECT_EQ(grid.MouseCoord(150, 30), (TGridCoord{-1, -1})) << "right of the last column";
}

TEST_F(Geometry, VisibleCountsLeaveOutFixedAndPartialCells)
{
    EXPECT_EQ(grid.VisibleRowCount(), 3) << "rows 1..3 end at 99";
    EXPECT_EQ(grid.VisibleColCount(), 2) << "column 3 is cut";
    // Row 3 covers 75 to 99, so a height of 98 cuts one pixel off it, and that is enough to drop
    // it from the count.
    grid.SetClientSize(200, 98);
    EXPECT_EQ(grid.VisibleRowCount(), 2) << "row 3 no longer fits";
    // Rows 0 and 1 now take the first 50 pixels. Row 2 ends at 74 and fits, row 3 would need 99,
    // which leaves one.
    grid.SetFixedRows(2);
    EXPECT_EQ(grid.VisibleRowCount(), 1) << "fixed rows are not counted";
    grid.SetClientSize(200, 30);
    EXPECT_EQ(grid.VisibleRowCount(), 0) << "only a part of a scrollable row shows";
    // Both line options have to go: four rows of 24 fill the 96 pixels set next exactly, and a
    // single line pixel above row 3 would push it over the edge.
    grid.SetOptions(grid.Options() - goHorzLine - goFixedHorzLine);
    grid.SetClientSize(200, 96);
    grid.SetFixedRows(1);
    EXPECT_EQ(grid.VisibleRowCount(), 3) << "without horizontal lines rows take 24 pixels each";
}

TEST_F(Geometry, SizesFollowCountsAndDefaults)
{
    // Column 2 moves to 65 + 10 + 1 = 76, and row 2 keeps its start at 50 but ends at 90. The
    // edits also serve the checks below: a change of the column count keeps the width of 10, while
    // a new default row height overwrites the 40.
    grid.SetColWidths(1, 10);
    grid.SetRowHeights(2, 40);
    EXPECT_EQ(grid.CellRect(2, 2), Rect(76, 50, 140, 90));
    grid.SetColCount(7);
    EXPECT_EQ(grid.ColWidths(6), 64);
    EXPECT_EQ(grid.ColWidths(1), 10);
    grid.SetDefaultRowHeight(21);
    EXPECT_EQ(grid.RowHeights(2), 21) << "a new default applies to every row";
    // With 7 columns the valid indexes are 0 to 6, and an index past them throws instead of being
    // ignored.
    EXPECT_THROW(grid.SetColWidths(7, 5), EInvalidGridOperation);
    // At least one column has to stay scrollable, so 7 fixed columns out of 7 are refused.
    EXPECT_THROW(grid.SetFixedCols(7), EInvalidGridOperation);
    // Three fixed columns are valid among 7 but not among 2. Lowering the count does not throw; it
    // reduces the fixed columns to 1 so that one scrollable column remains.
    grid.SetFixedCols(3);
    grid.SetColCount(2);
    EXPECT_EQ(grid.FixedCols(), 1) << "the fixed columns drop below the new count";
}

// --- cursor and selection --------------------------------------------------------------

TEST_F(Geometry, SettingColAndRowRunsSelectCellThenClick)
{
    // The log may hold calls from building the grid; clearing it leaves just those of the next
    // step. The cursor starts at column 1, row 1.
    grid.calls.clear();
    grid.SetCol(2);
    EXPECT_EQ(grid.Calls(), QStringList({"SelectCell 2,1", "Click 2,1"}));
    grid.calls.clear();
    grid.SetCol(2);
    EXPECT_TRUE(grid.Calls().isEmpty()) << "the same column does nothing";
    // From here the test grid answers no when SelectCell asks for column 3.
    grid.refuseCol = 3;
    grid.SetCol(3);
    EXPECT_EQ(grid.Col(), 2) << "a refused cell keeps the cursor";
    // Click runs even after a refusal and reports the cell the cursor kept, so a handler can't
    // take it as proof of a move.
    EXPECT_EQ(grid.Calls(), QStringList({"SelectCell 3,1", "Click 2,1"}));
    grid.calls.clear();
    grid.SetRow(4);
    EXPECT_EQ(grid.Calls(), QStringList({"SelectCell 2,4", "Click 2,4"}));
    // Rows run from 0 to 4. An index outside them throws, unlike a refused cell, which leaves the
    // cursor in place without an error.
    EXPECT_THROW(grid.SetRow(5), EInvalidGridOperation);
    EXPECT_THROW(grid.SetCol(-1), EInvalidGridOperation);
    try {
        grid.SetCol(9);
    } catch (const EInvalidGridOperation& e) {
        EXPECT_EQ(e.Message(), "Grid index out of range");
    }
}

TEST_F(Geometry, MovingTheCursorScrollsItIntoView)
{
    grid.SetRowCount(20);
    // Three scrollable rows fit, so the least scroll that shows row 10 at the bottom gives TopRow
    // 10 - 3 + 1 = 8.
    grid.SetRow(10);
    EXPECT_EQ(grid.TopRow(), 8) << "row 10 becomes the last fully visible row";
    EXPECT_EQ(grid.VisibleRowCount(), 3);
    // Row 3 lies above TopRow 8, so this time the view moves up just until the row is the first
    // one shown.
    grid.SetRow(3);
    EXPECT_EQ(grid.TopRow(), 3);
    // TopRow is limited rather than refused: 20 rows less the 3 visible ones give 17, where the
    // last row touches the bottom.
    grid.SetTopRow(100);
    EXPECT_EQ(grid.TopRow(), 17) << "the last rows fill the client area";
}

TEST_F(Geometry, SelectionRunsFromAnchorToCurrentCell)
{
    grid.SetCol(2);
    EXPECT_EQ(grid.Selection(), (TGridRect{2, 1, 2, 1}));
    // The rectangle is given as left, top, right, bottom, so the cursor goes to column 3, row 4
    // and the anchor stays at column 1, row 2.
    grid.SetSelection({1, 2, 3, 4});
    EXPECT_EQ(grid.Col(), 3) << "writing the selection moves the current cell to its far corner";
    EXPECT_EQ(grid.Row(), 4);
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 2, 3, 4}));
    // The option takes effect in the selection read after the next move: SetRow(2) drops the old
    // range and gives columns 1 to 4 of row 2, without fixed column 0.
    grid.SetOptions(grid.Options() + goRowSelect);
    grid.SetRow(2);
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 2, 4, 2})) << "row select spans the scrollable columns";
}

// --- the cell store ---------------------------------------------------------------------

TEST(StringGridStore, KeepsColumnsBeyondColCountAndDropsRowsBeyondRowCount)
{
    TestGrid grid;
    // The counter is shared by all tests, so each one that counts objects sets it to zero before
    // creating its own.
    Counted::alive = 0;
    grid.SetCells(4, 1, "far column");
    grid.SetOwnedObject(4, 1, std::make_unique<Counted>());
    grid.SetCells(1, 4, "last row");
    grid.SetOwnedObject(1, 4, std::make_unique<Counted>());
    EXPECT_EQ(Counted::alive, 2);
    // Columns 2 to 4 are only hidden. The store still answers for column 4, and its object stays
    // alive.
    grid.SetColCount(2);
    EXPECT_EQ(grid.Cells(4, 1), "far column") << "a hidden column keeps its cells";
    grid.SetColCount(5);
    EXPECT_EQ(grid.Cells(4, 1), "far column");
    // Rows behave the other way: lowering the count destroys the last row with its text and
    // object, so raising it again can't bring them back.
    grid.SetRowCount(4);
    EXPECT_EQ(Counted::alive, 1) << "the dropped row freed its object";
    grid.SetRowCount(5);
    EXPECT_EQ(grid.Cells(1, 4), "") << "a row that comes back starts empty";
    EXPECT_EQ(grid.Objects(1, 4), nullptr);
    // Row 5 is outside the 5 rows and throws, whereas a column past ColCount is accepted by the
    // store.
    EXPECT_THROW(grid.SetCells(0, 5, "x"), EInvalidGridOperation);
    EXPECT_TRUE(grid.CheckConsistency());
}

TEST(StringGridStore, ForeignObjectsAreNeverFreedOwnedOnesExactlyOnce)
{
    Counted::alive = 0;
    Counted foreign;
    {
        // The inner block ends the grid's life before the last count, while the foreign object
        // outlives it.
        TestGrid grid;
        // SetObjects stores a borrowed pointer: the caller keeps ownership and must keep the
        // object alive while the grid refers to it.
        grid.SetObjects(1, 1, &foreign);
        EXPECT_EQ(grid.Objects(1, 1), &foreign);
        EXPECT_FALSE(grid.OwnsObject(1, 1));
        // Replacing the borrowed pointer leaves its target alone, so both objects count. Storing
        // the borrowed one again then has to free the owned one, as nothing else refers to it.
        grid.SetOwnedObject(1, 1, std::make_unique<Counted>(7));
        EXPECT_EQ(Counted::alive, 2);
        grid.SetObjects(1, 1, &foreign);
        EXPECT_EQ(Counted::alive, 1) << "the owned object gave way and was freed";
        grid.SetObjects(1, 1, nullptr);
        EXPECT_EQ(grid.Objects(1, 1), nullptr) << "a foreign pointer is cleared by storing null";
        grid.SetOwnedObject(2, 2, std::make_unique<Counted>(8));
        // TakeObject empties the cell and hands ownership to the caller, so object 8 dies with
        // this pointer and not through the grid.
        auto back = grid.TakeObject(2, 2);
        ASSERT_TRUE(back);
        EXPECT_EQ(static_cast<Counted*>(back.get())->tag, 8);
        EXPECT_EQ(grid.Objects(2, 2), nullptr);
        // This one stays in its cell, so the grid's destructor has to free it.
        grid.SetOwnedObject(3, 3, std::make_unique<Counted>(9));
    }
    EXPECT_EQ(Counted::alive, 1) << "destruction freed the owned object, not the foreign one";
}

TEST(StringGridStore, MovingColumnsAndRowsMovesCellsWithTheirObjects)
{
    TestGrid grid;
    Counted::alive = 0;
    for (int c = 0; c < 5; ++c)
        grid.SetCells(c, 1, QString::number(c));
    grid.SetOwnedObject(1, 1, std::make_unique<Counted>(1));
    grid.SetColWidths(1, 11);
    // The second index is the place after the move: column 1 is lifted out, columns 2 and 3 close
    // up, and it lands at 3, giving 0, 2, 3, 1, 4.
    grid.MoveColumn(1, 3);
    EXPECT_EQ(grid.RowTexts(1), QStringList({"0", "2", "3", "1", "4"}));
    EXPECT_EQ(static_cast<Counted*>(grid.Objects(3, 1))->tag, 1);
    EXPECT_EQ(grid.ColWidths(3), 11) << "the width moved with the column";
    EXPECT_EQ(Counted::alive, 1) << "moved, not copied";
    grid.SetCells(0, 3, "row 3");
    // Moving row 3 up to 1 pushes the old rows 1 and 2 down by one. The text "1" and its object,
    // already in column 3, are now found in row 2, the row deleted below.
    grid.MoveRow(3, 1);
    EXPECT_EQ(grid.Cells(0, 1), "row 3");
    EXPECT_EQ(grid.Cells(3, 2), "1") << "the old row 1 moved down";
    EXPECT_EQ(static_cast<Counted*>(grid.Objects(3, 2))->tag, 1);
    grid.DeleteRow(2);
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(Counted::alive, 0) << "deleting the row freed its object";
    EXPECT_TRUE(grid.CheckConsistency());
}

TEST(StringGridStore, TakeRowAndPutRowParkAWholeRow)
{
    TestGrid grid;
    Counted::alive = 0;
    grid.SetCells(1, 2, "a");
    // The grid has 5 columns, so this cell is one that only the store knows; it shows that a
    // parked row carries its hidden cells along.
    grid.SetCells(7, 2, "hidden column");
    grid.SetOwnedObject(2, 2, std::make_unique<Counted>());
    // The parked row owns the object now, so the count stays at 1 while the grid's row reads
    // empty.
    TStringGridRow parked = grid.TakeRow(2);
    EXPECT_EQ(grid.Cells(1, 2), "");
    EXPECT_EQ(Counted::alive, 1);
    // The row has to be moved in, since its owned objects can have one owner only.
    grid.PutRow(3, std::move(parked));
    EXPECT_EQ(grid.Cells(1, 3), "a");
    EXPECT_EQ(grid.Cells(7, 3), "hidden column");
    EXPECT_NE(grid.Objects(2, 3), nullptr);
    grid.ExchangeRows(3, 0);
    EXPECT_EQ(grid.Cells(1, 0), "a");
    // The second cell lies beyond the row's stored columns: the row grows under the first.
    grid.ExchangeCells(1, 0, 40, 0);
    EXPECT_EQ(grid.Cells(40, 0), "a");
    EXPECT_EQ(grid.Cells(1, 0), "");
    EXPECT_TRUE(grid.CheckConsistency());
}

TEST(StringGridStore, TextsOfEveryLengthAndScriptComeBackAsWritten)
{
    // Short Latin-1 and short other texts are kept inside the row, longer ones on the heap.
    const QString cases[] = {
        "",
        "a",
        "R1C0",
        "fifteen chars!!",
        "sixteen chars!!!",
        "Ação à la café",
        QString(200, QChar(0xE9)),
        QString::fromUtf8("Жизнь"),
        QString::fromUtf8("Жизнь12"),
        QString::fromUtf8("Жизнь123"),
        QString::fromUtf8("日本語のテキスト"),
        QString::fromUtf8("😀x"),
        QString(QChar(0)),
    };
    // The texts go into neighbouring columns of one row, most of them past ColCount, and are read
    // back after the last write, so a write that damages an earlier cell shows.
    TestGrid grid;
    int col = 0;
    for (const QString& text : cases)
        grid.SetCells(col++, 1, text);
    col = 0;
    for (const QString& text : cases)
        EXPECT_EQ(grid.Cells(col++, 1), text) << col;
    // Rewriting a cell with a text of another kind frees the old one (the sanitizer build sees leaks).
    for (const QString& text : cases)
        for (const QString& other : cases) {
            // Each ordered pair of texts is tried in one cell, so short gives way to long, Latin-1
            // to other scripts, and the reverse.
            grid.SetCells(0, 2, text);
            grid.SetCells(0, 2, other);
            EXPECT_EQ(grid.Cells(0, 2), other);
        }
    grid.MoveColumn(1, 4);
    EXPECT_EQ(grid.Cells(4, 1), "a");
    EXPECT_TRUE(grid.CheckConsistency());
}

TEST(StringGridStore, RangedOperationsMoveEverythingInOnePass)
{
    TestGrid grid;
    Counted::alive = 0;
    grid.SetRowCount(10);
    for (int r = 0; r < 10; ++r) {
        // Text and height both carry the row's number, so each row can be recognised after the
        // moves.
        grid.SetCells(1, r, QString::number(r));
        grid.SetRowHeights(r, 20 + r);
    }
    grid.SetOwnedObject(2, 3, std::make_unique<Counted>(3));
    grid.SetOwnedObject(2, 6, std::make_unique<Counted>(6));
    grid.SetRow(8);
    // A run is a first row and a count, both in numbering from before the call. Rows 0, 1, 4, 6,
    // 7, 8, 9 remain, so old row 4 with height 24 becomes row 2 and the cursor's row 8 becomes row
    // 5.
    grid.DeleteRowRuns({{2, 2}, {5, 1}});  // rows 2, 3 and 5
    EXPECT_EQ(grid.RowCount(), 7);
    EXPECT_EQ(grid.RowTexts(1).size(), grid.ColCount());
    QStringList column;
    for (int r = 0; r < 7; ++r)
        column << grid.Cells(1, r);
    EXPECT_EQ(column, QStringList({"0", "1", "4", "6", "7", "8", "9"}));
    EXPECT_EQ(grid.RowHeights(2), 24);
    EXPECT_EQ(grid.Row(), 5) << "the cursor stayed on its row";
    EXPECT_EQ(Counted::alive, 1) << "the deleted row's object went with it";
    EXPECT_EQ(static_cast<Counted*>(grid.Objects(2, 3))->tag, 6);

    // Insert positions also use the old numbering, and 7, the row count, appends. One row goes
    // before "0" and two before "6", which moves the cursor from 5 to 5 + 3 = 8.
    grid.InsertRowRuns({{0, 1}, {3, 2}, {7, 1}});
    column.clear();
    for (int r = 0; r < grid.RowCount(); ++r)
        column << grid.Cells(1, r);
    EXPECT_EQ(column, QStringList({"", "0", "1", "4", "", "", "6", "7", "8", "9", ""}));
    EXPECT_EQ(grid.RowHeights(4), grid.DefaultRowHeight());
    EXPECT_EQ(grid.RowHeights(6), 26);
    EXPECT_EQ(grid.Row(), 8);

    grid.InsertColRuns({{1, 1}});
    EXPECT_EQ(grid.Cells(2, 1), "0");
    EXPECT_EQ(static_cast<Counted*>(grid.Objects(3, 6))->tag, 6);
    // The insertion put the texts in column 2 and the object in column 3, so removing columns 0 to
    // 2 drops the texts and brings the object to column 0.
    grid.DeleteColRuns({{0, 3}});
    EXPECT_EQ(static_cast<Counted*>(grid.Objects(0, 6))->tag, 6);
    EXPECT_EQ(grid.Cells(0, 1), "") << "the column of texts went";
    // Removing every row is refused. The runs must also come in ascending order, as the next call
    // shows.
    EXPECT_THROW(grid.DeleteRowRuns({{0, grid.RowCount()}}), EInvalidGridOperation);
    EXPECT_THROW(grid.DeleteRowRuns({{3, 1}, {2, 1}}), EInvalidGridOperation);
    EXPECT_TRUE(grid.CheckConsistency());
    grid.SetRowCount(1);
    EXPECT_EQ(Counted::alive, 0);
}

// --- scroll bars --------------------------------------------------------------------------

TEST(GridScrolling, BarsHaveOnePositionPerTopRow)
{
    // The larger count goes past what 16 bits hold; the positions must still match rows one to
    // one.
    for (int rows : {101, 1000000}) {
        TestGrid grid;
        grid.SetScrollBars(ssBoth);
        grid.SetRowCount(rows);
        grid.SetClientSize(300, 200);
        // Row 0 is fixed, so position 0 means TopRow 1 and a position is TopRow - 1. The last one
        // is maxTop - 1, with the final rows filling the view.
        const int maxTop = rows - grid.VisibleRowCount();
        ASSERT_GT(maxTop, 1);
        EXPECT_EQ(grid.GetScrollInfo(SB_VERT).Pos, 0);
        EXPECT_EQ(grid.verticalScrollBar()->maximum(), maxTop - 1) << rows;
        grid.WMVScroll(SB_THUMBPOSITION, maxTop - 1);
        EXPECT_EQ(grid.TopRow(), maxTop);
        EXPECT_EQ(grid.GetScrollInfo(SB_VERT).Pos, maxTop - 1);
        for (int pos : {1, 2, 64, maxTop / 2, maxTop - 2}) {
            grid.WMVScroll(SB_THUMBPOSITION, pos);
            EXPECT_EQ(grid.TopRow(), 1 + pos) << rows << " rows, thumb at " << pos;
        }
        grid.SetTopRow(1);
        grid.WMVScroll(SB_LINEDOWN, 0);
        EXPECT_EQ(grid.TopRow(), 2);
        EXPECT_EQ(grid.verticalScrollBar()->value(), 1);
        // A page is one row less than the visible count, so the last fully visible row becomes the
        // top row and the reader keeps a line of context.
        grid.WMVScroll(SB_PAGEDOWN, 0);
        EXPECT_EQ(grid.TopRow(), 2 + grid.VisibleRowCount() - 1);
        grid.WMVScroll(SB_TOP, 0);
        EXPECT_EQ(grid.TopRow(), 1);
        grid.WMVScroll(SB_THUMBTRACK, maxTop - 1);
        EXPECT_EQ(grid.TopRow(), 1) << "tracking scrolls only with goThumbTracking";
        grid.SetOptions(grid.Options() + goThumbTracking);
        grid.WMVScroll(SB_THUMBTRACK, maxTop - 1);
        EXPECT_EQ(grid.TopRow(), maxTop);
    }
}

TEST(GridScrolling, APageSetOnTheBarLimitsTheThumb)
{
    TestGrid grid;
    grid.SetScrollBars(ssBoth);
    grid.SetRowCount(40);
    grid.SetClientSize(300, 200);
    TScrollInfo info;
    // 127 - 32 + 1 = 96 is the furthest the thumb can go, and Pos is set right there. The Qt bar
    // gets 96 as its maximum, yet the values read back still have Max 127 and Page 32.
    info.Max = 127;
    info.Page = 32;
    info.Pos = 96;
    grid.SetScrollInfo(SB_VERT, info);
    EXPECT_EQ(grid.GetScrollInfo(SB_VERT), info);
    EXPECT_EQ(grid.verticalScrollBar()->maximum(), 96) << "Win32: the thumb stops at Max - Page + 1";
    EXPECT_EQ(grid.verticalScrollBar()->value(), 96);
}

}  // namespace
