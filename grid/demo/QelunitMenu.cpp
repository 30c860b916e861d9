// Qeldemo's main menu: file, clipboard, print, column-hiding and search items on the first grid,
// the print options copied from the first page before printing, and the About box.
#include "grid/demo/Qelunit.h"

#include "grid/ZebGrid.h"
#include "grid/ZebGridPreview.h"
#include "grid/demo/RadioGroup.h"
#include "grid/demo/qeabout.h"
#include "grid/demo/qefind.h"
#include "platform/vcl/AppServices.h"
#include "platform/vcl/StdCtrls.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace zebgrid;

namespace qeldemo {

// Builds the main menu and handles its entries: buildMenu connects each action to a TDemo method,
// which then works on a grid or opens a dialog. The file, clipboard, hide and search handlers act
// on ZebStringGrid1, while the two "with graphics" print handlers act on ZebStringGrid2.
// ApplyPrintOptions copies the first page's controls into the first grid's print settings, so it
// has to run before Print or the preview for the current choices to count. Both searches end in
// showFound. The action pointers are set here, so nothing may use them before buildMenu has run.
void TDemo::buildMenu()
{
    // Adds one entry and returns its action. The connected lambda holds its own copies of this and
    // the handler pointer, so it stays valid after this local helper is gone. It drops the checked
    // flag that triggered passes, because the handlers take no arguments.
    auto item = [this](QMenu* menu, const char* caption, const char* name, void (TDemo::*handler)()) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, vcl::Guarded([this, handler](bool) { (this->*handler)(); }));
        return action;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("Loaddata1"));
    Savetofile1 = item(file, "Save to file", "Savetofile1", &TDemo::Savetofile1Click);
    Loadfromfile1 = item(file, "Load from file", "Loadfromfile1", &TDemo::Loadfromfile1Click);
    SavetoCSV1 = item(file, "Save to CSV", "SavetoCSV1", &TDemo::SavetoCSV1Click);
    LoadfromCSV1 = item(file, "Load from CSV", "LoadfromCSV1", &TDemo::LoadfromCSV1Click);
    SaveasXLS1 = item(file, "Save as XLS", "SaveasXLS1", &TDemo::SaveasXLS1Click);
    LoadfromXLS1 = item(file, "Load from XLS", "LoadfromXLS1", &TDemo::LoadfromXLS1Click);
    SavetoHTML1 = item(file, "Save to HTML", "SavetoHTML1", &TDemo::SavetoHTML1Click);
    SavetoASCII1 = item(file, "Save to ASCII", "SavetoASCII1", &TDemo::SavetoASCII1Click);
    SavetoDOC1 = item(file, "Save to DOC", "SavetoDOC1", &TDemo::SavetoDOC1Click);
    SavetoXML1 = item(file, "Save to XML", "SavetoXML1", &TDemo::SavetoXML1Click);
    file->addSeparator();
    Exit1 = item(file, "Exit", "Exit1", &TDemo::Exit1Click);

    QMenu* clipboard = menuBar()->addMenu(QStringLiteral("Clipboard"));
    clipboard->setObjectName(QStringLiteral("Clipboard1"));
    Copyselectiontoclipboard1 = item(clipboard, "Copy selection to clipboard", "Copyselectiontoclipboard1",
                                     &TDemo::Copyselectiontoclipboard1Click);
    Copytoclipboard2 = item(clipboard, "Copy all to clipboard", "Copytoclipboard2", &TDemo::Copytoclipboard2Click);
    Pastefromclipboard2 =
        item(clipboard, "Paste selection from clipboard", "Pastefromclipboard2", &TDemo::Pastefromclipboard2Click);
    Pastefromclipboard1 =
        item(clipboard, "Paste all from clipboard", "Pastefromclipboard1", &TDemo::Pastefromclipboard1Click);

    QMenu* print = menuBar()->addMenu(QStringLiteral("Print"));
    print->setObjectName(QStringLiteral("Print1"));
    Print2 = item(print, "Print", "Print2", &TDemo::Print2Click);
    Printpreview1 = item(print, "Print preview", "Printpreview1", &TDemo::Printpreview1Click);
    Setselection1 = item(print, "Print selection", "Setselection1", &TDemo::Setselection1Click);
    Printwithgraphics1 = item(print, "Print with graphics", "Printwithgraphics1", &TDemo::Printwithgraphics1Click);
    Printpreviewwithgraphics1 =
        item(print, "Print preview with graphics", "Printpreviewwithgraphics1", &TDemo::Printpreviewwithgraphics1Click);

    QMenu* hide = menuBar()->addMenu(QStringLiteral("Hide"));
    hide->setObjectName(QStringLiteral("Hide1"));
    // Tags start at 1, so column 0 gets no entry. Tag 1 is stored in ColumnItems[0] and tag 7 in
    // ColumnItems[6]; the loop's upper bound has to match the array's size of 7.
    for (int tag = 1; tag <= 7; ++tag) {
        QAction* column = hide->addAction(QStringLiteral("Column %1").arg(tag));
        column->setObjectName(QStringLiteral("Column%11").arg(tag));
        column->setCheckable(true);
        column->setData(tag);  // the item's Tag
        // The seven entries share one handler, which must know which of them was chosen, so each
        // lambda captures its own action instead of going through the item helper.
        connect(column, &QAction::triggered, this, vcl::Guarded([this, column](bool) { Column11Click(column); }));
        ColumnItems[tag - 1] = column;
    }

    QMenu* search = menuBar()->addMenu(QStringLiteral("Search"));
    search->setObjectName(QStringLiteral("Search1"));
    Findfirst1 = item(search, "Find first", "Findfirst1", &TDemo::Findfirst1Click);
    Findnext1 = item(search, "Find next", "Findnext1", &TDemo::Findnext1Click);
    // F3 repeats the search without opening the find dialog.
    Findnext1->setShortcut(Qt::Key_F3);

    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("Help1"));
    About1 = item(help, "About", "About1", &TDemo::About1Click);
}

