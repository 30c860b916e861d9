// The grid base's input: keyboard and mouse navigation, gestures, the editor cycle, focus.
#include "platform/vcl/Grids.h"
#include "platform/testsupport/GridTestSupport.h"

#include <QHelpEvent>
#include <QLineEdit>
#include "platform/vcl/Forms.h"
#include <QWheelEvent>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace vcl;
using gridtest::TestGrid;

namespace {

// Drives the grid both by calling its key and mouse handlers directly and by sending Qt events,
// then compares the selection, the gesture state and a log of the hooks that ran. The log lives in
// the test grid and keeps growing until it is cleared, so tests clear it before the step they want
// to judge. Pixel positions rest on columns of 64 and rows of 24 pixels, with a one-pixel line
// after them. The editing tests need a shown, active window, because opening the editor and
// leaving the grid are judged by keyboard focus.
TEST(GridKeyboard, ArrowsMoveAndShiftExtendsTheRange)
{
    TestGrid grid;
    grid.SetClientSize(400, 200);
    Word key = VK_RIGHT;
    grid.KeyDown(key, {});
    EXPECT_EQ(grid.Col(), 2);
    key = VK_DOWN;
    grid.KeyDown(key, {ssShift});
    key = VK_RIGHT;
    grid.KeyDown(key, {ssShift});
    // The unshifted Right left the anchor at (2,1). Shift+Down and Shift+Right then take the
    // moving corner to (3,2), which gives left 2, top 1, right 3, bottom 2.
    EXPECT_EQ(grid.Selection(), (TGridRect{2, 1, 3, 2}));
    key = VK_HOME;
    grid.KeyDown(key, {});
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 2, 1, 2})) << "a move without Shift drops the range";
    key = VK_END;
    grid.KeyDown(key, {ssCtrl});
    EXPECT_EQ((TGridCoord{grid.Col(), grid.Row()}), (TGridCoord{4, 4}));
    key = VK_UP;
    // Three presses go from row 4 to row 1; the other six must change nothing, since row 0 is
    // fixed.
    for (int i = 0; i < 9; ++i)
        grid.KeyDown(key, {});
    EXPECT_EQ(grid.Row(), 1) << "stops at the first scrollable row";
    grid.SetOptions(grid.Options() - goRangeSelect);
    key = VK_DOWN;
    grid.KeyDown(key, {ssShift});
    EXPECT_EQ(grid.Selection(), (TGridRect{4, 2, 4, 2})) << "without goRangeSelect Shift only moves";
}

TEST(GridKeyboard, TabWalksTheCellsOnlyWithGoTabs)
{
    TestGrid grid;
    grid.SetClientSize(400, 200);
    grid.SetOptions(grid.Options() + goTabs);
    // Column 4 is the last one, so Tab has to wrap to the first scrollable column of row 2, and
    // Shift+Tab has to undo exactly that step.
    grid.SetCol(4);
    Word key = VK_TAB;
    grid.KeyDown(key, {});
    EXPECT_EQ((TGridCoord{grid.Col(), grid.Row()}), (TGridCoord{1, 2})) << "past the last column: next row";
    key = VK_TAB;
    grid.KeyDown(key, {ssShift});
    EXPECT_EQ((TGridCoord{grid.Col(), grid.Row()}), (TGridCoord{4, 1}));
}

// Gestures on a 400 x 200 client area: columns 1..4 start at 65, 130, 195, 260.
struct GridMouse : ::testing::Test {
    TestGrid grid;
    void SetUp() override
    {
        grid.SetClientSize(400, 200);
        // Drops whatever the setup logged, so the log holds only what the gesture under test
        // causes.
        grid.calls.clear();
    }
    // Plays a whole gesture with a single jump from start to end. The move carries ssLeft on top
    // of the given modifiers, as it would with the button held down.
    void drag(int x1, int y1, int x2, int y2, TShiftState shift = {})
    {
        grid.MouseDown(mbLeft, shift, x1, y1);
        grid.MouseMove(shift + ssLeft, x2, y2);
        grid.MouseUp(mbLeft, shift, x2, y2);
    }
};

TEST_F(GridMouse, DraggingSelectsARangeAndClicksOnce)
{
    // (70,30) lies in cell (1,1) and (200,80) in cell (3,3). The log names only the pressed cell:
    // stretching the range to (3,3) asks for no further SelectCell.
    drag(70, 30, 200, 80);
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 1, 3, 3}));
    EXPECT_EQ(grid.Calls(), QStringList({"SelectCell 1,1", "Click 1,1"})) << "Click comes with the release";
    grid.calls.clear();
    grid.MouseDown(mbLeft, {ssShift}, 270, 30);
    grid.MouseUp(mbLeft, {ssShift}, 270, 30);
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 1, 4, 1})) << "Shift+press moves the far corner";
}

