// The grid's keys with and without Shift and Ctrl, pressed for real: check boxes, the clipboard,
// row insertion and deletion, navigation, the type-ahead prefix and AlwaysEdit.
#include "grid/tests/ZebGridInputFixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include <functional>

namespace {

using namespace inputtest;

// One row of the key table: setup prepares the grid, the key is pressed with its modifiers, then
// check looks at the result. Both functions get the running fixture, so they can reach the grid
// and its helpers.
struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    std::function<void(InputTest&)> setup;
    std::function<void(InputTest&)> check;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages, in place of the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

struct KeyTable : InputTest, ::testing::WithParamInterface<KeyCase> {
    std::vector<QString> log;
};

// The column is a display column: with real column 1 hidden, At(t, 1, 3) puts the cursor on real
// column 2.
void At(InputTest& t, int col, int row)
{
    t.grid->SetRow(row);
    t.grid->SetCol(col);
}

QString Clipboard() { return QGuiApplication::clipboard()->text(); }

// The text of cells (1, 1) to (2, 2): a tab between columns, CR LF between rows and nothing after
// the last row.
const QString kCopied = QStringLiteral("1,1\t2,1\r\n1,2\t2,2");

// Events of the table's grid go to one log.
std::vector<QString>* g_log = nullptr;
// Writes through g_log, so the pointer must be set before a handler can fire. The test body sets
// it first and clears it last.
void Log(const QString& s) { g_log->push_back(s); }

// The check box state is formatted as a number, so a box just ticked at (2, 3) logs "check 2,3 1"
// and a cleared one "check 2,3 0".
void Logged(InputTest& t)
{
    TZebStringGrid& g = *t.grid;
    g.OnCheckBoxClick = [](QObject*, int c, int r, bool state) {
        Log(QStringLiteral("check %1,%2 %3").arg(c).arg(r).arg(state));
    };
    g.OnAutoInsertRow = [](QObject*, int r) { Log(QStringLiteral("insert %1").arg(r)); };
    g.OnAutoDeleteRow = [](QObject*, int r) { Log(QStringLiteral("delete %1").arg(r)); };
}

void Editing(InputTest& t) { t.grid->SetOptions(t.grid->Options() + vcl::goEditing); }

void ClipboardKeys(InputTest& t)
{
    t.grid->Navigation().SetAllowClipboardShortCuts(true);
    t.grid->SetSelection({1, 1, 2, 2});
}

// The source cell must keep its text, which is what tells a copy from a cut.
void CheckCopied(InputTest& t)
{
    EXPECT_EQ(Clipboard(), kCopied);
    EXPECT_EQ(t.cell(1, 1), "1,1");
}

// The row count matters for Shift+Delete, which runs with row deletion allowed: the cells are
// emptied but all 8 rows must remain.
void CheckCut(InputTest& t)
{
    EXPECT_EQ(Clipboard(), kCopied);
    EXPECT_EQ(t.cell(1, 1), "");
    EXPECT_EQ(t.cell(2, 2), "");
    EXPECT_EQ(t.grid->RowCount(), 8);
}

// Two tab-separated values with the cursor at (2, 4): "p" lands in the cursor's cell and "q" in
// the column to its right.
void PasteSetup(InputTest& t)
{
    t.grid->Navigation().SetAllowClipboardShortCuts(true);
    t.grid->Navigation().SetAllowInsertRow(true);  // Shift+Insert pastes, it inserts nothing
    QGuiApplication::clipboard()->setText(QStringLiteral("p\tq"));
    At(t, 2, 4);
}

void CheckPasted(InputTest& t)
{
    EXPECT_EQ(t.cell(2, 4), "p");
    EXPECT_EQ(t.cell(3, 4), "q");
    EXPECT_EQ(t.grid->RowCount(), 8);
}

void ExpectCursor(InputTest& t, int col, int row)
{
    EXPECT_EQ(t.grid->Col(), col);
    EXPECT_EQ(t.grid->Row(), row);
}

void ExpectSelection(InputTest& t, vcl::TGridRect rect)
{
    const vcl::TGridRect s = t.grid->Selection();
    EXPECT_EQ(s.Left, rect.Left);
    EXPECT_EQ(s.Top, rect.Top);
    EXPECT_EQ(s.Right, rect.Right);
    EXPECT_EQ(s.Bottom, rect.Bottom);
}

std::vector<QString> LogOf(std::initializer_list<const char*> items)
{
    std::vector<QString> out;
    for (const char* s : items)
        out.push_back(QString::fromUtf8(s));
    return out;
}

// The box at (2, 3) is still clear and nothing was reported.
void BoxUnchanged(InputTest& t)
{
    // Starts as true so that the check below passes only if GetCheckBoxState really wrote false.
    bool state = true;
    t.grid->GetCheckBoxState(2, 3, state);
    EXPECT_FALSE(state);
    EXPECT_TRUE(g_log->empty());
}

// Type-ahead on, "b" typed; after the key under test "e" is typed.
void TypeB(InputTest& t)
{
    t.grid->Navigation().SetAutoGotoWhenSorted(true);
    t.grid->Navigation().SetAutoGotoIncremental(true);
    QTest::keyClick(t.grid, Qt::Key_B);
}

// The second lookup shows whether the prefix survived the key under test: "BE" if it was kept, "E"
// if typing began anew. The grid hands over the prefix in capitals, and the fixture's LookupRow
// finds no row for it.
void ExpectLookups(InputTest& t, const char* second)
{
    QTest::keyClick(t.grid, Qt::Key_E);
    EXPECT_EQ(t.grid->lookups, (std::vector<QString>{"B", second}));
}

const Qt::KeyboardModifiers kNone = Qt::NoModifier;
const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;

// The names become parts of test names, so they must be unique and hold only letters, digits and
// underscores. Setups and checks without captures are shared where several keys must have the same
// effect, as with Ctrl+C and Ctrl+Insert.
const KeyCase kKeys[] = {
    // Space on check boxes.
    {"SpaceTogglesCheckBox", Qt::Key_Space, kNone,
     [](InputTest& t) {
         Editing(t);
         t.grid->AddCellCheckBox(2, 3, false, false);
         At(t, 2, 3);
     },
     [](InputTest& t) {
         bool state = false;
         EXPECT_TRUE(t.grid->GetCheckBoxState(2, 3, state));
         EXPECT_TRUE(state);
         EXPECT_EQ(*g_log, LogOf({"check 2,3 1"}));
         EXPECT_FALSE(t.editorOpen());  // a check box never gets the text editor
     }},
    {"SpaceOnDataCheckBoxWritesN", Qt::Key_Space, kNone,
     [](InputTest& t) {
         Editing(t);
         t.grid->SetCells(2, 3, "Y");
         // With the last argument true the box follows the cell's text. "Y" counts as ticked even
         // though the third argument is false, so Space clears the box, writes "N" and reports
         // state 0.
         t.grid->AddCellCheckBox(2, 3, false, true);
         At(t, 2, 3);
     },
     [](InputTest& t) {
         EXPECT_EQ(t.cell(2, 3), "N");
         EXPECT_EQ(*g_log, LogOf({"check 2,3 0"}));
     }},
    {"SpaceWithoutEditingLeavesTheBox", Qt::Key_Space, kNone,
     [](InputTest& t) {
         // Editing() is left out here: without goEditing, and with no OnCanEditCell handler to
         // allow it, Space must not toggle the box.
         t.grid->AddCellCheckBox(2, 3, false, false);
         At(t, 2, 3);
     },
     BoxUnchanged},
    {"SpaceAskedWithTheRealColumn", Qt::Key_Space, kNone,
     [](InputTest& t) {
         t.grid->HideColumn(1);  // display column 1 shows real column 2
         // The box is added and read back by real column 2, while the cursor stands in display
         // column 1.
         t.grid->AddCellCheckBox(2, 3, false, false);
         // This event passes the row before the column, the reverse of OnCheckBoxClick. Its column
         // is the real one, so the expected entry is "can 3,2", whereas the click is reported with
         // the display column as "check 1,3 1".
         t.grid->OnCanEditCell = [](QObject*, int r, int c, bool& can) {
             Log(QStringLiteral("can %1,%2").arg(r).arg(c));
             can = true;
         };
         At(t, 1, 3);
         // Drops whatever was logged while the cursor moved, so that only the entries caused by
         // Space are checked.
         g_log->clear();
     },
     [](InputTest& t) {
         bool state = false;
         t.grid->GetCheckBoxState(2, 3, state);
         EXPECT_TRUE(state);
         EXPECT_EQ(g_log->back(), "check 1,3 1");
         for (const QString& s : *g_log)
             if (s.startsWith("can")) {
                 EXPECT_EQ(s, "can 3,2");
             }
     }},
    {"SpaceRefusedByOnCanEditCell", Qt::Key_Space, kNone,
     [](InputTest& t) {
         Editing(t);
         t.grid->AddCellCheckBox(2, 3, false, false);
         // The handler has the last word: it refuses the toggle although goEditing is on.
         t.grid->OnCanEditCell = [](QObject*, int, int, bool& can) { can = false; };
         At(t, 2, 3);
     },
     BoxUnchanged},
    // Clipboard keys.
    {"CtrlCCopies", Qt::Key_C, kCtrl, ClipboardKeys, CheckCopied},
    {"CtrlInsertCopies", Qt::Key_Insert, kCtrl, ClipboardKeys, CheckCopied},
    {"CtrlXCuts", Qt::Key_X, kCtrl, ClipboardKeys, CheckCut},
    {"ShiftDeleteCutsAndDeletesNoRow", Qt::Key_Delete, kShift,
     [](InputTest& t) {
         // Delete now has two possible meanings, cutting and removing the row. Shift must select
         // the cut alone.
         ClipboardKeys(t);
         t.grid->Navigation().SetAllowDeleteRow(true);
     },
     CheckCut},
    {"CtrlVPastes", Qt::Key_V, kCtrl, PasteSetup, CheckPasted},
    {"ShiftInsertPastesAndInsertsNoRow", Qt::Key_Insert, kShift, PasteSetup, CheckPasted},
    {"CtrlCWithoutShortCutsCopiesNothing", Qt::Key_C, kCtrl,
     [](InputTest& t) {
         // Puts a known text on the clipboard, since it is shared by the whole process and could
         // hold the result of an earlier case.
         QGuiApplication::clipboard()->setText("before");
         t.grid->SetSelection({1, 1, 2, 2});
     },
     [](InputTest&) { EXPECT_EQ(Clipboard(), "before"); }},
    // The class library's navigation under the grid's keys.
    {"Down", Qt::Key_Down, kNone, [](InputTest&) {}, [](InputTest& t) { ExpectCursor(t, 1, 2); }},
    {"ShiftDownExtends", Qt::Key_Down, kShift, [](InputTest&) {},
     [](InputTest& t) {
         // The cursor starts at (1, 1), which stays the anchor: the selection grows to row 2 in
         // the same column.
         ExpectSelection(t, {1, 1, 1, 2});
     }},
    {"ShiftRightExtends", Qt::Key_Right, kShift, [](InputTest&) {},
     [](InputTest& t) {
         ExpectSelection(t, {1, 1, 2, 1});
     }},
    {"Up", Qt::Key_Up, kNone, [](InputTest& t) { At(t, 2, 5); }, [](InputTest& t) { ExpectCursor(t, 2, 4); }},
    {"Left", Qt::Key_Left, kNone, [](InputTest& t) { At(t, 2, 5); }, [](InputTest& t) { ExpectCursor(t, 1, 5); }},
    {"End", Qt::Key_End, kNone, [](InputTest&) {}, [](InputTest& t) { ExpectCursor(t, 4, 1); }},
    {"Home", Qt::Key_Home, kNone, [](InputTest& t) { At(t, 3, 5); }, [](InputTest& t) { ExpectCursor(t, 1, 5); }},
    {"CtrlEnd", Qt::Key_End, kCtrl, [](InputTest&) {}, [](InputTest& t) { ExpectCursor(t, 4, 7); }},
    {"CtrlHome", Qt::Key_Home, kCtrl, [](InputTest& t) { At(t, 3, 5); }, [](InputTest& t) { ExpectCursor(t, 1, 1); }},
    {"ShiftCtrlEndExtends", Qt::Key_End, kCtrl | kShift, [](InputTest&) {},
     [](InputTest& t) {
         ExpectSelection(t, {1, 1, 4, 7});
     }},
    {"PageDown", Qt::Key_PageDown, kNone, [](InputTest&) {}, [](InputTest& t) { ExpectCursor(t, 1, 7); }},
    {"PageUp", Qt::Key_PageUp, kNone, [](InputTest& t) { At(t, 1, 7); }, [](InputTest& t) { ExpectCursor(t, 1, 1); }},
    // Key releases.
    {"ArrowWithAlwaysEditOpensTheEditor", Qt::Key_Down, kNone,
     [](InputTest& t) {
         Editing(t);
         t.grid->Navigation().SetAlwaysEdit(true);
     },
     [](InputTest& t) {
         // The cursor moves first and the editor opens on the cell it reached, hence the text
         // "1,2" and not "1,1".
         ExpectCursor(t, 1, 2);
         EXPECT_TRUE(t.editorOpen());
         EXPECT_EQ(t.grid->InplaceEditor()->Text(), "1,2");
     }},
    {"ArrowWithoutAlwaysEditOpensNothing", Qt::Key_Down, kNone, Editing,
     [](InputTest& t) { EXPECT_FALSE(t.editorOpen()); }},
    {"ArrowForgetsTheTypedPrefix", Qt::Key_Down, kNone, TypeB, [](InputTest& t) { ExpectLookups(t, "E"); }},
    {"ShiftForgetsNothing", Qt::Key_Shift, kShift, TypeB, [](InputTest& t) { ExpectLookups(t, "BE"); }},
};

TEST_P(KeyTable, KeyActsOnTheGrid)
{
    // The log and the handlers are in place before setup runs, so events raised by setup are
    // logged too. The expectations do not leave the function on failure, so the pointer is reset
    // even when a check fails.
    g_log = &log;
    Logged(*this);
    GetParam().setup(*this);
    // Goes to the widget that has the focus, which is the grid unless setup opened an editor.
    key(GetParam().key, GetParam().mods);
    GetParam().check(*this);
    grid->checkConsistency();
    g_log = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTable, ::testing::ValuesIn(kKeys),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Insert and Delete: the grid's rows after the key (column 1's texts), the events and the cursor.
struct RowKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    // Switches insertion and deletion together, so a refused case has neither permission.
    bool allowed;
    TInsertPosition position;
    // rowCount includes the fixed row 0 and the footers at the bottom. With 5 rows and 1 footer,
    // the data rows are 1 to 3 and row 4 is the footer.
    int rowCount, footers, cursorRow;
    QStringList column1;  // rows 1 on, after the key
    std::vector<QString> events;
    int cursorAfter;
};

