// An open editor while rows or columns move, vanish or are replaced: it commits to its own cell
// before anything moves, and nothing is written afterwards by the position it was opened on.
#include "grid/testsupport/ZebGridTestSupport.h"

#include "grid/ZebGridEditors.h"
#include "platform/testsupport/TempDir.h"
#include "platform/vcl/AppServices.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using zebtest::TestGrid;

// A record is its make and cylinders, found under their headers wherever the columns went.
using Records = std::vector<QString>;

// Column 0 has no header because Fill puts the row numbers there.
const QStringList kHeaders = {"", "Make", "Cylinders"};
// Makes and cylinders belong together by index, and entry i stands in grid row i + 1, below the
// header. The makes are all different, so each record can be told from the others.
const QStringList kMakes = {"Audi", "Opel", "BMW", "Porsche", "Ferrari", "Mercedes"};
// Ferrari's 8 is the largest value: an ascending sort takes it from row 5 to row 6 and a
// descending one to row 1, so the position the editor was opened on then belongs to another car.
const QStringList kCylinders = {"4", "4", "6", "6", "8", "6"};
constexpr int kEditRow = 5;  // Ferrari
constexpr int kMakeCol = 1;

// The row count comes from makes, and cylinders is read by the same index, so it must be at least
// as long. Both sizes are set before the cells are written.
void Fill(TZebStringGrid& grid, const QStringList& makes, const QStringList& cylinders)
{
    grid.SetColCount(3);
    grid.SetRowCount(int(makes.size()) + 1);
    for (int c = 0; c < 3; ++c)
        grid.SetCells(c, 0, kHeaders[c]);
    for (int r = 1; r < grid.RowCount(); ++r) {
        grid.SetCells(0, r, QString::number(r));
        grid.SetCells(1, r, makes[r - 1]);
        grid.SetCells(2, r, cylinders[r - 1]);
    }
}

// Builds the expected side in the form the grid reader below produces, such as "Audi / 4". Sorting
// drops the row order, so a sort or a move compares equal while a lost, doubled or altered record
// does not.
Records RecordsOf(const QStringList& makes, const QStringList& cylinders)
{
    Records records;
    for (int i = 0; i < makes.size(); ++i)
        records.push_back(makes[i] + " / " + cylinders[i]);
    std::sort(records.begin(), records.end());
    return records;
}

// Every record of the grid, parked rows included; records without a make or cylinders are left out.
Records RecordsOf(const TZebStringGrid& grid)
{
    int make = kMakeCol, cylinders = 2;  // where they are when the header row was cleared
    // The bound is the real column count, so that Make is still found after HideColumn has taken
    // it out of view. If Cylinders was deleted the index stays 2, and the expected records count
    // on an empty text from there.
    for (int c = 0; c < grid.RealColCount(); ++c) {
        if (grid.Cells(c, 0) == "Make")
            make = c;
        if (grid.Cells(c, 0) == "Cylinders")
            cylinders = c;
    }
    Records records;
    // Blank rows, as InsertRows or a raised row count add them, are dropped. A record with one
    // half missing is kept, so a lost cylinder count shows as "Audi / ".
    const auto add = [&](const QString& m, const QString& n) {
        if (!m.isEmpty() || !n.isEmpty())
            records.push_back(m + " / " + n);
    };
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
        add(grid.Cells(make, r), grid.Cells(cylinders, r));
    // Rows put away by hiding, filtering or contracting are outside RowCount and have to be
    // gathered separately. Here value() gives an empty text for a column beyond the row's items.
    for (int i = 0; i < grid.HiddenRowCount(); ++i) {
        const QStringList items = grid.HiddenRowItem(i).Items();
        add(items.value(make), items.value(cylinders));
    }
    std::sort(records.begin(), records.end());
    return records;
}

// Matching by the start of the record removes "Ferrarix / 8" as well as "Ferrari / 8", so one
// expectation serves the edited and the unedited run.
void Remove(Records& records, const QString& make)
{
    records.erase(std::remove_if(records.begin(), records.end(), [&](const QString& r) { return r.startsWith(make); }),
                  records.end());
}