TEST_F(GridMouse, WithGoEditingAPressMovesAndClicksAtOnce)
{
    grid.SetOptions(grid.Options() + goEditing);
    grid.MouseDown(mbLeft, {}, 140, 55);
    // Checked before the release, unlike the plain drag above where Click waits for it. The state
    // is already gsNormal, so the press has started no range selection.
    EXPECT_EQ(grid.Calls(), QStringList({"SelectCell 2,2", "Click 2,2"}));
    EXPECT_EQ(grid.GridState(), gsNormal);
    grid.MouseUp(mbLeft, {}, 140, 55);
}

TEST_F(GridMouse, PressesOnFixedCellsWithoutGesturesDoNothing)
{
    // The point is in the fixed corner cell, and neither sizing nor moving is switched on, so the
    // selection stays on its initial cell (1,1).
    drag(20, 5, 20, 5);
    EXPECT_TRUE(grid.Calls().isEmpty());
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 1, 1, 1}));
}

TEST_F(GridMouse, SizingAColumnReachesColWidthsChanged)
{
    grid.SetOptions(grid.Options() + goColSizing + goRowSizing);
    grid.MouseDown(mbLeft, {}, 130, 5);  // on the line after column 1 (129), within the 7-pixel zone
    EXPECT_EQ(grid.GridState(), gsColSizing);
    grid.MouseMove({ssLeft}, 160, 5);
    grid.MouseUp(mbLeft, {}, 160, 5);
    // The press was one pixel past the line at 129 and that pixel is kept: 64 + (160 - 130) = 94,
    // not the 95 that measuring from the column start at 65 would give.
    EXPECT_EQ(grid.ColWidths(1), 94) << "the border follows the mouse, keeping the press offset";
    EXPECT_EQ(grid.Calls(), QStringList({"ColWidthsChanged"}));
    EXPECT_EQ(grid.GridState(), gsNormal);
    grid.calls.clear();
    // Row 1 covers 25 to 48, so 49 is the line below it. Dragging down to 60 adds 11 pixels: 24 +
    // 11 = 35.
    grid.MouseDown(mbLeft, {}, 5, 49);  // below row 1 in the fixed column
    EXPECT_EQ(grid.GridState(), gsRowSizing);
    grid.MouseMove({ssLeft}, 5, 60);
    grid.MouseUp(mbLeft, {}, 5, 60);
    EXPECT_EQ(grid.RowHeights(1), 35);
    EXPECT_EQ(grid.Calls(), QStringList({"RowHeightsChanged"}));
    grid.calls.clear();
    // Column 1 is now 94 wide and ends at 159, so 100 is well away from the borders on both sides.
    grid.MouseDown(mbLeft, {}, 100, 5);
    EXPECT_EQ(grid.GridState(), gsNormal) << "inside a header, away from a border";
}

TEST_F(GridMouse, MovingAColumnReachesColumnMoved)
{
    grid.SetOptions(grid.Options() + goColMoving + goRowMoving);
    // Writes the original column index into row 1, so the text order after the move shows where
    // the columns went.
    for (int c = 0; c < 5; ++c)
        grid.SetCells(c, 1, QString::number(c));
    grid.MouseDown(mbLeft, {}, 80, 5);
    EXPECT_EQ(grid.GridState(), gsColMoving);
    // The drag goes from column 1 to x = 200, which is in column 3. Columns 2 and 3 close up to
    // the left and the moved one lands at index 3, giving 0, 2, 3, 1, 4.
    grid.MouseMove({ssLeft}, 200, 5);
    EXPECT_EQ(grid.MovePos(), 3);
    grid.MouseUp(mbLeft, {}, 200, 5);
    EXPECT_EQ(grid.Calls(), QStringList({"ColumnMoved 1,3", "ColWidthsChanged"}));
    EXPECT_EQ(grid.RowTexts(1), QStringList({"0", "2", "3", "1", "4"}));
    grid.calls.clear();
    grid.MouseDown(mbLeft, {}, 5, 30);
    EXPECT_EQ(grid.GridState(), gsRowMoving);
    grid.MouseMove({ssLeft}, 5, 80);
    grid.MouseUp(mbLeft, {}, 5, 80);
    EXPECT_EQ(grid.Calls(), QStringList({"RowMoved 1,3", "RowHeightsChanged"}));
    grid.calls.clear();
    grid.MouseDown(mbLeft, {}, 80, 5);
    grid.MouseMove({ssLeft}, 270, 5);
    // Cancelling comes before the release, so the mouse-up finds the state back at gsNormal and
    // has no move to complete.
    grid.CancelMoving();
    EXPECT_EQ(grid.GridState(), gsNormal);
    grid.MouseUp(mbLeft, {}, 270, 5);
    EXPECT_TRUE(grid.Calls().isEmpty()) << "a cancelled move moves nothing";
}

