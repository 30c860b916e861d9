// Hidden columns, parked rows and node rows: the two numberings stay in step with the data.
#include "grid/testsupport/ZebGridTestSupport.h"

using namespace zebgrid;

namespace {

using namespace zebtest;

// Five columns of widths 10..50 named by their real column, six rows.
void SetUpColumns(TestGrid& grid)
{
    grid.SetColCount(5);
    grid.SetRowCount(6);
    for (int c = 0; c < 5; ++c)
        grid.SetColWidths(c, 10 * (c + 1));
    FillNamed(grid);
}

TEST_F(GridTest, HidingAColumnMapsDisplayToReal)
{
    TestGrid grid;
    SetUpColumns(grid);
    // HideColumn takes a real column. Display 0 to 3 then stand for real 0, 1, 3 and 4, so from
    // the gap on the two numberings differ by one.
    grid.HideColumn(2);
    grid.checkConsistency();
    EXPECT_EQ(grid.ColCount(), 4);
    EXPECT_EQ(grid.RealColCount(), 5);
    EXPECT_EQ((std::vector<int>{grid.ColToReal(0), grid.ColToReal(1), grid.ColToReal(2), grid.ColToReal(3)}),
              (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(grid.ColToDisplay(3), 2);
    EXPECT_EQ(ColWidthList(grid), (std::vector<int>{10, 20, 40, 50}));
    EXPECT_TRUE(grid.IsColumnHidden(2));
    EXPECT_FALSE(grid.IsColumnHidden(300));
    // The hidden column keeps its cells; the editor reads and writes real cells.
    EXPECT_EQ(grid.Cells(2, 1), QStringLiteral("2,1"));
    // The edit functions take display columns and Cells takes real ones: display column 2 is real
    // column 3. Mixing them up would write into the hidden column, which the last check rules out.
    EXPECT_EQ(grid.GetEditText(2, 1), QStringLiteral("3,1"));
    grid.SetEditText(2, 1, QStringLiteral("neu"));
    EXPECT_EQ(grid.Cells(3, 1), QStringLiteral("neu"));
    EXPECT_EQ(grid.Cells(2, 1), QStringLiteral("2,1"));

    grid.ShowColumn(2);
    grid.checkConsistency();
    EXPECT_EQ(ColWidthList(grid), (std::vector<int>{10, 20, 30, 40, 50}));
    EXPECT_EQ(grid.HiddenColumnCount(), 0);
}

TEST_F(GridTest, HidingAndShowingSeveralColumnsRestoresEachWidthInPlace)
{
    TestGrid grid;
    SetUpColumns(grid);
    // Both ends of the range count: columns 1, 2 and 3 go, leaving real 0 and 4.
    grid.HideColumns(1, 3);
    grid.checkConsistency();
    EXPECT_EQ(ColWidthList(grid), (std::vector<int>{10, 50}));
    EXPECT_EQ(grid.ColToReal(1), 4);
    // Column 3 has to find its place between 0 and 4 while its neighbours 1 and 2 are still
    // hidden.
    grid.ShowColumn(3);
    EXPECT_EQ(ColWidthList(grid), (std::vector<int>{10, 40, 50}));
    // The range also covers columns that are already visible; they are passed over and keep their
    // widths.
    grid.ShowColumns(0, 4);
    EXPECT_EQ(ColWidthList(grid), (std::vector<int>{10, 20, 30, 40, 50}));
    grid.checkConsistency();
}

TEST_F(GridTest, HidingRefusals)
{
    TestGrid grid;
    SetUpColumns(grid);
    // The three refused calls are checked together: any one of them taking effect would change the
    // count of five.
    grid.HideColumns(3, 1);  // reversed: nothing
    grid.HideColumn(7);      // beyond the real columns
    grid.ShowColumn(2);      // not hidden
    EXPECT_EQ(grid.ColCount(), 5);
    // The range runs past the last column, and hiding ends with two columns left: the one fixed
    // column and one that can scroll.
    grid.HideColumns(0, 10);  // stops before the fixed column would become the last
    EXPECT_EQ(grid.ColCount(), 2);
    EXPECT_EQ(grid.FixedCols(), 1);
    grid.checkConsistency();
    grid.ShowColumns(0, 10);
    EXPECT_EQ(ColWidthList(grid), (std::vector<int>{10, 20, 30, 40, 50}));
    EXPECT_EQ(ColumnTexts(grid, 4)[5], QStringLiteral("4,5"));
}

TEST_F(GridTest, HiddenRowsComeBackInPlace)
{
    TestGrid grid;
    grid.SetEnableGraphics(true);
    grid.SetColCount(3);
    grid.SetRowCount(8);
    FillNamed(grid);
    // Parking has to save cells by real column. Saving only the displayed ones would lose column
    // 2, which the Items()[2] check and the final loop look for.
    grid.HideColumn(2);  // the parked rows carry hidden-column cells too
    grid.AddCellCheckBox(1, 5, true, false);
    grid.SetRowHeights(3, 40);

    grid.HideRow(3);
    // HideRow takes a real row. After row 3 has gone, display row 5 is real row 6, yet it is row 5
    // that must disappear.
    grid.HideRow(5);
    grid.HideRow(5);  // twice: nothing more
    grid.checkConsistency();
    EXPECT_EQ(grid.RowCount(), 6);
    EXPECT_EQ(grid.HiddenRowCount(), 2);
    EXPECT_EQ(grid.RealRowCount(), 8);
    EXPECT_EQ(ColumnTexts(grid, 0), (std::vector<QString>{"0,0", "0,1", "0,2", "0,4", "0,6", "0,7"}));
    // Rows 3 and 5 are parked, so display 3 is real 4 and display 4 is real 6. The last pair is
    // the position just past the end: 6 displayed rows map to 8 real ones, and back.
    struct Case {
        int display, real;
    } cases[] = {{0, 0}, {2, 2}, {3, 4}, {4, 6}, {5, 7}, {6, 8}};
    for (const Case& c : cases) {
        EXPECT_EQ(grid.RowToReal(c.display), c.real);
        EXPECT_EQ(grid.RowToDisplay(c.real), c.display);
    }
    EXPECT_TRUE(grid.IsRowHidden(3));
    EXPECT_EQ(grid.HiddenRowItem(0).Idx(), 3);
    EXPECT_EQ(grid.HiddenRowItem(1).Items()[2], QStringLiteral("2,5"));
    EXPECT_EQ(GraphicCounter::alive, 1);  // parked, not freed

    grid.ShowAllRows();
    grid.checkConsistency();
    EXPECT_EQ(grid.RowCount(), 8);
    for (int r = 0; r < 8; ++r) {
        // With no row parked, display and real rows agree again. Column 2 is still hidden, but
        // Cells reaches it by its real number.
        EXPECT_EQ(grid.Cells(0, r), QStringLiteral("0,%1").arg(r));
        EXPECT_EQ(grid.Cells(2, r), QStringLiteral("2,%1").arg(r));
    }
    // Height and check box were set before the rows were hidden, so they must have been parked
    // with the texts.
    EXPECT_EQ(grid.RowHeights(3), 40);
    EXPECT_TRUE(grid.IsCheckBoxCell(1, 5));
}

// Real rows 0..11 named in column 1; nodes at the given real rows with their spans.
void SetUpNodes(TestGrid& grid, std::vector<std::pair<int, int>> nodes, int rows = 12)
{
    grid.SetEnableGraphics(true);
    grid.SetColCount(3);
    grid.SetRowCount(rows);
    FillNamed(grid);
    // The rows are still unfolded here, so display and real row numbers are the same while nodes
    // are added.
    for (auto [row, span] : nodes)
        grid.AddNodeRow(row, span);
}

// Column 1 is used because the node graphic sits in column 0, where attaching it can alter the
// cell text.
std::vector<QString> Shown(const TestGrid& grid) { return ColumnTexts(grid, 1); }

std::vector<QString> Names(std::initializer_list<int> rows)
{
    std::vector<QString> names;
    for (int r : rows)
        names.push_back(QStringLiteral("1,%1").arg(r));
    return names;
}

TEST_F(GridTest, NodeSpansFoldTheirRows)
{
    struct Case {
        std::vector<std::pair<int, int>> nodes;
        int contract;
        std::vector<QString> shown;
    } cases[] = {
        {{{2, 4}}, 2, Names({0, 1, 2, 6, 7, 8, 9, 10, 11})},           // span 4: rows 3, 4, 5
        {{{2, 0}, {7, 0}}, 2, Names({0, 1, 2, 7, 8, 9, 10, 11})},      // up to the next node
        {{{2, 0}, {7, 0}}, 7, Names({0, 1, 2, 3, 4, 5, 6, 7})},        // to the last row
        {{{9, 40}}, 9, Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9})},         // past the end: cut
        {{{2, 1}}, 2, Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})},  // the node alone
    };
    for (const Case& c : cases) {
        TestGrid grid;
        SetUpNodes(grid, c.nodes);
        grid.ContractNodeRow(c.contract);
        grid.checkConsistency();
        EXPECT_EQ(Shown(grid), c.shown) << c.contract;
        // The second call must not park anything again; otherwise one expand could not bring back
        // the full list checked below.
        grid.ContractNodeRow(c.contract);  // twice: nothing more
        EXPECT_EQ(Shown(grid), c.shown);
        grid.ExpandNodeRow(c.contract);
        grid.checkConsistency();
        EXPECT_EQ(Shown(grid), Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})) << c.contract;
        grid.ExpandNodeRow(c.contract);
        EXPECT_EQ(grid.RowCount(), 12);
    }
}

