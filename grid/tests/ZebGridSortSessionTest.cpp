// A user's session with a sorted grid: the application sorts, the user clicks, types ahead,
// moves with the keys and searches, over odd names, empty cells and many rows.
#include "grid/testsupport/ZebGridTestSupport.h"

#include <QTest>

using namespace zebgrid;

namespace {

using namespace zebtest;

QString NameAt(int i)
{
    static const QStringList odd{"Ängel", "émile", "", "zoë", "Bär", "bert", "Bernd", "  lead", "x,y", "Ωmega"};
    return i < odd.size() ? odd[i] : QStringLiteral("n%1").arg(i % 997, 3, 10, QLatin1Char('0'));
}

TEST_F(GridTest, SortingTypingAndSearchingAsAUserDoes)
{
    TZebStringGrid grid;  // the grid's own type-ahead lookup
    grid.resize(400, 300);
    SetSize(grid, 3, 2001);
    for (int r = 1; r < 2001; ++r) {
        grid.SetCells(1, r, NameAt(r - 1));
        grid.SetCells(2, r, QString::number(r));
    }
    grid.Navigation().SetAutoGotoWhenSorted(true);
    grid.Navigation().SetAutoGotoIncremental(true);
    grid.SetSortShow(true);
    grid.SetSortColumn(1);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    grid.SortRows();
    grid.checkConsistency();
    EXPECT_EQ(grid.Cells(1, 1), "");        // the empty name first
    EXPECT_EQ(grid.Cells(1, 2), "  lead");  // then by character code
    EXPECT_EQ(grid.Cells(1, 2000), "Ωmega");

    // The cursor went with its name to the end; Ctrl+Home, a click on a row, then typing:
    // the first name starting with "BE" in any case.
    EXPECT_EQ(grid.Cells(1, grid.Row()), "Ängel");
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid.Row(), 1);
    const vcl::TRect cell = grid.CellRect(1, 4);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(cell.Left + 3, cell.Top + 3));
    EXPECT_EQ(grid.Row(), 4);
    QTest::keyClicks(&grid, "be");
    EXPECT_EQ(grid.Cells(1, grid.Row()), "Bernd");
    QTest::keyClicks(&grid, "rt");
    EXPECT_EQ(grid.Cells(1, grid.Row()), "bert");
    QTest::keyClicks(&grid, "qq");  // nothing starts so: the cursor stays
    EXPECT_EQ(grid.Cells(1, grid.Row()), "bert");

    // Descending: the cursor stays on its data.
    const QString number = grid.Cells(2, grid.Row());
    grid.SetSortDirection(sdDescending);
    grid.SortRows();
    EXPECT_EQ(grid.Cells(2, grid.Row()), number);
    EXPECT_EQ(grid.Cells(1, 1), "Ωmega");
    EXPECT_EQ(grid.Cells(1, 2000), "");
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.Cells(1, grid.Row()), "Bär");

    // Searching moves the cursor there (only a to z fold case); a second search wraps round.
    const vcl::TPoint found = grid.FindFirst("ZO\u00eb", {foGotoCell});
    EXPECT_EQ(grid.Cells(1, found.Y), "zoë");
    EXPECT_EQ(grid.Row(), found.Y);
    EXPECT_EQ(grid.FindNext(), (vcl::TPoint{-1, -1}));
    EXPECT_EQ(grid.FindNext(), found);
    grid.checkConsistency();
}

}  // namespace
