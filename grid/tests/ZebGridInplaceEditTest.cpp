// The text editor: typing and paste filters by editor kind, the length limit, lookup
// completion and history, Ctrl+Enter, walking out at the text's ends, Enter and Esc.
#include "grid/tests/MetricsCanvas.h"
#include "grid/testsupport/ZebGridEditTestSupport.h"

#include <QClipboard>

using namespace zebgrid;

using namespace edittest;

namespace {

struct TypingCase {
    const char* name;
    TEditorType kind;
    const char* start;
    const char* typed;
    const char* expected;
    int beeps;
};

// Each case opens the editor on a cell holding start (caret at the end) and types.
const TypingCase kTypingCases[] = {
    {"text takes everything", etText, "", "aB1-", "aB1-", 0},
    {"digits drop the rest with a beep", etDigits, "", "12a3-", "123", 2},
    {"decimal: minus only first", etDecimal, "12", "-", "12", 1},
    {"decimal: one separator, dropped silently", etDecimal, "1.5", ",.", "1.5", 0},
    {"decimal: letters dropped silently", etDecimal, "", "-1,5x", "-1,5", 0},
    {"capitals", etCapitals, "", "abc \xE4", "ABC \xC4", 0},
    {"upper case", etUpperCase, "x", "yz", "xYZ", 0},
    {"lower case", etLowerCase, "", "ABC", "abc", 0},
    {"title case: separators", etTitleCase, "", "o'neil-smith jr.", "O'Neil-Smith Jr.", 0},
    {"title case: numerals", etTitleCase, "", "henry iii", "Henry III", 0},
    {"title case: is stays a word", etTitleCase, "", "my name is", "My Name Is", 0},
    {"title case: Mc", etTitleCase, "", "john mcdonald", "John McDonald", 0},
    {"title case: numerals inside", etTitleCase, "", "henry ii jr", "Henry II Jr", 0},
    {"password keeps its text", etPassword, "", "s3cret", "s3cret", 0},
    // No-break spaces the cell holds stay what they are when the text goes back.
    {"text keeps no-break spaces", etText, "no\xA0way", "s", "no\xA0ways", 0},
    {"title case keeps no-break spaces", etTitleCase, "Ann\xA0", "x", "Ann\xA0x", 0},
};

class Typing : public EditGrid, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, FiltersTheKeysOfItsKind)
{
    const TypingCase& c = GetParam();
    grid->OnGetEditorType = [&](QObject*, int, int, TEditorType& kind) { kind = c.kind; };
    grid->SetCells(2, 2, QString::fromLatin1(c.start));
    open(2, 2);
    ASSERT_TRUE(editorOpen());
    type(QString::fromLatin1(c.typed));
    EXPECT_EQ(editor()->Text(), QString::fromLatin1(c.expected));
    EXPECT_EQ(cell(2, 2), QString::fromLatin1(c.expected)) << "every change reaches the cell";
    EXPECT_EQ(beeps(), c.beeps);
}

INSTANTIATE_TEST_SUITE_P(EditorKinds, Typing, ::testing::ValuesIn(kTypingCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

TEST_F(EditGrid, PastingConvertsOrRefusesByKind)
{
    // The clipboard's text stands where the typed keys stand in the typing table.
    const TypingCase cases[] = {
        {"a whole number, though typing - is refused", etDigits, "", "-12", "-12", 0},
        {"no decimals, refused without a sound", etDigits, "7", "1.5", "7", 0},
        {"decimal", etDecimal, "", "1.5", "1.5", 0},
        {"two points", etDecimal, "", "1.5.5", "", 0},
        {"capitals only convert what is typed", etCapitals, "", "abc", "abc", 0},
        {"upper", etUpperCase, "", "abc", "ABC", 0},
        {"lower", etLowerCase, "", "ABC", "abc", 0},
        {"title", etTitleCase, "", "henry iii", "Henry III", 0},
        {"one password line", etPassword, "", "a\r\nb", "ab", 0},
        {"lines", etText, "x", "one\r\ntwo", "xone\r\ntwo", 0},
    };
    TEditorType kind = etText;
    grid->OnGetEditorType = [&](QObject*, int, int, TEditorType& k) { k = kind; };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.name);
        kind = c.kind;
        grid->SetCells(1, 1, QString::fromLatin1(c.start));
        QApplication::clipboard()->setText(QString::fromLatin1(c.typed));
        open(1, 1);
        ASSERT_TRUE(editorOpen());
        key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(cell(1, 1), QString::fromLatin1(c.expected));
        key(Qt::Key_Escape);
        grid->HideEditor();
    }
    EXPECT_EQ(beeps(), 0);
}

