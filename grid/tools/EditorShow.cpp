// Shows a grid whose columns each use one editor kind, for looking at the editors as a user
// does (under Xvfb with a window manager, driven by xdotool):
//   build/grid/zebgrid_editor_show [column to open]
// With a column the cursor starts there on row 1 and its editor is opened.
#include "grid/ZebGrid.h"
#include "grid/ZebGridEditors.h"
#include "grid/testsupport/ShowCommandLine.h"

#include <QApplication>
#include <QVBoxLayout>

#include <algorithm>

using namespace zebgrid;

// One table pairs each title and sample text with an editor kind, and the column count, the header
// row, the cell texts and the answer of OnGetEditorType all come from it. Grid column 0 holds the
// row numbers, so table entry c sits in grid column c + 1. A column given on the command line is
// used last, once the form is shown.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QStringList args =
        zebtest::ShowArguments(parser, app, QStringLiteral("A grid whose columns each use one editor kind."),
                               {{QStringLiteral("column"), QStringLiteral("The column whose editor opens on row 1.")}});
    // Starts true because toInt runs only when an argument is given; without one the check below
    // passes.
    bool columnOk = true;
    const int column = args.isEmpty() ? 0 : args[0].toInt(&columnOk);
    if (!columnOk)
        zebtest::ShowUsageError(parser, QStringLiteral("'%1' is no column.").arg(args[0]));
    struct Column {
        const char* title;
        TEditorType kind;
        const char* text;
    };
    const Column columns[] = {
        {"Text", etText, "Lisboa"},
        {"Digits", etDigits, "1024"},
        {"Spin", etSpin, "42"},
        {"Drop-down", etDropDown, "Pear"},
        {"List", etDropDownList, "Apple"},
        {"Ellipsis", etEllipsis, "notes.txt"},
        {"Unit", etUnitEdit, "12.5 kg"},
        {"Check", etCheckBox, "Paid"},
        {"Date", etDate, "17/12/2026"},
        {"Up-down", etDateUpDown, "01/02/2027"},
        {"Time", etTime, "09:30:00"},
        {"Button", etButton, "Run"},
        {"Password", etPassword, "secret"},
        {"Title", etTitleCase, "Henry III"},
    };
    const int count = int(std::size(columns));
    QWidget form;
    form.setWindowTitle(QStringLiteral("Editors"));
    auto* layout = new QVBoxLayout(&form);
    // Made without a parent: adding it to the layout hands it to the form, which deletes it.
    auto* grid = new TZebStringGrid;
    layout->addWidget(grid);
    grid->SetColCount(count + 1);
    grid->SetRowCount(6);
    grid->SetDefaultColWidth(84);
    grid->SetOptions(grid->Options() + vcl::goEditing);
    for (int c = 0; c < count; ++c) {
        grid->SetCells(c + 1, 0, QString::fromUtf8(columns[c].title));
        for (int r = 1; r < grid->RowCount(); ++r)
            grid->SetCells(c + 1, r, QString::fromUtf8(columns[c].text));
    }
    for (int r = 1; r < grid->RowCount(); ++r)
        grid->SetCells(0, r, QString::number(r));
    for (const char* item : {"Apple", "Apricot", "Pear", "A longer item than the column"})
        grid->AddEditorListItem(item);
    grid->Navigation().SetAutoComboDropSize(true);
    grid->UnitEditor()->SetUnits({" kg", " g", " mg"});
    // The references to columns and count stay valid because both live in main until app.exec
    // returns. Grid column 1 gets columns[0], etText; column 0 keeps the kind it came with.
    grid->OnGetEditorType = [&](QObject*, int col, int, TEditorType& kind) {
        if (col >= 1 && col <= count)
            kind = columns[col - 1].kind;
    };
    // The text is changed in place, so "notes.txt" becomes "notes.txt (chosen)".
    grid->OnEllipsClick = [](QObject*, int, int, QString& s) { s += QStringLiteral(" (chosen)"); };
    // Follows the default column width of 84: 14 kinds and the number column give 84 * 15 + 40 =
    // 1300 pixels.
    form.resize(84 * (count + 1) + 40, 190);
    form.show();
    if (!args.isEmpty()) {
        grid->setFocus();
        grid->SetRow(1);
        // A number outside the table is moved to the nearest end: 0 opens column 1 and 99 opens
        // column 14.
        grid->SetCol(std::clamp(column, 1, count));
        grid->SetEditorMode(true);
    }
    return app.exec();
}