// ---- File

void TDemo::Savetofile1Click() { ZebStringGrid1->SaveToFile(DataFile(QStringLiteral("test.txt"))); }

void TDemo::Loadfromfile1Click()
{
    // The cells are emptied before the file is read, so a load that fails leaves the former
    // contents already gone.
    ZebStringGrid1->ClearCells();
    ZebStringGrid1->LoadFromFile(DataFile(QStringLiteral("test.txt")));
}

void TDemo::SavetoCSV1Click()
{
    // Both CSV handlers set this themselves, so saving and loading agree on leaving out the fixed
    // cells, whatever the grid was set to before. The setting stays on the grid afterwards.
    ZebStringGrid1->SetIncludeFixedCells(false);
    ZebStringGrid1->SaveToCSV(DataFile(QStringLiteral("test.csv")));
}

void TDemo::LoadfromCSV1Click()
{
    ZebStringGrid1->SetIncludeFixedCells(false);
    ZebStringGrid1->LoadFromCSV(DataFile(QStringLiteral("test.csv")));
}

void TDemo::SaveasXLS1Click() { ZebStringGrid1->SaveAsXLS(DataFile(QStringLiteral("test.xlsx"))); }

void TDemo::LoadfromXLS1Click() { ZebStringGrid1->LoadFromXLS(DataFile(QStringLiteral("test.xlsx"))); }

void TDemo::SavetoHTML1Click() { ZebStringGrid1->SaveToHTML(DataFile(QStringLiteral("test.htm"))); }

void TDemo::SavetoASCII1Click() { ZebStringGrid1->SaveToASCII(DataFile(QStringLiteral("test.asc"))); }

void TDemo::SavetoDOC1Click() { ZebStringGrid1->SaveToDOC(DataFile(QStringLiteral("test.docx"))); }

void TDemo::SavetoXML1Click()
{
    // The position in this list is the column number, so it must follow the grid's column order.
    // With one fixed column, mid(1) drops "Nr" and passes seven names, starting with "Car" for
    // column 1.
    const QStringList fields{QStringLiteral("Nr"),        QStringLiteral("Car"),   QStringLiteral("Type"),
                             QStringLiteral("Cylinders"), QStringLiteral("Intro"), QStringLiteral("Power"),
                             QStringLiteral("Price"),     QStringLiteral("Web")};
    // The names are those of every column from column 0; the writer leaves the fixed columns out,
    // so their names go too (else "Car" would be written under "Nr", and so on).
    ZebStringGrid1->SaveToXML(DataFile(QStringLiteral("test.xml")), QStringLiteral("CARLIST"), QStringLiteral("CAR"),
                              fields.mid(ZebStringGrid1->FixedCols()));
}

// Closing the form rather than quitting directly lets the normal close event run first.
void TDemo::Exit1Click() { close(); }

// ---- Clipboard

void TDemo::Copyselectiontoclipboard1Click() { ZebStringGrid1->CopySelectionToClipboard(); }

void TDemo::Copytoclipboard2Click() { ZebStringGrid1->CopyAllToClipboard(); }

void TDemo::Pastefromclipboard2Click() { ZebStringGrid1->PasteSelectionFromClipboard(); }

void TDemo::Pastefromclipboard1Click() { ZebStringGrid1->PasteAllFromClipboard(); }

// ---- Print

