// The grid under a real mouse: fixed cells, check boxes, node boxes, radio groups, links through
// the URL service, header sorting, whole-area and disjunct selection, DirectEdit and the caret,
// sizing and moving columns and rows, cursors, hints, hovering and the focus with the editor open.
#include "grid/tests/ZebGridInputFixture.h"

#include "grid/ZebGridEditors.h"
#include "grid/ZebGridPaint.h"
#include "grid/ZebObjArrow.h"

#include "platform/testsupport/QueuedInput.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Forms.h"

#include <QHelpEvent>
#include <QPlainTextEdit>

namespace {

using namespace inputtest;
using Event = vcl::RecordingAppServices::Event;

// Drives the grid with presses, drags, hovers and key strokes, then checks what the user would
// notice: cell texts, sizes, cursor cell, selection, hints and the events that fired. The tests
// work on the fixture's grid of five columns and eight rows, row 0 and column 0 fixed, whose cells
// hold "column,row" until a test overwrites them. Handlers are lambdas that append to lists, so
// comparing a whole list also catches doubled or reordered events. Helpers and SetCells take the
// column first, while many events pass the row first. Where a test loops over a table, the cases
// share one grid, and each case must set back what the one before it changed.
struct MouseTest : InputTest {
    std::vector<QString> log;
    // The two entries order their numbers differently, following their events: a click on column
    // 2, row 4 logs "click 4,2", while checking the box in column 3, row 2 logs "check 3,2 1".
    void logClicks()
    {
        grid->OnClickCell = [this](QObject*, int r, int c) {
            log.push_back(QStringLiteral("click %1,%2").arg(r).arg(c));
        };
        grid->OnCheckBoxClick = [this](QObject*, int c, int r, bool state) {
            log.push_back(QStringLiteral("check %1,%2 %3").arg(c).arg(r).arg(state));
        };
    }
    QStringList messages() const { return services.Messages(); }
    // What a double click sends: press, release, double click, release.
    void doubleClick(QPoint p)
    {
        click(p);
        QTest::mouseDClick(view(), Qt::LeftButton, {}, p);
        release(p);
    }
};

// ---- Fixed cells and check boxes

TEST_F(MouseTest, PressesOnFixedCellsDoNothingAndOthersReportTheirCell)
{
    logClicks();
    // One footer turns the last row, row 7, into a fixed row, so a press there must behave like a
    // press on the header.
    grid->SetFixedFooters(1);
    grid->OnIsFixedCell = [](QObject*, int r, int c, bool& fixed) { fixed = r == 3 && c == 3; };
    click(2, 7);  // the footer
    click(3, 3);  // fixed by the event
    // The cursor starts at 1,1. Both presses must leave it there, and the empty log shows that
    // OnClickCell stays silent for fixed cells as well.
    EXPECT_EQ(cursor(), (vcl::TGridCoord{1, 1}));
    EXPECT_TRUE(log.empty());
    click(2, 4);
    EXPECT_EQ(cursor(), (vcl::TGridCoord{2, 4}));
    EXPECT_EQ(log, (std::vector<QString>{"click 4,2"}));
    // Outside the cells the press goes to the class library alone.
    click(QPoint(grid->ClientWidth() - 3, grid->ClientHeight() - 3));
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(MouseTest, ClickOnACheckBoxCellTogglesItWhenEditable)
{
    struct Case {
        const char* name;
        bool editing;
        // Three states: -1 leaves the decision to goEditing, while 0 and 1 install a handler whose
        // answer overrides the option in either direction.
        int canEdit;  // -1: no OnCanEditCell
        bool data;
        // The cell is 64 pixels wide, so 60 lies near its right edge, far from the centred box. It
        // toggles all the same: the whole cell is the target.
        int dx;  // where in the cell (-1: centre)
        bool toggles;
    };
    const Case cases[] = {
        {"editable, on the box", true, -1, false, -1, true},
        {"editable, beside the box", true, -1, false, 60, true},
        {"data box", true, -1, true, -1, true},
        {"not editable", false, -1, false, -1, false},
        {"allowed by the event", false, 1, false, -1, true},
        {"refused by the event", true, 0, false, -1, false},
    };
    logClicks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        grid->SetOptions(c.editing ? grid->Options() + vcl::goEditing : grid->Options() - vcl::goEditing);
        // The handler of an earlier case would otherwise still answer for this one, since the grid
        // is reused.
        grid->OnCanEditCell = nullptr;
        if (c.canEdit >= 0) {
            const bool answer = c.canEdit == 1;
            grid->OnCanEditCell = [answer](QObject*, int, int, bool& can) { can = answer; };
        }
        // A data box keeps its state in the cell's text, so "N" is its unchecked start and a
        // toggle must write "Y". Adding the box again returns the state to unchecked, which is why
        // the state after the click equals "toggles".
        grid->SetCells(3, 2, "N");
        grid->AddCellCheckBox(3, 2, false, c.data);
        click(at(3, 2, c.dx));
        bool state = false;
        grid->GetCheckBoxState(3, 2, state);
        EXPECT_EQ(state, c.toggles);
        if (c.data) {
            EXPECT_EQ(cell(3, 2), c.toggles ? "Y" : "N");
        }
        // The log is searched and not compared as a whole, because OnClickCell may have added an
        // entry of its own for the same press.
        const bool reported = std::find(log.begin(), log.end(), QStringLiteral("check 3,2 1")) != log.end();
        EXPECT_EQ(reported, c.toggles);
        // A check box cell gets no editor from a press, even in the cases where goEditing is on.
        EXPECT_FALSE(editorOpen());
        click(1, 1);  // away, so the next press lands on a fresh cursor cell
    }
}

// ---- Node boxes and radio groups

TEST_F(MouseTest, NodeBoxClickContractsAndExpandsWithItsEvents)
{
    logClicks();
    // The count includes the node row itself: 3 means the node and two rows below it. Folding the
    // first node therefore takes 8 rows to 6, and folding the second takes 6 to 4.
    grid->AddNodeRow(1, 3);  // rows 2 and 3 fold under row 1
    grid->AddNodeRow(4, 3);
    grid->OnContractNode = [this](QObject*, int r, int real) {
        log.push_back(QStringLiteral("contract %1 %2").arg(r).arg(real));
    };
    grid->OnExpandNode = [this](QObject*, int r, int real) {
        log.push_back(QStringLiteral("expand %1 %2").arg(r).arg(real));
    };
    click(0, 1);
    EXPECT_EQ(grid->RowCount(), 6);
    // With rows 2 and 3 folded away, what was row 4 moves up to row 2 and brings its text along.
    EXPECT_EQ(cell(1, 2), "1,4");
    click(0, 2);  // the second node, now shown as row 2 (real row 4)
    EXPECT_EQ(grid->RowCount(), 4);
    // The second node stays folded while the first opens: 4 rows plus the two that return make 6,
    // and row 2 is the old row 2 again.
    click(0, 1);
    EXPECT_EQ(grid->RowCount(), 6);
    EXPECT_EQ(cell(1, 2), "1,2");
    // Each node event carries the shown row and then the real row, which differ once something
    // above is folded: "contract 2 4". No "click" entry appears, so a press on a node box is not
    // reported as a cell click too.
    EXPECT_EQ(log, (std::vector<QString>{"contract 1 1", "contract 2 4", "expand 1 1"}));
    // Column 0 of a row that is no node does nothing.
    log.clear();
    // Row 3 is at this point an ordinary row inside the first node, so its fixed cell has no box
    // to react.
    click(0, 3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(grid->Row(), 1);
    grid->checkConsistency();
}

// The choice lives in one of two places: with Index -1 the cell's text names the chosen caption,
// otherwise Index holds the number and the text is not consulted here. Each way is tried with the
// buttons side by side and stacked.
TEST_F(MouseTest, RadioClickChoosesTheButtonDrawnUnderThePress)
{
    const QStringList captions{"yes", "no", "maybe"};
    struct Case {
        const char* name;
        bool horizontal;
        int index;  // -1: the cell's text names the choice
    };
    const Case cases[] = {{"horizontal, by text", true, -1},
                          {"horizontal, by index", true, 0},
                          {"vertical, by text", false, -1},
                          {"vertical, by index", false, 0}};
    // The wide column makes room for three buttons in a line and the tall row for three on top of
    // each other, because the layout must yield one rectangle for each caption.
    grid->SetColWidths(2, 200);
    grid->SetRowHeights(3, 60);
    std::vector<int> reported;
    grid->OnRadioClick = [&](QObject*, int c, int r, int idx) {
        EXPECT_EQ(c, 2);
        EXPECT_EQ(r, 3);
        reported.push_back(idx);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reported.clear();
        TCellGraphic* radio = grid->CreateCellGraphic(2, 3);
        radio->Kind = cellgraphic::RadioGroup;
        // The graphic keeps a pointer to the list and no copy, so the list has to outlive each
        // click that reads it.
        radio->Captions = &captions;
        radio->Index = c.index;
        // For a radio group State is the orientation and not a checked flag: true lays the buttons
        // out horizontally.
        radio->State = c.horizontal;
        // Asked for only after kind, captions and orientation are set, since these decide where
        // the buttons lie. Pressing at the grid's own rectangles keeps the test independent of
        // fonts and spacing.
        const TCellLayout layout = grid->CellLayout(2, 3);
        ASSERT_EQ(layout.RadioButtons.size(), 3u);
        // The order 2, 0, 1 makes each click a real change. Starting with 0 would press the button
        // already chosen in the cases where Index begins at 0.
        for (int i : {2, 0, 1}) {
            const vcl::TRect b = layout.RadioButtons[std::size_t(i)];
            // On the caption beside the button (right of it, or on its line).
            const QPoint p = c.horizontal ? QPoint(b.Right + 4, b.Top + 4) : QPoint(b.Right + 20, b.Top + 4);
            click(p);
            if (c.index == -1) {
                EXPECT_EQ(cell(2, 3), captions[i]);
            } else {
                EXPECT_EQ(radio->Index, i);
            }
        }
        EXPECT_EQ(reported, (std::vector<int>{2, 0, 1}));
        EXPECT_EQ(cursor(), (vcl::TGridCoord{2, 3}));
        // Moves the cursor off the radio cell, so that the next case again presses a cell that is
        // not current.
        click(1, 1);
    }
}

// ---- Links

TEST_F(MouseTest, LinksOpenThroughTheURLServiceOnlyForWebAndMail)
{
    struct Case {
        const char* name;
        QString text;
        int dx;          // where the press lies in the cell
        QString anchor;  // what OnAnchorClick gets ("" : not called)
        bool opened;
        bool refused;  // a message says it was not opened
    };
    const QString markup = QStringLiteral("<a href=\"http://example.org/t\">here</a> and more text");
    const Case cases[] = {
        {"mail", "mailto:ann@example.org", -1, "mailto:ann@example.org", true, false},
        {"web", "https://example.org/ä?q=1", -1, "https://example.org/ä?q=1", true, false},
        {"ftp", "ftp://files.example.org/a", -1, "ftp://files.example.org/a", true, false},
        {"local file", "file:///etc/passwd", -1, "file:///etc/passwd", false, true},
        {"words around a link", "see http://example.org", -1, "see http://example.org", false, true},
        {"markup anchor", markup, 6, "http://example.org/t", true, false},
        {"markup beside the anchor", markup, 160, "", false, false},
        {"markup file anchor", "<a href=\"file:///tmp/x\">x</a>", 4, "file:///tmp/x", false, true},
        {"plain text", "no link here", -1, "", false, false},
    };
    grid->SetURLShow(true);
    grid->SetColWidths(2, 220);
    QString anchored;
    grid->OnAnchorClick = [&](QObject*, int r, int c, QString anchor, bool&) {
        EXPECT_EQ(r, 3);
        EXPECT_EQ(c, 2);
        anchored = anchor;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorded events and the last anchor must start empty, or a case that expects nothing
        // would see the link or the message of the case before it.
        services.events.clear();
        anchored.clear();
        grid->SetCells(2, 3, c.text);
        click(at(2, 3, c.dx, 8));
        EXPECT_EQ(anchored, c.anchor);
        // The exact comparison also shows that the text goes to the service unchanged, with the
        // "ä" of the web case not percent-encoded.
        EXPECT_EQ(opened(), c.opened ? std::vector<QString>{c.anchor} : std::vector<QString>{});
        // A refusal is told to the user exactly once and names the link; links that were opened
        // and cells without a link give no message.
        EXPECT_EQ(messages().size(), c.refused ? 1 : 0);
        if (c.refused) {
            // value(0) yields an empty string for an empty list, so a missing message fails the
            // check and does not end the program.
            EXPECT_TRUE(messages().value(0).contains(c.anchor));
        }
        // A link press ends there: the cursor stays where it was.
        EXPECT_EQ(cursor().Y, c.anchor.isEmpty() ? 3 : 1);
        // Back to row 1, which the cursor check counts on: after a link press the row must still
        // be 1, after a plain press it must be 3.
        click(1, 1);
    }
}

TEST_F(MouseTest, AnAnchorHandlerOrURLShowOffKeepsTheLinkShut)
{
    grid->SetCells(2, 3, "http://example.org");
    // The last argument goes in and out. Setting it to false tells the grid that the handler has
    // dealt with the link, so the grid does not open it itself.
    grid->OnAnchorClick = [](QObject*, int, int, QString, bool& autoHandle) { autoHandle = false; };
    grid->SetURLShow(true);
    click(2, 3);
    // The handler is removed so that the second press depends on URLShow alone; otherwise its veto
    // could hide a link that opens with the option off.
    grid->OnAnchorClick = nullptr;
    grid->SetURLShow(false);
    click(2, 3);
    EXPECT_TRUE(opened().empty());
    EXPECT_EQ(cursor(), (vcl::TGridCoord{2, 3}));  // without URLShow it is a cell like any
}

// ---- Header sorting

TEST_F(MouseTest, HeaderClicksSortAndGesturesNearBordersDoNot)
{
    // The empty first entry stands for the header row, so an index in the list is also the row
    // number.
    const QStringList names{"", "delta", "alpha", "echo", "charlie", "bravo", "golf", "foxtrot"};
    for (int r = 1; r < 8; ++r)
        grid->SetCells(2, r, names[r]);
    grid->SetSortShow(true);
    // Starting from another column makes the first click on column 2 a change of column, which
    // sorts ascending. A second click on the same column turns the direction round, and a new
    // column begins ascending again.
    grid->SetSortColumn(1);
    std::vector<int> sorted;
    grid->OnClickSort = [&](QObject*, int col) { sorted.push_back(col); };
    auto column2 = [&] {
        QStringList out;
        for (int r = 1; r < 8; ++r)
            out << cell(2, r);
        return out;
    };
    click(2, 0);
    EXPECT_EQ(grid->SortColumn(), 2);
    EXPECT_EQ(grid->SortDirection(), sdAscending);
    EXPECT_EQ(column2().join(','), "alpha,bravo,charlie,delta,echo,foxtrot,golf");
    click(2, 0);
    EXPECT_EQ(grid->SortDirection(), sdDescending);
    EXPECT_EQ(column2().first(), "golf");
    click(3, 0);
    EXPECT_EQ(grid->SortColumn(), 3);
    EXPECT_EQ(grid->SortDirection(), sdAscending);
    // One event for each sort, with the column's number; the repeated 2 is the change of
    // direction.
    EXPECT_EQ(sorted, (std::vector<int>{2, 2, 3}));

    // Gestures that do not sort: near a border with column sizing, a fixed column, a veto.
    grid->SetOptions(grid->Options() + vcl::goColSizing);
    const vcl::TRect head = grid->CellRect(2, 0);
    // Both points belong to a border zone, one at the right end of header 2 and one at its left
    // end, shared with column 1. With column sizing on, a press there is for sizing.
    click(QPoint(head.Right - 2, 10));
    click(QPoint(head.Left + 1, 10));
    click(0, 0);
    // Vetoes only column 4, and the click on it must leave both the event count and the current
    // sort column as they were.
    grid->OnCanSort = [](QObject*, int col, bool& dosort) { dosort = col != 4; };
    click(4, 0);
    EXPECT_EQ(sorted.size(), 3u);
    EXPECT_EQ(grid->SortColumn(), 3);
    // A fixed column sorts with SortFixedCols; a hidden column shifts the real index.
    grid->SetSortFixedCols(true);
    click(0, 0);
    EXPECT_EQ(grid->SortColumn(), 0);
    // With column 1 hidden, the first data column on screen is real column 2. SortColumn and the
    // event both speak of the real number, so the click on shown column 1 gives 2.
    grid->HideColumn(1);
    click(1, 0);
    EXPECT_EQ(grid->SortColumn(), 2);
    EXPECT_EQ(sorted.back(), 2);
    grid->checkConsistency();
}

// A double click on a border fits the column to its text. It must not count as a header click, nor
// reach OnDblClickCell.
TEST_F(MouseTest, DoubleClickOnAHeaderBorderSizesTheColumnAndDoesNotSort)
{
    grid->SetSortShow(true);
    grid->SetOptions(grid->Options() + vcl::goColSizing);
    grid->SetCells(2, 4, "a text much wider than sixty-four pixels");
    std::vector<int> sorted;
    grid->OnClickSort = [&](QObject*, int col) { sorted.push_back(col); };
    std::vector<QString> dbl;
    grid->OnDblClickCell = [&](QObject*, int r, int c) { dbl.push_back(QStringLiteral("%1,%2").arg(r).arg(c)); };
    // A double click on a cell is the cell's.
    doubleClick(at(3, 2));
    EXPECT_EQ(dbl, (std::vector<QString>{"2,3"}));
    // On the border: the column widens under the mouse, and the release that follows (now in
    // the middle of the header) sorts nothing.
    const vcl::TRect head = grid->CellRect(2, 0);
    doubleClick(QPoint(head.Right - 1, 10));
    // The fitted width depends on the font, so only a lower bound is checked. It lies well above
    // the 64 pixels the column had before.
    EXPECT_GT(grid->ColWidths(2), 150);
    EXPECT_TRUE(sorted.empty());
    // The border at a column's left sizes the column before it.
    grid->SetCells(1, 5, "another text far wider than the column");
    const vcl::TRect next = grid->CellRect(2, 0);
    // One pixel inside column 2, yet it is column 1 that grows: the zone around a border belongs
    // to the column on its left.
    doubleClick(QPoint(next.Left + 1, 10));
    EXPECT_GT(grid->ColWidths(1), 150);
    EXPECT_TRUE(sorted.empty());
    // Still the one entry from the cell at the start, so neither border double click was passed on
    // as a cell's.
    EXPECT_EQ(dbl.size(), 1u);
}

// ---- Selections

TEST_F(MouseTest, FixedCellsSelectWholeRowsColumnsAndTheGrid)
{
    struct Case {
        const char* name;
        int col, row;
        bool all, rows, cols, rangeSelect;
        // The order is left, top, right, bottom. Whole-grid and whole-row selections begin at 1
        // and so leave the fixed cells out: {1,1,4,7} covers all data cells of this grid.
        vcl::TGridRect expected;
    };
    const Case cases[] = {
        {"corner", 0, 0, true, false, false, true, {1, 1, 4, 7}},
        {"row header", 0, 3, false, true, false, true, {1, 3, 4, 3}},
        {"column header", 2, 0, false, false, true, true, {2, 1, 2, 7}},
        {"column header without ColSelect", 2, 0, true, true, false, true, {1, 1, 1, 1}},
        {"no range selection", 0, 0, true, true, true, false, {1, 1, 1, 1}},
    };
    grid->SetOptions(grid->Options() + vcl::goEditing);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases that must not select compare against this single cell, so it has to be set
        // again after a case that selected more.
        grid->SetSelection({1, 1, 1, 1});
        grid->MouseActions().SetAllSelect(c.all);
        grid->MouseActions().SetRowSelect(c.rows);
        grid->MouseActions().SetColSelect(c.cols);
        grid->SetOptions(c.rangeSelect ? grid->Options() + vcl::goRangeSelect : grid->Options() - vcl::goRangeSelect);
        grid->setFocus();
        // The editor is opened first so that the click has something to close. F2 needs goEditing,
        // which is why the option is set before the loop.
        QTest::keyClick(grid, Qt::Key_F2);
        ASSERT_TRUE(editorOpen());
        click(c.col, c.row);
        const vcl::TGridRect s = grid->Selection();
        EXPECT_EQ((std::vector<int>{s.Left, s.Top, s.Right, s.Bottom}),
                  (std::vector<int>{c.expected.Left, c.expected.Top, c.expected.Right, c.expected.Bottom}));
        // Only a selection that grew must close the editor. Where the click selects nothing the
        // selection stays {1,1,1,1}, and this test demands nothing of the editor.
        if (c.expected.Right > 1 || c.expected.Bottom > 1) {
            EXPECT_FALSE(editorOpen());
        }
    }
}

// The marks are a set of rows kept apart from the normal selection: a plain click replaces it, a
// Ctrl click adds or removes one row, and a drag fills it only on release.
TEST_F(MouseTest, CtrlClicksMakeADisjunctRowSelection)
{
    grid->MouseActions().SetDisjunctRowSelect(true);
    grid->SetOptions(grid->Options() + vcl::goRowSelect);
    auto marked = [&] {
        std::vector<int> rows;
        for (int r = 1; r < grid->RowCount(); ++r)
            if (grid->RowSelected(r))
                rows.push_back(r);
        return rows;
    };
    click(2, 2);
    EXPECT_EQ(marked(), (std::vector<int>{2}));
    click(2, 4, Qt::ControlModifier);
    click(2, 6, Qt::ControlModifier);
    EXPECT_EQ(marked(), (std::vector<int>{2, 4, 6}));
    click(2, 4, Qt::ControlModifier);  // again: taken out
    EXPECT_EQ(marked(), (std::vector<int>{2, 6}));
    // A plain drag starts afresh; while it runs the grid says so (painting shows its rows).
    grid->SetSelectionColor(vcl::clNavy);
    // Paints the grid into a recording canvas and looks for the fills that cover exactly this
    // cell. The blank at the end of the prefix keeps a bottom of 84 from matching 840, and the
    // colour follows it. A cell without such a fill leaves the result empty and counts as not
    // selected.
    auto paintedSelected = [&](int row) {
        vcl::TRecordingCanvas canvas;
        grid->PaintTo(canvas);
        const vcl::TRect r = grid->CellRect(2, row);
        // The last fill of the cell is what shows.
        const QString fill = QStringLiteral("fill %1,%2,%3,%4 ").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
        QString last;
        for (const auto& op : canvas.Ops())
            if (op.ToString().startsWith(fill))
                last = op.ToString();
        return last == fill + "#000080";
    };
    press(at(2, 3));
    EXPECT_TRUE(grid->MouseSelecting());
    // The press has already dropped the old marks 2 and 6, while the new ones are set at the
    // release. Painting therefore has to take the rows from the running selection in between.
    EXPECT_TRUE(marked().empty());
    EXPECT_TRUE(paintedSelected(3)) << "the rows being selected show as selected before they are marked";
    EXPECT_FALSE(paintedSelected(2));
    drag(at(2, 4));
    drag(at(2, 5));
    release(at(2, 5));
    EXPECT_FALSE(grid->MouseSelecting());
    // The rows from the press to the last drag point, with nothing left of the earlier Ctrl
    // clicks.
    EXPECT_EQ(marked(), (std::vector<int>{3, 4, 5}));
}

// ---- The editor from the mouse

TEST_F(MouseTest, DirectEditOpensAtThePressAndCaretPositioningPutsTheCaretThere)
{
    grid->SetOptions(grid->Options() + vcl::goEditing);
    grid->MouseActions().SetDirectEdit(true);
    grid->MouseActions().SetCaretPositioning(true);
    grid->SetColWidths(2, 200);
    grid->SetCells(2, 3, "abcdefghijklmnop");
    // Within 3 pixels of the side the press only moves the cursor.
    click(at(2, 3, 2));
    EXPECT_EQ(cursor(), (vcl::TGridCoord{2, 3}));
    EXPECT_FALSE(editorOpen());
    // 40 pixels in is well clear of the 3-pixel edge, so this single press both moves the cursor
    // and opens the editor.
    click(at(2, 5, 40));
    ASSERT_TRUE(editorOpen());
    // The pointer is used again after Escape and a second press, so the test counts on the grid
    // reusing one editor object for different cells.
    auto* edit = static_cast<QPlainTextEdit*>(grid->InplaceEditor());
    EXPECT_EQ(edit->toPlainText(), "2,5");
    QTest::keyClick(edit, Qt::Key_Escape);
    // On a long text the caret goes between the characters pressed, nothing selected.
    click(at(2, 3, 40));
    ASSERT_TRUE(editorOpen());
    EXPECT_EQ(edit->toPlainText(), "abcdefghijklmnop");
    // The exact character depends on the font. The text has 16 characters, so a position strictly
    // between 0 and 16 shows that the press placed the caret and it was not left at either end.
    const int pos = edit->textCursor().position();
    EXPECT_GT(pos, 0);
    EXPECT_LT(pos, 16);
    EXPECT_FALSE(edit->textCursor().hasSelection());
    // The request to place the caret must be used up when the editor opens, or it would also move
    // the caret at a later opening.
    EXPECT_FALSE(grid->CaretPositioningPending());
}

// A right click reports its cell whether or not it edits. Only URLEdit makes it open the editor on
// a link, the one way here to edit such a text with the mouse, since a left press follows the
// link.
TEST_F(MouseTest, RightClickReportsTheCellAndEditsALinkWithURLEdit)
{
    grid->SetOptions(grid->Options() + vcl::goEditing);
    std::vector<QString> right;
    grid->OnRightClickCell = [&](QObject*, int r, int c) { right.push_back(QStringLiteral("%1,%2").arg(r).arg(c)); };
    grid->SetCells(3, 4, "http://example.org");
    grid->SetURLShow(true);
    QTest::mouseClick(view(), Qt::RightButton, {}, at(3, 4));
    EXPECT_FALSE(editorOpen());
    grid->SetURLEdit(true);
    QTest::mouseClick(view(), Qt::RightButton, {}, at(3, 4));
    EXPECT_EQ(cursor(), (vcl::TGridCoord{3, 4}));
    ASSERT_TRUE(editorOpen());
    EXPECT_EQ(grid->InplaceEditor()->Text(), "http://example.org");
    // Both clicks are reported, row first: "4,3" is column 3, row 4.
    EXPECT_EQ(right, (std::vector<QString>{"4,3", "4,3"}));
    EXPECT_TRUE(opened().empty());
}

// ---- Sizing

TEST_F(MouseTest, SizingAColumnReportsItsEndOnceAndDoesNotSort)
{
    grid->SetSortShow(true);
    grid->SetOptions(grid->Options() + vcl::goColSizing + vcl::goRowSizing);
    std::vector<int> ended, sorted;
    grid->OnEndColumnSize = [&](QObject*, int col) { ended.push_back(col); };
    grid->OnClickSort = [&](QObject*, int col) { sorted.push_back(col); };
    const vcl::TRect head = grid->CellRect(2, 0);
    // The press takes the right border of column 2, and the width follows the distance from there:
    // 64 + 30 = 94. There are two moves but one release, so one OnEndColumnSize shows that the
    // event belongs to the end of the gesture.
    press(QPoint(head.Right, 10));
    drag(QPoint(head.Right + 15, 10));
    drag(QPoint(head.Right + 30, 10));
    release(QPoint(head.Right + 30, 10));
    EXPECT_EQ(grid->ColWidths(2), 94);
    EXPECT_EQ(ended, (std::vector<int>{2}));
    EXPECT_TRUE(sorted.empty());
    // Rows size from the row headers.
    const vcl::TRect rowHead = grid->CellRect(0, 3);
    press(QPoint(20, rowHead.Bottom));
    drag(QPoint(20, rowHead.Bottom + 20));
    release(QPoint(20, rowHead.Bottom + 20));
    // 21 + 20 = 41. The column event must keep quiet for rows, so the count stays at one.
    EXPECT_EQ(grid->RowHeights(3), 41);
    EXPECT_EQ(ended.size(), 1u);
}

// The dragged width goes to each data column, even one that had a width of its own, while the drag
// is still running.
TEST_F(MouseTest, AllColumnSizeGivesEveryColumnTheDraggedWidth)
{
    grid->SetOptions(grid->Options() + vcl::goColSizing);
    grid->MouseActions().SetAllColumnSize(true);
    // A column that differs from the others shows that widths are made equal and not just changed
    // by the same amount.
    grid->SetColWidths(3, 90);
    std::vector<int> ended;
    grid->OnEndColumnSize = [&](QObject*, int col) { ended.push_back(col); };
    // Read once before the drag: later points are measured from where the border stood at the
    // press, not from where the first move put it.
    const vcl::TRect head = grid->CellRect(1, 0);
    auto widths = [&] {
        std::vector<int> w;
        for (int c = 1; c < grid->ColCount(); ++c)
            w.push_back(grid->ColWidths(c));
        return w;
    };
    press(QPoint(head.Right, 10));
    drag(QPoint(head.Right - 20, 10));
    // 64 - 20 = 44 for each of the four data columns, column 3 included, although it began at 90.
    EXPECT_EQ(widths(), std::vector<int>(4, 44));  // while dragging
    EXPECT_TRUE(ended.empty());
    drag(QPoint(head.Right + 16, 10));
    release(QPoint(head.Right + 16, 10));
    // Measured from the border at the press: 64 + 16 = 80. Measured from the shrunken width it
    // would have been another value.
    EXPECT_EQ(widths(), std::vector<int>(4, 80));
    // The fixed column takes no part, and the one event names the column whose border was dragged.
    EXPECT_EQ(grid->ColWidths(0), 64);
    EXPECT_EQ(ended, (std::vector<int>{1}));
}

// Uses a grid of its own in place of the fixture's, because the designed state is handed to the
// constructor as its second argument.
TEST(GridDesignInput, SizingWhileDesignedShowsTheWidthOrHeightInAHint)
{
    TZebStringGrid grid(nullptr, true);
    grid.SetOptions(grid.Options() + vcl::goColSizing + vcl::goRowSizing);
    grid.resize(400, 200);
    grid.show();
    QWidget* view = grid.viewport();
    const vcl::TRect head = grid.CellRect(2, 0);
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(head.Right, 10));
    QTest::mouseMove(view, QPoint(head.Right + 30, 10));
    // The window is reached through a pointer that is checked once here; after the release it is
    // hidden but still there, so the later lines can go on asking it.
    ASSERT_NE(grid.HintWindow(), nullptr);
    EXPECT_TRUE(grid.HintWindow()->IsHintVisible());
    // The hint gives the size while the drag is running: 64 + 30 = 94 for the column and, further
    // down, 21 - 6 = 15 for the row.
    EXPECT_EQ(grid.HintWindow()->HintText(), "cw=94");
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(head.Right + 30, 10));
    EXPECT_FALSE(grid.HintWindow()->IsHintVisible());
    EXPECT_EQ(grid.ColWidths(2), 94);
    const vcl::TRect rowHead = grid.CellRect(0, 2);
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(10, rowHead.Bottom));
    QTest::mouseMove(view, QPoint(10, rowHead.Bottom - 6));
    EXPECT_EQ(grid.HintWindow()->HintText(), "rh=15");
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(10, rowHead.Bottom - 6));
    EXPECT_FALSE(grid.HintWindow()->IsHintVisible());
}

