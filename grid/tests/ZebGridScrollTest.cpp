// Scrolling, the wheel, zoom and panning, driven with real Qt events: wheel events, middle,
// left and right presses, mouse moves and keys on a shown grid, and thumbs dragged with the mouse.
#include "grid/testsupport/ZebGridTestSupport.h"

#include "grid/ZebGridPaint.h"

#include "platform/vcl/AppServices.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/EventGuard.h"
#include "platform/vcl/FlatSB.h"
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <map>

namespace {

using namespace zebtest;

// A grid whose pan steps the test runs itself, one tick at a time.
class PanGrid : public TestGrid {
public:
    using TestGrid::TestGrid;
    using TZebStringGrid::KillTimer;
    using TZebStringGrid::WMHScroll;
    using TZebStringGrid::WMTimer;
    using TZebStringGrid::WMVScroll;
    // Runs one step under the pan timer's id. Tests that count steps kill the real timer 999
    // first, or its own ticks would add moves.
    void Tick() { WMTimer(999); }
};

// The desktop's wheel setting is read when a grid is made.
class WheelLines {
public:
    // The initializer reads the old setting before the body overwrites it. Create this object
    // ahead of the grid, as a grid made earlier would keep the old line count.
    explicit WheelLines(int lines) : saved_(QApplication::wheelScrollLines())
    {
        QApplication::setWheelScrollLines(lines);
    }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT, so
    // the setting does not leak into the next test.
    ~WheelLines() { QApplication::setWheelScrollLines(saved_); }

private:
    int saved_;
};

// Sends a wheel event with an angle delta and no pixel delta, as a notched mouse does. sendEvent
// delivers it before returning, so callers can check the grid straight away.
void Wheel(QWidget* target, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const QPointF at(20, 30);
    QWheelEvent e(at, target->mapToGlobal(at), QPoint(0, 0), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(target, &e);
}

// A shown grid of `cols` x `rows` (one fixed row and column), 300 x 200 pixels.
void Show(TZebStringGrid& grid, int cols, int rows)
{
    grid.resize(300, 200);
    SetSize(grid, cols, rows);
    grid.show();
    // ASSERT_TRUE needs a void function and leaves just this helper: a failed wait is recorded,
    // but the calling test goes on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
}

// The thumb of a bar, in the bar's coordinates.
QRect ThumbRect(QScrollBar* bar)
{
    QStyleOptionSlider opt;
    // initFrom copies the general widget state alone. The scroll bar's own initStyleOption is
    // protected, so range, position and steps are filled in by hand; without them the style would
    // compute the thumb for a different bar.
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    if (bar->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
}

// Presses the thumb and moves it by (dx, dy) pixels without letting go.
QPoint GrabThumb(QScrollBar* bar, QPoint by)
{
    // Pressing the centre makes sure the drag starts on the thumb and not on the track, which
    // would page instead.
    const QPoint from = ThumbRect(bar).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    const QPoint to = from + by;
    QTest::mouseMove(bar, to);
    // Returned so that the caller can release at the same point or go on dragging from it; the
    // button is still down.
    return to;
}

// ---- The wheel

struct WheelCase {
    const char* name;
    int startRow;
    std::vector<int> deltas;  // one wheel event each (120 a notch; negative: towards the user)
    // Footer rows at the bottom, which the cursor may not enter.
    int footers;
    int expectedRow;
};

TEST_F(GridTest, WheelMovesTheCursorByTheDesktopsLines)
{
    // Three lines a notch: -240 from row 2 gives 2 + 6 = 8, and 18 + 3 is held at 20, the last of
    // 21 rows. A change of direction drops the collected half notch: 60, -60, -60 from row 5 ends
    // at 8, whereas a plain sum of -60 would not have moved at all.
    const WheelCase cases[] = {
        {"towards the user: three rows down", 2, {-120}, 0, 5},
        {"away: stops at the first row under the fixed one", 2, {120}, 0, 1},
        {"two notches at once", 2, {-240}, 0, 8},
        {"near the end: the last row", 18, {-120}, 0, 20},
        {"near the end with a footer: the last row above it", 17, {-120}, 1, 19},
        {"half notches add up", 2, {-60, -60}, 0, 5},
        {"half a notch does nothing", 2, {-60}, 0, 2},
        {"turning back forgets the half notch", 5, {60, -60, -60}, 0, 8},
        {"a notch after a half one the other way", 5, {-60, 120}, 0, 2},
    };
    // Set before the loop makes its grids, since the line count is read at construction.
    WheelLines lines(3);
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new grid for each case, so that a half notch left over from one case cannot count in
        // the next.
        TZebStringGrid grid;
        Show(grid, 3, 21);
        grid.SetFixedFooters(c.footers);
        grid.SetRow(c.startRow);
        for (int delta : c.deltas)
            Wheel(grid.viewport(), delta);
        EXPECT_EQ(grid.Row(), c.expectedRow);
        // A wheel event without Ctrl must not touch the zoom.
        EXPECT_EQ(grid.ZoomOffset(), 0);
        // The cursor stays in view.
        EXPECT_FALSE(grid.CellRect(1, grid.Row()).IsEmpty());
    }
}

TEST_F(GridTest, WheelOnGridsWithoutRowsToMoveTo)
{
    WheelLines lines(3);
    // One row only; every row fixed or a footer: the wheel has nowhere to go and nothing breaks.
    for (int footers : {0, 1}) {
        // Two rows, the first fixed. Without a footer, row 1 is the one place for the cursor; with
        // a footer, row 1 is taken too and the cursor has to stay wherever it was.
        TZebStringGrid grid;
        Show(grid, 2, 2);
        grid.SetFixedFooters(footers);
        const int row = grid.Row();
        Wheel(grid.viewport(), -120);
        Wheel(grid.viewport(), 120);
        EXPECT_EQ(grid.Row(), footers ? row : 1);
    }
    TZebStringGrid single;
    Show(single, 1, 1);
    // Three notches on a grid of a single row: the cursor stays on row 0.
    Wheel(single.viewport(), -360);
    EXPECT_EQ(single.Row(), 0);
}

// ---- Zoom

std::vector<int> RowHeightList(const TZebStringGrid& grid)
{
    // Reads the heights one by one so that a zoom there and back can be compared row for row.
    std::vector<int> heights;
    for (int r = 0; r < grid.RowCount(); ++r)
        heights.push_back(grid.RowHeights(r));
    return heights;
}

TEST_F(GridTest, CtrlWheelZoomsWithinTenSteps)
{
    WheelLines lines(1);
    TZebStringGrid grid;
    Show(grid, 3, 4);
    // A width unlike its neighbours shows that zooming adds pixels to a line and does not reset it
    // to a default.
    grid.SetColWidths(2, 40);
    const std::vector<int> widths = ColWidthList(grid), heights = RowHeightList(grid);
    const int row = grid.Row();

    // Turning towards the user enlarges by one a notch. The eleventh turn meets the limit of 10,
    // so column 2 ends at 40 + 10 = 50.
    for (int i = 0; i < 11; ++i)
        Wheel(grid.viewport(), -120, Qt::ControlModifier);
    EXPECT_EQ(grid.ZoomOffset(), 10);
    EXPECT_EQ(grid.Row(), row);  // zooming does not move the cursor
    EXPECT_EQ(grid.ColWidths(2), 50);
    EXPECT_EQ(grid.RowHeights(1), heights[1] + 10);
    Wheel(grid.viewport(), -120, Qt::ControlModifier);
    EXPECT_EQ(grid.ColWidths(2), 50);  // an eleventh step is ignored whole

    // From +10, twenty turns reach -10 and the last five are ignored; column 2 ends at 40 - 10 =
    // 30.
    for (int i = 0; i < 25; ++i)
        Wheel(grid.viewport(), 120, Qt::ControlModifier);
    EXPECT_EQ(grid.ZoomOffset(), -10);
    EXPECT_EQ(grid.ColWidths(2), 30);
    for (int i = 0; i < 10; ++i)
        Wheel(grid.viewport(), -120, Qt::ControlModifier);
    EXPECT_EQ(grid.ZoomOffset(), 0);
    // An exact return needs lines that no step held back. A line of 10 pixels would stick at 1 on
    // the way down and come back as 11.
    EXPECT_EQ(ColWidthList(grid), widths);
    EXPECT_EQ(RowHeightList(grid), heights);
}

TEST_F(GridTest, ZoomKeepsLinesThatAStepWouldTakeToNothing)
{
    // A step that would bring a line to 0 or below leaves it as it is; the others move by the
    // step, and a line of 0 (hidden by the application) stays hidden.
    struct Case {
        // Steps passed to Zoom in this order; the order matters, because a step that is held back
        // is not made up for later.
        std::vector<int> steps;
        int width, height;  // of column 1 and row 1
        int zoomedWidth, zoomedHeight;
    };
    // For example, steps -3 and 3 on a width of 3: the first would give 0 and is skipped, the
    // second gives 6. A width of 4 takes the first step and becomes 1. Steps -3, -3 on 7 and 9
    // give 1 and 3.
    const Case cases[] = {
        {{-3}, 3, 2, 3, 2},    {{-3}, 4, 4, 1, 1},     {{-1}, 2, 1, 1, 1},
        {{-3, 3}, 3, 2, 6, 5}, {{-3, -3}, 7, 9, 1, 3}, {{-5, 5}, 3, 40, 8, 40},
        {{2}, 0, 0, 0, 0},     {{-10}, 10, 11, 10, 1}, {{4, -4}, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " steps " << c.steps.size());
        TZebStringGrid grid;
        SetSize(grid, 3, 3);
        grid.SetColWidths(1, c.width);
        grid.SetRowHeights(1, c.height);
        // Column 2 and row 2 keep their default sizes and serve as the control: they must take the
        // whole sum of the steps.
        const int otherWidth = grid.ColWidths(2), otherHeight = grid.RowHeights(2);
        int offset = 0;
        for (int step : c.steps) {
            grid.Zoom(step);
            offset += step;
        }
        // The offset counts the steps in full even when column 1 or row 1 sat one out.
        EXPECT_EQ(grid.ZoomOffset(), offset);
        EXPECT_EQ(grid.ColWidths(1), c.zoomedWidth);
        EXPECT_EQ(grid.RowHeights(1), c.zoomedHeight);
        EXPECT_EQ(grid.ColWidths(2), otherWidth + offset);
        EXPECT_EQ(grid.RowHeights(2), otherHeight + offset);
        grid.checkConsistency();
    }
}

TEST_F(GridTest, ZoomGrowsTheFontCellsArePaintedIn)
{
    TZebStringGrid grid;
    grid.resize(300, 200);
    SetSize(grid, 3, 3);
    grid.Font().SetSize(8);
    grid.FixedFont().SetSize(10);
    grid.SetCells(1, 1, "zoomed text");
    std::map<std::pair<int, int>, vcl::TFont> painted;  // the canvas font each cell was drawn in
    // The handler runs while a cell is being drawn, so the canvas holds that cell's font at this
    // moment. It is copied into the map, as the next cell may change it.
    grid.OnDrawCell = [&](QObject*, int c, int r, const vcl::TRect&, vcl::TGridDrawState) {
        painted[{c, r}] = grid.Canvas().Font();
    };
    struct Case {
        int zoom;
        // Data cells start at 8 points and fixed ones at 10: a zoom of 3 gives 11 and 13, -7 gives
        // 1 and 3. At -10 the sums are -2 and 0, and both are held at 1.
        int dataPoints, fixedPoints;
    } cases[] = {{0, 8, 10}, {3, 11, 13}, {-7, 1, 3}, {-10, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        // Zoom takes a step, not a target, so the current offset is subtracted: going from 3 to -7
        // passes -10.
        grid.Zoom(c.zoom - grid.ZoomOffset());
        ASSERT_EQ(grid.ZoomOffset(), c.zoom);
        vcl::TRecordingCanvas canvas;
        grid.PaintTo(canvas);
        const vcl::TFont& data = painted[{1, 1}];
        // Row 0 is fixed, so this cell is drawn from FixedFont and the one above from Font.
        const vcl::TFont& fixed = painted[{1, 0}];
        EXPECT_EQ(data.Size(), c.dataPoints);
        EXPECT_LE(data.Height(), -1);  // never below 1 pixel
        EXPECT_EQ(fixed.Size(), c.fixedPoints);
    }
    // The grid's own fonts are left as they were.
    EXPECT_EQ(grid.Font().Size(), 8);
    EXPECT_EQ(grid.FixedFont().Size(), 10);
}

TEST_F(GridTest, AutosizingMeasuresInTheZoomedFont)
{
    TZebStringGrid grid;
    SetSize(grid, 2, 3);
    // A canvas with a constant character width makes the measured size independent of the fonts
    // installed on the machine.
    grid.SetMeasureCanvas(std::make_unique<vcl::TRecordingCanvas>());
    grid.SetCells(1, 1, "wide text");
    grid.AutoSizeColumn(1);
    const int plain = grid.ColWidths(1);
    // The zoom itself widens column 1 by 4, so finding the plain width again below shows that the
    // second autosizing really measured anew.
    grid.Zoom(4);
    grid.AutoSizeColumn(1);
    // The recording canvas measures 8 pixels a character whatever the size: the measuring font
    // is what matters, and it must be the zoomed one.
    EXPECT_EQ(grid.ColWidths(1), plain);
    EXPECT_EQ(grid.Canvas().Font().Size(), grid.Font().Size() + 4);
}

// ---- Panning

struct PanCase {
    const char* name;
    TIntelliPan pan;
    QPoint by;  // the mouse from the origin
    // The cursor expected for this direction, which also tells whether the mouse counts as outside
    // the dead zone.
    vcl::TCursor cursor;
    int dCol, dRow;  // per tick
};

TEST_F(GridTest, PanningMovesOneCellPerTickTheWayTheMouseLies)
{
    // An offset of 5 pixels is still inside the dead zone, 6 is outside. A direction that the pan
    // mode does not allow counts as no movement and keeps cursor 8000. Distance does not change
    // the speed: 30 pixels to the right still give one column a tick.
    const PanCase cases[] = {
        {"inside the dead zone", ipBoth, {5, -5}, 8000, 0, 0},
        {"down", ipVertical, {0, 6}, 8001, 0, 1},
        {"up", ipVertical, {0, -6}, 8004, 0, -1},
        {"right is not vertical", ipVertical, {40, 0}, 8000, 0, 0},
        {"left", ipHorizontal, {-6, 0}, 8002, -1, 0},
        {"right", ipHorizontal, {30, 2}, 8003, 1, 0},
        {"down is not horizontal", ipHorizontal, {0, 40}, 8000, 0, 0},
        {"up left", ipBoth, {-9, -9}, 8006, -1, -1},
        {"up right", ipBoth, {9, -9}, 8005, 1, -1},
        {"down left", ipBoth, {-9, 9}, 8008, -1, 1},
        {"down right", ipBoth, {9, 9}, 8007, 1, 1},
    };
    for (const PanCase& c : cases) {
        SCOPED_TRACE(c.name);
        PanGrid grid;
        Show(grid, 30, 40);
        grid.SetIntelliPan(c.pan);
        // Starting at column 10 and row 20 of 30 by 40 leaves room for three steps either way, so
        // that no edge cuts a count short.
        grid.SetCol(10);
        grid.SetRow(20);
        const QPoint origin(100, 80);
        QTest::mousePress(grid.viewport(), Qt::MiddleButton, {}, origin);
        // Letting go where the button went down leaves panning on; the mouse then steers without a
        // button held.
        QTest::mouseRelease(grid.viewport(), Qt::MiddleButton, {}, origin);
        ASSERT_TRUE(grid.Panning());
        EXPECT_EQ(grid.PanOrigin(), origin);
        EXPECT_TRUE(grid.TimerActive(999));
        // The real timer was just seen to run; from here on it would add steps of its own and
        // spoil the exact counts.
        grid.KillTimer(999);  // the test ticks
        QTest::mouseMove(grid.viewport(), origin + c.by);
        for (int tick = 1; tick <= 3; ++tick) {
            grid.Tick();
            // Checked after each tick, not just at the end. With "up left" the cursor goes to 9
            // and 19, 8 and 18, 7 and 17.
            EXPECT_EQ(grid.Col(), 10 + tick * c.dCol);
            EXPECT_EQ(grid.Row(), 20 + tick * c.dRow);
        }
        EXPECT_EQ(grid.PanCursor(), c.cursor);
        EXPECT_TRUE(grid.Panning());
    }
}

TEST_F(GridTest, PanningStopsAtTheEdgesOfTheScrollableCells)
{
    PanGrid grid;
    Show(grid, 6, 6);
    grid.SetIntelliPan(ipBoth);
    // With one footer and one fixed column on the right, the scrollable cells of this 6 by 6 grid
    // are 1 to 4 both ways.
    grid.SetFixedFooters(1);
    grid.SetFixedRightCols(1);
    QTest::mouseClick(grid.viewport(), Qt::MiddleButton, {}, QPoint(50, 50));
    grid.KillTimer(999);
    QTest::mouseMove(grid.viewport(), QPoint(120, 120));
    // Ten ticks are more than the distance, so the surplus ones push against the edge.
    for (int tick = 0; tick < 10; ++tick)
        grid.Tick();
    EXPECT_EQ(grid.Col(), 4);  // before the right fixed column
    EXPECT_EQ(grid.Row(), 4);  // above the footer
    // Up and left of the origin at (50, 50), so the same pan now turns round without being
    // restarted.
    QTest::mouseMove(grid.viewport(), QPoint(1, 1));
    for (int tick = 0; tick < 10; ++tick)
        grid.Tick();
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 1);
}

struct StopCase {
    const char* name;
    // What is done to a grid that is already panning with its timer killed.
    std::function<void(PanGrid&)> end;
    bool stops;
};

TEST_F(GridTest, PanningEndsHoweverItEndsWithTheCursorAndHintsBack)
{
    // Collects the messages that would otherwise be shown to the user; the scope object puts it in
    // place for this test alone.
    vcl::RecordingAppServices services;
    vcl::ScopedAppServices scope(services);
    const QPoint origin(100, 80);
    const StopCase cases[] = {
        {"middle press", [&](PanGrid& g) { QTest::mouseClick(g.viewport(), Qt::MiddleButton, {}, origin); }, true},
        {"left press", [&](PanGrid& g) { QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(150, 90)); }, true},
        {"right press", [&](PanGrid& g) { QTest::mouseClick(g.viewport(), Qt::RightButton, {}, origin); }, true},
        {"Escape", [](PanGrid& g) { QTest::keyClick(&g, Qt::Key_Escape); }, true},
        {"a letter", [](PanGrid& g) { QTest::keyClick(&g, Qt::Key_A); }, true},
        {"focus elsewhere",
         [](PanGrid& g) {
             // A child of the same window, which owns it. A widget added to a window already on
             // screen stays invisible until it is shown, and an invisible one cannot take the
             // focus.
             auto* other = new QWidget(g.parentWidget());
             other->setFocusPolicy(Qt::StrongFocus);
             other->show();
             other->setFocus();
             QApplication::processEvents();
         },
         true},
        {"hidden", [](PanGrid& g) { g.hide(); }, true},
        {"middle dragged out of the dead zone and let go",
         [&](PanGrid& g) {
             QTest::mousePress(g.viewport(), Qt::MiddleButton, {}, origin);
             QTest::mouseMove(g.viewport(), origin + QPoint(0, 30));
             QTest::mouseRelease(g.viewport(), Qt::MiddleButton, {}, origin + QPoint(0, 30));
         },
         true},
        {"a handler throws during a step",
         [&](PanGrid& g) {
             // The refusal comes from inside the cursor move that a pan step makes, so the
             // clean-up has to work while an exception is passing through.
             g.OnRowChanging = [](QObject*, int, int, bool&) { throw EZebGridError("refused by the handler"); };
             // The mouse has to leave the dead zone, or the tick would not try to change the row
             // and the handler would not run.
             QTest::mouseMove(g.viewport(), origin + QPoint(0, 30));
             // Calling Tick directly bypasses the event layer, so the guard stands in for it and
             // turns the exception into a message.
             vcl::GuardEvent([&] { g.Tick(); });  // as the timer's event runs it
         },
         true},
        {"moving the mouse", [&](PanGrid& g) { QTest::mouseMove(g.viewport(), origin + QPoint(3, 60)); }, false},
        {"the hover timer", [](PanGrid& g) { g.WMTimer(111); }, false},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The services outlive the loop; messages of an earlier case would otherwise be counted in
        // this one.
        services.events.clear();
        QWidget window;
        window.resize(400, 300);
        // Owned by the window, which is destroyed at the end of each pass. The window also gives
        // the focus somewhere else to go.
        auto* grid = new PanGrid(&window);
        grid->resize(300, 200);
        SetSize(*grid, 8, 40);
        // A cursor other than the default, so the check below can tell a restored cursor from one
        // that was merely reset.
        grid->SetCursor(vcl::crIBeam);
        grid->SetShowHint(true);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The key cases and the case of losing the focus need the grid to have it first.
        grid->setFocus();
        const int row = grid->Row();

        // A middle press and release in place: panning runs on (a click starts it).
        QTest::mousePress(grid->viewport(), Qt::MiddleButton, {}, origin);
        QTest::mouseRelease(grid->viewport(), Qt::MiddleButton, {}, origin);
        ASSERT_TRUE(grid->Panning());
        grid->KillTimer(999);
        EXPECT_FALSE(grid->ShowHint());
        // The panning cursors are pictures, which Qt reports as BitmapCursor.
        EXPECT_EQ(grid->viewport()->cursor().shape(), Qt::BitmapCursor);

        c.end(*grid);
        EXPECT_EQ(grid->Panning(), !c.stops);
        if (!c.stops)
            continue;
        EXPECT_TRUE(grid->ShowHint());
        EXPECT_EQ(grid->viewport()->cursor().shape(), Qt::IBeamCursor);
        EXPECT_FALSE(grid->TimerActive(999));
        // A mouse grab left behind would keep sending the clicks meant for other widgets to this
        // grid.
        EXPECT_NE(QWidget::mouseGrabber(), grid->viewport());
        // The exception must reach the user once, with a full stop added to its text; the other
        // ways of ending stay silent.
        if (std::string(c.name) == "a handler throws during a step")
            EXPECT_EQ(services.Messages(), QStringList{"refused by the handler."});
        else
            EXPECT_TRUE(services.Messages().isEmpty());
        (void)row;
    }
}

TEST_F(GridTest, AKeyThatEndsPanningStillDoesItsWork)
{
    PanGrid grid;
    Show(grid, 4, 30);
    QTest::mousePress(grid.viewport(), Qt::MiddleButton, {}, QPoint(60, 60));
    QTest::mouseRelease(grid.viewport(), Qt::MiddleButton, {}, QPoint(60, 60));
    ASSERT_TRUE(grid.Panning());
    const int row = grid.Row();
    // The key both ends panning and moves the cursor; swallowing it would cost the user a key
    // press.
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_FALSE(grid.Panning());
    EXPECT_EQ(grid.Row(), row + 1);
    // While panning the wheel does nothing.
    QTest::mouseClick(grid.viewport(), Qt::MiddleButton, {}, QPoint(60, 60));
    // The wheel is ignored while panning, so the row stays where the Down key left it.
    Wheel(grid.viewport(), -120);
    EXPECT_EQ(grid.Row(), row + 1);
}

TEST_F(GridTest, PanningPaintsItsGlyphAtTheOrigin)
{
    PanGrid grid;
    Show(grid, 4, 30);
    const QPoint origin(120, 70);
    QTest::mouseClick(grid.viewport(), Qt::MiddleButton, {}, origin);
    vcl::TRecordingCanvas canvas;
    grid.PaintTo(canvas);
    // Looks through the recorded drawing calls for a 32 by 32 image whose top left corner is the
    // origin.
    const auto glyphAt = [](const vcl::TRecordingCanvas& c, QPoint at) {
        for (const auto& op : c.Ops())
            if (op.kind == vcl::TRecordingCanvas::Op::Image && op.rect.Left == at.x() && op.rect.Top == at.y() &&
                op.rect.Width() == 32 && op.rect.Height() == 32)
                return true;
        return false;
    };
    EXPECT_TRUE(glyphAt(canvas, origin));
    QTest::keyClick(&grid, Qt::Key_Escape);
    // Without clearing, the glyph recorded by the first paint would still be found.
    canvas.Clear();
    grid.PaintTo(canvas);
    EXPECT_FALSE(glyphAt(canvas, origin));
}

// ---- Scroll bars and hints

TEST_F(GridTest, DraggingAThumbShowsTheRowOrColumnReached)
{
    TZebStringGrid grid;
    Show(grid, 30, 101);
    grid.SetFixedCols(2);
    grid.SetScrollHints(shBoth);
    grid.SetHintColor(vcl::clAqua);
    QScrollBar* vbar = grid.verticalScrollBar();
    ASSERT_TRUE(vbar->isVisible());

    // Dragging far past the track pins the thumb to its end, whatever the bar's length in the
    // current style.
    const QPoint at = GrabThumb(vbar, QPoint(0, 5000));  // far beyond the end of the track
    ASSERT_TRUE(grid.ScrollHintUp());
    // The top row of the last full page: with 8 rows visible it would be 101 - 8 = 93, showing
    // rows 93 to 100.
    const int lastTop = grid.RowCount() - grid.VisibleRowCount();
    EXPECT_EQ(grid.HintWindow()->HintText(), QStringLiteral("Row : %1").arg(lastTop));
    EXPECT_TRUE(grid.HintWindow()->IsHintVisible());
    EXPECT_EQ(grid.HintWindow()->Color(), vcl::clAqua);
    QTest::mouseRelease(vbar, Qt::LeftButton, {}, at);
    EXPECT_FALSE(grid.ScrollHintUp());
    EXPECT_FALSE(grid.HintWindow()->IsHintVisible());
    EXPECT_EQ(grid.TopRow(), lastTop);

    // The horizontal thumb names columns from the first scrollable one; the event may reword it.
    grid.OnScrollHint = [](QObject*, int n, QString& text) { text = QStringLiteral("Spalte %1").arg(n); };
    QScrollBar* hbar = grid.horizontalScrollBar();
    const QPoint hat = GrabThumb(hbar, QPoint(40, 0));
    EXPECT_NE(grid.HintWindow()->HintText(), "Spalte 2");
    // The button is still down, so this continues the same drag. With two fixed columns the left
    // end is column 2.
    QTest::mouseMove(hbar, hat - QPoint(5000, 0));  // back to the left end
    EXPECT_EQ(grid.HintWindow()->HintText(), "Spalte 2");
    QTest::mouseRelease(hbar, Qt::LeftButton, {}, hat);

    // Without hints for that bar nothing shows.
    grid.SetScrollHints(shHorizontal);
    const QPoint vat = GrabThumb(vbar, QPoint(0, -5000));
    EXPECT_FALSE(grid.ScrollHintUp());
    QTest::mouseRelease(vbar, Qt::LeftButton, {}, vat);
    EXPECT_EQ(grid.TopRow(), 1);
}

TEST_F(GridTest, ProportionalBarsTakeTheLookAndAThumbOfTheVisiblePart)
{
    struct Case {
        TScrollType type;
        int code;
    } cases[] = {{ssNormal, vcl::FSB_REGULAR_MODE}, {ssFlat, vcl::FSB_FLAT_MODE}, {ssEncarta, vcl::FSB_ENCARTA_MODE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        TZebStringGrid grid;
        Show(grid, 10, 40);
        grid.SetScrollType(c.type);
        grid.SetScrollColor(vcl::clRed);
        grid.SetScrollWidth(23);
        // Off: the standard bars, nothing applied.
        int value = 0;
        // While the proportional bars are off the look is stored but not applied, so there is no
        // property to read.
        EXPECT_FALSE(vcl::FlatSB_GetScrollProp(&grid, vcl::WSB_PROP_VSTYLE, value));
        EXPECT_EQ(grid.GetScrollInfo(vcl::SB_VERT).Page, 0);

        grid.SetScrollProportional(true);
        EXPECT_TRUE(grid.FlatScrollBarsActive());
        for (int prop : {vcl::WSB_PROP_VSTYLE, vcl::WSB_PROP_HSTYLE}) {
            ASSERT_TRUE(vcl::FlatSB_GetScrollProp(&grid, prop, value));
            EXPECT_EQ(value, c.code);
        }
        for (int prop : {vcl::WSB_PROP_VBKGCOLOR, vcl::WSB_PROP_HBKGCOLOR}) {
            ASSERT_TRUE(vcl::FlatSB_GetScrollProp(&grid, prop, value));
            EXPECT_EQ(value, vcl::clRed);
        }
        // The new bar width reaches the widgets through the layout, so pending events have to run
        // before they are measured.
        QApplication::processEvents();
        EXPECT_EQ(grid.verticalScrollBar()->width(), 23);
        EXPECT_EQ(grid.horizontalScrollBar()->height(), 23);
        // The page is the visible rows; the thumb still reaches the last top row.
        const vcl::TScrollInfo info = grid.GetScrollInfo(vcl::SB_VERT);
        EXPECT_EQ(info.Page, grid.VisibleRowCount());
        // The bar counts from 0 and the top row from 1. With 8 of 40 rows visible the top row runs
        // from 1 to 32 and the bar from 0 to 31, which is 40 - 8 - 1.
        EXPECT_EQ(grid.verticalScrollBar()->maximum(), 40 - grid.VisibleRowCount() - 1);
        EXPECT_EQ(grid.verticalScrollBar()->pageStep(), grid.VisibleRowCount());

        // A new row height changes the visible part; the page follows.
        grid.SetDefaultRowHeight(40);
        EXPECT_EQ(grid.GetScrollInfo(vcl::SB_VERT).Page, grid.VisibleRowCount());

        grid.SetScrollProportional(false);
        EXPECT_FALSE(grid.FlatScrollBarsActive());
        EXPECT_FALSE(vcl::FlatSB_GetScrollProp(&grid, vcl::WSB_PROP_VSTYLE, value));
        EXPECT_EQ(grid.GetScrollInfo(vcl::SB_VERT).Page, 0);
        // Turning the look off removes the page but not the reach: the maximum follows the same
        // sum as before.
        EXPECT_EQ(grid.verticalScrollBar()->maximum(), grid.RowCount() - grid.VisibleRowCount() - 1);
    }
}

TEST_F(GridTest, ClNoneLeavesTheBarsColour)
{
    TZebStringGrid grid;
    Show(grid, 10, 40);
    grid.SetScrollProportional(true);
    int value = 0;
    // No colour has been set yet, so switching the bars on must not apply one; the first real
    // colour creates the property.
    EXPECT_FALSE(vcl::FlatSB_GetScrollProp(&grid, vcl::WSB_PROP_VBKGCOLOR, value));
    grid.SetScrollColor(vcl::clBlue);
    EXPECT_TRUE(vcl::FlatSB_GetScrollProp(&grid, vcl::WSB_PROP_VBKGCOLOR, value));
}

TEST_F(GridTest, TinyGridsScrollZoomAndPanWithoutFault)
{
    // Nothing to divide by: a grid of one row, one of fixed rows only, and an empty window.
    struct Case {
        // The fixed counts are set after the size, so that a grid of a single row can drop its
        // fixed row.
        int cols, rows, fixedCols, fixedRows;
        QSize size;
    } cases[] = {{1, 1, 0, 0, {300, 200}}, {2, 2, 1, 1, {300, 200}}, {3, 1, 1, 0, {300, 200}}, {5, 50, 1, 1, {2, 2}}};
    for (const Case& c : cases) {
        PanGrid grid;
        grid.resize(c.size);
        SetSize(grid, c.cols, c.rows);
        grid.SetFixedCols(c.fixedCols);
        grid.SetFixedRows(c.fixedRows);
        grid.SetScrollHints(shBoth);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        grid.SetScrollProportional(true);
        // The page stays at least 1 even where no scrollable row is visible.
        EXPECT_GE(grid.GetScrollInfo(vcl::SB_VERT).Page, 1);
        Wheel(grid.viewport(), -120);
        Wheel(grid.viewport(), -120, Qt::ControlModifier);
        // Called directly because such small grids may have no bar on screen to drag; the end
        // message follows each track message, as on letting go.
        grid.WMVScroll(vcl::SB_THUMBTRACK, 127);
        grid.WMVScroll(vcl::SB_ENDSCROLL, 0);
        grid.WMHScroll(vcl::SB_THUMBTRACK, 0);
        grid.WMHScroll(vcl::SB_ENDSCROLL, 0);
        // The point (1, 1) still lies inside the window of 2 by 2 pixels.
        QTest::mouseClick(grid.viewport(), Qt::MiddleButton, {}, QPoint(1, 1));
        QTest::mouseMove(grid.viewport(), QPoint(50, 50));
        grid.Tick();
        QTest::keyClick(&grid, Qt::Key_Escape);
        EXPECT_FALSE(grid.Panning());
        grid.checkConsistency();
    }
}

// ---- A million rows

// Scrolled to the end, rows (or columns) that shrink leave no blank under (or beside) the
// last one: the grid scrolls back so that the last page is full again.
TEST_F(GridTest, ShrunkLinesKeepTheLastPageFull)
{
    for (bool rows : {true, false}) {
        SCOPED_TRACE(rows ? "rows" : "columns");
        TZebStringGrid grid;
        Show(grid, 40, 40);
        // Asking for a top line past the end leaves the grid on its last page, the position where
        // shrinking could uncover a blank.
        if (rows) {
            grid.SetDefaultRowHeight(28);
            grid.SetTopRow(grid.RowCount());
        } else {
            grid.SetDefaultColWidth(80);
            grid.SetLeftCol(grid.ColCount());
        }
        const int before = rows ? grid.TopRow() : grid.LeftCol();
        if (rows)
            grid.SetDefaultRowHeight(16);
        else
            grid.SetDefaultColWidth(40);
        const int first = rows ? grid.TopRow() : grid.LeftCol();
        const int visible = rows ? grid.VisibleRowCount() : grid.VisibleColCount();
        EXPECT_LT(first, before);
        // Lines are numbered from 0 to 39, so the first line plus the visible count must come to
        // 40.
        EXPECT_EQ(first + visible, 40) << "the last line ends the page";
        const vcl::TRect last = grid.CellRect(rows ? 1 : 39, rows ? 39 : 1);
        EXPECT_FALSE(last.IsEmpty());
        // Adding one more line of the new size, 16 high or 40 wide, must pass the edge; if it
        // still fitted, the page would not be full.
        EXPECT_GT(rows ? last.Bottom + 16 : last.Right + 40, rows ? grid.ClientHeight() : grid.ClientWidth())
            << "no room for one more line beyond the last";
    }
}

TEST_F(GridTest, AMillionRowsThumbToTheEndShowsTheLastRow)
{
    for (bool proportional : {false, true}) {
        SCOPED_TRACE(proportional);
        TZebStringGrid grid;
        Show(grid, 3, 1000000);
        grid.SetCells(1, 999999, "the last row");
        grid.SetScrollProportional(proportional);
        QScrollBar* bar = grid.verticalScrollBar();
        // The track is under 200 pixels long, so a pixel stands for more than 5000 rows. The end
        // is reached exactly just because the thumb is pinned there.
        const QPoint at = GrabThumb(bar, QPoint(0, 5000));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
        const vcl::TRect last = grid.CellRect(1, 999999);
        EXPECT_FALSE(last.IsEmpty());
        // The last row must be visible as a whole, not cut off at the bottom.
        EXPECT_LE(last.Bottom, grid.ClientHeight());
        EXPECT_EQ(bar->value(), bar->maximum());
        // And back to the top.
        const QPoint top = GrabThumb(bar, QPoint(0, -5000));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, top);
        EXPECT_EQ(grid.TopRow(), 1);
    }
}

TEST_F(GridTest, AMillionRowsTenThousandWheelStepsAndPageDowns)
{
    WheelLines lines(3);
    TZebStringGrid grid;
    Show(grid, 3, 1000000);
    for (int i = 0; i < 10000; ++i)
        Wheel(grid.viewport(), -120);
    // The cursor starts at row 1 and moves three rows a notch: 1 + 10000 * 3 = 30001.
    EXPECT_EQ(grid.Row(), 1 + 30000);
    EXPECT_FALSE(grid.CellRect(1, grid.Row()).IsEmpty());
    const int before = grid.Row();
    QTest::keyClick(&grid, Qt::Key_PageDown);
    // The page size depends on the window, so it is measured with the first key press and the
    // total is worked out from it.
    const int page = grid.Row() - before;
    ASSERT_GT(page, 1);
    // Starts at 1 because one Page Down has already been pressed. The sum below holds while 30001
    // + 10000 pages stays within row 999999, that is for pages of up to 96 rows.
    for (int i = 1; i < 10000; ++i)
        QTest::keyClick(&grid, Qt::Key_PageDown);
    EXPECT_EQ(grid.Row(), before + 10000 * page);
    EXPECT_FALSE(grid.CellRect(1, grid.Row()).IsEmpty());
    for (int i = 0; i < 10000; ++i)
        Wheel(grid.viewport(), 120);
    // Going back takes off exactly the 30000 rows the wheel added, which shows that no notch was
    // lost in either direction.
    EXPECT_EQ(grid.Row(), before + 10000 * page - 30000);
}

}  // namespace