TEST_F(GridTest, NodesFoldInsideEachOtherAndExpandAll)
{
    TestGrid grid;
    SetUpNodes(grid, {{1, 0}, {4, 3}, {8, 0}});
    // The check box is parked with row 5 and must return with it. It is the fourth living graphic
    // at the end, beside the three nodes.
    grid.AddCellCheckBox(2, 5, true, false);  // in a folded row
    // Node 8 has no node after it and folds 9 to 11, down to the last row.
    grid.ContractAll();
    grid.checkConsistency();
    EXPECT_EQ(Shown(grid), Names({0, 1, 4, 7, 8}));  // node 1 folds up to node 4, node 4 two rows
    // ContractAll must leave the update count balanced; a count left above zero would keep the
    // grid in its update state.
    EXPECT_EQ(grid.UpdateCount(), 0);
    // Only rows 2 and 3 return, because node 1 ends before node 4, which keeps its own rows 5 and
    // 6 parked.
    grid.ExpandNodeRow(1);
    EXPECT_EQ(Shown(grid), Names({0, 1, 2, 3, 4, 7, 8}));
    grid.ExpandAll();
    grid.checkConsistency();
    EXPECT_EQ(Shown(grid), Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_TRUE(grid.IsCheckBoxCell(2, 5));
    EXPECT_EQ(GraphicCounter::alive, 4);
}

TEST_F(GridTest, NodeRowBookkeeping)
{
    TestGrid grid;
    SetUpNodes(grid, {{2, 0}});
    // The current column is put on the node column on purpose: adding a node has to move it on to
    // column 1.
    grid.SetCol(0);
    grid.AddNodeRow(2, 3);  // again: replaces the graphic, counts once more
    EXPECT_EQ(grid.NodeRowCount(), 2);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_TRUE(grid.IsNodeRow(2));
    EXPECT_FALSE(grid.IsNodeRow(3));
    grid.ExpandNodeRow(3);  // not a node: nothing
    // Clearing the cell in column 0 takes the node away, but NodeRowCount stays at 2. It counts
    // additions and cannot be used as the number of nodes present.
    grid.ClearCellRange(0, 2, 0, 2);
    EXPECT_FALSE(grid.IsNodeRow(2));
    EXPECT_EQ(grid.NodeRowCount(), 2);
    grid.SetEnableGraphics(false);
    // The node is stored although graphics are off; it only shows up as a node once they are on
    // again.
    grid.AddNodeRow(4, 0);
    EXPECT_FALSE(grid.IsNodeRow(4));  // invisible without graphics
    grid.SetEnableGraphics(true);
    EXPECT_TRUE(grid.IsNodeRow(4));
}

TEST_F(GridTest, ParkedRowsFollowRowsInsertedAndDeletedAboveThem)
{
    TestGrid grid;
    SetUpNodes(grid, {{5, 3}});
    grid.ContractNodeRow(5);  // parks 6 and 7
    EXPECT_EQ(Shown(grid), Names({0, 1, 2, 3, 4, 5, 8, 9, 10, 11}));
    // Rows 1 and 2 go, so the parked rows move from real 6 and 7 to 4 and 5; the insert at the top
    // then moves them to 5 and 6. If their indices lagged behind, they would come back in the
    // wrong place.
    grid.DeleteRows(1, 2);
    grid.checkConsistency();
    grid.InsertRows(0, 1);
    grid.checkConsistency();
    // ExpandNodeRow wants a real row, so the display row is converted first. The parked rows lie
    // below the node, so here both numbers are 4.
    grid.ExpandNodeRow(grid.RowToReal(4));  // the node now stands at display 4
    EXPECT_EQ(Shown(grid),
              (std::vector<QString>{"", "1,0", "1,3", "1,4", "1,5", "1,6", "1,7", "1,8", "1,9", "1,10", "1,11"}));
    grid.checkConsistency();

    // A parked row at the end comes back at the end when rows above it went.
    TestGrid tail;
    SetUpNodes(tail, {{10, 0}});
    // The node at row 10 parks only row 11. Deleting three rows shifts it to real row 8, still the
    // last one.
    tail.ContractNodeRow(10);
    tail.DeleteRows(0, 3);
    tail.ShowAllRows();
    tail.checkConsistency();
    EXPECT_EQ(Shown(tail).back(), QStringLiteral("1,11"));
}

TEST_F(GridTest, FilteringAllRowsKeepsTheHeaderFixed)
{
    TestGrid grid;
    grid.SetColCount(2);
    grid.SetRowCount(4);
    FillNamed(grid);
    auto& condition = grid.Filter().Add();
    // No cell in column 1 holds this text, so the filter drops rows 1 to 3. The fixed header is
    // exempt, and the grid never gets down to zero rows.
    condition.SetColumn(1);
    condition.SetCondition(QStringLiteral("nothing"));
    grid.SetFilterActive(true);
    EXPECT_EQ(grid.RowCount(), 1);
    grid.checkConsistency();
    grid.SetFilterActive(false);
    EXPECT_EQ(grid.RowCount(), 4);
    // While filtered, the header was the only row left. It must still be the fixed row once the
    // others return.
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(ColumnTexts(grid, 1), (std::vector<QString>{"1,0", "1,1", "1,2", "1,3"}));
}

}  // namespace