// ---- Moving with the floating header

TEST_F(MouseTest, DraggingAColumnHeaderMovesTheColumnItsWidthAndTheSortColumn)
{
    grid->SetOptions(grid->Options() + vcl::goColMoving);
    grid->SetEnhRowColMove(true);
    grid->SetSortShow(true);
    grid->SetSortColumn(2);
    // A width unlike the default 64 makes it visible whether the width travels with the column or
    // stays at its place.
    grid->SetColWidths(2, 80);
    std::vector<int> sorted;
    grid->OnClickSort = [&](QObject*, int col) { sorted.push_back(col); };
    press(at(2, 0));
    drag(at(3, 0));
    drag(at(4, 0, 20));
    ASSERT_NE(grid->FloatingHeader(), nullptr);
    EXPECT_TRUE(grid->FloatingHeader()->isVisible());
    EXPECT_EQ(grid->FloatingHeader()->text(), "2,0");
    EXPECT_EQ(grid->FloatingHeader()->width(), 80);
    // Markers 0 and 1 belong to column moves, 2 and 3 to row moves; only the pair for the current
    // move may show.
    EXPECT_TRUE(grid->ArrowMarker(0)->isVisible());
    EXPECT_TRUE(grid->ArrowMarker(1)->isVisible());
    EXPECT_FALSE(grid->ArrowMarker(2)->isVisible());
    // The markers stand at the target's left border, below and above its header.
    const vcl::TPoint border = grid->ClientToScreen({grid->CellRect(4, 0).Left, grid->CellRect(4, 0).Bottom});
    // Markers are placed in screen coordinates, so the border has to be converted from the grid's
    // client area before it can be compared.
    EXPECT_EQ(grid->ArrowMarker(0)->pos(), QPoint(border.X - 5, border.Y));
    EXPECT_LT(grid->ArrowMarker(1)->pos().y(), border.Y - grid->RowHeights(0));
    release(at(4, 0, 20));
    EXPECT_FALSE(grid->FloatingHeader()->isVisible());
    EXPECT_FALSE(grid->ArrowMarker(0)->isVisible());
    // The column is taken out and put in at 4, so the columns between close the gap: old 3 becomes
    // 2 and old 4 becomes 3. Their widths shift in the same way.
    EXPECT_EQ(cell(4, 1), "2,1");
    EXPECT_EQ(cell(2, 1), "3,1");
    EXPECT_EQ(cell(3, 1), "4,1");
    EXPECT_EQ(grid->ColWidths(4), 80);
    EXPECT_EQ(grid->ColWidths(2), 64);
    EXPECT_EQ(grid->SortColumn(), 4);
    EXPECT_TRUE(sorted.empty());  // a move is no header click
    // Other cursor changes may lie between, so only the first and the last are fixed: the drag
    // cursor comes first and the default is back at the end.
    const auto cursors = services.Of(Event::Cursor);
    ASSERT_GE(cursors.size(), 2u);
    EXPECT_EQ(cursors.front().cursor, vcl::crDrag);
    EXPECT_EQ(cursors.back().cursor, vcl::crDefault);
    grid->checkConsistency();
}

