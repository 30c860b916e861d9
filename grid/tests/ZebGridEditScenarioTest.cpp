// A user's editing session across the awkward cases: an empty grid cell, a huge text, names
// beyond ASCII, a cell the spin editor cannot read, a row that vanishes under an open editor,
// a scroll and a click elsewhere while a control is open, and a one-cell grid.
#include "grid/testsupport/ZebGridEditTestSupport.h"

#include "grid/ZebGridEditors.h"

using namespace zebgrid;

using namespace edittest;
using vcl::TGridCoord;

namespace {

QPoint CellCentre(TZebStringGrid* grid, int col, int row)
{
    const vcl::TRect r = grid->CellRect(col, row);
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

TEST_F(EditGrid, AUserEditsThroughEveryKindOfEditor)
{
    std::map<int, TEditorType> kinds = {{1, etText}, {2, etSpin}, {3, etDropDown}, {4, etEllipsis}};
    grid->SetRowCount(60);
    grid->OnGetEditorType = [&](QObject*, int col, int, TEditorType& k) { k = kinds[col]; };
    grid->Navigation().SetAdvanceOnEnter(true);
    grid->AddEditorListItem(QString::fromUtf8("Ωmega"));
    grid->AddEditorListItem("Zeta");
    grid->SetLookup(true);

    // An empty text cell: type, Enter moves on and opens the spin editor there.
    grid->SetCells(1, 1, "");
    grid->SetCells(2, 1, "41");
    grid->SetCol(1);
    grid->SetRow(1);
    type(QString::fromUtf8("straße"));
    key(Qt::Key_Return);
    EXPECT_EQ(cell(1, 1), QString::fromUtf8("straße"));
    EXPECT_EQ(cursor(), (TGridCoord{2, 1}));
    ASSERT_TRUE(grid->EditorControlShown());
    key(Qt::Key_PageUp);
    key(Qt::Key_Escape);
    EXPECT_EQ(cell(2, 1), "41") << "Esc leaves the spin's step unwritten";

    // The spin column cannot read "abc": the error is shown, no editor, the cell stays.
    grid->SetCells(2, 2, "abc");
    grid->SetRow(2);
    key(Qt::Key_F2);
    EXPECT_FALSE(grid->EditorControlShown());
    EXPECT_EQ(cell(2, 2), "abc");
    EXPECT_EQ(services.Messages(), QStringList({"Cell does not contain integer value."}));
    grid->HideEditor();

    // A huge text in the text editor: typed at its end, then Esc brings it back.
    const QString huge(200000, QLatin1Char('x'));
    grid->SetCells(1, 3, huge);
    open(1, 3);
    type("y");
    EXPECT_EQ(cell(1, 3).size(), huge.size() + 1);
    key(Qt::Key_Escape);
    EXPECT_EQ(cell(1, 3), huge);
    grid->HideEditor();

    // The combo completes a name beyond ASCII; a click on another cell commits it.
    grid->SetCells(3, 4, "");
    open(3, 4);
    ASSERT_TRUE(grid->EditorControlShown());
    type(QString::fromUtf8("Ω"));
    EXPECT_EQ(grid->ComboEditor()->currentText(), QString::fromUtf8("Ωmega"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, 1, 5));
    EXPECT_FALSE(grid->EditorControlShown());
    EXPECT_EQ(cell(3, 4), QString::fromUtf8("Ωmega"));
    EXPECT_EQ(cursor(), (TGridCoord{1, 5}));

    // The same combo as a pick list: it stays open while the event loop runs, Up picks the
    // item above, Enter writes it and moves on into the next editor, Esc leaves that one.
    kinds[3] = etDropDownList;
    grid->SetCells(3, 5, "zeta");
    open(3, 5);
    QTest::qWait(20);
    ASSERT_TRUE(grid->EditorControlShown());
    EXPECT_EQ(grid->ComboEditor()->currentText(), "Zeta");
    key(Qt::Key_Up);
    key(Qt::Key_Return);
    EXPECT_EQ(cell(3, 5), QString::fromUtf8("Ωmega"));
    EXPECT_EQ(cursor(), (TGridCoord{4, 5}));
    key(Qt::Key_Escape);
    EXPECT_FALSE(grid->EditorControlShown());
    kinds[3] = etDropDown;

    // The row under an open editor vanishes: leaving writes into no other cell.
    grid->SetCells(4, 6, "keep");
    grid->SetCells(4, 7, "below");
    open(4, 6);
    ASSERT_TRUE(grid->EditorControlShown());
    grid->EllipsisEditor()->setText("typed");
    grid->SetRowCount(6);
    other->setFocus();
    EXPECT_FALSE(grid->EditorControlShown());
    EXPECT_EQ(grid->RowCount(), 6);
    grid->setFocus();

    // A scroll takes an open control off its cell and commits it to that cell.
    grid->SetRowCount(60);
    grid->SetCells(4, 2, "before");
    open(4, 2);
    grid->EllipsisEditor()->setText("after");
    grid->SetTopRow(20);
    EXPECT_FALSE(grid->EditorControlShown());
    EXPECT_EQ(cell(4, 2), "after");
    grid->SetTopRow(1);

    // A one-cell grid: Enter walks nowhere and ends.
    grid->OnGetEditorType = nullptr;
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    grid->SetColCount(1);
    grid->SetRowCount(1);
    grid->SetCells(0, 0, "");
    grid->setFocus();
    type("one");
    key(Qt::Key_Return);
    EXPECT_EQ(cell(0, 0), "one");
    EXPECT_EQ(cursor(), (TGridCoord{0, 0}));
    grid->checkConsistency();
}

// Editors opened by the mouse are those F2 opens: the first click puts the cursor on the
// cell, the second opens its editor. The pick list is what the user sees over the cell and
// takes the typing; the text editor wears the cell's colour.
TEST_F(EditGrid, EditorsOpenedByAClickAreThoseOfTheKeyboard)
{
    for (const char* car : {"BMW", "Ferrari", "Porsche"})
        grid->AddEditorListItem(car);
    grid->OnGetEditorType = [](QObject*, int col, int, TEditorType& k) {
        if (col == 2)
            k = etDropDownList;
    };
    grid->OnGetCellColor = [](QObject*, int, int col, vcl::TGridDrawState, vcl::TBrush& brush, vcl::TFont&) {
        if (col == 1)
            brush.SetColor(vcl::clYellow);
    };
    enum How { ByClicks, ByF2 };
    for (How how : {ByClicks, ByF2}) {
        for (int row : {1, 2}) {  // the first opening of each editor, and a later one
            SCOPED_TRACE((how == ByClicks ? "clicks, row " : "F2, row ") + std::to_string(row));
            const int r = how == ByClicks ? row : row + 2;
            auto openAt = [&](int col) {
                if (how == ByF2) {
                    open(col, r);
                    return;
                }
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, col, r));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, col, r), 600);
            };

            grid->SetCells(2, r, "Porsche");
            openAt(2);
            QApplication::processEvents();
            ASSERT_TRUE(grid->EditorControlShown());
            QWidget* seen = grid->viewport()->childAt(CellCentre(grid, 2, r));
            EXPECT_TRUE(seen == grid->ComboEditor() || grid->ComboEditor()->isAncestorOf(seen))
                << "the pick list, not another editor, lies over the cell";
            EXPECT_EQ(focus(), grid->ComboEditor());
            QTest::qWait(QApplication::keyboardInputInterval() + 20);  // a new search in the list
            type("F");
            EXPECT_EQ(grid->ComboEditor()->currentText(), "Ferrari");
            key(Qt::Key_Return);
            EXPECT_EQ(cell(2, r), "Ferrari");
            EXPECT_FALSE(grid->EditorControlShown());

            openAt(1);
            ASSERT_TRUE(editorOpen());
            EXPECT_EQ(editor()->palette().color(QPalette::Base), QColor(Qt::yellow));
            key(Qt::Key_Escape);
            grid->HideEditor();
        }
    }
}

}  // namespace
