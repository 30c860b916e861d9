// Cells follow their columns and rows: through hidden columns, parked rows, nested nodes and
// count changes by the application, and block operations change the grid in one pass.
#include "grid/testsupport/ZebGridTestSupport.h"

#include "platform/vcl/ImgList.h"

using namespace zebgrid;

namespace {

using namespace zebtest;

// The texts of a display row, read through the real columns.
std::vector<QString> DisplayRow(const TZebStringGrid& grid, int row)
{
    // Cells takes a real column, so the walk goes over display columns and maps each through
    // ColToReal. The row is handed over unchanged.
    std::vector<QString> texts;
    for (int d = 0; d < grid.ColCount(); ++d)
        texts.push_back(grid.Cells(grid.ColToReal(d), row));
    return texts;
}

std::vector<QString> Texts(std::initializer_list<const char*> texts)
{
    // An expected "" becomes an empty QString, which compares equal to the text of a cell that was
    // never filled.
    std::vector<QString> out;
    for (const char* t : texts)
        out.push_back(QString::fromUtf8(t));
    return out;
}

void FiveByFive(TestGrid& grid)
{
    // Graphics go on first because some callers add check boxes right after this, and a cell
    // graphic cannot be queried while they are off.
    grid.SetEnableGraphics(true);
    grid.SetColCount(5);
    grid.SetRowCount(5);
    FillNamed(grid);
}

TEST_F(GridTest, MovingAColumnPastAHiddenOneMovesTheRightCells)
{
    TestGrid grid;
    FiveByFive(grid);
    grid.HideColumn(1);
    // MoveColumn counts display columns. With real column 1 hidden the display holds 0, 2, 3, 4,
    // so display 1 is the column named 2, and it ends up behind 3 and 4.
    grid.MoveColumn(1, 3);
    grid.checkConsistency();
    EXPECT_EQ(DisplayRow(grid, 1), Texts({"0,1", "3,1", "4,1", "2,1"}));
    grid.ShowColumn(1);  // the hidden column kept its place before its right neighbour
    EXPECT_EQ(DisplayRow(grid, 1), Texts({"0,1", "1,1", "3,1", "4,1", "2,1"}));
    grid.MoveColumn(4, 1);
    EXPECT_EQ(DisplayRow(grid, 1), Texts({"0,1", "2,1", "1,1", "3,1", "4,1"}));
}

TEST_F(GridTest, TheApplicationChangingColCountKeepsHiddenColumnsAndStartsNewOnesEmpty)
{
    TestGrid grid;
    FiveByFive(grid);
    grid.HideColumn(4);
    // The count given here is the displayed one. Two shown columns plus the hidden one make three
    // real columns, so the hidden column slides from real index 4 to 2 and keeps its texts.
    grid.SetColCount(2);  // display columns 2 and 3 go; the hidden column stays
    grid.checkConsistency();
    EXPECT_EQ(grid.RealColCount(), 3);
    EXPECT_TRUE(grid.IsColumnHidden(2));
    grid.ShowColumn(2);
    grid.checkConsistency();
    EXPECT_EQ(DisplayRow(grid, 3), Texts({"0,3", "1,3", "4,3"}));

    // This drops the column named 4 again. The insert at the same place must then give an empty
    // column, not the old text.
    grid.SetColCount(2);
    grid.InsertCols(2, 1);
    grid.checkConsistency();
    EXPECT_EQ(DisplayRow(grid, 3), Texts({"0,3", "1,3", ""})) << "a dropped column's text came back";
    grid.SetColCount(5);
    EXPECT_EQ(DisplayRow(grid, 3), Texts({"0,3", "1,3", "", "", ""}));
}

TEST_F(GridTest, ColumnOperationsReachParkedRows)
{
    // Each operation runs while row 2 is parked, and row2 is what that row must show once it is
    // back, just as if it had been visible.
    struct Case {
        const char* name;
        std::function<void(TestGrid&)> op;
        std::vector<QString> row2;
    } cases[] = {
        {"DeleteCols", [](TestGrid& g) { g.DeleteCols(1, 1); }, Texts({"0,2", "2,2", "3,2", "4,2"})},
        {"InsertCols", [](TestGrid& g) { g.InsertCols(1, 1); }, Texts({"0,2", "", "1,2", "2,2", "3,2", "4,2"})},
        {"MoveColumn", [](TestGrid& g) { g.MoveColumn(1, 4); }, Texts({"0,2", "2,2", "3,2", "4,2", "1,2"})},
        {"SetColCount", [](TestGrid& g) { g.SetColCount(3); }, Texts({"0,2", "1,2", "2,2"})},
    };
    for (const Case& c : cases) {
        TestGrid grid;
        FiveByFive(grid);
        grid.AddCellCheckBox(3, 2, true, false);
        grid.HideRow(2);
        c.op(grid);
        grid.checkConsistency();
        grid.ShowRow(2);
        grid.checkConsistency();
        EXPECT_EQ(DisplayRow(grid, 2), c.row2) << c.name;
        // The check box was put beside the text "3,2", so the two must travel together. After
        // DeleteCols that text stands at index 2. After SetColCount(3) it is gone, find returns
        // the end, and checkCol is 3, which no display column equals: the loop then demands that
        // no check box is left.
        const int checkCol = int(std::find(c.row2.begin(), c.row2.end(), QStringLiteral("3,2")) - c.row2.begin());
        for (int d = 0; d < grid.ColCount(); ++d)
            EXPECT_EQ(grid.IsCheckBoxCell(grid.ColToReal(d), 2), d == checkCol) << c.name << " column " << d;
    }
}

TEST_F(GridTest, NestedNodeSpansCountRealRows)
{
    TestGrid grid;
    grid.SetEnableGraphics(true);
    grid.SetColCount(3);
    grid.SetRowCount(10);
    FillNamed(grid);
    grid.AddNodeRow(1, 6);  // rows 1..6
    grid.AddNodeRow(3, 3);  // rows 3..5
    // The outer span has to be counted in real rows. Counted in display rows after the inner node
    // has parked 4 and 5, six rows from row 1 would reach 8 and swallow rows 7 and 8.
    grid.ContractAll();
    grid.checkConsistency();
    EXPECT_EQ(ColumnTexts(grid, 1), Texts({"1,0", "1,1", "1,7", "1,8", "1,9"}));
    grid.ExpandNodeRow(1);  // the inner node stays folded
    EXPECT_EQ(ColumnTexts(grid, 1), Texts({"1,0", "1,1", "1,2", "1,3", "1,6", "1,7", "1,8", "1,9"}));
    grid.ExpandAll();
    EXPECT_EQ(grid.RowCount(), 10);
    grid.checkConsistency();
}

TEST_F(GridTest, ParkedGraphicsAndImageListsFollowTheirRows)
{
    TestGrid grid;
    vcl::TImageList images(16, 16);
    grid.SetGridImages(&images);
    FiveByFive(grid);
    grid.SetRowCount(8);
    // FiveByFive named five rows only, so the grid is filled again to name rows 5 to 7 as well.
    FillNamed(grid);
    grid.AddCellCheckBox(1, 5, true, false);
    grid.AddCellImageList(2, 6, 0, 0, 0);
    // The pointer is kept through the whole test. Finding the same object at the end shows that
    // parking moves the list with its row and does not rebuild it.
    TIntList* list = grid.GetCellImageList(2, 6);
    grid.HideRow(5);
    grid.HideRow(6);
    grid.InsertRows(1, 2);
    grid.DeleteRows(4, 1);  // the row named 3
    grid.MoveRow(1, 2);
    grid.checkConsistency();
    // Worked out: 5 + 2 - 1 = 6 and 7 for the next one. The MoveRow swaps places among rows above
    // the parked ones, so it does not change their index.
    const int row5 = 5 + 2 - 1, row6 = row5 + 1;  // two rows in before them, one out
    EXPECT_EQ(list->Col(), 2);
    EXPECT_EQ(list->Row(), row6) << "the parked row's real index";
    grid.ShowAllRows();
    grid.checkConsistency();
    EXPECT_EQ(grid.Cells(0, row5), QStringLiteral("0,5"));
    EXPECT_TRUE(grid.IsCheckBoxCell(1, row5));
    EXPECT_EQ(grid.GetCellImageList(2, row6), list);
    EXPECT_EQ(list->Row(), row6);
    grid.MoveColumn(2, 4);
    EXPECT_EQ(list->Col(), 4);
    EXPECT_EQ(grid.GetCellImageList(4, row6), list);
    grid.checkConsistency();
    // The image list is declared after the grid and so destroyed before it; it is detached while
    // both still exist.
    grid.SetGridImages(nullptr);
}

// A grid that counts its count changes: one per block operation, however many rows it moves.
class CountingGrid : public TestGrid {
public:
    int sizeChanges = 0;

protected:
    void SizeChanged(int OldColCount, int OldRowCount) override
    {
        // Counting comes on top of the inherited work, which must still run for the grid to follow
        // its new size.
        ++sizeChanges;
        TestGrid::SizeChanged(OldColCount, OldRowCount);
    }
};

TEST_F(GridTest, BlockOperationsChangeTheGridOnce)
{
    constexpr int kRows = 2000;
    CountingGrid grid;
    grid.SetEnableGraphics(true);
    grid.SetColCount(3);
    grid.SetRowCount(kRows);
    for (int r = 0; r < kRows; ++r)
        grid.SetCells(1, r, r % 2 ? QStringLiteral("odd") : QStringLiteral("even"));
    TFilterData& condition = grid.Filter().Add();
    condition.SetColumn(1);
    condition.SetCondition(QStringLiteral("even"));
    // The steps share one grid and run in this order, each on what the last one left. DeleteRows
    // takes 1000 of the 2000 rows and InsertRows puts 1000 empty ones back, so the node and hide
    // steps have their full range again.
    struct Step {
        const char* name;
        std::function<void()> op;
    } steps[] = {
        {"filter on", [&] { grid.SetFilterActive(true); }},
        {"filter off", [&] { grid.SetFilterActive(false); }},
        {"DeleteRows", [&] { grid.DeleteRows(1, kRows / 2); }},
        {"InsertRows", [&] { grid.InsertRows(1, kRows / 2); }},
        {"AddNodeRow", [&] { grid.AddNodeRow(1, kRows - 10); }},
        {"ContractNodeRow", [&] { grid.ContractNodeRow(1); }},
        {"ExpandNodeRow", [&] { grid.ExpandNodeRow(1); }},
        {"HideRowRange", [&] { grid.HideRowRange(5, kRows - 5); }},
        {"ShowAllRows", [&] { grid.ShowAllRows(); }},
    };
    for (const Step& step : steps) {
        // Setting up the grid and the earlier steps have counted too, so the counter starts afresh
        // for each step.
        grid.sizeChanges = 0;
        step.op();
        grid.checkConsistency();
        // At most one, not exactly one, because a step such as AddNodeRow need not change the
        // number of rows.
        EXPECT_LE(grid.sizeChanges, 1) << step.name;
    }
    EXPECT_EQ(grid.RowCount(), kRows);
}

}  // namespace