void TDemo::ApplyPrintOptions()
{
    // A reference to the grid's own settings: each call below changes the grid at once, and the
    // values stay until the next call.
    TPrintsettings& print = ZebStringGrid1->PrintSettings();
    // Each line of the memo becomes one title line. An empty text still splits into one empty
    // string, so the list is never empty.
    print.SetTitleLines(vcl::DocumentText(*Memo1->document()).split(QLatin1Char('\n')));
    print.SetTime(CheckBox2->isChecked() ? ppTopLeft : ppNone);
    print.SetDate(CheckBox1->isChecked() ? ppTopRight : ppNone);
    print.SetPageNr(CheckBox3->isChecked() ? ppBottomCenter : ppNone);
    // The radio buttons count only while the borders box is checked. If it is checked and none of
    // the three is chosen, the grid keeps the border setting it had.
    if (!CheckBox4->isChecked())
        print.SetBorders(pbNoborder);
    else if (RadioButton1->isChecked())
        print.SetBorders(pbVertical);
    else if (RadioButton2->isChecked())
        print.SetBorders(pbHorizontal);
    else if (RadioButton3->isChecked())
        print.SetBorders(pbSingle);
    print.SetFitToPage(CheckBox5->isChecked() ? fpAlways : fpNever);
    // The setting has the opposite sense to the check box: a checked "Auto size" passes false.
    print.SetNoAutoSize(!CheckBox7->isChecked());
    print.SetCentered(CheckBox6->isChecked());
}

void TDemo::Print2Click()
{
    ApplyPrintOptions();
    ZebStringGrid1->Print();
}

void TDemo::Printpreview1Click()
{
    ApplyPrintOptions();
    // The preview page is kept in the grid, so it is put back to 1 before the dialog is created;
    // otherwise a page set earlier would still be in force.
    ZebStringGrid1->SetPreviewPage(1);
    TPagePreview preview(this, ZebStringGrid1);
    preview.exec();
}

void TDemo::Setselection1Click()
{
    // The range runs from column 1, row 5 to the last column and row. Indexes count from 0, hence
    // the minus 1: a grid of 8 columns and 20 rows gives {1, 5, 7, 19}.
    ZebStringGrid1->PrintSelection({1, 5, ZebStringGrid1->ColCount() - 1, ZebStringGrid1->RowCount() - 1});
}

void TDemo::Printwithgraphics1Click()
{
    // Set before Print so that it applies to this job; it stays on for the second grid afterwards.
    ZebStringGrid2->SetAdaptRotatedPrint(true);
    ZebStringGrid2->Print();
}

void TDemo::Printpreviewwithgraphics1Click()
{
    ZebStringGrid2->SetPreviewPage(1);
    TPagePreview preview(this, ZebStringGrid2);
    preview.exec();
}

// ---- Hide

void TDemo::Column11Click(QAction* item)
{
    // The number stored by buildMenu is used directly as the grid's column, so tag 3 toggles
    // column 3.
    const int column = item->data().toInt();
    if (ZebStringGrid1->IsColumnHidden(column))
        ZebStringGrid1->ShowColumn(column);
    else
        ZebStringGrid1->HideColumn(column);
    // Qt has already flipped the check mark by the time triggered arrives. Setting it again from
    // the grid's state keeps "checked" meaning "hidden", even if the mark and the column had
    // drifted apart.
    item->setChecked(ZebStringGrid1->IsColumnHidden(column));
}

// ---- Search

void TDemo::showFound(const vcl::TPoint& found)
{
    // A negative coordinate means no match. The cursor then stays where it was.
    if (found.X < 0 || found.Y < 0) {
        vcl::MessageDlg(QStringLiteral("Text not found"), vcl::mtInformation, {vcl::mbOK});
        return;
    }
    ZebStringGrid1->SetCol(found.X);
    ZebStringGrid1->SetRow(found.Y);
}

void TDemo::Findfirst1Click()
{
    // The dialog lives on the stack until the method ends, so its controls can still be read after
    // exec has returned. Cancelling leaves before FindFirst, so no search is started.
    Tfinddlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Starts empty, and each control only adds its flag. An unchecked box or a first radio item
    // therefore adds nothing.
    TGridFindOptions options;
    if (dialog.chkcase->isChecked())
        options.Include(foCaseSensitive);
    if (dialog.chkfull->isChecked())
        options.Include(foWholeCell);
    if (dialog.chkregular->isChecked())
        options.Include(foConditions);
    if (dialog.dir->ItemIndex() == 1)
        options.Include(foRowWise);
    // Items 1 and 2 of this group limit the search to the current column or row. They exclude each
    // other, so at most one of the two flags is set, and item 0 sets neither.
    if (dialog.where->ItemIndex() == 1)
        options.Include(foCurrentCol);
    if (dialog.where->ItemIndex() == 2)
        options.Include(foCurrentRow);
    showFound(ZebStringGrid1->FindFirst(dialog.findtext->text(), options));
}

// No text or options are passed, so the search continues from what the grid itself holds.
void TDemo::Findnext1Click() { showFound(ZebStringGrid1->FindNext()); }

void TDemo::About1Click()
{
    TAbout about(this);
    about.exec();
}

}  // namespace qeldemo
