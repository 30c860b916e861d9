// The editing cycle: editor choice, cell selection events, validation when the cursor or
// the focus leaves an edited cell, and the move to the next cell after Enter.
#include "grid/testsupport/ZebGridEditTestSupport.h"

using namespace zebgrid;

using namespace edittest;
using vcl::TGridCoord;

namespace {

// Editors are asked for in two ways here, by open() and by typing into the cell, because a kind
// without an editor has to stay closed for both.
TEST_F(EditGrid, EditorChoiceFollowsTheKindAndToggleCells)
{
    open(1, 1);
    EXPECT_TRUE(editorOpen()) << "without OnGetEditorType every cell has the text editor";
    grid->HideEditor();

    grid->SetEnableGraphics(true);
    grid->AddCellCheckBox(2, 1, true, false);
    open(2, 1);
    EXPECT_FALSE(editorOpen()) << "a check-box cell never gets the text editor";

    // From here on column 3 answers etNone and the other columns etText, so cells 3,1 and 4,1
    // differ in nothing but the handler's answer.
    grid->OnGetEditorType = [](QObject*, int col, int, TEditorType& kind) { kind = col == 3 ? etNone : etText; };
    open(3, 1);
    EXPECT_FALSE(editorOpen()) << "etNone: no editor although goEditing is set";
    type("x");
    EXPECT_EQ(cell(3, 1), "3,1");
    open(4, 1);
    EXPECT_TRUE(editorOpen());
    // The start text is what the cell held when its editor opened, 4,1 here, as nothing has been
    // typed yet.
    EXPECT_EQ(grid->EditStartText(), "4,1");
}

// A refusal in the row or column event does not cut the chain short: the cell event still runs,
// and finds the answer so far in allow.
TEST_F(EditGrid, TheChangingEventsShareOneAnswerAndAllRun)
{
    QStringList calls;
    bool refuse = false;
    grid->OnRowChanging = [&](QObject*, int from, int to, bool& allow) {
        calls << QStringLiteral("row %1>%2").arg(from).arg(to);
        if (refuse)
            allow = false;
    };
    grid->OnColChanging = [&](QObject*, int from, int to, bool& allow) {
        // The value of allow is logged as it arrives, 1 or 0, which shows whether an earlier
        // handler had already refused.
        calls << QStringLiteral("col %1>%2 %3").arg(from).arg(to).arg(allow);
    };
    grid->OnCellChanging = [&](QObject*, int oldRow, int oldCol, int newRow, int newCol, bool& allow) {
        // The handler gets rows before columns but the log writes columns first, so "cell 1,1>1,2"
        // is a step down.
        calls << QStringLiteral("cell %1,%2>%3,%4 %5").arg(oldCol).arg(oldRow).arg(newCol).arg(newRow).arg(allow);
    };
    refuse = true;
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(cursor(), (TGridCoord{1, 1}));
    // The flag refuse is still set, but the row handler is the only one reading it, so a step to
    // the right goes through.
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(cursor(), (TGridCoord{2, 1})) << "a column move asks no row event";
    EXPECT_EQ(calls, QStringList({"row 1>2", "cell 1,1>1,2 0", "col 1>2 1", "cell 1,1>2,1 1"}));
}

// The grid carries the handler's answer in goEditing, so the option changes with the cursor: off
// on 2,2 and on again at 2,3.
TEST_F(EditGrid, CanEditCellMakesSingleCellsReadOnly)
{
    grid->OnCanEditCell = [](QObject*, int row, int col, bool& canedit) { canedit = !(col == 2 && row == 2); };
    grid->SetCol(2);
    grid->SetRow(2);
    EXPECT_FALSE(grid->Options().Contains(vcl::goEditing));
    type("x");
    EXPECT_FALSE(editorOpen());
    EXPECT_EQ(cell(2, 2), "2,2");
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_TRUE(grid->Options().Contains(vcl::goEditing));
    type("x");
    // A key typed on a cell without an open editor replaces the text, hence "x" and not "2,3x".
    EXPECT_EQ(cell(2, 3), "x");
}

// With 6 rows and one footer the last row to enter is 4; with 5 columns and one fixed on the right
// the last column is 3. Each arrow key starts from that edge and must not move.
TEST_F(EditGrid, FixedFootersAndRightColumnsCannotBeEntered)
{
    grid->SetFixedFooters(1);
    grid->SetFixedRightCols(1);
    grid->SetRow(4);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 4);
    grid->SetCol(3);
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 3);
}