TEST_F(EditGrid, LengthLimitCountsTheResultingTextAndLetsControlKeysThrough)
{
    struct Case {
        const char* start;
        bool selectAll;
        const char* typed;
        const char* clipboard;
        const char* expected;
    };
    const Case
        cases[] =
            {
                {"abc", false, "d", nullptr, "abc"},
                {"abc", true, "x", nullptr, "x"},  // typing over the selection leaves one character
                {"ab", false, "cd", nullptr, "abc"},
                {"", false, nullptr, "abcd", ""},
                {"", false, nullptr, "abc", "abc"},
                {"a", false, nullptr, "bc", "abc"},
                {"ab", false, nullptr, "cd", "ab"},  // the pasted text alone fits, the result does not
            };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + "|" + (c.typed ? c.typed : c.clipboard));
        grid->SetCells(1, 1, QString::fromLatin1(c.start));
        open(1, 1);
        ASSERT_TRUE(editorOpen());
        editor()->SetLengthLimit(3);
        if (c.selectAll)
            editor()->SelectAll();
        if (c.typed)
            type(QString::fromLatin1(c.typed));
        if (c.clipboard) {
            QApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
            key(Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(cell(1, 1), QString::fromLatin1(c.expected));
        grid->HideEditor();
    }
    // At the limit Backspace works and Enter still ends the editing.
    grid->SetCells(1, 1, "abc");
    open(1, 1);
    editor()->SetLengthLimit(3);
    key(Qt::Key_Backspace);
    EXPECT_EQ(cell(1, 1), "ab");
    type("c");
    key(Qt::Key_Return);
    EXPECT_FALSE(grid->EditorMode()) << "Enter passes the limit";
    EXPECT_EQ(cell(1, 1), "abc");
}

TEST_F(EditGrid, LookupCompletesFromTheItemsAndBackspaceStopsIt)
{
    grid->SetLookup(true);
    grid->SetLookupItems({"Berlin", "Bern"});
    struct Step {
        Qt::Key key;
        const char* text;
        const char* selected;
    };
    grid->SetCells(1, 1, "");
    open(1, 1);
    const Step steps[] = {
        {Qt::Key_B, "berlin", "erlin"},  // the typed part keeps its case
        {Qt::Key_Backspace, "b", ""},    // removes the completion without completing again
        {Qt::Key_E, "berlin", "rlin"},  {Qt::Key_R, "berlin", "lin"},
        {Qt::Key_N, "bern", ""},  // overwrote "lin"; "bern" matches Bern exactly
    };
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_EQ(editor()->Text(), s.text);
        EXPECT_EQ(editor()->textCursor().selectedText(), s.selected);
    }
    // Case-sensitive lookup only matches the items' own case; an empty typed part nothing.
    grid->SetLookupCaseSensitive(true);
    grid->SetCells(2, 1, "");
    open(2, 1);
    type("b");
    EXPECT_EQ(editor()->Text(), "b");
    key(Qt::Key_Backspace);
    type("B");
    EXPECT_EQ(editor()->Text(), "Berlin");
}

TEST_F(EditGrid, LookupHistoryAddsNewNonEmptyTextsOnLeaving)
{
    grid->SetLookupHistory(true);
    grid->SetLookupItems({"Berlin"});
    const char* texts[] = {"Paris", "berlin", ""};
    int col = 1;
    for (const char* t : texts) {
        grid->SetCells(col, 1, "");
        open(col, 1);
        type(QString::fromLatin1(t));
        other->setFocus();
        grid->setFocus();
        ++col;
    }
    EXPECT_EQ(grid->LookupItems(), QStringList({"Berlin", "Paris"}));
}

