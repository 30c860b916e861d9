// Qeldemo's main form (TDemo): four string grids on four tab pages (cell text with sorting,
// formats, colours, hints, editing rules and printing; cell graphics, rotated, rich and markup
// text; in-place editor controls; node rows) and the main menu that runs the grid's file,
// clipboard, print, column-hiding and search operations on the first grid.
//
// The menu's files have fixed names in the program's data folder (DataFolder.h); the form is given
// that folder and never uses the process's current folder.
#pragma once

#include "grid/ZebGridTypes.h"

#include "platform/vcl/Canvas.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/ImgList.h"

#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace zebgrid {
class TZebStringGrid;
}

namespace qeldemo {

using zebgrid::TZebStringGrid;
class TRadioGroup;

class TDemo : public QMainWindow {
    Q_OBJECT
public:
    // dataFolder: where "test.txt" and the menu's other files are read and written.
    explicit TDemo(const QString& dataFolder, QWidget* parent = nullptr);
    ~TDemo() override;

    // A file of the data folder.
    QString DataFile(const QString& name) const;

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QGroupBox* GroupBox2;
    QPlainTextEdit* Memo1;
    QCheckBox* CheckBox1;  // Print date
    QCheckBox* CheckBox2;  // Print time
    QCheckBox* CheckBox3;  // Print page numbers
    QCheckBox* CheckBox4;  // Print borders
    QCheckBox* CheckBox5;  // Fit to page
    QCheckBox* CheckBox6;  // Print centered
    QCheckBox* CheckBox7;  // Auto size
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QPushButton* Button8;
    QGroupBox* GroupBox3;
    QPushButton* Button3;
    QPushButton* Button6;
    TRadioGroup* RadioGroup1;
    QCheckBox* fixedsort;
    QCheckBox* multiline;
    QCheckBox* colro;
    QCheckBox* colfix;
    TZebStringGrid* ZebStringGrid1;
    QWidget* TabSheet2;
    TZebStringGrid* ZebStringGrid2;
    QWidget* TabSheet3;
    TZebStringGrid* editgrid;
    QWidget* TabSheet4;
    QPushButton* Button1;
    QPushButton* Button2;
    TRadioGroup* RadioGroup2;
    TZebStringGrid* ZebStringGrid3;
    vcl::TImageList* ImageList1;

    // The main menu, by its item names.
    QAction* Savetofile1;
    QAction* Loadfromfile1;
    QAction* SavetoCSV1;
    QAction* LoadfromCSV1;
    QAction* SaveasXLS1;
    QAction* LoadfromXLS1;
    QAction* SavetoHTML1;
    QAction* SavetoASCII1;
    QAction* SavetoDOC1;
    QAction* SavetoXML1;
    QAction* Exit1;
    QAction* Copyselectiontoclipboard1;
    QAction* Copytoclipboard2;
    QAction* Pastefromclipboard2;
    QAction* Pastefromclipboard1;
    QAction* Print2;
    QAction* Printpreview1;
    QAction* Setselection1;
    QAction* Printwithgraphics1;
    QAction* Printpreviewwithgraphics1;
    std::array<QAction*, 7> ColumnItems;  // Column11 .. Column71, Tag 1 .. 7
    QAction* Findfirst1;
    QAction* Findnext1;
    QAction* About1;

    void FormCreate();
    void FillGraphicsGrid();

    // Grid events.
    void ZebStringGrid1GetAlignment(QObject* Sender, int ARow, int ACol, vcl::TAlignment& AAlignment);
    void ZebStringGrid2GetAlignment(QObject* Sender, int ARow, int ACol, vcl::TAlignment& AAlignment);
    void ZebStringGrid1GetCellColor(QObject* Sender, int ARow, int ACol, vcl::TGridDrawState AState,
                                    vcl::TBrush& ABrush, vcl::TFont& AFont);
    void ZebStringGrid1GetFormat(QObject* Sender, int ACol, zebgrid::TSortStyle& AStyle, QString& aPrefix,
                                 QString& aSuffix);
    void ZebStringGrid1GridHint(QObject* Sender, int Arow, int Acol, QString& hintstr);
    void ZebStringGrid1CanEditCell(QObject* Sender, int Arow, int Acol, bool& canedit);
    void ZebStringGrid1IsFixedCell(QObject* Sender, int Arow, int Acol, bool& isfixed);
    void ZebStringGrid1CanSort(QObject* Sender, int aCol, bool& dosort);
    void ZebStringGrid1ClickSort(QObject* Sender, int aCol);
    void ZebStringGrid1AutoInsertRow(QObject* Sender, int ARow);
    void ZebStringGrid1AutoDeleteRow(QObject* Sender, int aRow);
    void ZebStringGrid1PrintStart(QObject* Sender, int NrOfPages, int& FromPage, int& ToPage);
    void ZebStringGrid1PrintPage(QObject* Sender, vcl::TCanvas& Canvas, int pagenr, int pagexsize, int pageysize);
    void editgridGetEditorType(QObject* Sender, int aCol, int aRow, zebgrid::TEditorType& aEditor);
    void editgridEllipsClick(QObject* Sender, int aCol, int aRow, QString& S);

    // Buttons and check boxes.
    void Button3Click();
    void Button6Click();
    void Button8Click();
    void fixedsortClick();
    void multilineClick();
    void colfixClick();
    void RadioButtonClick(QRadioButton* clicked);
    void Button1Click();
    void Button2Click();
    void RadioGroup2Click();

    // Menu items.
    void Savetofile1Click();
    void Loadfromfile1Click();
    void SavetoCSV1Click();
    void LoadfromCSV1Click();
    void SaveasXLS1Click();
    void LoadfromXLS1Click();
    void SavetoHTML1Click();
    void SavetoASCII1Click();
    void SavetoDOC1Click();
    void SavetoXML1Click();
    void Exit1Click();
    void Copyselectiontoclipboard1Click();
    void Copytoclipboard2Click();
    void Pastefromclipboard2Click();
    void Pastefromclipboard1Click();
    void ApplyPrintOptions();
    void Print2Click();
    void Printpreview1Click();
    void Setselection1Click();
    void Printwithgraphics1Click();
    void Printpreviewwithgraphics1Click();
    void Column11Click(QAction* item);
    void Findfirst1Click();
    void Findnext1Click();
    void About1Click();

private:
    void buildTextPage();
    void buildOtherPages();
    void buildMenu();
    void bindEvents();
    void loadGraphics();
    // Moves the first grid's cursor to a found cell, or says that nothing was found.
    void showFound(const vcl::TPoint& found);

    QString dataFolder_;
    // The pictures the graphics page shows: the grids keep pointers to them.
    std::array<std::unique_ptr<vcl::TIcon>, 5> icons_;
    std::array<std::unique_ptr<vcl::TBitmap>, 5> bitmaps_;
};

}  // namespace qeldemo
