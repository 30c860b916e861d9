// Row and column insertion, deletion and clearing: texts, graphics, sizes and hidden-column
// cells move together, and every graphic is freed exactly once.
#include "grid/testsupport/ZebGridTestSupport.h"

using namespace zebgrid;

namespace {

using namespace zebtest;

// Four columns (widths 10..40, real column 3 hidden after filling) and five rows, each named.
void SetUpStore(TestGrid& grid)
{
    grid.SetEnableGraphics(true);
    // Five real columns with widths 10, 20, 30, 40 and 50; hiding real column 3 below leaves four
    // on display.
    grid.SetColCount(5);
    grid.SetRowCount(5);
    for (int c = 0; c < 5; ++c)
        grid.SetColWidths(c, 10 * (c + 1));
    FillNamed(grid);
    // Hidden last, so its cells already carry their names "3,0" to "3,4" and the tests can follow
    // them while the column is out of sight.
    grid.HideColumn(3);
}

TEST_F(GridTest, DeleteRowsMovesEveryRealColumnAndKeepsTheCursor)
{
    TestGrid grid;
    SetUpStore(grid);
    grid.SetRowHeights(3, 40);
    grid.AddCellCheckBox(1, 2, true, false);
    grid.AddCellCheckBox(1, 3, true, false);
    grid.SetRow(3);
    // Row 2 goes and the rows below move up by one: the height of 40 and the check box of row 3
    // land on row 2, and "0,4" lands on row 3.
    grid.DeleteRows(2, 1);
    grid.checkConsistency();
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(ColumnTexts(grid, 3), (std::vector<QString>{"3,0", "3,1", "3,3", "3,4"}));  // hidden column
    EXPECT_EQ(grid.RowHeights(2), 40);
    EXPECT_EQ(GraphicCounter::freed, 1);  // the deleted row's graphic
    EXPECT_TRUE(grid.IsCheckBoxCell(1, 2));
    // The cursor keeps its index, not its text: it stood on "0,3" and now stands on "0,4".
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Cells(0, 3), QStringLiteral("0,4"));

    grid.SetRow(3);  // the last row
    // The cursor stands on the row being deleted, so it has to move to a row that still exists.
    grid.DeleteRows(3, 1);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_LT(grid.Row(), 3);
    // An update bracket left open by a deletion would show here as a count above zero.
    EXPECT_EQ(grid.UpdateCount(), 0);
    grid.DeleteRows(7, 1);  // beyond: nothing
    EXPECT_EQ(grid.RowCount(), 3);
}

TEST_F(GridTest, InsertRowsOpensEmptyRowsOfTheDefaultHeight)
{
    TestGrid grid;
    SetUpStore(grid);
    grid.SetRowHeights(1, 40);
    grid.AddCellCheckBox(2, 1, true, false);
    // Two rows open at index 1, so old row 1 becomes row 3 and takes its height of 40 and its
    // check box along.
    grid.InsertRows(1, 2);
    grid.checkConsistency();
    EXPECT_EQ(grid.RowCount(), 7);
    EXPECT_EQ(ColumnTexts(grid, 3), (std::vector<QString>{"3,0", "", "", "3,1", "3,2", "3,3", "3,4"}));
    // The new rows must not inherit the 40 of the row they pushed down.
    EXPECT_EQ(grid.RowHeights(1), 21);
    EXPECT_EQ(grid.RowHeights(2), 21);
    EXPECT_EQ(grid.RowHeights(3), 40);
    EXPECT_TRUE(grid.IsCheckBoxCell(2, 3));
    EXPECT_FALSE(grid.IsCheckBoxCell(2, 1));
    // An index equal to the row count is valid and appends; old row 4 stays at 4 + 2 = 6.
    grid.InsertRows(7, 1);  // at the end
    EXPECT_EQ(grid.Cells(0, 7), QString());
    EXPECT_EQ(grid.Cells(0, 6), QStringLiteral("0,4"));
}