struct EditorChange : ::testing::Test {
    vcl::RecordingAppServices services;
    // Refers to services, which therefore has to be declared first. Members are destroyed in
    // reverse order, so the form and its grid go while both still exist.
    vcl::ScopedAppServices scopedServices{services};
    testsupport::TempDir dir;
    std::unique_ptr<QWidget> form;
    // Owned by the form, like other. Both pointers are replaced with each makeGrid, so a pointer
    // kept from an earlier round is dangling.
    TestGrid* grid = nullptr;
    QLineEdit* other = nullptr;
    // The handler set in makeGrid reads this each time the grid asks, so it must be set before the
    // grid could open an editor.
    TEditorType kind = etText;

    // A fresh form for each case: the grid of six cars, focused, editing (and always editing).
    void makeGrid(bool alwaysShow)
    {
        form = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(form.get());
        // Created without a parent; adding it to the form's layout makes the form its owner.
        grid = new TestGrid;
        other = new QLineEdit;
        layout->addWidget(grid);
        layout->addWidget(other);
        Fill(*grid, kMakes, kCylinders);
        grid->AddEditorListItem("Ferrari");
        grid->OnGetEditorType = [this](QObject*, int, int, TEditorType& editor) { editor = kind; };
        // Row moving is switched on for the dragged row among the operations; the other options of
        // the grid are kept.
        vcl::TGridOptions options = grid->Options() + vcl::goEditing + vcl::goRowMoving;
        if (alwaysShow)
            options.Include(vcl::goAlwaysShowEditor);
        grid->SetOptions(options);
        form->resize(420, 320);
        form->show();
        // Keyboard focus needs an active window, and openEditor finds the editor through the focus
        // widget.
        QApplication::setActiveWindow(form.get());
        grid->setFocus();
        QApplication::processEvents();
    }
    // The editor of the kind on Ferrari, the caret at the end; "x" typed when edited.
    void openEditor(bool edited)
    {
        grid->SetRow(kEditRow);
        grid->SetCol(kMakeCol);
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && focus != grid) << "no editor opened";
        // Moving the caret to the end without selecting makes the typed x extend the text to
        // "Ferrarix"; over a selection it would replace the name.
        if (auto* combo = qobject_cast<QComboBox*>(focus))
            combo->lineEdit()->end(false);
        if (edited)
            QTest::keyClick(QApplication::focusWidget(), 'x');
    }
    // The user goes on: the focus leaves the grid and the editor mode ends.
    void leave()
    {
        // The focus goes first, giving the editor its usual chance to commit, and the editor mode
        // ends after that. A late write to the old position would happen here, before the records
        // are compared.
        other->setFocus();
        QApplication::processEvents();
        grid->SetEditorMode(false);
    }
    // Writes a file for the load operations and returns its path. The save method passed in and
    // the extension in the name have to fit the load method that reads the file.
    QString saved(const QString& name, void (TZebStringGrid::*save)(const QString&))
    {
        TZebStringGrid source;
        // None of these makes occurs in the edited grid, so a car left over from before the load,
        // or an edit written after it, stands out.
        Fill(source, {"Fiat", "Seat", "Skoda", "Volvo", "Saab", "Lada"}, {"4", "4", "4", "5", "4", "4"});
        const QString path = QString::fromStdString((dir / name.toStdString()).string());
        (source.*save)(path);
        return path;
    }
    // The event goes to the viewport, where the grid takes its mouse input and to which CellRect
    // refers. The cell has to be in view.
    void clickCell(int col, int row, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const vcl::TRect r = grid->CellRect(col, row);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods,
                          QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    }
};

// Work is split so that only run happens under an open editor; a node row or the sort setting that
// an operation needs is put in place by prepare.
struct Operation {
    const char* name;
    std::function<void(EditorChange&)> prepare;  // before the editor opens
    std::function<void(EditorChange&)> run;
    // The records afterwards, from the records before (with the edit in them).
    std::function<void(Records&)> expect;
};

// Must list the same cars as saved(), since the three load operations expect exactly these
// records.
const Records kLoaded = RecordsOf({"Fiat", "Seat", "Skoda", "Volvo", "Saab", "Lada"}, {"4", "4", "4", "5", "4", "4"});