void PrintTo(const RowKeyCase& c, std::ostream* os) { *os << c.name; }

struct RowKeys : InputTest, ::testing::WithParamInterface<RowKeyCase> {};

// Inserting before row 2 puts the empty row at 2 and moves the cursor to 3, so it stays on the
// text "1,2"; inserting after moves it to the new row. Deleting row 3 above a footer leaves the
// footer at 3, so the cursor steps back to 2. A sole data row is emptied but still reported as
// deleted, while a sole footer row is left alone without an event.
const RowKeyCase kRowKeys[] = {
    {"InsertAfter",
     Qt::Key_Insert,
     kNone,
     true,
     pInsertAfter,
     5,
     0,
     2,
     {"1,1", "1,2", "", "1,3", "1,4"},
     {"insert 3"},
     3},
    {"InsertBefore",
     Qt::Key_Insert,
     kNone,
     true,
     pInsertBefore,
     5,
     0,
     2,
     {"1,1", "", "1,2", "1,3", "1,4"},
     {"insert 2"},
     3},
    {"CtrlInsertInsertsNoRow", Qt::Key_Insert, kCtrl, true, pInsertAfter, 5, 0, 2, {"1,1", "1,2", "1,3", "1,4"}, {}, 2},
    {"ShiftInsertInsertsNoRow",
     Qt::Key_Insert,
     kShift,
     true,
     pInsertAfter,
     5,
     0,
     2,
     {"1,1", "1,2", "1,3", "1,4"},
     {},
     2},
    {"InsertNotAllowed", Qt::Key_Insert, kNone, false, pInsertAfter, 5, 0, 2, {"1,1", "1,2", "1,3", "1,4"}, {}, 2},
    {"DeleteRow", Qt::Key_Delete, kNone, true, pInsertBefore, 5, 0, 2, {"1,1", "1,3", "1,4"}, {"delete 2"}, 2},
    {"DeleteLastRowAboveTheFooter",
     Qt::Key_Delete,
     kNone,
     true,
     pInsertBefore,
     5,
     1,
     3,
     {"1,1", "1,2", "1,4"},
     {"delete 3"},
     2},
    {"DeleteTheOnlyRowEmptiesIt", Qt::Key_Delete, kNone, true, pInsertBefore, 2, 0, 1, {""}, {"delete 1"}, 1},
    {"DeleteWithOnlyTheFooterLeft", Qt::Key_Delete, kNone, true, pInsertBefore, 2, 1, 1, {"1,1"}, {}, 1},
    {"DeleteNotAllowed", Qt::Key_Delete, kNone, false, pInsertBefore, 5, 0, 2, {"1,1", "1,2", "1,3", "1,4"}, {}, 2},
};