TEST_F(GridMouse, TheWheelDoesNotScrollTheBaseGrid)
{
    // With 50 rows in a 200-pixel area there is room to scroll, so an unchanged TopRow really
    // means that the wheel was ignored.
    grid.SetRowCount(50);
    grid.SetScrollBars(ssBoth);
    // An angle delta of -360 is three ordinary wheel notches downwards.
    QWheelEvent wheel(QPointF(100, 100), QPointF(100, 100), QPoint(0, 0), QPoint(0, -360), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &wheel);
    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_EQ(grid.Row(), 1);
}

TEST_F(GridMouse, CellHintsGoThroughCMHintShowIntoTheHintWindow)
{
    struct HintGrid : TestGrid {
        bool CanEditShow() override { return false; }
        // Plays the part of a derived grid: it turns the cursor position into a cell and fills in
        // the text, colour and screen position that the hint window is then expected to show.
        void CMHintShow(THintInfo& info) override
        {
            int c, r;
            MouseToCell(info.CursorPos.X, info.CursorPos.Y, c, r);
            info.HintStr = QStringLiteral("cell %1,%2").arg(c).arg(r);
            info.HintColor = clYellow;
            TRect cell = CellRect(c, r);
            // For cell (2,2) the rectangle has left 130 and bottom 74, so the hint goes to
            // (130,80) in client coordinates before the conversion to the screen.
            info.HintPos = ClientToScreen({cell.Left, cell.Bottom + 6});
        }
    };
    HintGrid hints;
    hints.SetClientSize(400, 200);
    hints.SetShowHint(true);
    QHelpEvent help(QEvent::ToolTip, QPoint(140, 55), hints.viewport()->mapToGlobal(QPoint(140, 55)));
    QApplication::sendEvent(hints.viewport(), &help);
    THintWindow* window = hints.findChild<THintWindow*>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsHintVisible());
    EXPECT_EQ(window->HintText(), "cell 2,2");
    EXPECT_EQ(window->Color(), clYellow);
    TPoint expected = hints.ClientToScreen({130, 80});
    EXPECT_EQ(window->BoundsRect().TopLeft(), expected) << "at the cell's left edge, 6 pixels below it";
    hints.SetShowHint(false);
    // Hidden first, so that a visible window after the second event could only have been shown by
    // that event.
    window->ReleaseHandle();
    QApplication::sendEvent(hints.viewport(), &help);
    EXPECT_FALSE(window->IsHintVisible()) << "no hints without ShowHint";
}

TEST(DrawGridEvents, HooksBecomeEvents)
{
    TDrawGrid grid;
    QStringList seen;
    grid.OnSelectCell = [&](QObject*, int c, int r, bool& can) {
        seen << QStringLiteral("select %1,%2").arg(c).arg(r);
        // Column 3 is refused, yet the expected log has a click after that attempt as well as
        // after the accepted one.
        can = c != 3;
    };
    grid.OnClick = [&](QObject*) { seen << "click"; };
    grid.OnTopLeftChanged = [&](QObject*) { seen << "topleft"; };
    grid.SetCol(3);
    grid.SetCol(2);
    EXPECT_EQ(seen, QStringList({"select 3,1", "click", "select 2,1", "click"}));
    EXPECT_EQ(grid.Col(), 2);
    TStringGrid strings;
    QStringList edits;
    // Appends the cell position to the text handed to the editor. The cell still holds "abc" until
    // a keystroke writes the whole edited text back, suffix included.
    strings.OnGetEditText = [&](QObject*, int c, int r, QString& v) { v += QStringLiteral("@%1,%2").arg(c).arg(r); };
    strings.OnSetEditText = [&](QObject*, int, int, const QString& v) { edits << v; };
    strings.SetCells(1, 1, "abc");
    strings.SetOptions(strings.Options() + goEditing);
    strings.resize(300, 200);
    strings.show();
    QApplication::setActiveWindow(&strings);
    strings.setFocus();
    QTest::keyClick(&strings, Qt::Key_F2);
    ASSERT_NE(strings.InplaceEditor(), nullptr);
    EXPECT_EQ(strings.InplaceEditor()->Text(), "abc@1,1") << "OnGetEditText may change the editor's text";
    // After F2 a typed character is added at the end of the text, while a character typed on the
    // grid itself replaces the text.
    QTest::keyClick(strings.InplaceEditor(), Qt::Key_Z);
    EXPECT_EQ(edits, QStringList({"abc@1,1z"}));
    EXPECT_EQ(strings.Cells(1, 1), "abc@1,1z");
}