// Every operation that moves, removes, hides or replaces rows or columns, or sizes them all.
const std::vector<Operation>& Operations()
{
    const auto none = [](EditorChange&) {};
    // For operations that only rearrange, hide or add blank rows and columns: the records stay the
    // same, with the edit among them.
    const auto same = [](Records&) {};
    // Built on the first call and kept, so the returned reference stays valid. The local lambdas
    // are copied into the table.
    static const std::vector<Operation> operations = {
        {"SortRows", none,
         [](EditorChange& t) {
             // Ascending by cylinders, Ferrari goes to row 6 and a car with 6 cylinders takes row
             // 5, under the editor's old position.
             t.grid->SetSortColumn(2);
             t.grid->SortRows();
         },
         same},
        {"SortRows descending and full", none,
         [](EditorChange& t) {
             t.grid->SetSortColumn(2);
             t.grid->SetSortDirection(sdDescending);
             t.grid->SetSortFull(true);
             t.grid->SortRows();
         },
         same},
        {"SortRows asking a handler", none,
         [](EditorChange& t) {
             t.grid->OnCustomCompare = [](QObject*, QString a, QString b, int& res) { res = QString::compare(a, b); };
             t.grid->SetSortColumn(2);
             t.grid->SortRows();
         },
         same},
        {"QuickSortRows", none, [](EditorChange& t) { t.grid->QuickSortRows(2, 1, 6); }, same},
        {"SwapRows", none, [](EditorChange& t) { t.grid->SwapRows(kEditRow, 1); }, same},
        {"SortNodeGroups", [](EditorChange& t) { t.grid->AddNodeRow(1, 0); },
         [](EditorChange& t) {
             t.grid->SetSortColumn(2);
             t.grid->SortNodeGroups();
         },
         same},
        {"header click", [](EditorChange& t) { t.grid->SetSortShow(true); }, [](EditorChange& t) { t.clickCell(2, 0); },
         same},
        {"MoveRow", none, [](EditorChange& t) { t.grid->MoveRow(kEditRow, 1); }, same},
        {"MoveColumn", none, [](EditorChange& t) { t.grid->MoveColumn(1, 2); }, same},
        {"row dragged", none,
         [](EditorChange& t) {
             // Both rectangles are taken before the press, while the rows are still in place. The
             // drag runs in column 0, the fixed cells by which a row is moved.
             const vcl::TRect from = t.grid->CellRect(0, kEditRow), to = t.grid->CellRect(0, 1);
             QWidget* port = t.grid->viewport();
             QTest::mousePress(port, Qt::LeftButton, {}, QPoint(from.Left + 4, from.Top + 4));
             // A stop halfway lets the grid see a drag in progress before the pointer reaches row
             // 1.
             QTest::mouseMove(port, QPoint(from.Left + 4, (from.Top + to.Top) / 2));
             QTest::mouseMove(port, QPoint(to.Left + 4, to.Top + 4));
             QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(to.Left + 4, to.Top + 4));
         },
         same},
        {"DeleteRows", none, [](EditorChange& t) { t.grid->DeleteRows(2, 1); }, [](Records& r) { Remove(r, "Opel"); }},
        {"InsertRows", none, [](EditorChange& t) { t.grid->InsertRows(2, 2); }, same},
        {"DeleteCols", none, [](EditorChange& t) { t.grid->DeleteCols(2, 1); },
         [](Records& r) {
             // "Audi / 4" becomes "Audi / ": the separator stays, because the grid reader joins
             // the make with an empty cylinder text in the same way.
             for (QString& record : r)
                 record = record.section(" / ", 0, 0) + " / ";
         }},
        {"InsertCols", none, [](EditorChange& t) { t.grid->InsertCols(1, 1); }, same},
        {"HideRow", none, [](EditorChange& t) { t.grid->HideRow(2); }, same},
        {"HideColumn", none, [](EditorChange& t) { t.grid->HideColumn(kMakeCol); }, same},
        {"filter", none,
         [](EditorChange& t) {
             // The condition has to be complete before the filter is switched on. It keeps the
             // cars with 6 cylinders, so Ferrari with 8 is itself put away, and its edit must be
             // found among the hidden rows.
             TFilterData& item = t.grid->Filter().Add();
             item.SetColumn(2);
             item.SetCondition("6");
             t.grid->SetFilterActive(true);
         },
         same},
        {"ContractNodeRow", [](EditorChange& t) { t.grid->AddNodeRow(3, 3); },
         [](EditorChange& t) { t.grid->ContractNodeRow(3); }, same},
        {"ClearCells", none, [](EditorChange& t) { t.grid->ClearCells(); }, [](Records& r) { r.clear(); }},
        {"ClearRows of the edited row", none, [](EditorChange& t) { t.grid->ClearRows(kEditRow, 1); },
         [](Records& r) { Remove(r, "Ferrari"); }},
        {"RowCount lowered", none, [](EditorChange& t) { t.grid->SetRowCount(4); },
         [](Records& r) {
             // Four rows are the header and rows 1 to 3, so Audi, Opel and BMW remain and the
             // edited row is among those cut off.
             Remove(r, "Porsche");
             Remove(r, "Ferrari");
             Remove(r, "Mercedes");
         }},
        {"RowCount raised", none, [](EditorChange& t) { t.grid->SetRowCount(9); }, same},
        {"ColCount lowered", none, [](EditorChange& t) { t.grid->SetColCount(2); },
         [](Records& r) {
             for (QString& record : r)
                 record = record.section(" / ", 0, 0) + " / ";
         }},
        {"LoadFromFile", none,
         [](EditorChange& t) { t.grid->LoadFromFile(t.saved("cars.txt", &TZebStringGrid::SaveToFile)); },
         [](Records& r) { r = kLoaded; }},
        {"LoadFromCSV", none,
         [](EditorChange& t) { t.grid->LoadFromCSV(t.saved("cars.csv", &TZebStringGrid::SaveToCSV)); },
         [](Records& r) { r = kLoaded; }},
        {"LoadFromXLS", none,
         [](EditorChange& t) { t.grid->LoadFromXLS(t.saved("cars.xlsx", &TZebStringGrid::SaveAsXLS)); },
         [](Records& r) { r = kLoaded; }},
        {"Zoom", none, [](EditorChange& t) { t.grid->Zoom(2); }, same},
    };
    return operations;
}