// A move renumbers each column between source and target. Moving 1 to 3 shifts old 2 and 3 one to
// the left, so a sort column of 3 becomes 2; moving 4 to 2 shifts 2 and 3 to the right, so 3
// becomes 4. The same must hold for the grid's own move and for the class library's.
TEST_F(MouseTest, SortColumnFollowsItsDataWhenOtherColumnsMove)
{
    struct Case {
        const char* name;
        bool enhanced;
        int from, to, sortBefore, sortAfter;
    };
    const Case cases[] = {
        {"moved past it, right", true, 1, 3, 3, 2},
        {"moved past it, left", true, 4, 2, 3, 4},
        {"elsewhere", true, 1, 2, 4, 4},
        {"class library's move", false, 4, 1, 2, 3},
        {"class library's own column", false, 3, 1, 3, 1},
    };
    grid->SetOptions(grid->Options() + vcl::goColMoving);
    grid->SetSortShow(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases left the columns shuffled. Fresh texts make "from,1" the right expectation
        // for the moved column.
        fill();
        grid->SetEnhRowColMove(c.enhanced);
        grid->SetSortColumn(c.sortBefore);
        // The text under the sort column is remembered, so the last check proves that the number
        // still points at the same data, whatever the table says.
        const QString sortedData = cell(c.sortBefore, 1);
        press(at(c.from, 0));
        drag(at(c.to, 0));
        drag(at(c.to, 0, 10));
        release(at(c.to, 0, 10));
        EXPECT_EQ(cell(c.to, 1), QStringLiteral("%1,1").arg(c.from));
        EXPECT_EQ(grid->SortColumn(), c.sortAfter);
        EXPECT_EQ(cell(grid->SortColumn(), 1), sortedData);
    }
}