TEST_F(GridTest, DeleteColsWorksInRealColumns)
{
    TestGrid grid;
    SetUpStore(grid);  // display 0 1 2 3 = real 0 1 2 4, real 3 hidden
    grid.AddCellCheckBox(2, 1, true, false);
    grid.AddCellCheckBox(4, 1, true, false);
    // The argument counts display columns, while Cells, IsColumnHidden and IsCheckBoxCell below
    // take real ones. Real 0, 2, 3, 4 close up to 0, 1, 2, 3, so the check boxes move from 2 to 1
    // and from 4 to 3.
    grid.DeleteCols(1, 1);  // real 1
    grid.checkConsistency();
    // The list holds display columns, so the hidden width of 40 is missing from it.
    EXPECT_EQ(ColWidthList(grid), (std::vector<int>{10, 30, 50}));
    EXPECT_EQ(grid.Cells(1, 0), QStringLiteral("2,0"));
    EXPECT_TRUE(grid.IsColumnHidden(2));  // the hidden column moved down with its cells
    EXPECT_EQ(grid.Cells(2, 0), QStringLiteral("3,0"));
    // Display 0, 1, 2 now stand for real 0, 1, 3, as real 2 is the hidden one.
    EXPECT_EQ(grid.ColToReal(2), 3);
    EXPECT_EQ(grid.Cells(3, 0), QStringLiteral("4,0"));
    EXPECT_TRUE(grid.IsCheckBoxCell(1, 1));
    EXPECT_TRUE(grid.IsCheckBoxCell(3, 1));
    EXPECT_EQ(grid.Cells(4, 0), QString());  // nothing left behind the real columns

    grid.DeleteCols(1, 2);  // real 1 and, past the hidden one, real 3
    grid.checkConsistency();
    // One column on display plus the hidden one makes two real columns; "3,0" slid from real 2 to
    // real 1.
    EXPECT_EQ(grid.ColCount(), 1);
    EXPECT_EQ(grid.RealColCount(), 2);
    EXPECT_EQ(grid.Cells(1, 0), QStringLiteral("3,0"));
    // Both check boxes sat in the two columns just deleted.
    EXPECT_EQ(GraphicCounter::alive, 0);
}

TEST_F(GridTest, DeleteColsWithoutHiddenColumns)
{
    TestGrid grid;
    grid.SetColCount(4);
    for (int c = 0; c < 4; ++c)
        grid.SetColWidths(c, 10 * (c + 1));
    FillNamed(grid);
    // With nothing hidden, display and real indexes agree, so this covers the plain shift without
    // any mapping.
    grid.DeleteCols(1, 1);
    EXPECT_EQ(ColWidthList(grid), (std::vector<int>{10, 30, 40}));
    EXPECT_EQ(grid.Cells(1, 2), QStringLiteral("2,2"));
    EXPECT_EQ(grid.Cells(2, 2), QStringLiteral("3,2"));
}

TEST_F(GridTest, InsertColsKeepsHiddenCellsWithTheirColumns)
{
    TestGrid grid;
    SetUpStore(grid);
    grid.AddCellCheckBox(4, 2, true, false);
    // Old real 2, 3 and 4 become 4, 5 and 6. The hidden mark has to move from 3 to 5 with its
    // cells, or a wrong column would vanish.
    grid.InsertCols(2, 2);  // before real 2
    grid.checkConsistency();
    EXPECT_EQ(ColWidthList(grid), (std::vector<int>{10, 20, 64, 64, 30, 50}));
    EXPECT_EQ(grid.Cells(2, 0), QString());
    EXPECT_EQ(grid.Cells(3, 0), QString());
    EXPECT_EQ(grid.Cells(4, 0), QStringLiteral("2,0"));
    EXPECT_TRUE(grid.IsColumnHidden(5));
    EXPECT_EQ(grid.Cells(5, 0), QStringLiteral("3,0"));
    EXPECT_EQ(grid.Cells(6, 0), QStringLiteral("4,0"));
    EXPECT_TRUE(grid.IsCheckBoxCell(6, 2));
    // ShowColumn takes the real index; the width of 40 comes back between 30 and 50, which shows
    // that it was kept through the insertion.
    grid.ShowColumn(5);
    EXPECT_EQ(ColWidthList(grid), (std::vector<int>{10, 20, 64, 64, 30, 40, 50}));

    grid.InsertCols(7, 1);  // at the end
    EXPECT_EQ(grid.ColCount(), 8);
    EXPECT_EQ(grid.Cells(7, 1), QString());
}

TEST_F(GridTest, ClearingFreesGraphicsOnlyWithGraphicsOn)
{
    TestGrid grid;
    SetUpStore(grid);
    grid.AddCellCheckBox(1, 1, true, false);
    grid.AddCellCheckBox(3, 2, true, false);  // in the hidden column
    grid.ClearCellRange(2, 2, 1, 1);          // reversed: nothing
    EXPECT_EQ(GraphicCounter::alive, 2);
    // Row 2 is cleared across real columns, so the check box in hidden column 3 is freed and just
    // the one at (1, 1) is left.
    grid.ClearRows(2, 1);  // all real columns
    EXPECT_EQ(grid.Cells(3, 2), QString());
    EXPECT_EQ(GraphicCounter::alive, 1);
    grid.ClearCols(1, 1);
    EXPECT_EQ(grid.Objects(1, 1), nullptr);
    EXPECT_EQ(ColumnTexts(grid, 1), (std::vector<QString>{"", "", "", "", ""}));
    grid.ClearCells();
    // Runs over real columns, so the hidden one is checked as well; index 4 is the last row.
    for (int c = 0; c < grid.RealColCount(); ++c)
        EXPECT_EQ(ColumnTexts(grid, c)[4], QString());

    TestGrid small;
    small.SetColCount(1);
    small.SetRowCount(1);
    // Clearing the smallest grid must leave its size alone.
    small.ClearCells();
    EXPECT_EQ(small.RowCount(), 1);
}