// --- editor cycle and focus --------------------------------------------------------------

struct GridEditing : ::testing::Test {
    QWidget form;
    TestGrid* grid = nullptr;
    QLineEdit* other = nullptr;
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&form);
        // Neither widget needs deleting: adding them to the layout makes them children of form,
        // which destroys them.
        grid = new TestGrid;
        other = new QLineEdit;
        layout->addWidget(grid);
        layout->addWidget(other);
        form.resize(420, 260);
        form.show();
        QApplication::setActiveWindow(&form);
        grid->setFocus();
        // Lets the pending show, activation and focus events run before the log is cleared, so
        // that a DoEnter from the setup does not end up in a test.
        QApplication::processEvents();
        grid->SetOptions(grid->Options() + goEditing);
        grid->SetCells(1, 1, "old");
        grid->calls.clear();
    }
    // Asks the grid afresh because the editor is created on demand, and the pointer is null until
    // one has been needed.
    TInplaceEdit* editor() const { return grid->InplaceEditor(); }
};

TEST_F(GridEditing, ATypedCharacterOpensTheEditorAndEveryChangeReachesSetEditText)
{
    ASSERT_TRUE(grid->hasFocus()) << "the offscreen platform gives focus";
    QTest::keyClick(grid, Qt::Key_X);
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(editor()->Text(), "x") << "the typed character replaces the selected text";
    QTest::keyClick(editor(), Qt::Key_Y);
    EXPECT_EQ(grid->Cells(1, 1), "xy");
    EXPECT_EQ(grid->Calls(), QStringList({"SetEditText 1,1 x", "SetEditText 1,1 xy"}));
    grid->calls.clear();
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_FALSE(grid->EditorMode()) << "Enter toggles the editor off";
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->Calls(), QStringList({"SetEditText 1,1 xy"})) << "hiding writes the text back once";
}

TEST_F(GridEditing, WritingTheCurrentCellRefreshesTheEditor)
{
    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_TRUE(editor() && editor()->isVisible());
    EXPECT_EQ(editor()->Text(), "old");
    // Cell (1,1) is the one being edited, so the open editor must take the new text. The later
    // write to (2,1) must leave it alone.
    grid->SetCells(1, 1, "new");
    EXPECT_EQ(editor()->Text(), "new");
    grid->SetCells(2, 1, "elsewhere");
    EXPECT_EQ(editor()->Text(), "new");
    QTest::keyClick(editor(), Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 2) << "Down goes to the grid, which moves the cursor";
    EXPECT_FALSE(grid->EditorMode());
}

TEST_F(GridEditing, FocusMovingBetweenGridAndEditorFiresNoEnterOrExit)
{
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_TRUE(editor() && editor()->hasFocus());
    QTest::keyClick(editor(), Qt::Key_Return);
    ASSERT_TRUE(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_A);
    ASSERT_TRUE(editor()->hasFocus());
    EXPECT_FALSE(grid->Calls().contains("DoExit"));
    EXPECT_FALSE(grid->Calls().contains("DoEnter"));
    other->setFocus();
    // The filter keeps the log entries containing "Do", which leaves out the SetEditText entries
    // from the typing above.
    EXPECT_EQ(grid->Calls().filter("Do"), QStringList({"DoExit"})) << "leaving from the editor leaves the grid";
    grid->setFocus();
    EXPECT_EQ(grid->Calls().filter("Do"), QStringList({"DoExit", "DoEnter"}));
}

TEST_F(GridEditing, CanEditShowDecidesWhetherTheEditorShows)
{
    struct Refusing : TestGrid {
        bool CanEditShow() override { return false; }
    };
    // Owned by form through its layout, like the grid from the setup, which stays in place beside
    // it.
    auto* refusing = new Refusing;
    form.layout()->addWidget(refusing);
    refusing->SetOptions(refusing->Options() + goEditing);
    refusing->setFocus();
    QTest::keyClick(refusing, Qt::Key_X);
    // The refusal comes early enough that no editor is even created, and the typed character is
    // dropped rather than stored in the cell.
    EXPECT_TRUE(refusing->InplaceEditor() == nullptr);
    EXPECT_EQ(refusing->Cells(1, 1), "");
}

TEST_F(GridEditing, CellsOutsideGoEditingTakeNoEditor)
{
    grid->SetOptions(grid->Options() - goEditing);
    QTest::keyClick(grid, Qt::Key_X);
    EXPECT_EQ(editor(), nullptr);
    QTest::keyClick(grid, Qt::Key_F2);
    // Only a visible editor would be wrong here, so a hidden one is accepted too.
    EXPECT_TRUE(editor() == nullptr || !editor()->isVisible());
}

}  // namespace
