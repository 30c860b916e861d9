// The editor controls over the grid: typing into each kind with real keys, their leave keys,
// spin bounds and steps, combo completion and list, ellipsis, unit, check box, button and
// date editors, and the promise that opening and leaving any editor leaves the cell alone.
#include "grid/testsupport/ZebGridEditTestSupport.h"

#include "grid/ZebGridEditors.h"

#include <QAbstractItemView>
#include <QMenu>

#include <stdexcept>

using namespace zebgrid;

using namespace edittest;
using vcl::TGridCoord;

namespace {

// Runs the editor controls through a live grid: a test names an editor kind, openAs puts the text
// into a cell and opens it, and real keys or clicks then drive the control. The grid asks for the
// type through its handler, which answers with the shared field kind, so kind has to be set before
// a cell opens. Results are read back from the cell text, the cursor, the focus and the recorded
// beeps and error messages.
struct EditorControls : EditGrid {
    TEditorType kind = etText;
    void SetUp() override
    {
        EditGrid::SetUp();
        // The handler reads kind when it is called, not when it is installed, so later changes to
        // the field take effect without setting a new handler.
        grid->OnGetEditorType = [this](QObject*, int, int, TEditorType& k) { k = kind; };
    }
    // Opens the editor of the kind on the cell holding text.
    void openAs(TEditorType k, int col, int row, const QString& text)
    {
        // The order matters: the kind has to stand before the grid asks for it, and the text has
        // to be in the cell before the editor opens and reads it.
        kind = k;
        grid->SetCells(col, row, text);
        open(col, row);
    }
    int exceptions() const { return int(services.Of(vcl::RecordingAppServices::Event::Exception).size()); }
};

// Indexed by the numeric value of TEditorType, so the names must keep the enum's order. A kind
// inserted in the enum without a name here would label the later ones wrongly or read past the
// end.
const char* const kKindNames[] = {"text",      "spin",   "drop-down",    "drop-down list", "ellipsis",
                                  "check box", "date",   "date up-down", "time",           "button",
                                  "none",      "digits", "decimal",      "capitals",       "title case",
                                  "password",  "unit",   "lower case",   "upper case"};

// Every kind, every awkward cell text, every way of leaving without changing anything: the
// cell's text stays byte for byte.
TEST_F(EditorControls, OpeningAndLeavingAnyEditorLeavesTheCellAsItWas)
{
    // The items are near misses on purpose: the cell text "apple" differs from "Apple" only in
    // case and "not an item" matches nothing, so a combo that wrote its own item back would be
    // noticed.
    grid->AddEditorListItem("Apple");
    grid->AddEditorListItem("Apricot");
    // Each text would change if an editor tidied it on leaving: " 12" has a leading blank, "150"
    // and "-7" lie outside the spin limits of 0 to 100, "1/2/26" is a short date, and "31/02/2026"
    // and "25:99" do not exist.
    const QString texts[] = {"",
                             " 12",
                             "150",
                             "-7",
                             "abc",
                             "12 kg",
                             "3.5 m2",
                             "apple",
                             "not an item",
                             "17/12/2026",
                             "1/2/26",
                             "31/02/2026",
                             "09:05:00",
                             "25:99",
                             QString::fromUtf8("é ü"),
                             "two\r\nlines",
                             "Mc ii"};
    const Qt::Key leaves[] = {Qt::Key_Return, Qt::Key_Escape, Qt::Key_unknown /* focus loss */};
    // The loop counts through the enum as integers, so it relies on etText and etUpperCase being
    // its two ends with no gaps between. Each kind is opened 51 times, 17 texts by 3 ways of
    // leaving.
    for (int k = etText; k <= etUpperCase; ++k) {
        for (const QString& text : texts) {
            for (Qt::Key leave : leaves) {
                SCOPED_TRACE(std::string(kKindNames[k]) + " | " + text.toStdString() + " | " +
                             (leave == Qt::Key_Return   ? "Enter"
                              : leave == Qt::Key_Escape ? "Esc"
                                                        : "focus"));
                openAs(TEditorType(k), 2, 2, text);
                if (leave == Qt::Key_unknown) {
                    // The focus goes to another control and straight back: the first call makes
                    // the editor leave, the second gives the next round its usual start.
                    other->setFocus();
                    grid->setFocus();
                } else {
                    key(leave);
                }
                EXPECT_EQ(cell(2, 2), text);
                // The button editor leaves by Esc and the arrows only.
                if (!(k == etButton && leave == Qt::Key_Return)) {
                    EXPECT_FALSE(grid->EditorControlShown());
                }
                // A button editor is still open after Enter, and the next round must not start
                // inside it. Hiding the editor and focusing the grid brings each round to the same
                // state.
                grid->HideEditor();
                grid->setFocus();
            }
        }
    }
    // Only the spin editor refuses texts that hold no integer: reported, nothing shown.
    EXPECT_GT(exceptions(), 0);
    for (const QString& m : services.Messages())
        EXPECT_TRUE(m.startsWith("Cell does not contain integer value")) << m.toStdString();
}

// Traces one value through the keys with a step of 2 and limits 0 to 100. A step that would pass a
// limit leaves the value where it is instead of stopping at the limit, while Home and End jump to
// the maximum and the minimum.
TEST_F(EditorControls, SpinStepsWithinItsBoundsAndReportsEveryStep)
{
    // Each entry holds the value after the step and the direction asked for, so a refused step
    // appears as an unchanged value with its direction.
    std::vector<std::pair<int, bool>> reported;
    grid->OnSpinClick = [&](QObject*, int col, int row, int value, bool up) {
        EXPECT_EQ(col, 1);
        EXPECT_EQ(row, 1);
        reported.emplace_back(value, up);
    };
    grid->SpinEditor()->SetIncrement(2);
    struct Step {
        Qt::Key key;
        int value;
        bool up;
    };
    openAs(etSpin, 1, 1, "99");
    // The rows depend on each other, as each starts from the value the one before left: 99,
    // refused at 101, then 100, 98, 0 and again 0.
    const Step steps[] = {
        {Qt::Key_PageUp, 99, true},  // 101 would pass the maximum: refused, still reported
        {Qt::Key_Home, 100, true},  {Qt::Key_PageDown, 98, false},
        {Qt::Key_End, 0, false},    {Qt::Key_PageDown, 0, false},
    };
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_EQ(grid->SpinEditor()->Value(), s.value);
        // Stops the test here if nothing was reported, because back() on an empty vector is
        // undefined.
        ASSERT_FALSE(reported.empty());
        EXPECT_EQ(reported.back(), std::make_pair(s.value, s.up));
    }
    // One report for each key, refused steps included; a double report would pass the checks in
    // the loop but not this one.
    EXPECT_EQ(reported.size(), std::size(steps));
    // The buttons step too and report their direction.
    reported.clear();
    // The keys left the value at 0, so the up button gives 2 and the down button returns it to 0.
    QTest::mouseClick(grid->SpinEditor()->Button()->UpButton(), Qt::LeftButton);
    EXPECT_EQ(grid->SpinEditor()->Value(), 2);
    EXPECT_EQ(reported, (std::vector<std::pair<int, bool>>{{2, true}}));
    QTest::mouseClick(grid->SpinEditor()->Button()->DownButton(), Qt::LeftButton);
    EXPECT_EQ(reported.back(), std::make_pair(0, false));
}