// The row counterpart of the column move: row 2 goes to 5, rows 3 to 5 move up by one, and the
// height of 30 travels along while row 2 takes over the default 21.
TEST_F(MouseTest, DraggingARowHeaderMovesTheRowAndItsHeight)
{
    grid->SetOptions(grid->Options() + vcl::goRowMoving);
    grid->SetEnhRowColMove(true);
    grid->SetRowHeights(2, 30);
    press(at(0, 2));
    drag(at(0, 3));
    drag(at(0, 5, -1, 5));
    ASSERT_NE(grid->FloatingHeader(), nullptr);
    EXPECT_EQ(grid->FloatingHeader()->text(), "0,2");
    EXPECT_EQ(grid->FloatingHeader()->height(), 30);
    EXPECT_TRUE(grid->ArrowMarker(2)->isVisible());
    EXPECT_TRUE(grid->ArrowMarker(3)->isVisible());
    EXPECT_FALSE(grid->ArrowMarker(0)->isVisible());
    release(at(0, 5, -1, 5));
    EXPECT_EQ(cell(1, 5), "1,2");
    EXPECT_EQ(cell(1, 2), "1,3");
    EXPECT_EQ(grid->RowHeights(5), 30);
    EXPECT_EQ(grid->RowHeights(2), 21);
    EXPECT_FALSE(grid->ArrowMarker(2)->isVisible());
    grid->checkConsistency();
}