// Measured with fixed metrics: characters 10 pixels wide, lines 15 high; columns 64 wide (60
// for the text), rows 21 high.
struct SizingGrid : EditGrid {
    void SetUp() override
    {
        EditGrid::SetUp();
        grid->SetMeasureCanvas(std::make_unique<MetricsCanvas>(10, 15));
        grid->SetDefaultColWidth(64);
        grid->SetDefaultRowHeight(21);
        grid->SetCells(1, 1, "");
    }
};

TEST_F(SizingGrid, CtrlEnterBreaksTheLineAndGrowsTheRow)
{
    struct Case {
        const char* what;
        const char* neighbour;  // cell (2, 1)
        int height;
    };
    const Case cases[] = {
        {"two lines of 15 + 15 / 4", "", 2 * (15 + 3)},
        {"a neighbour of three lines decides", "x\r\ny\r\nz", 3 * 15 + 4},
    };
    grid->SetMultilinecells(true);
    grid->SizeWhileTyping().SetHeight(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->SetCells(1, 1, "");
        grid->SetCells(2, 1, c.neighbour);
        grid->SetRowHeights(1, 21);
        open(1, 1);
        type("a");
        key(Qt::Key_Return, Qt::ControlModifier);
        type("b");
        EXPECT_EQ(cell(1, 1), "a\r\nb");
        EXPECT_EQ(grid->RowHeights(1), c.height);
        EXPECT_TRUE(grid->EditorMode()) << "Ctrl+Enter is no Enter";
        EXPECT_EQ(editor()->height(), grid->CellRect(1, 1).Height()) << "the editor follows the row";
        key(Qt::Key_Escape);
    }
}

