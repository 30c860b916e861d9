// The grid base's painting: the state and fill each cell gets, lines, default text, and the
// exception boundary around painting.
#include "platform/vcl/EventGuard.h"
#include "platform/vcl/Grids.h"
#include "platform/testsupport/GridTestSupport.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

using namespace vcl;

namespace {

// Records what the grid hands to its cell drawing hook, namely rectangle, state, brush and font
// colour, and compares that with the expected look. Tests paint into a recording canvas whose log
// lists fills, texts and focus rectangles as strings with coordinates. The records are keyed by
// column and row and survive from one paint to the next, a later paint overwriting the cells it
// draws again. The last test paints through Qt instead, to see where an exception from the hook
// ends up.
struct Drawn {
    TRect rect;
    TGridDrawState state;
    TColor brush;
    TColor fontColor;
};

class PaintGrid : public gridtest::TestGrid {
public:
    using TestGrid::TestGrid;
    std::map<std::pair<int, int>, Drawn> drawn;
    bool throwOnDraw = false;
    // Looking up a cell that was not drawn inserts an empty record, so whether a cell was drawn
    // has to be tested with size() or count() instead.
    Drawn& at(int c, int r) { return drawn[{c, r}]; }

protected:
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override
    {
        if (throwOnDraw)
            throw std::runtime_error("Cell does not contain integer value");
        // Recorded before the inherited drawing runs, so the colours are the ones the grid
        // prepared for the cell, untouched by the drawing itself.
        drawn[{ACol, ARow}] = {ARect, AState, Canvas().Brush().Color(), Canvas().Font().Color()};
        TestGrid::DrawCell(ACol, ARow, ARect, AState);
    }
};

// Builds a whole set, so a comparison also fails on an extra state. The call's parentheses also
// keep the commas in the braces from splitting the test macro's arguments.
TGridDrawState S(std::initializer_list<TGridDrawStateMember> m) { return TGridDrawState(m); }

TEST(GridPaint, DrawCellGetsTheStateAndThePreFill)
{
    PaintGrid grid;
    grid.SetClientSize(400, 200);
    grid.SetSelection({1, 1, 2, 2});  // current cell (2, 2)
    TRecordingCanvas canvas;
    grid.PaintTo(canvas);
    ASSERT_EQ(grid.drawn.size(), 25u) << "every cell is visible";
    EXPECT_EQ(grid.at(0, 0).state, S({gdFixed}));
    EXPECT_EQ(grid.at(0, 0).brush, clBtnFace);
    EXPECT_EQ(grid.at(3, 0).state, S({gdFixed}));
    EXPECT_EQ(grid.at(1, 1).state, S({gdSelected}));
    EXPECT_EQ(grid.at(1, 1).brush, clHighlight);
    EXPECT_EQ(grid.at(1, 1).fontColor, clHighlightText);
    EXPECT_EQ(grid.at(2, 2).state, S({gdSelected})) << "no focus: the current cell is not focused";
    EXPECT_EQ(grid.at(3, 3).state, S({}));
    EXPECT_EQ(grid.at(3, 3).brush, clWindow);
    // Column 3 starts at 3 * 65 = 195 and row 3 at 3 * 25 = 75. The rectangle is 64 by 24 and
    // leaves out the line pixel.
    EXPECT_EQ(grid.at(3, 3).rect, Rect(195, 75, 259, 99));
}

TEST(GridPaint, TheFocusedCurrentCellKeepsTheWindowColourUnlessDrawFocusSelected)
{
    QWidget window;
    PaintGrid* grid = new PaintGrid(&window);
    window.resize(400, 200);
    grid->SetClientSize(400, 200);
    window.show();
    QApplication::setActiveWindow(&window);
    grid->setFocus();
    ASSERT_TRUE(grid->hasFocus());
    grid->SetSelection({1, 1, 2, 2});
    TRecordingCanvas canvas;
    grid->PaintTo(canvas);
    EXPECT_EQ(grid->at(2, 2).state, S({gdSelected, gdFocused}));
    EXPECT_EQ(grid->at(2, 2).brush, clWindow);
    EXPECT_EQ(grid->at(1, 1).brush, clHighlight);
    EXPECT_TRUE(canvas.Log().contains("focusrect 130,50,194,74")) << "the focus rectangle on the current cell";
    grid->SetOptions(grid->Options() + goDrawFocusSelected);
    // Painting again overwrites the record of (2,2), so the next check sees the colour under the
    // new option.
    grid->PaintTo(canvas);
    EXPECT_EQ(grid->at(2, 2).brush, clHighlight);
}

TEST(GridPaint, ScrolledGridDrawsTheFixedAreasAndTheTopLeftCells)
{
    PaintGrid grid;
    grid.SetColCount(10);
    grid.SetRowCount(10);
    grid.SetClientSize(200, 100);
    grid.SetLeftCol(4);
    grid.SetTopRow(5);
    TRecordingCanvas canvas;
    grid.PaintTo(canvas);
    // Column 2 and row 1 are scrolled out of view, between the fixed cells and the top left cell
    // (4,5).
    EXPECT_EQ(grid.drawn.count(std::make_pair(2, 1)), 0u);
    EXPECT_EQ(grid.at(4, 5).rect, Rect(65, 25, 129, 49));
    EXPECT_EQ(grid.at(4, 0).state, S({gdFixed}));
    EXPECT_EQ(grid.at(0, 5).rect, Rect(0, 25, 64, 49));
    // Column 6 starts at 195 in a client area 200 wide. Five pixels show, but the hook still gets
    // the full, unclipped rectangle.
    EXPECT_EQ(grid.at(6, 7).rect, Rect(195, 75, 259, 99)) << "partly visible cells are drawn too";
}

TEST(GridPaint, StringGridDrawsTheTextInsetByTwoAndLinesInTheirColours)
{
    PaintGrid grid;
    grid.SetClientSize(200, 100);
    grid.SetCells(2, 2, "abc");
    grid.SetCtl3D(false);
    TRecordingCanvas canvas;
    grid.PaintTo(canvas);
    QStringList log = canvas.Log();
    // Cell (2,2) starts at (130,50), so the text sits at (132,52) while the clip stays the whole
    // cell.
    EXPECT_TRUE(log.contains("text 132,52 \"abc\" #000000 clip=130,50,194,74"));
    EXPECT_TRUE(log.contains("fill 64,25,65,100 #000000")) << "fixed vertical line after column 0";
    EXPECT_TRUE(log.contains("fill 129,25,130,100 #C0C0C0")) << "silver line between scrollable columns";
    grid.SetDefaultDrawing(false);
    // Without this the text from the first paint would still be in the canvas.
    canvas.Clear();
    grid.PaintTo(canvas);
    EXPECT_TRUE(canvas.Texts().empty()) << "without DefaultDrawing the grid draws no text";
}

TEST(GridPaint, AnExceptionInPaintingGoesToTheSinkNotThroughTheEventLoop)
{
    QStringList caught;
    ScopedEventExceptionHandler handler([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            caught << ex.what();
        }
    });
    PaintGrid grid;
    grid.SetClientSize(200, 100);
    grid.throwOnDraw = true;
    // grab() renders the widget through its paint event, so the exception is thrown inside Qt's
    // event handling and must be caught before it leaves the handler.
    QPixmap shot = grid.grab();
    EXPECT_FALSE(shot.isNull());
    EXPECT_FALSE(caught.isEmpty());
    // value(0) gives an empty string if nothing was caught, so the test fails here instead of
    // reading past the end of the list.
    EXPECT_EQ(caught.value(0), "Cell does not contain integer value");
}

}  // namespace