// ---- Cursors and hints

TEST_F(MouseTest, TheCursorShowsWhatAPressWouldDo)
{
    grid->MouseActions().SetAllSelect(true);
    grid->MouseActions().SetRowSelect(true);
    grid->MouseActions().SetColSelect(true);
    grid->SetURLShow(true);
    grid->SetColWidths(2, 220);
    grid->SetCells(3, 2, "mailto:ann@example.org");
    grid->SetCells(2, 4, "<a href=\"http://example.org\">here</a> and more text");
    struct Case {
        const char* name;
        QPoint at;
        vcl::TCursor cursor;
    };
    // The points are worked out while this table is built, so the column widths must be set before
    // it. Widening column 2 to 220 also moves column 3 to the right.
    const Case cases[] = {
        {"corner", at(0, 0), 8012},    {"column header", at(2, 0), 8011}, {"row header", at(0, 3), 8010},
        {"link cell", at(3, 2), 8009}, {"anchor", at(2, 4, 6, 8), 8009},  {"beside the anchor", at(2, 4, 160, 8), 0},
        {"plain cell", at(1, 3), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hover(c.at);
        EXPECT_EQ(grid->Cursor(), c.cursor);
    }
    // A cursor the application sets is the one the grid comes back to.
    grid->SetCursor(vcl::crCross);
    // The corner shows a cursor of its own first, so returning to a plain cell proves that the
    // application's cursor is restored and not just left untouched.
    hover(at(0, 0));
    hover(at(1, 3));
    EXPECT_EQ(grid->Cursor(), vcl::crCross);
    EXPECT_EQ(grid->DefaultCursor(), vcl::crCross);
}

// With HintShowCells on, data cells show their own text even though OnGridHint is set; the
// handler's text appears for the header cell. Password cells show asterisks in place of the text.
TEST_F(MouseTest, CellHintsShowTheTextAtTheCellButNeverAPassword)
{
    grid->SetShowHint(true);
    grid->SetHintShowCells(true);
    grid->SetHintColor(vcl::clLime);
    grid->SetCells(2, 3, "Grüße, 東京");
    grid->SetCells(3, 3, "secret");
    grid->OnIsPasswordCell = [](QObject*, int r, int c, bool& password) { password = r == 3 && c == 3; };
    grid->OnGridHint = [](QObject*, int r, int c, QString& hint) {
        hint = QStringLiteral("header %1,%2").arg(r).arg(c);
    };
    // Sends the tool tip event straight to the viewport, so no pause has to pass. Hint windows are
    // children of the grid and can outlast their showing, hence the search for a visible one.
    auto hintAt = [&](QPoint p) -> vcl::THintWindow* {
        QHelpEvent help(QEvent::ToolTip, p, view()->mapToGlobal(p));
        QApplication::sendEvent(view(), &help);
        for (vcl::THintWindow* w : grid->findChildren<vcl::THintWindow*>())
            if (w->IsHintVisible())
                return w;
        return nullptr;
    };
    vcl::THintWindow* hint = hintAt(at(2, 3));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->HintText(), "Grüße, 東京");
    EXPECT_EQ(hint->Color(), vcl::clLime);
    const vcl::TRect c23 = grid->CellRect(2, 3);
    // A cell's hint covers the cell from its top left corner, which is compared in screen
    // coordinates; a header's hint opens 6 pixels below the cell.
    const vcl::TPoint topLeft = grid->ClientToScreen({c23.Left, c23.Top});
    EXPECT_EQ(hint->BoundsRect().Left, topLeft.X);
    EXPECT_EQ(hint->BoundsRect().Top, topLeft.Y);
    hint = hintAt(at(3, 3));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->HintText(), "******");
    // A fixed cell keeps the application's hint, under the cell.
    hint = hintAt(at(2, 0));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->HintText(), "header 0,2");
    const vcl::TRect head = grid->CellRect(2, 0);
    EXPECT_EQ(hint->BoundsRect().Top, grid->ClientToScreen({head.Left, head.Bottom + 6}).Y);
    // Leaving the cell takes the hint away.
    hover(at(4, 5));
    EXPECT_FALSE(hint->IsHintVisible());
}