TEST_P(RowKeys, InsertAndDeleteKeys)
{
    const RowKeyCase& c = GetParam();
    std::vector<QString> events;
    grid->OnAutoInsertRow = [&](QObject*, int r) { events.push_back(QStringLiteral("insert %1").arg(r)); };
    grid->OnAutoDeleteRow = [&](QObject*, int r) { events.push_back(QStringLiteral("delete %1").arg(r)); };
    grid->Navigation().SetAllowInsertRow(c.allowed);
    grid->Navigation().SetAllowDeleteRow(c.allowed);
    grid->Navigation().SetInsertPosition(c.position);
    // The fixture starts with 8 rows. The grid is cut to the case's size before the footers and
    // the cursor are set, because both refer to the final rows.
    grid->SetRowCount(c.rowCount);
    grid->SetFixedFooters(c.footers);
    grid->SetRow(c.cursorRow);
    key(c.key, c.mods);
    QStringList column1;
    // Reads to the grid's current end, so comparing the lists also checks how many rows are left.
    for (int r = 1; r < grid->RowCount(); ++r)
        column1 << cell(1, r);
    EXPECT_EQ(column1, c.column1);
    // Column 4 stands for the rest of the row: text left there would mean that only part of the
    // row was cleared or shifted.
    for (int r = 1; r < grid->RowCount(); ++r)
        if (cell(1, r).isEmpty()) {
            EXPECT_EQ(cell(4, r), "") << "a new or emptied row is empty throughout";
        }
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(grid->Row(), c.cursorAfter);
    grid->checkConsistency();
}

INSTANTIATE_TEST_SUITE_P(Keys, RowKeys, ::testing::ValuesIn(kRowKeys),
                         [](const ::testing::TestParamInfo<RowKeyCase>& info) { return std::string(info.param.name); });

}  // namespace
