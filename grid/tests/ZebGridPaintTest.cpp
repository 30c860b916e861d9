// Painting the grid's cells on the recording canvas, and the Tessmark cells' plain text and size.
#include "grid/tests/ZebGridFixture.h"

#include "grid/ZebHTML.h"

#include "platform/vcl/Canvas.h"

#include <gtest/gtest.h>

using namespace zebtest;

namespace {

class GridPaintTest : public GridTest {};

TEST_F(GridPaintTest, TessmarkCellsHaveAPlainTextAndASize)
{
    TestGrid grid;
    grid.SetCells(1, 1, QStringLiteral("<B>one</B> two<BR><A href=\"x\">three</A>"));
    grid.SetCells(2, 1, QStringLiteral("<B>not markup"));
    EXPECT_EQ(grid.CellPlainText(1, 1), QStringLiteral("one two\rthree"));
    EXPECT_EQ(grid.CellPlainText(2, 1), QStringLiteral("<B>not markup")) << "only a text with \"</\" is markup";

    int width = 0, height = 0;
    grid.GetCellTextSize(1, 1, width, height);
    vcl::TCanvas& canvas = grid.Canvas();
    const int lineHeight = canvas.TextHeight(QStringLiteral("gh"));
    EXPECT_EQ(height, 2 * lineHeight);
    EXPECT_GE(width, canvas.TextWidth(QStringLiteral("one two")));
}

}  // namespace