// Letters are turned away while typing, one beep each, but a number that is too large is accepted
// in the editor and brought to the limit only when it is written.
TEST_F(EditorControls, SpinTypingBeepsAtLettersAndClampsWhatItWrites)
{
    grid->Navigation().SetAdvanceOnEnter(true);
    openAs(etSpin, 1, 1, "5");
    type("abc");
    EXPECT_EQ(beeps(), 3);
    EXPECT_EQ(grid->SpinEditor()->text(), "5");
    // Without the selection the digits would be added to the "5" already there instead of
    // replacing it.
    grid->SpinEditor()->selectAll();
    type("150");
    key(Qt::Key_Return);
    EXPECT_EQ(cell(1, 1), "100") << "the written value keeps to the limits";
    EXPECT_EQ(cursor(), (TGridCoord{2, 1})) << "Enter moves on with AdvanceOnEnter";
    EXPECT_EQ(beeps(), 3) << "a typed Enter is swallowed without a beep";
}

// Tells apart the keys a control uses itself from those that end editing. Left stays in controls
// with a text to move through, such as spin or ellipsis, but in a drop-down list it moves to the
// next cell. PageUp, PageDown or Tab can close the control while the cursor stays put.
TEST_F(EditorControls, EachControlsLeaveKeysTable)
{
    struct Case {
        TEditorType kind;
        // Cursor positions are column first, then row: from (2, 3), Up gives {2, 2} and Enter
        // gives {3, 3}.
        Qt::Key key;
        TGridCoord cursorAfter;
        bool stays;  // a control is open after the key (Enter opens one in the next cell)
    };
    // The cursor starts on (2, 3); AdvanceOnEnter is on.
    const Case cases[] = {
        {etSpin, Qt::Key_Return, {3, 3}, true},
        {etSpin, Qt::Key_Escape, {2, 3}, false},
        {etSpin, Qt::Key_Up, {2, 2}, false},
        {etSpin, Qt::Key_Down, {2, 4}, false},
        {etSpin, Qt::Key_Left, {2, 3}, true},
        {etDropDown, Qt::Key_Up, {2, 2}, false},
        {etDropDown, Qt::Key_Down, {2, 4}, false},
        {etDropDown, Qt::Key_Left, {2, 3}, true},
        {etDropDown, Qt::Key_Tab, {2, 3}, false},
        {etDropDown, Qt::Key_Return, {3, 3}, true},
        {etDropDown, Qt::Key_PageUp, {2, 3}, false},
        {etDropDownList, Qt::Key_Left, {1, 3}, false},
        {etDropDownList, Qt::Key_Right, {3, 3}, false},
        {etDropDownList, Qt::Key_Home, {2, 3}, false},
        {etEllipsis, Qt::Key_Down, {2, 4}, false},
        {etEllipsis, Qt::Key_PageDown, {2, 3}, false},
        {etEllipsis, Qt::Key_Left, {2, 3}, true},
        {etEllipsis, Qt::Key_Return, {3, 3}, true},
        {etUnitEdit, Qt::Key_Up, {2, 2}, false},
        {etUnitEdit, Qt::Key_Home, {2, 3}, true},
        {etCheckBox, Qt::Key_Down, {2, 4}, false},
        {etCheckBox, Qt::Key_Left, {2, 3}, false},
        {etCheckBox, Qt::Key_Return, {3, 3}, true},
        {etCheckBox, Qt::Key_Space, {2, 3}, true},
        {etDate, Qt::Key_Up, {2, 2}, false},
        {etDate, Qt::Key_PageUp, {2, 3}, false},
        {etDate, Qt::Key_Return, {3, 3}, true},
        {etDate, Qt::Key_Left, {2, 3}, true},
        {etTime, Qt::Key_Down, {2, 4}, false},
    };
    grid->Navigation().SetAdvanceOnEnter(true);
    // The same text as the default cell value below, so the drop-down list has a matching item to
    // open on.
    grid->AddEditorListItem("2,3");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kKindNames[c.kind]) + " " + QKeySequence(c.key).toString().toStdString());
        // Each kind needs a text it can show. The spin editor would refuse "2,3" as it is no
        // integer, and the assertion that a control is open would fail.
        const QString value = c.kind == etSpin   ? "7"
                              : c.kind == etDate ? "17/12/2026"
                              : c.kind == etTime ? "10:00:00"
                                                 : "2,3";
        // Enter moves to (3, 3) and opens the same kind of editor there, so that cell needs a
        // readable value too.
        grid->SetCells(3, 3, value);
        openAs(c.kind, 2, 3, value);
        ASSERT_TRUE(grid->EditorControlShown());
        key(c.key);
        EXPECT_EQ(cursor(), c.cursorAfter);
        EXPECT_EQ(grid->EditorControlShown(), c.stays);
        if (!c.stays) {
            EXPECT_TRUE(grid->hasFocus() || grid->viewport()->hasFocus()) << "the grid has the focus again";
        }
        // Clears up for the next case. The control is hidden at the current cell, not at (2, 3),
        // since the key may have moved the cursor and opened another one; then the cursor goes
        // back to its start.
        grid->setFocus();
        grid->HideEditorControl(grid->Col(), grid->Row());
        grid->HideEditor();
        grid->SetRow(3);
        grid->SetCol(2);
    }
}