TEST_F(GridTest, ClearColsTakesStoreColumnsLikeTheOtherClears)
{
    TestGrid grid;
    SetUpStore(grid);  // real column 3 hidden: display column 3 is real column 4
    // Index 3 means real column 3 here, the hidden one; display column 3, which is real 4, keeps
    // "4,2".
    grid.ClearCols(3, 1);
    EXPECT_EQ(ColumnTexts(grid, 3), (std::vector<QString>{"", "", "", "", ""}));
    EXPECT_EQ(grid.Cells(4, 2), QStringLiteral("4,2"));
    // Deleting a display column still clears and removes that column, not the hidden one.
    grid.DeleteCols(3, 1);
    // The same index 3 given to DeleteCols meant display column 3, so real 4 is gone and hidden
    // real 3 stays where it was.
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_TRUE(grid.IsColumnHidden(3));
    EXPECT_EQ(grid.Cells(2, 2), QStringLiteral("2,2"));
    grid.checkConsistency();
}

TEST_F(GridTest, EveryGraphicIsFreedOnceAcrossOperationsAndDestruction)
{
    {
        TestGrid grid;
        grid.SetEnableGraphics(true);
        grid.SetColCount(6);
        grid.SetRowCount(10);
        FillNamed(grid);
        // Fills 9 rows by 5 columns, 45 graphics, before rows and columns start to hide, move and
        // go.
        for (int r = 1; r < 10; ++r)
            for (int c = 1; c < 6; ++c)
                grid.AddCellCheckBox(c, r, r % 2 == 0, false);
        grid.HideColumn(2);
        grid.AddNodeRow(3, 3);
        grid.ContractNodeRow(3);
        grid.InsertRows(1, 2);
        // The two rows inserted above pushed row 3 down to 5, so the deletion starts at the row
        // that was contracted.
        grid.DeleteRows(5, 2);
        grid.InsertCols(1, 1);
        grid.DeleteCols(3, 2);
        grid.AddCellCheckBox(1, 1, false, true);
        grid.ClearRows(1, 1);
        grid.HideRow(8);
        grid.checkConsistency();
        EXPECT_GT(GraphicCounter::freed, 0);
        EXPECT_GT(grid.HiddenRowCount(), 0);  // parked rows are freed with the grid
    }
    // Checked after the inner block, because the grid's destructor has to free the graphics still
    // in its cells and in its hidden rows.
    EXPECT_EQ(GraphicCounter::alive, 0);
}

}  // namespace

namespace {

using namespace zebtest;

TEST_F(GridTest, TheGridKeepsOneRowAndOneColumn)
{
    TestGrid grid;
    grid.SetEnableGraphics(true);
    // Without fixed rows and columns a deletion may start at index 0 and ask for the whole grid.
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    grid.SetColCount(3);
    grid.SetRowCount(3);
    FillNamed(grid);
    grid.AddCellCheckBox(2, 2, true, false);
    grid.HideColumn(1);

    // Asks for all three rows, but one has to remain; it is emptied instead, with its graphic
    // freed.
    grid.DeleteRows(0, 3);
    grid.checkConsistency();
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.Cells(0, 0), QString());
    EXPECT_EQ(grid.Cells(1, 0), QString());  // the hidden cell of the emptied row too
    EXPECT_EQ(GraphicCounter::alive, 0);

    FillNamed(grid);
    grid.AddCellCheckBox(2, 0, true, false);
    // Display 0 and 1 are real 0 and 2, so both visible columns are asked for. One stays, emptied,
    // as real 1, and the hidden column slides from real 1 to real 0.
    grid.DeleteCols(0, 2);
    grid.checkConsistency();
    EXPECT_EQ(grid.ColCount(), 1);
    EXPECT_EQ(grid.Cells(grid.ColToReal(0), 0), QString());
    EXPECT_EQ(GraphicCounter::alive, 0);
    EXPECT_TRUE(grid.IsColumnHidden(0));  // the hidden column moved down, untouched
    EXPECT_EQ(grid.Cells(0, 0), QStringLiteral("1,0"));
}

TEST_F(GridTest, FilteringEverythingWithoutFixedRowsKeepsOneRow)
{
    TestGrid grid;
    grid.SetFixedRows(0);
    grid.SetRowCount(3);
    FillNamed(grid);
    auto& condition = grid.Filter().Add();
    condition.SetColumn(0);
    // No cell reads "none", so the filter rejects the three rows; with no fixed row to fall back
    // on, one stays and two are hidden.
    condition.SetCondition(QStringLiteral("none"));
    grid.SetFilterActive(true);
    grid.checkConsistency();
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.HiddenRowCount(), 2);
    // Switching the filter off must bring the hidden rows back in their old order.
    grid.SetFilterActive(false);
    EXPECT_EQ(ColumnTexts(grid, 0), (std::vector<QString>{"0,0", "0,1", "0,2"}));
}

}  // namespace