// Each operation runs eight times: two kinds of editor, with and without the always shown editor,
// edited and not. Every round gets a fresh form, so one operation cannot disturb the next.
TEST_F(EditorChange, TheOpenEditorNeverWritesIntoAnotherRecord)
{
    const char* const kinds[] = {"text editor", "drop-down"};
    for (const Operation& op : Operations()) {
        for (TEditorType k : {etText, etDropDown}) {
            for (bool alwaysShow : {false, true}) {
                for (bool edited : {false, true}) {
                    SCOPED_TRACE(QStringLiteral("%1, %2%3, %4")
                                     .arg(op.name, kinds[k == etDropDown], alwaysShow ? ", always shown" : "",
                                          edited ? "edited" : "not edited")
                                     .toStdString());
                    // Set before makeGrid, because an always shown editor may ask for its kind
                    // while the grid is being built.
                    kind = k;
                    makeGrid(alwaysShow);
                    op.prepare(*this);
                    openEditor(edited);
                    QStringList makes = kMakes;
                    if (edited)
                        makes[kEditRow - 1] += "x";
                    // The edit is part of the starting records since it must be committed before
                    // the operation runs. The operation's own effect is then applied on top, which
                    // may remove the edited car again.
                    Records expected = RecordsOf(makes, kCylinders);
                    op.expect(expected);
                    op.run(*this);
                    leave();
                    // A write by the old position shows up here: after the ascending sort it would
                    // put Ferrari's text over the make of the car now in row 5, losing one record
                    // and doubling another.
                    EXPECT_EQ(RecordsOf(*grid), expected);
                    grid->checkConsistency();
                    EXPECT_TRUE(services.Messages().isEmpty()) << services.Messages().join("; ").toStdString();
                    // The recorder outlives the rounds, so a message left in it would be blamed on
                    // the next operation too.
                    services.events.clear();
                }
            }
        }
    }
}

// The commit is the one leaving the cell makes: the edited cell is validated where it stands,
// a refusal brings its old text back before the rows move, and the next click compares the cell
// under the cursor, wherever the rows went.
TEST_F(EditorChange, ARefusedEditIsTakenBackBeforeTheRowsMove)
{
    makeGrid(false);
    struct Call {
        int col, row;
        QString value;
    };
    std::vector<Call> calls;
    grid->OnCellValidate = [&](QObject*, int col, int row, QString& value, bool& valid) {
        calls.push_back({col, row, value});
        // The value is left alone, so the refusal brings back "Ferrari" instead of writing a
        // replacement.
        valid = false;
    };
    clickCell(kMakeCol, kEditRow);
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClick(QApplication::focusWidget(), 'x');
    grid->SetSortColumn(2);
    grid->SortRows();
    // Exactly one call: the refused edit is not offered again once the rows have moved. It also
    // has to hold before calls[0] is read.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].col, kMakeCol);
    // The row is still 5, although the sort then takes Ferrari to row 6; this shows that
    // validation came before the move.
    EXPECT_EQ(calls[0].row, kEditRow);
    EXPECT_EQ(calls[0].value, "Ferrarix");
    EXPECT_EQ(RecordsOf(*grid), RecordsOf(kMakes, kCylinders));
    // This click leaves the cursor's cell after the sort. Its text has not changed since, so the
    // handler must not be called a second time.
    clickCell(2, 2);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(RecordsOf(*grid), RecordsOf(kMakes, kCylinders));
}

}  // namespace

