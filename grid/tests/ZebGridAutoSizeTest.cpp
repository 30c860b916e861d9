// Columns sized to their cells, rows to their wrapped texts and to a number of lines, and
// running numbers, measured on a canvas with fixed metrics.
#include "grid/tests/MetricsCanvas.h"
#include "grid/testsupport/ZebGridTestSupport.h"

#include "platform/vcl/Canvas.h"
#include "platform/vcl/Graphics.h"

#include <QPixmap>

using namespace zebgrid;

namespace {

using namespace zebtest;

// A grid of cols x rows that measures with fixed metrics.
void Measured(TZebStringGrid& grid, int cols, int rows, int charWidth, int lineHeight)
{
    grid.SetMeasureCanvas(std::make_unique<MetricsCanvas>(charWidth, lineHeight));
    SetSize(grid, cols, rows);
}

TEST_F(GridTest, AutoSizeFitsTheNonFixedColumnsWithAMargin)
{
    TestGrid grid;
    Measured(grid, 5, 4, 10, 16);
    grid.SetCells(0, 1, "a fixed column's text");
    grid.SetCells(1, 0, "header");  // 60: the widest of column 1
    grid.SetCells(1, 2, "abc");
    grid.SetCells(2, 1, "12345");  // 50
    grid.SetCells(2, 3, "1\r\n123");
    grid.SetCells(3, 1, "hidden and long");
    grid.SetCells(4, 1, "xy");  // shows as column 3 once real 3 is hidden
    grid.HideColumn(3);
    const int fixedWidth = grid.ColWidths(0);
    grid.SetAutoSize(true);
    EXPECT_EQ(grid.ColWidths(0), fixedWidth);
    EXPECT_EQ(grid.ColWidths(1), 60 + 4 + 10);
    EXPECT_EQ(grid.ColWidths(2), 64);
    EXPECT_EQ(grid.ColWidths(3), 20 + 4 + 10);

    grid.AutoSizeColumns(true, 0);
    EXPECT_EQ(grid.ColWidths(0), 210 + 4);
    EXPECT_EQ(grid.ColWidths(2), 54);
}

TEST_F(GridTest, SizingAColumnToItsTextCanOnlyGrow)
{
    TestGrid grid;
    Measured(grid, 3, 3, 10, 16);
    grid.SetCells(1, 1, "12345");
    grid.SetColWidths(1, 100);
    grid.SizeColumnToText(1, true);
    EXPECT_EQ(grid.ColWidths(1), 100);
    grid.SizeColumnToText(1, false);
    EXPECT_EQ(grid.ColWidths(1), 54);
    grid.SetColWidths(1, 20);
    grid.SizeColumnToText(1, true);
    EXPECT_EQ(grid.ColWidths(1), 54);
    grid.SetColWidths(1, 20);
    grid.AutoSizeColumn(1);
    EXPECT_EQ(grid.ColWidths(1), 54);

    // A 16-pixel icon beside a 40-pixel text.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    vcl::TIcon icon(QIcon(pixmap), 16);
    grid.SetEnableGraphics(true);
    grid.SetCells(2, 1, "abcd");
    grid.AddCellIcon(2, 1, &icon, 3, 0);
    grid.SizeColumnToText(2, false);
    EXPECT_EQ(grid.ColWidths(2), 60);
    grid.SetEnableGraphics(false);  // graphics off: the text alone
    grid.SizeColumnToText(2, false);
    EXPECT_EQ(grid.ColWidths(2), 44);
}

TEST_F(GridTest, RowsTakeTheHeightTheirWrappedTextsNeed)
{
    struct Case {
        const char* what;
        int lineHeight;
        QString text;
        int expected;
    };
    // Columns are 64 wide: 60 pixels, six characters of 10, for the text.
    const Case cases[] = {
        {"two lines of 15", 15, "abcde fghij", 34},   {"one line of 19 keeps the default", 19, "abc", 21},
        {"one line of 20 grows", 20, "abc", 24},      {"line breaks count", 10, "a\r\nb\r\nc", 34},
        {"empty cells keep the default", 15, "", 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGrid grid;
        Measured(grid, 3, 3, 10, c.lineHeight);
        grid.SetDefaultRowHeight(21);
        grid.SetCells(1, 1, c.text);
        grid.SetCells(2, 1, "ab");
        grid.AutoSizeRow(1);
        EXPECT_EQ(grid.RowHeights(1), c.expected);
    }
}

TEST_F(GridTest, RowLinesFollowTheFontHeight)
{
    TestGrid grid;
    Measured(grid, 5, 5, 8, 16);
    grid.SetRowLines(3, 2, 4);
    EXPECT_EQ(grid.RowHeights(3), 44);
    grid.SetRowLines(1, 1, 0);
    EXPECT_EQ(grid.RowHeights(1), 20);
}

TEST_F(GridTest, NumberRowsCountsTheDataRowsAndLeavesTheFooters)
{
    TestGrid grid;
    SetSize(grid, 3, 6);
    grid.SetFixedFooters(1);
    grid.SetCells(0, 0, "#");
    grid.SetCells(0, 5, "total");
    grid.NumberRows(0);
    EXPECT_EQ(ColumnTexts(grid, 0), (std::vector<QString>{"#", "1", "2", "3", "4", "total"}));

    // Display column 1 is real column 2 while real column 1 is hidden.
    grid.HideColumn(1);
    grid.NumberRows(1);
    EXPECT_EQ(ColumnTexts(grid, 2), (std::vector<QString>{"", "1", "2", "3", "4", ""}));
    EXPECT_EQ(ColumnTexts(grid, 1), (std::vector<QString>(6, "")));
}

}  // namespace