TEST_F(SizingGrid, TypingSizesTheColumnAndTheWrappingRow)
{
    struct Case {
        const char* what;
        bool width, height, wordWrap;
        int colWidth, rowHeight;
    };
    // "abcdefgh ij" is 110 pixels on one line; wrapped in 60 it takes two lines.
    const Case cases[] = {
        {"nothing sized", false, false, true, 64, 21},
        {"the column grows to the text", true, false, false, 114, 21},
        {"the wrapped row takes its lines", false, true, true, 64, 2 * 15 + 4},
        {"an unwrapped row keeps its height", false, true, false, 64, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->SetCells(1, 1, "");
        grid->SetColWidths(1, 64);
        grid->SetRowHeights(1, 21);
        grid->SizeWhileTyping().SetWidth(c.width);
        grid->SizeWhileTyping().SetHeight(c.height);
        grid->SetWordWrap(c.wordWrap);
        open(1, 1);
        type("abcdefgh ij");
        EXPECT_EQ(grid->ColWidths(1), c.colWidth);
        EXPECT_EQ(grid->RowHeights(1), c.rowHeight);
        EXPECT_EQ(editor()->width(), grid->CellRect(1, 1).Width()) << "the editor follows the column";
        key(Qt::Key_Escape);
    }
    // Deleting never narrows the column under the user's hands.
    grid->SizeWhileTyping().SetWidth(true);
    grid->SetCells(1, 1, "");
    open(1, 1);
    type("abcdefgh ij");
    for (int i = 0; i < 9; ++i)
        key(Qt::Key_Backspace);
    EXPECT_EQ(cell(1, 1), "ab");
    EXPECT_EQ(grid->ColWidths(1), 114);
}

// WordWrap reaches an open editor at once: a long text wraps in the narrow cell, and goes
// back to one line when WordWrap is switched off again; the editing goes on.
TEST_F(EditGrid, WordWrapReachesTheOpenEditor)
{
    grid->SetColWidths(1, 40);
    grid->SetCells(1, 1, "a text far wider than its cell");
    open(1, 1);
    for (bool wrap : {true, false, true}) {
        SCOPED_TRACE(wrap ? "wrap" : "no wrap");
        grid->SetWordWrap(wrap);
        EXPECT_EQ(editor()->wordwrap(), wrap);
        EXPECT_EQ(editor()->lineWrapMode(), wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        ASSERT_TRUE(editorOpen());
    }
    type("!");
    EXPECT_EQ(cell(1, 1), "a text far wider than its cell!");
}

TEST_F(EditGrid, ArrowsWalkOutAtTheTextEndsAndMoveBetweenLines)
{
    grid->Navigation().SetCursorWalkEditor(true);
    open(2, 2);  // "2,2", caret at the end
    key(Qt::Key_Left);
    EXPECT_EQ(cursor(), (vcl::TGridCoord{2, 2})) << "inside the text Left moves the caret";
    key(Qt::Key_End);
    key(Qt::Key_Right);
    EXPECT_EQ(cursor(), (vcl::TGridCoord{3, 2}));
    ASSERT_TRUE(editorOpen()) << "the editor follows to the next cell";
    key(Qt::Key_Home);
    key(Qt::Key_Left);
    EXPECT_EQ(cursor(), (vcl::TGridCoord{2, 2}));
    key(Qt::Key_Home);
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_Left);
    EXPECT_EQ(cursor(), (vcl::TGridCoord{2, 2})) << "a selection keeps the caret inside";

    // Up and Down stay in a multi-line text until its first or last line.
    grid->SetCells(1, 3, "one\r\ntwo");
    open(1, 3);
    key(Qt::Key_Up);
    EXPECT_EQ(cursor(), (vcl::TGridCoord{1, 3}));
    key(Qt::Key_Up);
    EXPECT_EQ(cursor(), (vcl::TGridCoord{1, 2}));
}

TEST_F(EditGrid, EnterValidatesAndEscRestores)
{
    QStringList asked;
    grid->OnCellValidate = [&](QObject*, int col, int row, QString& value, bool& valid) {
        asked << QStringLiteral("%1,%2 %3").arg(col).arg(row).arg(value);
        valid = value != "bad";
    };
    open(1, 1);
    editor()->SelectAll();
    type("bad");
    key(Qt::Key_Return);
    EXPECT_EQ(cell(1, 1), "1,1") << "the refused value gives the old text back";
    EXPECT_TRUE(editorOpen()) << "and the editor stays";
    EXPECT_EQ(editor()->Text(), "1,1");
    EXPECT_EQ(cursor(), (vcl::TGridCoord{1, 1}));
    editor()->SelectAll();
    type("good");
    key(Qt::Key_Return);
    EXPECT_EQ(cell(1, 1), "good");
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(asked, QStringList({"1,1 bad", "1,1 good"}));

    open(2, 1);
    type("zzz");
    EXPECT_EQ(cell(2, 1), "2,1zzz");
    key(Qt::Key_Escape);
    EXPECT_EQ(cell(2, 1), "2,1");
    EXPECT_EQ(editor()->Text(), "2,1");
}

// Esc gives back the text the cell had when the editing began: not the one it had when the
// cursor arrived (the application may write it meanwhile), nor a typed one (the column growing
// under the editor asks again whether it may show).
TEST_F(SizingGrid, EscRestoresTheTextEditingBeganWith)
{
    for (const bool handler : {false, true}) {
        SCOPED_TRACE(handler ? "with OnGetEditorType" : "without OnGetEditorType");
        if (handler)
            grid->OnGetEditorType = [](QObject*, int, int, TEditorType& k) { k = etText; };
        grid->SizeWhileTyping().SetWidth(true);
        grid->SetRow(2);
        grid->SetCol(2);
        grid->SetCells(2, 2, "written meanwhile");
        QTest::keyClick(grid, Qt::Key_F2);
        type(" and typed");
        ASSERT_GT(grid->ColWidths(2), 64);
        key(Qt::Key_Escape);
        EXPECT_EQ(cell(2, 2), "written meanwhile");
        grid->SetColWidths(2, 64);
    }
}

TEST_F(EditGrid, PasswordShowsOneMaskPerCharacterAndNeverCopies)
{
    grid->OnGetEditorType = [](QObject*, int, int, TEditorType& k) { k = etPassword; };
    grid->SetPasswordChar('#');
    grid->SetCells(1, 1, "");
    open(1, 1);
    type("pw");
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(cell(1, 1), "pw") << "one line";
    QApplication::clipboard()->setText("unchanged");
    editor()->SelectAll();
    key(Qt::Key_C, Qt::ControlModifier);
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "unchanged");
    EXPECT_EQ(cell(1, 1), "pw");
}

}  // namespace