namespace {

// After sizes change or the view scrolls, an open editor lies over its cell again or is
// closed, whether or not the grid kept the focus (a click on another control takes it).
TEST_F(EditorChange, TheOpenEditorStaysOverItsCell)
{
    struct Change {
        const char* name;
        bool staysOpen;  // false: it may also close (or hide while its cell is out of view)
        std::function<void(TestGrid&)> run;
    };
    const Change changes[] = {
        {"default row height", true, [](TestGrid& g) { g.SetDefaultRowHeight(12); }},
        {"a row above taller", true, [](TestGrid& g) { g.SetRowHeights(2, 45); }},
        {"every row height", true, [](TestGrid& g) { g.SetAllRowHeights(std::vector<int>(7, 30)); }},
        {"a column on the left wider", true, [](TestGrid& g) { g.SetColWidths(0, 90); }},
        {"grid lines", true, [](TestGrid& g) { g.SetGridLineWidth(4); }},
        {"scrolled by code", false,
         [](TestGrid& g) {
             // Seven rows of 70 need 490 pixels, more than the form's height of 320, so setting
             // the top row really scrolls.
             g.SetDefaultRowHeight(70);
             g.SetTopRow(4);
         }},
        {"zoom", false, [](TestGrid& g) { g.Zoom(3); }},
        {"its row moved", false, [](TestGrid& g) { g.MoveRow(kEditRow, 2); }},
    };
    for (const Change& change : changes) {
        for (TEditorType k : {etText, etDropDown}) {
            for (bool focusElsewhere : {false, true}) {
                for (bool alwaysShow : {false, true}) {
                    SCOPED_TRACE(QStringLiteral("%1, %2%3%4")
                                     .arg(change.name, k == etText ? "text editor" : "drop-down",
                                          focusElsewhere ? ", focus elsewhere" : "", alwaysShow ? ", always shown" : "")
                                     .toStdString());
                    kind = k;
                    makeGrid(alwaysShow);
                    openEditor(false);
                    // The pointer is taken while the editor is open, so the same widget is
                    // examined after the change. The casts give both branches one type.
                    QWidget* editor = k == etText ? static_cast<QWidget*>(grid->InplaceEditor())
                                                  : static_cast<QWidget*>(grid->ComboEditor());
                    if (focusElsewhere) {
                        other->setFocus();
                        QApplication::processEvents();
                    }
                    change.run(*grid);
                    QApplication::processEvents();
                    // Being open takes both a visible widget and the grid's own view of it:
                    // EditorMode for the text editor, EditorControlShown for the drop-down.
                    const bool open = k == etText ? editor->isVisible() && grid->EditorMode()
                                                  : editor->isVisible() && grid->EditorControlShown();
                    // A control commits and closes when the focus leaves it.
                    if (change.staysOpen && !(k != etText && focusElsewhere)) {
                        // A text editor has to survive a size change even with the focus
                        // elsewhere; a drop-down only while it kept the focus.
                        EXPECT_TRUE(open);
                    }
                    if (!open)
                        continue;
                    // Read after the change and from the cursor, not from kEditRow, since moving
                    // the row can take the edited cell elsewhere.
                    const vcl::TRect cell = grid->CellRect(grid->Col(), grid->Row());
                    EXPECT_EQ(editor->geometry().topLeft(), QPoint(cell.Left, cell.Top));
                    EXPECT_EQ(editor->height(), cell.Height());
                    // Only a lower bound, so an editor may reach beyond its cell but must not
                    // leave part of it uncovered.
                    EXPECT_GE(editor->width(), cell.Width());
                }
            }
        }
    }
}

}  // namespace