// The validator accepts only "ok" and "9", so each typed value is refused on Enter: the cell keeps
// "3", the cursor does not move and the control stays open until Esc.
TEST_F(EditorControls, RefusedControlValuesKeepTheEditorOpenOnTheOldText)
{
    grid->OnCellValidate = [](QObject*, int, int, QString& value, bool& valid) {
        valid = value == "ok" || value == "9";
    };
    struct Case {
        TEditorType kind;
        const char* typed;
        const char* shownAfter;  // what the control shows after the refusal
    };
    // Spin, drop-down and ellipsis show the cell's "3" again after the refusal; the unit editor's
    // number part is empty, although the cell still holds "3".
    const Case cases[] = {{etSpin, "5", "3"}, {etDropDown, "no", "3"}, {etEllipsis, "no", "3"}, {etUnitEdit, "5", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(kKindNames[c.kind]);
        openAs(c.kind, 1, 2, "3");
        QWidget* control = focus();
        // The typed text has to replace the "3", or "5" would make "35". A combo is no line edit
        // itself, so its inner one is selected through the second cast.
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->selectAll();
        if (auto* combo = qobject_cast<QComboBox*>(control))
            combo->lineEdit()->selectAll();
        type(c.typed);
        key(Qt::Key_Return);
        EXPECT_EQ(cell(1, 2), "3");
        EXPECT_TRUE(grid->EditorControlShown());
        EXPECT_EQ(cursor(), (TGridCoord{1, 2}));
        const QString shown = c.kind == etDropDown   ? grid->ComboEditor()->currentText()
                              : c.kind == etSpin     ? grid->SpinEditor()->text()
                              : c.kind == etUnitEdit ? grid->UnitEditor()->text()
                                                     : grid->EllipsisEditor()->text();
        EXPECT_EQ(shown, c.shownAfter);
        key(Qt::Key_Escape);
        EXPECT_EQ(cell(1, 2), "3");
    }
}

// The handler throws at 4, the first step up from 3. The step itself holds, as the next one
// reaches 5, and the editor can still write its value.
TEST_F(EditorControls, ASpinHandlerThatThrowsIsReportedOnceAndTheEditorGoesOn)
{
    grid->OnSpinClick = [](QObject*, int, int, int value, bool) {
        if (value == 4)
            throw std::runtime_error("no four");
    };
    openAs(etSpin, 1, 1, "3");
    QTest::mouseClick(grid->SpinEditor()->Button()->UpButton(), Qt::LeftButton);
    // The thrown text has no full stop; the message shown to the user gains one.
    EXPECT_EQ(services.Messages(), QStringList({"no four."}));
    EXPECT_TRUE(grid->EditorControlShown());
    key(Qt::Key_PageUp);
    EXPECT_EQ(grid->SpinEditor()->Value(), 5);
    key(Qt::Key_Return);
    EXPECT_EQ(cell(1, 1), "5");
    // Still one message after another step and the writing of the value, so the earlier exception
    // is not reported again.
    EXPECT_EQ(services.Messages().size(), 1);
}

// The press starts a timer with a first wait of 400 ms, after which the interval drops to 100 ms
// and the value climbs for as long as the button is down.
TEST_F(EditorControls, SpinButtonRepeatsAfterADelayWhileHeld)
{
    openAs(etSpin, 1, 1, "0");
    TZebTimerSpeedButton* up = grid->SpinEditor()->Button()->UpButton();
    QTest::mousePress(up, Qt::LeftButton);
    EXPECT_TRUE(up->Repeating());
    EXPECT_EQ(up->RepeatInterval(), 400);
    EXPECT_EQ(grid->SpinEditor()->Value(), 0) << "the press alone does not step";
    // The 5000 ms are an upper limit for slow machines: both waits keep the event loop running and
    // end as soon as their condition holds.
    QTRY_COMPARE_WITH_TIMEOUT(up->RepeatInterval(), 100, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(grid->SpinEditor()->Value() >= 2, 5000);
    QTest::mouseRelease(up, Qt::LeftButton);
    EXPECT_FALSE(up->Repeating());
    // Read after the release, so that a step made by the release itself would not count as a
    // repeat. The 250 ms that follow are longer than two intervals, enough for a running timer to
    // show.
    const int after = grid->SpinEditor()->Value();
    QTest::qWait(250);
    EXPECT_EQ(grid->SpinEditor()->Value(), after) << "released: no more steps";
}

// Completion ignores case and keeps what was typed: "ap" finds "Apple" and becomes "apple", with
// the added "ple" selected so that further typing replaces it.
TEST_F(EditorControls, ComboCompletesFromItsItemsAndSizesItsList)
{
    grid->SetLookup(true);
    grid->AddEditorListItem("Apple");
    grid->AddEditorListItem("Apricot");
    grid->AddEditorListItem("A much longer item than the column is wide");
    grid->Navigation().SetAutoComboDropSize(true);
    openAs(etDropDown, 1, 1, "");
    TGridCombo* combo = grid->ComboEditor();
    type("ap");
    EXPECT_EQ(combo->currentText(), "apple");
    EXPECT_EQ(combo->lineEdit()->selectedText(), "ple");
    key(Qt::Key_Delete);
    EXPECT_EQ(combo->currentText(), "ap") << "Delete removes the completion without completing again";
    // After Delete the text is "ap" again, so this makes "apr", which rules out "Apple" and
    // completes to "apricot". Enter then writes it in the typed case, not as the item's "Apricot".
    type("r");
    EXPECT_EQ(combo->currentText(), "apricot");
    EXPECT_GT(combo->view()->minimumWidth(), combo->width()) << "the list is as wide as its widest item";
    key(Qt::Key_Return);
    EXPECT_EQ(cell(1, 1), "apricot");
}

TEST_F(EditorControls, OpenComboListKeepsUpDownAndLeavesOnLeft)
{
    grid->AddEditorListItem("one");
    grid->AddEditorListItem("two");
    grid->AddEditorListItem("three");
    // The cell's text matches no item, so the list falls back to its first one; the later Down
    // therefore lands on "two".
    openAs(etDropDownList, 2, 2, "nothing like it");
    TGridCombo* combo = grid->ComboEditor();
    EXPECT_EQ(combo->currentText(), "one") << "the list opens on the first item";
    combo->showPopup();
    ASSERT_TRUE(combo->view()->isVisible());
    // Keys go to the list view, not the combo, since the open list is what receives them. Down is
    // kept by the list, while Left ends editing, writes the chosen item and moves the cursor from
    // column 2 to column 1.
    QTest::keyClick(combo->view(), Qt::Key_Down);
    EXPECT_TRUE(grid->EditorControlShown()) << "Down moves in the list";
    QTest::keyClick(combo->view(), Qt::Key_Left);
    EXPECT_FALSE(grid->EditorControlShown());
    EXPECT_EQ(cursor(), (TGridCoord{1, 2}));
    EXPECT_EQ(cell(2, 2), "two") << "the item chosen in the list";
}

// One combo serves both kinds; switching between them must not close the editor once the
// event loop has tidied up after the switch (the first list opening switches too: the combo
// starts as a drop-down).
TEST_F(EditorControls, ComboStaysOpenAcrossItsStyleChanges)
{
    grid->AddEditorListItem("Apple");
    // Covers the switch in both directions and one repeat of the same kind, where no switch takes
    // place.
    const TEditorType kinds[] = {etDropDownList, etDropDown, etDropDownList, etDropDownList, etDropDown};
    for (TEditorType k : kinds) {
        SCOPED_TRACE(kKindNames[k]);
        openAs(k, 2, 2, "Apple");
        // Objects given to deleteLater are not removed by processEvents called from here, so their
        // deletion is forced first. A leftover of the old style that took the focus or the editor
        // with it would show in the checks below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_TRUE(grid->EditorControlShown());
        EXPECT_TRUE(grid->ComboEditor()->isVisible());
        EXPECT_TRUE(grid->ComboEditor()->hasFocus());
        key(Qt::Key_Escape);
        EXPECT_FALSE(grid->EditorControlShown());
    }
}

// Every control wears the grid's font, as the text editor does.
TEST_F(EditorControls, ControlsWearTheGridsFont)
{
    grid->Font().SetName(QStringLiteral("DejaVu Sans Mono"));
    grid->Font().SetHeight(-17);
    grid->SetDefaultRowHeight(30);
    grid->AddEditorListItem("7");
    // The expected font goes through the grid's own conversion at its screen resolution, so the
    // pixel sizes can be compared on any display.
    const QFont gridFont = grid->Font().ToQFont(grid->logicalDpiX());
    struct Case {
        TEditorType kind;
        QWidget* control;
    };
    // The controls are fetched once before any opens, and the checks rely on the grid reusing
    // them: one combo serves two kinds and one date editor serves both date and time.
    const Case cases[] = {
        {etSpin, grid->SpinEditor()},         {etDropDown, grid->ComboEditor()}, {etDropDownList, grid->ComboEditor()},
        {etEllipsis, grid->EllipsisEditor()}, {etUnitEdit, grid->UnitEditor()},  {etCheckBox, grid->CheckBoxEditor()},
        {etDate, grid->GetDateEditor()},      {etTime, grid->GetDateEditor()},   {etButton, grid->ButtonEditor()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(kKindNames[c.kind]);
        openAs(c.kind, 1, 1, "7");
        ASSERT_TRUE(c.control->isVisible());
        EXPECT_EQ(c.control->font().pixelSize(), gridFont.pixelSize());
        EXPECT_EQ(c.control->font().family(), gridFont.family());
        key(Qt::Key_Escape);
        grid->HideEditor();
        grid->setFocus();
    }
}

// A date or a list item in a narrow column is read whole: the editor grows beyond the cell to
// its text and its button.
TEST_F(EditorControls, DateAndListEditorsGrowToTheirText)
{
    grid->AddEditorListItem("Lamborghini");
    // At 40 pixels the column is too narrow for these texts, so a control kept to the cell's width
    // would fail the width check.
    grid->SetColWidths(1, 40);
    struct Case {
        TEditorType kind;
        const char* text;
    };
    const Case cases[] = {{etDate, "15/06/2019"},
                          {etDateUpDown, "15/06/2019"},
                          {etTime, "10:00:00"},
                          {etDropDownList, "Lamborghini"},
                          {etDropDown, "Lamborghini"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(kKindNames[c.kind]);
        openAs(c.kind, 1, 1, c.text);
        // The cast gives both branches one common type, without which the conditional expression
        // would not compile.
        QWidget* control = c.kind == etDropDown || c.kind == etDropDownList ? static_cast<QWidget*>(grid->ComboEditor())
                                                                            : grid->GetDateEditor();
        ASSERT_TRUE(control->isVisible());
        // Measured on the text the control really displays, which need not be the text put into
        // the cell.
        const QString shown =
            control == grid->ComboEditor() ? grid->ComboEditor()->currentText() : grid->GetDateEditor()->text();
        // The 16 pixels are the least room wanted beside the text for the button and margins. The
        // left edge stays on the cell's, so the control grows to the right.
        EXPECT_GE(control->width(), control->fontMetrics().horizontalAdvance(shown) + 16) << shown.toStdString();
        EXPECT_EQ(control->x(), grid->CellRect(1, 1).Left);
        key(Qt::Key_Escape);
        grid->HideEditor();
        grid->setFocus();
    }
}

// The check box and the date editors are opaque, the check box in the grid's colour, the
// flat date editors in the window colour: neither the cell's own text nor the grid's focus
// frame shows through beside them.
TEST_F(EditorControls, CheckBoxAndDateEditorsHideTheCellBelow)
{
    // Yellow differs from the window colour, so the check can tell which of the two a control was
    // filled with.
    grid->SetColor(vcl::clYellow);
    struct Case {
        TEditorType kind;
        QWidget* control;
        vcl::TColor colour;
    };
    const Case cases[] = {{etCheckBox, grid->CheckBoxEditor(), vcl::clYellow},
                          {etDate, grid->GetDateEditor(), vcl::clWindow},
                          {etDateUpDown, grid->GetDateEditor(), vcl::clWindow},
                          {etTime, grid->GetDateEditor(), vcl::clWindow}};
    for (const Case& c : cases) {
        SCOPED_TRACE(kKindNames[c.kind]);
        openAs(c.kind, 1, 1, c.kind == etTime ? "10:00:00" : c.kind == etCheckBox ? "Paid" : "17/12/2026");
        ASSERT_TRUE(c.control->isVisible());
        // The control is drawn into an image and sampled at its upper and lower left corners. For
        // the check box a point near the right edge is added, which lies beyond the short caption
        // "Paid".
        const QImage drawn = c.control->grab().toImage();
        const QColor colour = vcl::ColorToQColor(c.colour);
        EXPECT_EQ(drawn.pixelColor(0, 0), colour);
        EXPECT_EQ(drawn.pixelColor(0, drawn.height() - 1), colour);
        if (c.kind == etCheckBox) {
            EXPECT_EQ(drawn.pixelColor(drawn.width() - 2, drawn.height() / 2), colour) << "beside the caption";
        }
        key(Qt::Key_Escape);
    }
}

// The handler gets the text by reference and changes it in place. Its answer goes into both the
// edit and the cell at once, without Enter, so the later Esc has nothing to take back.
TEST_F(EditorControls, EllipsisButtonAsksTheHandlerAndTheCellTakesItsAnswer)
{
    grid->OnEllipsClick = [](QObject*, int col, int row, QString& s) {
        EXPECT_EQ(col, 1);
        EXPECT_EQ(row, 1);
        EXPECT_EQ(s, "old");
        s = "x";
    };
    openAs(etEllipsis, 1, 1, "old");
    QTest::mouseClick(grid->EllipsisEditor()->Button()->SpeedButton(), Qt::LeftButton);
    EXPECT_EQ(grid->EllipsisEditor()->text(), "x");
    EXPECT_EQ(cell(1, 1), "x");
    EXPECT_TRUE(grid->EllipsisEditor()->hasFocus()) << "the edit takes the focus back";
    key(Qt::Key_Escape);
    EXPECT_EQ(cell(1, 1), "x");
}

// The text is cut right after the number and the rest is kept as it is, blank included: "3.5 m2"
// gives "3.5" and " m2", so typing 12 writes "12 m2".
TEST_F(EditorControls, UnitEditorSplitsAtTheNumberAndOffersItsUnits)
{
    openAs(etUnitEdit, 1, 1, "3.5 m2");
    TGridUnitEditBtn* unit = grid->UnitEditor();
    EXPECT_EQ(unit->text(), "3.5");
    EXPECT_EQ(unit->UnitID(), " m2");
    unit->selectAll();
    type("12");
    key(Qt::Key_Return);
    EXPECT_EQ(cell(1, 1), "12 m2");

    unit->SetUnits({"kg", "g", "mg"});
    openAs(etUnitEdit, 1, 2, "7kg");
    QTest::mouseClick(unit->Button()->SpeedButton(), Qt::LeftButton);
    // The menu is reached as the active popup, which works because the click returns while the
    // menu is still open.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().size(), 3);
    // The first Down lands on "kg" and the second on "g", which Enter picks. That changes the unit
    // in the editor; the second Enter, sent to the editor, is followed by the check of the cell.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(unit->UnitID(), "g");
    key(Qt::Key_Return);
    EXPECT_EQ(cell(1, 2), "7g");
}

// Toggling the check box leaves its caption in the cell. The button shows the handler's answer as
// its new caption, but Esc brings back the cell's "start", unlike the ellipsis editor, whose
// answer outlasts Esc.
TEST_F(EditorControls, CheckBoxAndButtonEditorsWriteNothing)
{
    openAs(etCheckBox, 1, 1, "caption");
    EXPECT_EQ(grid->CheckBoxEditor()->text(), "caption");
    key(Qt::Key_Space);
    EXPECT_TRUE(grid->CheckBoxEditor()->isChecked());
    key(Qt::Key_Escape);
    EXPECT_EQ(cell(1, 1), "caption");

    int clicks = 0;
    grid->OnEllipsClick = [&](QObject*, int, int, QString& s) {
        ++clicks;
        s = "pressed";
    };
    openAs(etButton, 2, 1, "start");
    EXPECT_EQ(grid->ButtonEditor()->text(), "start");
    key(Qt::Key_Space);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(grid->ButtonEditor()->text(), "pressed");
    key(Qt::Key_Escape);
    EXPECT_EQ(cell(2, 1), "start") << "Esc puts back the text the cell had when editing began";
    EXPECT_FALSE(grid->EditorControlShown());
    // Opened again because Esc closed it. Right leaves for the next column without pressing the
    // button, so the click count stays at 1.
    openAs(etButton, 2, 1, "start");
    key(Qt::Key_Right);
    EXPECT_EQ(cursor(), (TGridCoord{3, 1}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EditorControls, DateEditorMovesBetweenFieldsAndWritesOnlyChanges)
{
    openAs(etDate, 1, 1, "17/12/2026");
    TGridDatePicker* date = grid->GetDateEditor();
    EXPECT_EQ(date->date(), QDate(2026, 12, 17));
    // Starts from a known field, so that Right must lead to the month and not out of the cell.
    date->setCurrentSection(QDateTimeEdit::DaySection);
    key(Qt::Key_Right);
    EXPECT_EQ(date->currentSection(), QDateTimeEdit::MonthSection);
    EXPECT_TRUE(grid->EditorControlShown());
    // Changed by code in place of typing; Enter then writes the new date with leading zeros, as
    // "02/01/2027".
    date->setDate(QDate(2027, 1, 2));
    key(Qt::Key_Return);
    EXPECT_EQ(cell(1, 1), "02/01/2027");

    openAs(etTime, 1, 2, "10:30:00");
    // The editor now holds 11:00 while the cell still has 10:30, so Esc has a real change to drop.
    grid->GetDateEditor()->setTime(QTime(11, 0));
    key(Qt::Key_Escape);
    EXPECT_EQ(cell(1, 2), "10:30:00") << "Esc keeps the cell's time";
}

}  // namespace