// The pointer moved onto a cell and left resting there: after the hint pause the cell's hint
// shows at the cell, under the pointer, and stays; moving off the cell takes it away.
TEST_F(MouseTest, CellHintShowsAfterThePauseWithThePointerRestingOnTheCell)
{
    grid->SetShowHint(true);
    grid->SetHintShowCells(true);
    form.activateWindow();
    // Waits for the activation to arrive, since the hint depends on the window being the active
    // one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto visibleHint = [&]() -> vcl::THintWindow* {
        for (vcl::THintWindow* w : grid->findChildren<vcl::THintWindow*>())
            if (w->IsHintVisible())
                return w;
        return nullptr;
    };
    QCursor::setPos(view()->mapToGlobal(at(2, 3, 30, 2)));
    // The first position brings the pointer in, and the second moves it within the same cell, as a
    // hand coming to rest would. The pause must not have run out by the next check.
    QTest::qWait(100);
    QCursor::setPos(view()->mapToGlobal(at(2, 3, 6, 6)));
    EXPECT_EQ(visibleHint(), nullptr) << "not before the pause";
    ASSERT_TRUE(QTest::qWaitFor([&] { return visibleHint() != nullptr; }, 3000)) << "shown after the pause";
    EXPECT_EQ(visibleHint()->HintText(), "2,3");
    // The window opened under the pointer; the grid is told the pointer left it.
    QEvent leave(QEvent::Leave);
    // The event claims that the pointer left while its real position is still on the cell. Hiding
    // on the event alone would take the hint away as soon as it opened.
    QApplication::sendEvent(view(), &leave);
    // Gives a delayed hiding time to happen, so that the next check does not pass merely by coming
    // too early.
    QTest::qWait(300);
    ASSERT_NE(visibleHint(), nullptr) << "still shown while the pointer rests on the cell";
    EXPECT_EQ(visibleHint()->HintText(), "2,3");
    QCursor::setPos(view()->mapToGlobal(at(4, 6)));
    // Two outcomes are right: no hint at all, or already the hint of the new cell if its pause has
    // passed. Only the old text would be wrong.
    EXPECT_TRUE(QTest::qWaitFor([&] { return visibleHint() == nullptr || visibleHint()->HintText() == "4,6"; }, 3000))
        << "moving off the cell takes the hint away";
    QCursor::setPos(form.mapToGlobal(QPoint(-50, -50)));
    QEvent left(QEvent::Leave);
    // The same event as before, but now the real position is outside the form too, and the hint
    // has to go at once.
    QApplication::sendEvent(view(), &left);
    EXPECT_EQ(visibleHint(), nullptr) << "gone when the pointer really left";
}

