// Typed cell access, alignment, header lists, disjunct selection, the filter and type-ahead.
#include "grid/testsupport/ZebGridTestSupport.h"

using namespace zebgrid;

namespace {

using namespace zebtest;

// The text goes through rtl::Val (its own tests pin what it takes); an empty cell reads 0.
TEST_F(GridTest, IntsReadThroughValAndRefuseTheRest)
{
    TestGrid grid;
    struct Case {
        const char* text;
        // Empty when the read must throw. A leading blank, a hex prefix and a plain sign are
        // taken, but a sign before $, a trailing blank, non-ASCII digits and 2147483648, one more
        // than a 32-bit int holds, are refused.
        std::optional<int> value;
    } cases[] = {
        {"", 0},      {" 12", 12},  {"0x1F", 31}, {"$1F", 31},        {"-$1", {}},
        {" +$1", {}}, {"-12", -12}, {"12 ", {}},  {"2147483648", {}}, {"١٢", {}},
    };
    for (const Case& c : cases) {
        grid.SetCells(1, 1, QString::fromUtf8(c.text));
        if (c.value) {
            EXPECT_EQ(grid.Ints(1, 1), *c.value) << c.text;
        } else {
            // The inner catch compares the message and throws again, so that EXPECT_THROW still
            // sees the exception and checks its type.
            EXPECT_THROW(
                {
                    try {
                        grid.Ints(1, 1);
                    } catch (const EZebGridError& e) {
                        EXPECT_EQ(e.Message(), "Cell does not contain integer value");
                        throw;
                    }
                },
                EZebGridError)
                << c.text;
        }
    }
    grid.SetInts(2, 2, -42);
    EXPECT_EQ(grid.Cells(2, 2), QStringLiteral("-42"));
}

// Three stages on the same cells: left for everything by default, right for numbers and empty
// cells once automatic alignment is on, and last the event, whose answer replaces both.
TEST_F(GridTest, AlignmentFollowsNumbersAndTheEvent)
{
    TestGrid grid;
    grid.SetCells(1, 1, QStringLiteral("12.5"));
    grid.SetCells(1, 2, QString());
    grid.SetCells(1, 3, QStringLiteral("Zwölf"));
    EXPECT_EQ(grid.GetCellAlignment(1, 1), vcl::taLeftJustify);
    grid.SetAutoNumAlign(true);
    EXPECT_EQ(grid.GetCellAlignment(1, 1), vcl::taRightJustify);
    EXPECT_EQ(grid.GetCellAlignment(1, 2), vcl::taRightJustify);
    EXPECT_EQ(grid.GetCellAlignment(1, 3), vcl::taLeftJustify);
    // The handler gets the row before the column, while GetCellAlignment takes the column first.
    // It changes the alignment it is handed for row 2 only, so row 1 keeps the right alignment its
    // number gave it.
    grid.OnGetAlignment = [](QObject*, int row, int, vcl::TAlignment& a) {
        if (row == 2)
            a = vcl::taCenter;
    };
    EXPECT_EQ(grid.GetCellAlignment(1, 2), vcl::taCenter);
    EXPECT_EQ(grid.GetCellAlignment(1, 1), vcl::taRightJustify);
}

TEST_F(GridTest, HeaderLists)
{
    TestGrid grid;
    grid.SetColCount(3);
    // Column 2 gets an empty header below, so this text shows whether setting a list clears the
    // old header.
    grid.SetCells(2, 0, QStringLiteral("old"));
    // Four headers for three columns. The second holds a backslash and the letter n, not a line
    // feed, and the pair becomes a carriage return in the cell.
    grid.SetColumnHeaders(
        {QStringLiteral("Name"), QStringLiteral("First\\nSecond"), QString(), QStringLiteral("beyond")});
    EXPECT_EQ(grid.Cells(0, 0), QStringLiteral("Name"));
    EXPECT_EQ(grid.Cells(1, 0), QStringLiteral("First\rSecond"));
    EXPECT_EQ(grid.Cells(2, 0), QString());  // emptied first
    EXPECT_EQ(grid.Cells(3, 0), QString());  // beyond the columns

    grid.SetRowCount(4);
    grid.SetRowHeaders({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    grid.SetRowHeaders({QStringLiteral("A"), QStringLiteral("B")});  // run time: lower rows keep theirs
    EXPECT_EQ(ColumnTexts(grid, 0), (std::vector<QString>{"A", "B", "c", "d"}));

    // The second argument puts the grid in design mode. There a shorter list also empties the rows
    // it no longer reaches, so b and c vanish instead of staying.
    TestGrid designed(nullptr, true);
    designed.SetRowCount(3);
    designed.SetRowHeaders({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    designed.SetRowHeaders({QStringLiteral("A")});
    EXPECT_EQ(ColumnTexts(designed, 0), (std::vector<QString>{"A", "", ""}));

    // Without a fixed row there is no place for column headers, and row 0 is data that must not be
    // overwritten.
    TestGrid noFixed;
    noFixed.SetFixedRows(0);
    noFixed.SetColumnHeaders({QStringLiteral("x")});
    EXPECT_EQ(noFixed.Cells(0, 0), QString());
}

TEST_F(GridTest, HeaderListsChangedInPlaceWriteTheirHeadersAgain)
{
    TestGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    grid.SetFixedCols(1);
    grid.SetCells(2, 0, QStringLiteral("kept"));
    // A reference to the grid's own list: every change made through it below must reach the cells
    // without another call on the grid.
    THeaderList& columns = grid.ColumnHeaders();
    columns.Add(QStringLiteral("Nr"));
    columns.Add(QStringLiteral("Zwei\\nZeilen"));
    EXPECT_EQ(grid.Cells(0, 0), QStringLiteral("Nr"));
    EXPECT_EQ(grid.Cells(1, 0), QStringLiteral("Zwei\rZeilen"));
    EXPECT_EQ(grid.Cells(2, 0), QStringLiteral("kept"));  // a change alone empties nothing
    columns.SetStrings(0, QStringLiteral("Nummer"));
    EXPECT_EQ(grid.Cells(0, 0), QStringLiteral("Nummer"));

    // Several changes inside an update write the headers once, at the end.
    columns.BeginUpdate();
    columns.Clear();
    columns.Add(QStringLiteral("Größe"));
    EXPECT_EQ(grid.Cells(0, 0), QStringLiteral("Nummer"));
    columns.EndUpdate();
    EXPECT_EQ(grid.Cells(0, 0), QStringLiteral("Größe"));

    // Cell (0, 0) belongs to both lists. The empty first row header therefore replaces the column
    // header written there before, and Ä goes to row 1.
    grid.RowHeaders().Add(QString());
    grid.RowHeaders().Insert(1, QStringLiteral("Ä"));
    EXPECT_EQ(ColumnTexts(grid, 0), (std::vector<QString>{"", "Ä", ""}));
    // The list holds two entries, so index 5 is out of range and the list's own exception comes
    // through.
    EXPECT_THROW(grid.RowHeaders().Delete(5), rtl::EListError);
}

TEST_F(GridTest, DisjunctRowSelection)
{
    TestGrid grid;
    grid.SetRowCount(3);
    EXPECT_THROW(grid.RowSelected(5), EZebGridError);
    EXPECT_THROW(grid.SetRowSelected(-1, true), EZebGridError);
    EXPECT_FALSE(grid.RowSelected(1));
    grid.SetRowSelected(2, true);
    EXPECT_TRUE(grid.RowSelected(2));
    grid.ClearRowSelection();
    EXPECT_FALSE(grid.RowSelected(2));

    grid.SetRowCount(6);
    // The second and fourth numbers are the first and last row, so rows 2 to 4 get marked; the
    // columns play no part in the marks.
    grid.SetSelection({1, 2, 2, 4});
    grid.SelectionToRowSelection();
    std::vector<bool> marks;
    for (int r = 0; r < 6; ++r)
        marks.push_back(grid.RowSelected(r));
    EXPECT_EQ(marks, (std::vector<bool>{false, false, true, true, true, false}));

    // Marks stay on their rows when rows come and go.
    grid.MouseActions().SetDisjunctRowSelect(true);
    // Deleting row 1 moves the marks from rows 2 to 4 up to rows 1 to 3, and the row inserted at
    // the top moves them down again to 2 to 4.
    grid.DeleteRows(1, 1);
    grid.InsertRows(0, 1);
    marks.clear();
    for (int r = 0; r < 6; ++r)
        marks.push_back(grid.RowSelected(r));
    EXPECT_EQ(marks, (std::vector<bool>{false, false, true, true, true, false}));
}

TEST_F(GridTest, FilterHidesDataRowsAndBringsThemBackInOrder)
{
    TestGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(8);
    grid.SetFixedFooters(1);
    const char* values[] = {"head", "12", "5", "(x)", "11", "100", "9", "3"};  // row 7 is a footer
    for (int r = 0; r < 8; ++r) {
        grid.SetCells(0, r, QStringLiteral("r%1").arg(r));
        grid.SetCells(2, r, QString::fromUtf8(values[r]));
    }
    grid.HideColumn(1);  // the condition names the real column
    auto& condition = grid.Filter().Add();
    condition.SetColumn(2);
    condition.SetCondition(QStringLiteral(">10"));
    // A row can be tested against the conditions while the filter is still off: row 1 holds 12,
    // row 2 holds 5.
    EXPECT_TRUE(grid.RowMatchesFilter(1));
    EXPECT_FALSE(grid.RowMatchesFilter(2));

    grid.SetFilterActive(true);
    grid.checkConsistency();
    // "(x)" sorts below "10" byte-wise, "9" numerically.
    EXPECT_EQ(ColumnTexts(grid, 0), (std::vector<QString>{"r0", "r1", "r4", "r5", "r7"}));
    grid.SetFilterActive(true);  // no change: nothing
    EXPECT_EQ(grid.RowCount(), 5);
    grid.SetFilterActive(false);
    grid.checkConsistency();
    EXPECT_EQ(ColumnTexts(grid, 0), (std::vector<QString>{"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7"}));

    auto& second = grid.Filter().Add();
    second.SetColumn(0);
    second.SetCondition(QStringLiteral("!r3"));
    // Conditions can be changed in place while the filter is off; they take effect when it is
    // switched on again.
    grid.Filter().Items(0).SetCondition(QStringLiteral("<50"));
    grid.SetFilterActive(true);
    // A row must meet both conditions. 100 is out because numbers compare by value, and "(x)"
    // would pass "<50" as text, so r3 is missing only because of "!r3".
    EXPECT_EQ(ColumnTexts(grid, 0), (std::vector<QString>{"r0", "r1", "r2", "r4", "r6", "r7"}));
    grid.SetFilterActive(false);
}

TEST_F(GridTest, TypeAheadBuildsAnUpperCasePrefix)
{
    TestGrid grid;
    grid.SetRowCount(9);
    grid.Navigation().SetAutoGotoWhenSorted(true);
    grid.Navigation().SetAutoGotoIncremental(true);
    grid.lookupAnswer = 4;
    // Backspace shortens the prefix and looks it up again, which gives the second "B". The é is
    // added as typed, since upper-casing leaves it alone.
    for (QChar key : {QChar('b'), QChar('e'), QChar(vcl::VK_BACK), QChar(0x00E9)})
        grid.KeyPress(key);
    EXPECT_EQ(grid.lookups, (std::vector<QString>{"B", "BE", "B", QString::fromUtf8("Bé")}));
    EXPECT_EQ(grid.Row(), 4);

    grid.ClearTypedLookup();
    grid.Navigation().SetAutoGotoIncremental(false);
    grid.lookups.clear();
    grid.lookupAnswer = -1;
    for (QChar key : {QChar('x'), QChar('y')})
        grid.KeyPress(key);
    // Each key now stands alone, so y looks up "Y" and not "XY". The answer -1 means nothing was
    // found and leaves the current row at 4.
    EXPECT_EQ(grid.lookups, (std::vector<QString>{"X", "Y"}));
    EXPECT_EQ(grid.Row(), 4);

    grid.SetOptions(grid.Options() + vcl::goEditing);  // editing grids do not look up
    QChar key('z');
    grid.KeyPress(key);
    EXPECT_EQ(grid.lookups.size(), 2u);
}

TEST_F(GridTest, EscapeRestoresAndEnterAdvancesFromToggleCells)
{
    TestGrid grid;
    grid.SetEnableGraphics(true);
    QChar escape(vcl::VK_ESCAPE), enter(vcl::VK_RETURN);
    grid.KeyPress(escape);
    EXPECT_EQ(grid.restored, 0);  // not editing
    grid.SetOptions(grid.Options() + vcl::goEditing);
    grid.KeyPress(escape);
    EXPECT_EQ(grid.restored, 1);

    grid.setFocus();
    // With real column 1 hidden, the check box in real column 2 shows in display column 1. The
    // cursor and the recorded advance both use the display number.
    grid.HideColumn(1);
    grid.AddCellCheckBox(2, 1, true, false);  // display column 1
    grid.SetCol(1);
    grid.SetRow(1);
    grid.KeyPress(enter);  // the editor does not have the focus, but the cell toggles
    EXPECT_EQ(grid.advances, (std::vector<std::vector<int>>{{1, 1}}));
}

TEST_F(GridTest, TextExtentCountsLinesOnlyWhenMultiline)
{
    TestGrid grid;
    // The second line is the longer one, so the width tells whether it was measured.
    grid.SetCells(1, 1, QStringLiteral("kurz\r\nein längerer Text"));
    grid.SetCells(1, 2, QStringLiteral("kurz"));
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    grid.GetCellTextSize(1, 2, w1, h1);
    grid.GetCellTextSize(1, 1, w2, h2);
    EXPECT_EQ(w2, w1);  // only the first line counts
    EXPECT_EQ(h2, h1);
    grid.SetMultilinecells(true);
    grid.GetCellTextSize(1, 1, w2, h2);
    EXPECT_GT(w2, w1);
    EXPECT_EQ(h2, 2 * h1);
    // Without this, a height of 0 for both texts would satisfy the doubling above.
    EXPECT_GT(h1, 0);
}

TEST_F(GridTest, HoveringRunsItsTimerOutsideDesignMode)
{
    TestGrid grid;
    grid.SetHovering(true);
    EXPECT_TRUE(grid.TimerActive(111));
    grid.SetHovering(false);
    EXPECT_FALSE(grid.TimerActive(111));
    TestGrid designed(nullptr, true);
    designed.SetHovering(true);
    // The property keeps its value in design mode; only the timer is left out.
    EXPECT_TRUE(designed.Hovering());
    EXPECT_FALSE(designed.TimerActive(111));
}

TEST_F(GridTest, LoadedWritesTheHeaderLists)
{
    TestGrid grid;
    grid.SetColumnHeaders({QStringLiteral("A")});
    // Setting the list has already written "A", so only a second write by Loaded can bring it back
    // over this text.
    grid.SetCells(0, 0, QStringLiteral("overwritten"));
    grid.SetCursor(vcl::crHandPoint);
    grid.Loaded();
    EXPECT_EQ(grid.Cells(0, 0), QStringLiteral("A"));
    EXPECT_EQ(grid.DefaultCursor(), vcl::crHandPoint);
}

TEST_F(GridTest, PropertyWritesWithSideEffects)
{
    TestGrid grid;
    grid.SetFixedColWidth(33);
    EXPECT_EQ(grid.ColWidths(0), 33);
    // The link runs the other way here: writing the height of row 0 changes the property, while
    // above the property changed column 0.
    grid.SetRowHeights(0, 44);
    EXPECT_EQ(grid.FixedRowHeight(), 44);
    struct Case {
        TVAlignment alignment;
        int flag;
    } cases[] = {{vtaCenter, 4}, {vtaTop, 0}, {vtaBottom, 8}};
    for (const Case& c : cases) {
        grid.SetVAlignment(c.alignment);
        EXPECT_EQ(grid.VerticalTextFlag(), c.flag);
    }
    // Valid indexes run from 0 to 255, and an offset that was not set reads 0.
    EXPECT_THROW(grid.GetPrintColOffset(256), EZebGridError);
    EXPECT_THROW(grid.GetPrintColOffset(-1), EZebGridError);
    EXPECT_EQ(grid.GetPrintColOffset(255), 0);
}

}  // namespace