// What a validation handler answers when the cursor leaves a changed cell.
struct ValidateCase {
    const char* name;
    // False without a replacement restores the old text and holds the cursor. False with a
    // replacement writes the new value and lets the cursor go on.
    bool valid;
    const char* replacement;  // null: the handler leaves Value alone
    const char* cellAfter;
    // Given as column, row: {1, 2} means the Down key was carried out, {1, 1} that the cursor was
    // held.
    TGridCoord cursorAfter;
};

TEST_F(EditGrid, LeavingAChangedCellValidatesIt)
{
    const ValidateCase cases[] = {
        {"accepted", true, nullptr, "typed", {1, 2}},
        {"accepted with a new value", true, "changed", "changed", {1, 2}},
        {"refused", false, nullptr, "1,1", {1, 1}},
        {"refused with a new value", false, "fixed", "fixed", {1, 2}},
    };
    for (const ValidateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before may have left "typed" or "changed" here, while the refused case expects
        // 1,1 to come back.
        grid->SetCells(1, 1, "1,1");
        int calls = 0;
        grid->OnCellValidate = [&](QObject*, int col, int row, QString& value, bool& valid) {
            ++calls;
            EXPECT_EQ(col, 1);
            EXPECT_EQ(row, 1);
            EXPECT_EQ(value, "typed");
            valid = c.valid;
            if (c.replacement)
                value = c.replacement;
        };
        // Going back from row 2 leaves an unchanged cell, so the counter is still 0 when the
        // typing starts.
        grid->SetCol(1);
        grid->SetRow(1);
        type("typed");
        key(Qt::Key_Down);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(cell(1, 1), c.cellAfter);
        EXPECT_EQ(cursor(), c.cursorAfter);
        grid->HideEditor();
    }
    // An unchanged cell is not validated at all; neither is a move within the grid.
    int calls = 0;
    // The loop's handler refers to a counter that ended with its round, so it has to be replaced
    // before another cell can be validated.
    grid->OnCellValidate = [&](QObject*, int, int, QString&, bool&) { ++calls; };
    open(2, 2);
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    EXPECT_EQ(calls, 0);
}

TEST_F(EditGrid, LosingTheFocusValidatesAndRefusalRestoresTheText)
{
    grid->OnCellValidate = [](QObject*, int, int, QString&, bool& valid) { valid = false; };
    open(2, 3);
    type("x");
    // No events are processed before the expectation, so validation and restoring must both happen
    // within the focus change itself.
    other->setFocus();
    EXPECT_EQ(cell(2, 3), "2,3");
}

struct AdvanceCase {
    const char* name;
    TAdvanceDirection direction;
    // Forward wraps from the last cell to the first; backward stops at the first cell.
    bool forward;
    TGridCoord from;
    TGridCoord to;
};

// 5 x 6 with one fixed column and row: editable columns 1..4, rows 1..5.
TEST_F(EditGrid, AdvanceCellWalksRowsOrColumnsAndWraps)
{
    const AdvanceCase cases[] = {
        {"right", adLeftRight, true, {1, 1}, {2, 1}},
        {"next row", adLeftRight, true, {4, 1}, {1, 2}},
        {"wrap to the first cell", adLeftRight, true, {4, 5}, {1, 1}},
        {"down", adTopBottom, true, {1, 1}, {1, 2}},
        {"next column", adTopBottom, true, {1, 5}, {2, 1}},
        {"wrap from the last cell", adTopBottom, true, {4, 5}, {1, 1}},
        {"back left", adLeftRight, false, {2, 3}, {1, 3}},
        {"back to the row above", adLeftRight, false, {1, 3}, {4, 2}},
        {"stay at the first cell", adLeftRight, false, {1, 1}, {1, 1}},
        {"back up", adTopBottom, false, {2, 3}, {2, 2}},
        {"back to the column before", adTopBottom, false, {2, 1}, {1, 5}},
        {"stay at the first cell downwards", adTopBottom, false, {1, 1}, {1, 1}},
    };
    for (const AdvanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        grid->Navigation().SetAdvanceDirection(c.direction);
        grid->SetCol(c.from.X);
        grid->SetRow(c.from.Y);
        // The third argument forces the step, so the table works without AdvanceOnEnter. The call
        // after the loop passes false there and stays where it is.
        grid->AdvanceCell(c.from.X, c.from.Y, true, false, c.forward);
        EXPECT_EQ(cursor(), c.to);
    }
    grid->SetCol(1);
    grid->SetRow(1);
    grid->AdvanceCell(1, 1, false, false, true);
    EXPECT_EQ(cursor(), (TGridCoord{1, 1})) << "without AdvanceOnEnter and Force nothing moves";
}