namespace {

using namespace zebtest;

TEST_F(GridTest, StretchedGridsKeepTheOtherWidthsWhileColumnsMove)
{
    TestGrid grid;
    grid.resize(400, 200);
    SetUpColumns(grid);
    grid.ColumnSize().SetStretch(true);
    const int client = grid.ClientWidth();
    // The stretched column gets what the others leave: the client width less their widths and grid
    // lines, less one. It is computed from the current columns, so it must be called after each
    // change.
    const auto last = [&] {
        int sum = 0;
        for (int i = 0; i < grid.ColCount() - 1; ++i)
            sum += grid.ColWidths(i) + grid.GridLineWidth();
        return client - sum - 1;
    };
    EXPECT_EQ(grid.ColWidths(4), last());
    grid.HideColumn(2);
    EXPECT_EQ(ColWidthList(grid), (std::vector<int>{10, 20, 40, last()}));
    // With column 4 gone, column 3 becomes the last one and takes over the stretching, giving up
    // its own width of 40.
    grid.HideColumn(4);  // the stretched one
    EXPECT_EQ(ColWidthList(grid), (std::vector<int>{10, 20, last()}));
    // The new column comes with a width of 64, and the last column shrinks to make room while 10
    // and 20 stay.
    grid.InsertCols(1, 1);
    EXPECT_EQ(ColWidthList(grid), (std::vector<int>{10, 64, 20, last()}));
    grid.DeleteCols(1, 1);
    EXPECT_EQ(ColWidthList(grid), (std::vector<int>{10, 20, last()}));
    // Column 2 returns with its own 30, in front of the stretched column, although columns were
    // inserted and deleted while it was hidden.
    grid.ShowColumn(2);
    EXPECT_EQ(ColWidthList(grid), (std::vector<int>{10, 20, 30, last()}));
}

}  // namespace