// The pointer rests on a cell until its hint opens over it. Under X the hint window then holds
// the pointer (the grid's window is told the pointer left it), so what the pointer does next is
// reported to the hint window. Each way out takes the hint away; a pointer still on the hinted
// cell keeps it. The pointer moves as the platform moves it, the crossings come queued.
TEST_F(MouseTest, ACellHintGoesHoweverThePointerOrTheWindowLeaves)
{
    grid->SetShowHint(true);
    grid->SetHintShowCells(true);
    // The long text makes a hint wider than the cell, while "Bär" makes one narrower than its
    // cell, which leaves a part of the cell that the hint does not cover.
    grid->SetColWidths(2, 90);
    grid->SetCells(2, 3, QStringLiteral("Lamborghini Diablo, zwölf Zylinder, 492 pk"));
    grid->SetCells(3, 3, QStringLiteral("Bär"));
    QWidget elsewhere;
    elsewhere.resize(120, 80);
    const QPoint outside = form.mapToGlobal(QPoint(form.width() + 300, form.height() + 300));
    auto visibleHint = [&]() -> vcl::THintWindow* {
        for (vcl::THintWindow* w : grid->findChildren<vcl::THintWindow*>())
            if (w->IsHintVisible())
                return w;
        return nullptr;
    };
    struct Case {
        const char* name;
        vcl::TGridCoord cell;
        // Each case plays its own way of leaving, given the hint that is up; "stays" says whether
        // that hint must survive it.
        std::function<void(vcl::THintWindow*)> away;
        bool stays;
    };
    const Case cases[] = {
        {"one jump out of the window",
         {2, 3},
         [&](vcl::THintWindow* hint) {
             QCursor::setPos(outside);
             // The first argument is the window entered and the second the one left; nullptr means
             // that none of the program's windows was entered.
             testsupport::queueCrossing(nullptr, hint, outside);
         },
         false},
        {"off the short hint, still on its cell",
         {3, 3},
         [&](vcl::THintWindow* hint) {
             // 55 pixels into a cell of 64: past the end of the short hint, but still on the cell
             // the hint belongs to.
             const QPoint stillOnCell = view()->mapToGlobal(at(3, 3, 55, 10));
             testsupport::queueCrossing(view(), hint, stillOnCell);
             QCursor::setPos(stillOnCell);
         },
         true},
        {"another window activated",
         {2, 3},
         [&](vcl::THintWindow*) {
             elsewhere.show();
             elsewhere.activateWindow();
             // A failed ASSERT leaves only this lambda; the loop goes on to its own checks.
             ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // In from outside and onto the cell's left end, where its hint opens.
        QCursor::setPos(outside);
        QCursor::setPos(view()->mapToGlobal(at(c.cell.X, c.cell.Y, 4, 2)));
        QCursor::setPos(view()->mapToGlobal(at(c.cell.X, c.cell.Y, 8, 10)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return visibleHint() != nullptr; }, 3000)) << "shown after the pause";
        vcl::THintWindow* hint = visibleHint();
        ASSERT_EQ(hint->HintText(), grid->Cells(c.cell.X, c.cell.Y));
        // The crossing played next makes sense only if the hint really opened beneath the pointer,
        // so this is made sure of first.
        ASSERT_TRUE(hint->BoundsRect().Contains(QCursor::pos().x(), QCursor::pos().y())) << "opened under the pointer";
        // Hands the pointer from the grid to the hint window. The queue is then emptied, so that
        // the crossing has been handled before the check that the same window is still showing.
        testsupport::queueCrossing(hint, grid, QCursor::pos());
        testsupport::takeQueuedInput();
        ASSERT_EQ(visibleHint(), hint) << "the pointer rests on the hinted cell";
        c.away(hint);
        testsupport::takeQueuedInput();
        EXPECT_EQ(hint->IsHintVisible(), c.stays);
        // One case leaves its hint up. If it stayed, the next wait for a visible hint would end at
        // once with the old window.
        hint->ReleaseHandle();
        elsewhere.hide();
    }
}

// HoverTimer is called directly, so no time has to pass. It goes by the real pointer position, and
// over a fixed column or outside the grid it must leave the cursor cell alone.
TEST_F(MouseTest, HoveringMovesTheCursorToTheDataCellUnderTheMouse)
{
    grid->SetHovering(true);
    QCursor::setPos(view()->mapToGlobal(at(3, 4)));
    grid->HoverTimer();
    EXPECT_EQ(cursor(), (vcl::TGridCoord{3, 4}));
    QCursor::setPos(view()->mapToGlobal(at(0, 6)));
    grid->HoverTimer();
    EXPECT_EQ(cursor(), (vcl::TGridCoord{3, 4}));
    QCursor::setPos(view()->mapToGlobal(QPoint(-40, -40)));
    grid->HoverTimer();
    EXPECT_EQ(cursor(), (vcl::TGridCoord{3, 4}));
}

// ---- Focus with the editor open

TEST_F(MouseTest, FocusLeavingWithTheEditorOpenValidatesAndAlwaysEditReopensIt)
{
    grid->SetOptions(grid->Options() + vcl::goEditing);
    std::vector<QString> validated;
    // This event passes the column before the row, and the value it gets is the edited text, not
    // yet the cell's old one.
    grid->OnCellValidate = [&](QObject*, int c, int r, QString& value, bool&) {
        validated.push_back(QStringLiteral("%1,%2 %3").arg(c).arg(r).arg(value));
    };
    click(2, 3);
    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_TRUE(editorOpen());
    // Typed into whatever has the focus, which is the open editor. The "x" ends up behind the old
    // text, so opening with F2 does not select the text for replacing.
    QTest::keyClicks(focus(), "x");
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(cell(2, 3), "2,3x");
    EXPECT_EQ(validated, (std::vector<QString>{"2,3 2,3x"}));
    // Back in, the editor is closed with Enter; without AlwaysEdit the focus opens nothing.
    grid->setFocus();
    QApplication::processEvents();
    // The returning focus may or may not have opened the editor again. Enter brings either outcome
    // to the closed state that the next step starts from.
    if (editorOpen())
        key(Qt::Key_Return);
    ASSERT_FALSE(editorOpen());
    // Away and back once more, starting with the editor closed and AlwaysEdit off, so an editor
    // that shows now could only come from the focus.
    other->setFocus();
    grid->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(editorOpen());
    // With AlwaysEdit the focus coming in opens the editor on the cell.
    other->setFocus();
    // Set while the focus is elsewhere, so that it is the focus coming in that opens the editor.
    grid->Navigation().SetAlwaysEdit(true);
    grid->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(editorOpen());
    EXPECT_EQ(grid->InplaceEditor()->Text(), "2,3x");
    key(Qt::Key_Return);
    ASSERT_FALSE(editorOpen());
    // A check-box cell gets no editor from the focus.
    other->setFocus();
    grid->AddCellCheckBox(2, 4, false, false);
    // The column is still 2 from the first click, so this puts the cursor on the new check box
    // before the focus returns.
    grid->SetRow(4);
    grid->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(editorOpen());
    // Still the one validation from the typed "x": closing the editor with Enter on an unchanged
    // text did not validate again.
    EXPECT_EQ(validated.size(), 1u);
}

}  // namespace