TEST_F(EditGrid, EnterInTheEditorAdvancesAndSkipsRefusedCells)
{
    grid->Navigation().SetAdvanceOnEnter(true);
    grid->OnCanEditCell = [](QObject*, int, int col, bool& canedit) { canedit = col != 2; };
    open(1, 1);
    key(Qt::Key_Return);
    EXPECT_EQ(cursor(), (TGridCoord{3, 1})) << "column 2 is refused and stepped over";
}

// Enter walking down over a column the application refuses asks each of its cells but paints
// the grid once for the whole crossing, not once per refused cell.
TEST_F(EditGrid, EnterCrossesARefusedColumnWithOnePaint)
{
    // The filter returns false so that each paint event still reaches the viewport and is merely
    // counted.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counter;
    const int rows = 2000;
    grid->SetRowCount(rows + 1);
    grid->Navigation().SetAdvanceOnEnter(true);
    grid->Navigation().SetAdvanceDirection(adTopBottom);
    int asked = 0;
    grid->OnCanEditCell = [&](QObject*, int, int col, bool& canedit) {
        ++asked;
        canedit = col != 2;
    };
    // The last row of column 1 is followed by the top of column 2, so one Enter has to cross all
    // 2000 refused cells before it lands on 3,1.
    open(1, rows);
    // Paints still pending from the new row count and the opening are delivered before the filter
    // is installed, and so are not counted.
    QApplication::processEvents();
    grid->viewport()->installEventFilter(&counter);
    asked = 0;
    key(Qt::Key_Return);
    EXPECT_EQ(cursor(), (TGridCoord{3, 1}));
    EXPECT_GE(asked, rows) << "every cell of the refused column is asked";
    // The bound allows a spare repaint, yet one paint per refused cell would give about 2000.
    EXPECT_LE(counter.paints, 2);
}

TEST_F(EditGrid, AdvanceInsertAppendsOneRowBeforeTheFootersAndReportsIt)
{
    grid->Navigation().SetAdvanceOnEnter(true);
    grid->Navigation().SetAdvanceInsert(true);
    std::vector<int> inserted;
    grid->OnAutoInsertRow = [&](QObject*, int row) { inserted.push_back(row); };
    // Cell 4,5 is the last one, where Enter would otherwise wrap to 1,1; with AdvanceInsert it
    // appends row 6 and goes to its first column.
    open(4, 5);
    key(Qt::Key_Return);
    EXPECT_EQ(grid->RowCount(), 7);
    EXPECT_EQ(cursor(), (TGridCoord{1, 6}));
    EXPECT_EQ(inserted, std::vector<int>({6}));
    EXPECT_EQ(cell(1, 6), "");

    grid->SetFixedFooters(1);  // row 6 is the footer now
    grid->SetCells(1, 6, "total");
    // With row 6 as footer, 4,5 is again the last cell to enter. The new row takes index 6 and
    // pushes the footer to 7.
    open(4, 5);
    key(Qt::Key_Return);
    EXPECT_EQ(grid->RowCount(), 8);
    EXPECT_EQ(cursor(), (TGridCoord{1, 6}));
    EXPECT_EQ(cell(1, 7), "total") << "the footer keeps its text";
    EXPECT_EQ(inserted, std::vector<int>({6, 6}));

    std::vector<int> insertedCols;
    grid->OnAutoInsertCol = [&](QObject*, int col) { insertedCols.push_back(col); };
    grid->SetFixedFooters(0);
    grid->Navigation().SetAdvanceDirection(adTopBottom);
    grid->SetCol(4);
    grid->SetRow(7);
    // Force is false here, so AdvanceOnEnter, still set from the start, permits the step. Walking
    // down from the last cell appends column 5 instead of a row.
    grid->AdvanceCell(4, 7, false, false, true);
    EXPECT_EQ(grid->ColCount(), 6);
    EXPECT_EQ(cursor(), (TGridCoord{5, 1}));
    EXPECT_EQ(insertedCols, std::vector<int>({5}));
}

TEST_F(EditGrid, AdvanceCellEndsWhenEveryCellIsRefused)
{
    int asked = 0;
    grid->OnCanEditCell = [&](QObject*, int, int, bool& canedit) {
        ++asked;
        canedit = false;
    };
    // An appended row is refused like the others, so a walk that appended whenever it reached the
    // end would never stop.
    grid->Navigation().SetAdvanceInsert(true);
    for (bool forward : {true, false}) {
        for (TAdvanceDirection d : {adLeftRight, adTopBottom}) {
            grid->Navigation().SetAdvanceDirection(d);
            grid->AdvanceCell(3, 3, true, false, forward);
        }
    }
    EXPECT_EQ(grid->RowCount(), 7) << "one row appended, then the walk ended";
    // Guards against walks that end early without having asked the handler.
    EXPECT_GT(asked, 0);
}

}  // namespace
