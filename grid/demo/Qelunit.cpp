// Qeldemo's main form: the controls and the grids' designed settings, start-up, the graphics
// page, and the handlers of the grids, buttons and check boxes. The menu is in QelunitMenu.cpp.
#include "grid/demo/Qelunit.h"

#include "grid/ZebGrid.h"
#include "grid/ZebGridEditors.h"
#include "grid/ZebRichEdit.h"
#include "grid/ZebSpin.h"
#include "grid/demo/RadioGroup.h"
#include "platform/vcl/AppServices.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/EventGuard.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Printers.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QApplication>
#include <QDir>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace zebgrid;

namespace qeldemo {

namespace {

using vcl::TGridOption;

// The line the first grid's printed pages carry at their top.
const QString kPageHeader = QStringLiteral("Your company name can go here using custom drawing");

// The designed settings of a grid: the component's defaults unless a grid says otherwise.
struct GridDesign {
    // These are Qt-free defaults that a named design overrides field by field: a design that names
    // nothing gives a grid of 5 by 5 cells, 64 wide and 21 high.
    int cols = 5, rows = 5, colWidth = 64, rowHeight = 21;
    // The default options leave out goEditing and goColSizing, so a design that wants either must
    // pass its own set. kNodesGrid keeps this default.
    vcl::TGridOptions options{vcl::goFixedVertLine, vcl::goFixedHorzLine, vcl::goVertLine, vcl::goHorzLine,
                              vcl::goRangeSelect};
    TVAlignment vAlignment = vtaTop;
    bool multiline = false, enhTextSize = false, sizeWithForm = false, sortShow = false;
    vcl::TColor hintColor = vcl::clYellow, selectionTextColor = vcl::clHighlightText;
    int footers = 0, fixedColWidth = 64, fixedRowHeight = 21;
    TIntelliPan intelliPan = ipVertical;
    vcl::TColor urlColor = vcl::clBlack;
    bool urlShow = false, urlEdit = false, scrollProportional = false;
    bool showHint = false;
    // Graphics, check boxes and nodes show only with graphics on.
    bool graphics = false;
};

// The line options alone, as a base to add to. The constants here are initialised from top to
// bottom, so this one must stay above kTextOptions, and both above the designs that use them.
const vcl::TGridOptions kLines{vcl::goFixedVertLine, vcl::goFixedHorzLine, vcl::goVertLine, vcl::goHorzLine};
const vcl::TGridOptions kTextOptions =
    kLines + vcl::TGridOptions{vcl::goRangeSelect, vcl::goDrawFocusSelected, vcl::goColSizing, vcl::goEditing};

// Designated initialisers must follow the order in which GridDesign declares its fields, and a
// field not named keeps its default. This grid therefore starts at 5 by 5 cells, and its columns
// are 64 wide.
const GridDesign kTextGrid{.rowHeight = 28,
                           .options = kTextOptions,
                           .multiline = true,
                           .enhTextSize = true,
                           .sizeWithForm = true,
                           .sortShow = true,
                           .hintColor = vcl::clLime,
                           .selectionTextColor = vcl::clWhite,
                           .fixedRowHeight = 28,
                           .intelliPan = ipBoth,
                           .urlColor = vcl::clBlue,
                           .urlShow = true,
                           .urlEdit = true,
                           .scrollProportional = true,
                           .showHint = true};
// FillGraphicsGrid counts on this size: it writes captions in row 0, samples in rows 1 to 5 and
// uses columns 1 to 7. With 7 rows and one footer, row 6 is left as the footer. Editing is taken
// out of the shared text options.
const GridDesign kGraphicsGrid{.cols = 8,
                               .rows = 7,
                               .colWidth = 63,
                               .rowHeight = 48,
                               .options = kTextOptions - vcl::goEditing,
                               .vAlignment = vtaCenter,
                               .multiline = true,
                               .selectionTextColor = vcl::clWhite,
                               .footers = 1,
                               .fixedColWidth = 63,
                               .fixedRowHeight = 48,
                               .urlColor = vcl::clBlue,
                               .graphics = true};
// Graphics must be on here, or the check boxes FormCreate puts in column 5 would not show. Editing
// is on because the in-place editors are what this page demonstrates.
const GridDesign kControlsGrid{.options =
                                   kLines + vcl::TGridOptions{vcl::goRangeSelect, vcl::goColSizing, vcl::goEditing},
                               .vAlignment = vtaCenter,
                               .graphics = true};
// Graphics are on for the nodes. The narrow width of 20 is set again in FormCreate, after the file
// is loaded.
const GridDesign kNodesGrid{.fixedColWidth = 20, .graphics = true};

// Builds a grid from a design and hands it to `parent`, which deletes it. The object name is the
// same as the member's, and `images` may be null for a grid that shows no list pictures. Event
// handlers are not set here: bindEvents does that once the whole form exists.
TZebStringGrid* makeGrid(QWidget* parent, const char* name, const GridDesign& d, vcl::TImageList* images)
{
    auto* grid = new TZebStringGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->SetColCount(d.cols);
    grid->SetRowCount(d.rows);
    grid->SetDefaultColWidth(d.colWidth);
    grid->SetDefaultRowHeight(d.rowHeight);
    grid->SetOptions(d.options);
    grid->SetVAlignment(d.vAlignment);
    grid->SetMultilinecells(d.multiline);
    grid->SetEnhTextSize(d.enhTextSize);
    grid->SetSizeWithForm(d.sizeWithForm);
    grid->SetSortShow(d.sortShow);
    grid->SetHintColor(d.hintColor);
    grid->SetShowHint(d.showHint);
    grid->SetSelectionTextColor(d.selectionTextColor);
    grid->SetFixedFooters(d.footers);
    grid->SetFixedColWidth(d.fixedColWidth);
    grid->SetFixedRowHeight(d.fixedRowHeight);
    grid->SetGridImages(images);
    grid->SetIntelliPan(d.intelliPan);
    grid->SetURLColor(d.urlColor);
    grid->SetURLShow(d.urlShow);
    grid->SetURLEdit(d.urlEdit);
    grid->SetScrollProportional(d.scrollProportional);
    grid->SetEnableGraphics(d.graphics);
    return grid;
}

// Word wrap lets a long explanation break over several lines, so it does not force its page or
// group to be as wide as the text.
QLabel* label(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

QCheckBox* checkBox(const QString& caption, const char* name, bool checked, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Starts from a fresh font, so colour and style are the class library's defaults. Callers that
// want others set them on the result, as the print header and footer do.
vcl::TFont arial(int points)
{
    vcl::TFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetSize(points);
    return font;
}

// The class library's font from the font dialog's choice (the colour stays).
void assignQFont(vcl::TFont& font, const QFont& chosen)
{
    font.SetName(chosen.family());
    // QFont reports a point size of -1 when its size was given in pixels. The font then keeps the
    // size it had.
    font.SetSize(chosen.pointSize() > 0 ? chosen.pointSize() : font.Size());
    // The style is built up from an empty set rather than added to the old one, so that a font
    // that was bold loses its bold when the user picks a plain face.
    vcl::TFontStyles style;
    if (chosen.bold())
        style.Include(vcl::fsBold);
    if (chosen.italic())
        style.Include(vcl::fsItalic);
    if (chosen.underline())
        style.Include(vcl::fsUnderline);
    if (chosen.strikeOut())
        style.Include(vcl::fsStrikeOut);
    font.SetStyle(style);
}

}  // namespace

// The order of the steps matters: the image list comes before the pages whose grids take it, the
// handlers are bound when the controls they name exist, and FormCreate fills the grids last, with
// handlers and sizes already in place.
TDemo::TDemo(const QString& dataFolder, QWidget* parent) : QMainWindow(parent), dataFolder_(dataFolder)
{
    setObjectName(QStringLiteral("Demo"));
    setWindowTitle(QStringLiteral("Zebrine string grid possibilities demo"));
    resize(800, 580);
    ImageList1 = new vcl::TImageList(16, 16, this);
    ImageList1->setObjectName(QStringLiteral("ImageList1"));
    // The order of the names gives the pictures their indexes, from mail at 0 to web at 4.
    // FillGraphicsGrid relies on it: its imageTexts captions are in the same order, and its image
    // lists name pictures by these numbers.
    for (const char* name : {"mail", "note", "cancel", "home", "web"})
        ImageList1->AddImage(QImage(QStringLiteral(":/qeldemo/%1.png").arg(QLatin1String(name))));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    setCentralWidget(PageControl1);
    buildTextPage();
    buildOtherPages();
    PageControl1->setCurrentIndex(0);
    buildMenu();
    bindEvents();
    // Centres the window in the screen area that panels leave free. With an available area of 1920
    // by 1040 at the origin and a window of 800 by 580, the centres are (959, 519) and (399, 289),
    // so it moves to (560, 230).
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    // The grids get about their final sizes before they are filled, as on the designed form (a
    // grid still at Qt's initial size would scroll to keep its cursor in view). The tab widget
    // places its pages only once shown: until then each page takes the tab widget's area below
    // its tabs.
    layout()->activate();
    // A tab widget of 800 by 550 with tabs 30 high, for example, gives each page 800 by 520. The
    // size is read after the layout has run, since before that the tab widget does not have its
    // place in the window.
    const QRect pageArea(0, 0, PageControl1->width(),
                         PageControl1->height() - PageControl1->tabBar()->sizeHint().height());
    for (QWidget* page : {TabSheet1, TabSheet2, TabSheet3, TabSheet4}) {
        page->setGeometry(pageArea);
        page->layout()->activate();
    }
    // A hidden scroll area places its viewport only on a resize event, which Qt holds back until
    // it is shown.
    for (TZebStringGrid* grid : {ZebStringGrid1, ZebStringGrid2, editgrid, ZebStringGrid3}) {
        // The old size is an invalid QSize, as there was no earlier placement. sendEvent delivers
        // at once and does not take ownership, so the event can live on the stack; a posted event
        // could not.
        QResizeEvent placed(grid->size(), QSize());
        QApplication::sendEvent(grid, &placed);
    }
    // A failing start (no "test.txt") shows its message once; the form still opens.
    vcl::GuardEvent([this] { FormCreate(); });
}

// The grids go before the pictures they show.
TDemo::~TDemo() { delete PageControl1; }

// Joins the name to the data folder without checking that the file exists. QDir returns an
// absolute name unchanged, so such a name leaves the data folder.
QString TDemo::DataFile(const QString& name) const { return QDir(dataFolder_).filePath(name); }

// Builds the first page: two groups of controls side by side and the text grid below, which takes
// the height that is left. It sets starting states and connects nothing. Several boxes are read
// later by the grid's handlers, so their starting states must agree with the settings in
// kTextGrid.
void TDemo::buildTextPage()
{
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QStringLiteral("ZebStringGrid with text"));
    auto* page = new QVBoxLayout(TabSheet1);
    auto* top = new QHBoxLayout;
    page->addLayout(top);

    GroupBox2 = new QGroupBox(QStringLiteral("Printing"), TabSheet1);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setToolTip(QStringLiteral("Performs printing of the grid"));
    auto* printing = new QGridLayout(GroupBox2);
    printing->setVerticalSpacing(2);
    printing->addWidget(new QLabel(QStringLiteral("Title :"), GroupBox2), 0, 0, Qt::AlignTop);
    Memo1 = new QPlainTextEdit(GroupBox2);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setPlainText(QStringLiteral("This is the titletext\nfor the demo of TZebStringGrid"));
    // Room for the two lines of the title plus 14 pixels for frame and margins: with a line
    // spacing of 15 the height is 44. A longer title scrolls.
    Memo1->setFixedHeight(Memo1->fontMetrics().lineSpacing() * 2 + 14);
    printing->addWidget(Memo1, 0, 1, 1, 3);
    CheckBox1 = checkBox(QStringLiteral("Print date"), "CheckBox1", false, GroupBox2);
    CheckBox2 = checkBox(QStringLiteral("Print time"), "CheckBox2", false, GroupBox2);
    CheckBox3 = checkBox(QStringLiteral("Print page numbers"), "CheckBox3", false, GroupBox2);
    CheckBox4 = checkBox(QStringLiteral("Print borders"), "CheckBox4", true, GroupBox2);
    CheckBox5 = checkBox(QStringLiteral("Fit to page"), "CheckBox5", false, GroupBox2);
    CheckBox6 = checkBox(QStringLiteral("Print centered"), "CheckBox6", true, GroupBox2);
    CheckBox7 = checkBox(QStringLiteral("Auto size"), "CheckBox7", true, GroupBox2);
    const QCheckBox* boxes[] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7};
    // Fills column 1 from rows 1 to 4, then column 2 from row 1. The box at index 5 goes to row 1
    // + 5 % 4 = 2 and column 1 + 5 / 4 = 2. The seven boxes leave row 4 of column 2 free, where
    // the font button goes below. The cast is valid because the boxes themselves are not const.
    for (int i = 0; i < 7; ++i)
        printing->addWidget(const_cast<QCheckBox*>(boxes[i]), 1 + i % 4, 1 + i / 4);
    auto* borders = new QHBoxLayout;
    borders->addWidget(new QLabel(QStringLiteral("Borders"), GroupBox2));
    borders->addSpacing(6);
    RadioButton1 = new QRadioButton(QStringLiteral("Vert."), GroupBox2);
    RadioButton2 = new QRadioButton(QStringLiteral("Horz."), GroupBox2);
    RadioButton3 = new QRadioButton(QStringLiteral("All"), GroupBox2);
    RadioButton3->setChecked(true);
    int n = 1;
    for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3}) {
        radio->setObjectName(QStringLiteral("RadioButton%1").arg(n++));
        radio->setAutoExclusive(false);  // the handlers keep the three exclusive
        borders->addWidget(radio);
    }
    borders->addStretch();
    printing->addLayout(borders, 5, 1, 1, 2);
    Button8 = button(QStringLiteral("Print font"), "Button8", GroupBox2);
    printing->addWidget(Button8, 4, 2);
    top->addWidget(GroupBox2, 1);

    GroupBox3 = new QGroupBox(QStringLiteral("Varia"), TabSheet1);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox3->setToolTip(QStringLiteral("Controls sorting & sizing"));
    auto* varia = new QGridLayout(GroupBox3);
    varia->setVerticalSpacing(2);
    Button3 = button(QStringLiteral("Autosize"), "Button3", GroupBox3);
    Button6 = button(QStringLiteral("Full sort"), "Button6", GroupBox3);
    varia->addWidget(Button3, 0, 0);
    varia->addWidget(Button6, 1, 0);
    // Button6Click reads the choice by position: index 1 means descending. Reordering the captions
    // would need a change there too.
    RadioGroup1 = new TRadioGroup(QStringLiteral("Direction"),
                                  {QStringLiteral("Ascending"), QStringLiteral("Descending")}, 1, GroupBox3);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->SetItemIndex(0);
    varia->addWidget(RadioGroup1, 2, 0, 3, 1);
    fixedsort = checkBox(QStringLiteral("Sort fixed columns"), "fixedsort", false, GroupBox3);
    // Starts ticked to match kTextGrid, which has multiline on and rows of 28. multilineClick sets
    // both together from this box.
    multiline = checkBox(QStringLiteral("Multiline"), "multiline", true, GroupBox3);
    colro = checkBox(QStringLiteral("Col 3 is read only"), "colro", false, GroupBox3);
    colfix = checkBox(QStringLiteral("Col 3 is fixed"), "colfix", false, GroupBox3);
    n = 0;
    for (QCheckBox* box : {fixedsort, multiline, colro, colfix})
        varia->addWidget(box, n++, 1);
    varia->addWidget(label(QStringLiteral("Press Insert / Delete to insert or delete a row"), GroupBox3), 4, 1);
    varia->addWidget(
        label(QStringLiteral("Press Enter after edit to select next cell (incl. jump over read-only)"), GroupBox3), 5,
        0, 1, 2);
    top->addWidget(GroupBox3, 1);

    ZebStringGrid1 = makeGrid(TabSheet1, "ZebStringGrid1", kTextGrid, ImageList1);
    // Navigation, mouse and print settings are objects that belong to the grid. They are taken by
    // reference here, so that the calls below change the grid's own settings and not those of a
    // copy.
    TNavigation& nav = ZebStringGrid1->Navigation();
    nav.SetAllowInsertRow(true);
    nav.SetAdvanceOnEnter(true);
    nav.SetAdvanceInsert(true);
    nav.SetAllowClipboardShortCuts(true);
    nav.SetCursorWalkEditor(true);
    TMouseActions& mouse = ZebStringGrid1->MouseActions();
    mouse.SetRowSelect(true);
    mouse.SetDirectEdit(true);
    mouse.SetCaretPositioning(true);
    TPrintsettings& print = ZebStringGrid1->PrintSettings();
    // The header height is in tenths of a millimetre, so 120 is 12 mm. ZebStringGrid1PrintPage
    // reads it back to place the lower edge of its frame; changing it here moves that edge as
    // well.
    print.SetHeaderSize(120);
    print.SetTime(ppBottomCenter);
    print.SetDate(ppTopCenter);
    print.SetTitle(ppTopCenter);
    print.SetFont(arial(8));
    vcl::TFont header = arial(14);
    header.SetColor(vcl::clPurple);
    header.SetStyle({vcl::fsBold});
    print.SetHeaderFont(header);
    vcl::TFont footer = arial(8);
    footer.SetColor(vcl::clLime);
    footer.SetStyle({vcl::fsItalic});
    print.SetFooterFont(footer);
    print.SetBorders(pbSingle);
    print.SetCentered(true);
    print.SetColumnSpacing(10);
    print.SetOrientation(poLandscape);
    print.SetPagePrefix(QStringLiteral("page"));
    print.SetFixedWidth(200);
    print.SetJobName(QStringLiteral("TZebStringGrid demo"));
    print.SetPrintGraphics(false);
    page->addWidget(ZebStringGrid1, 1);
}

// Builds the pages for graphics, for in-place editors and for nodes, each with explanations or
// buttons above a grid that takes the remaining height. As on the first page, the contents come
// later, from FormCreate, and the handlers from bindEvents.
void TDemo::buildOtherPages()
{
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Zebstringgrid with graphics"));
    auto* page2 = new QVBoxLayout(TabSheet2);
    // "&&" is the class library's escaped ampersand: one shows.
    page2->addWidget(label(QStringLiteral("Demo of how to add graphics & text to your stringgrid. "), TabSheet2));
    page2->addWidget(label(
        QStringLiteral("Control both horizontal and vertical alignment of text with respect to graphics"), TabSheet2));
    page2->addWidget(label(QStringLiteral("Fixed rows at bottom of grid are allowed."), TabSheet2));
    ZebStringGrid2 = makeGrid(TabSheet2, "ZebStringGrid2", kGraphicsGrid, ImageList1);
    TNavigation& nav = ZebStringGrid2->Navigation();
    nav.SetAllowInsertRow(true);
    nav.SetAllowDeleteRow(true);
    nav.SetAdvanceOnEnter(true);
    nav.SetAdvanceInsert(true);
    nav.SetAllowClipboardShortCuts(true);
    ZebStringGrid2->MouseActions().SetAllSelect(true);
    ZebStringGrid2->MouseActions().SetColSelect(true);
    ZebStringGrid2->MouseActions().SetRowSelect(true);
    TPrintsettings& print2 = ZebStringGrid2->PrintSettings();
    print2.SetBorders(pbSingle);
    print2.SetCentered(true);
    print2.SetPrintGraphics(true);
    print2.SetPagePrefix(QStringLiteral("page"));
    // Changes the print font's family and keeps its size, which is read from the settings first.
    // Style and colour become those of a fresh font.
    print2.SetFont(arial(print2.Font().Size()));
    page2->addWidget(ZebStringGrid2, 1);

    TabSheet3 = new QWidget(PageControl1);
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addTab(TabSheet3, QStringLiteral("ZebStringGrid with controls"));
    auto* page3 = new QVBoxLayout(TabSheet3);
    page3->addWidget(
        label(QStringLiteral("Demo of inplace combobox, spineditor, datepicker, ellipseditor, checkbox"), TabSheet3));
    // This grid gets no image list. Its editors are chosen by column in editgridGetEditorType, and
    // their lists and limits are set in FormCreate.
    editgrid = makeGrid(TabSheet3, "editgrid", kControlsGrid, nullptr);
    editgrid->Navigation().SetAdvanceOnEnter(true);
    editgrid->Navigation().SetAutoComboDropSize(true);
    editgrid->MouseActions().SetDirectEdit(true);
    editgrid->PrintSettings().SetPagePrefix(QStringLiteral("page"));
    page3->addWidget(editgrid, 1);

    TabSheet4 = new QWidget(PageControl1);
    TabSheet4->setObjectName(QStringLiteral("TabSheet4"));
    PageControl1->addTab(TabSheet4, QStringLiteral("ZebStringGrid with nodes"));
    auto* page4 = new QVBoxLayout(TabSheet4);
    auto* bar = new QHBoxLayout;
    page4->addLayout(bar);
    Button1 = button(QStringLiteral("Expand all"), "Button1", TabSheet4);
    Button2 = button(QStringLiteral("Contract all"), "Button2", TabSheet4);
    RadioGroup2 =
        new TRadioGroup(QStringLiteral("Node style"),
                        {QStringLiteral("Flat"), QStringLiteral("3D"), QStringLiteral("Glyph")}, 3, TabSheet4);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    // Glyph is shown as chosen to match the cnGlyph style set on the grid below. No handler is
    // bound to the group yet, so this choice does not set the style itself and the two must be
    // kept in step by hand.
    RadioGroup2->SetItemIndex(2);
    bar->addWidget(Button1);
    bar->addWidget(Button2);
    bar->addWidget(RadioGroup2);
    bar->addStretch();
    ZebStringGrid3 = makeGrid(TabSheet4, "ZebStringGrid3", kNodesGrid, nullptr);
    ZebStringGrid3->SetColor(vcl::clWhite);
    TCellNode& node = ZebStringGrid3->CellNode();
    node.SetNodeType(cnGlyph);
    node.SetNodeColor(vcl::clBlue);
    // Both glyphs are set once here. RadioGroup2Click changes just the node type, so going to
    // another style and back does not load them again.
    node.SetExpandGlyph(vcl::TBitmap(QImage(QStringLiteral(":/qeldemo/expand.png"))));
    node.SetContractGlyph(vcl::TBitmap(QImage(QStringLiteral(":/qeldemo/contract.png"))));
    page4->addWidget(ZebStringGrid3, 1);
}

// Connects the controls to their handlers. It runs before FormCreate, so loading and numbering the
// grids already go through the grid events. Many handlers answer through a reference argument, and
// leaving it untouched keeps the value the grid passed in.
void TDemo::bindEvents()
{
    TZebStringGrid& g1 = *ZebStringGrid1;
    g1.OnGetAlignment = [this](QObject* s, int r, int c, vcl::TAlignment& a) {
        ZebStringGrid1GetAlignment(s, r, c, a);
    };
    ZebStringGrid2->OnGetAlignment = [this](QObject* s, int r, int c, vcl::TAlignment& a) {
        ZebStringGrid2GetAlignment(s, r, c, a);
    };
    g1.OnGetCellColor = [this](QObject* s, int r, int c, vcl::TGridDrawState st, vcl::TBrush& b, vcl::TFont& f) {
        ZebStringGrid1GetCellColor(s, r, c, st, b, f);
    };
    // Printed cells take the same colours as those on screen. The assignment takes the handler as
    // it is at this moment, so it must follow the line that sets OnGetCellColor.
    g1.OnGetCellPrintColor = g1.OnGetCellColor;
    g1.OnGetFormat = [this](QObject* s, int c, TSortStyle& st, QString& p, QString& x) {
        ZebStringGrid1GetFormat(s, c, st, p, x);
    };
    g1.OnGridHint = [this](QObject* s, int r, int c, QString& h) { ZebStringGrid1GridHint(s, r, c, h); };
    g1.OnCanEditCell = [this](QObject* s, int r, int c, bool& e) { ZebStringGrid1CanEditCell(s, r, c, e); };
    g1.OnIsFixedCell = [this](QObject* s, int r, int c, bool& f) { ZebStringGrid1IsFixedCell(s, r, c, f); };
    g1.OnCanSort = [this](QObject* s, int c, bool& d) { ZebStringGrid1CanSort(s, c, d); };
    g1.OnClickSort = [this](QObject* s, int c) { ZebStringGrid1ClickSort(s, c); };
    g1.OnAutoInsertRow = [this](QObject* s, int r) { ZebStringGrid1AutoInsertRow(s, r); };
    g1.OnAutoDeleteRow = [this](QObject* s, int r) { ZebStringGrid1AutoDeleteRow(s, r); };
    g1.OnPrintStart = [this](QObject* s, int n, int& from, int& to) { ZebStringGrid1PrintStart(s, n, from, to); };
    g1.OnPrintPage = [this](QObject* s, vcl::TCanvas& c, int n, int w, int h) {
        ZebStringGrid1PrintPage(s, c, n, w, h);
    };
    // Every value is accepted and the grid draws as usual: the two handlers do nothing.
    g1.OnCellValidate = [](QObject*, int, int, QString&, bool&) {};
    // The two editor events pass the column before the row, unlike the cell events above, which
    // pass the row first. Both are plain ints, so the compiler would not notice a swap.
    editgrid->OnGetEditorType = [this](QObject* s, int c, int r, TEditorType& e) { editgridGetEditorType(s, c, r, e); };
    editgrid->OnEllipsClick = [this](QObject* s, int c, int r, QString& text) { editgridEllipsClick(s, c, r, text); };

    // Ties a button's click to a method without arguments, run inside vcl's event guard. The
    // clicked signal comes from the user's action and not from setChecked, so handlers can set
    // other boxes without starting those boxes' handlers.
    auto click = [this](QAbstractButton* b, void (TDemo::*handler)()) {
        connect(b, &QAbstractButton::clicked, this, vcl::Guarded([this, handler](bool) { (this->*handler)(); }));
    };
    click(Button3, &TDemo::Button3Click);
    click(Button6, &TDemo::Button6Click);
    click(Button8, &TDemo::Button8Click);
    click(fixedsort, &TDemo::fixedsortClick);
    click(multiline, &TDemo::multilineClick);
    click(colfix, &TDemo::colfixClick);
    click(Button1, &TDemo::Button1Click);
    click(Button2, &TDemo::Button2Click);
    // The signal carries just the checked state, so each connection captures its own button to
    // tell RadioButtonClick which one was pressed.
    for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3})
        connect(radio, &QRadioButton::clicked, this, vcl::Guarded([this, radio](bool) { RadioButtonClick(radio); }));
    // RadioGroup1 gets no handler: its direction is read when the sort button is pressed. This
    // group acts at once.
    RadioGroup2->OnClick = [this] { RadioGroup2Click(); };
}

// Loads the sample text into three grids and sets up what depends on it. The constructor runs it
// under a guard, so when a step throws, the steps after it are skipped and the form still opens
// with what was done up to then.
void TDemo::FormCreate()
{
    ZebStringGrid1->ClearCells();
    ZebStringGrid1->LoadFromFile(DataFile(QStringLiteral("test.txt")));
    ZebStringGrid3->LoadFromFile(DataFile(QStringLiteral("test.txt")));
    // Names the same column that Button6Click sorts by. No sort is asked for here, so the rows
    // stay in the file's order until the user sorts.
    ZebStringGrid1->SetSortColumn(1);

    editgrid->ClearCells();
    editgrid->LoadFromFile(DataFile(QStringLiteral("test.txt")));
    // Emptied before the names are added, so that the list holds these names alone.
    editgrid->ClearEditorList();
    for (const char* car : {"BMW", "Mercedes Benz", "Audi", "Porsche", "Ferrari", "Opel", "Lamborghini"})
        editgrid->AddEditorListItem(QString::fromLatin1(car));
    if (TGridCombo* combo = editgrid->ComboEditor())
        combo->model()->sort(0);  // Sorted

    FillGraphicsGrid();

    // Runs after the load so that RowCount is that of the filled grid. Row 0 holds the captions
    // and gets no box. Column 5 is free for boxes because editgridGetEditorType picks editors for
    // columns 1 to 4.
    for (int row = 1; row < editgrid->RowCount(); ++row)
        editgrid->AddCellCheckBox(5, row, false, false);
    // The popup must be switched on before the calendar is asked for, because Qt hands out the
    // calendar widget just when the popup is enabled. The null checks let the start go on without
    // the colours.
    if (TGridDatePicker* date = editgrid->GetDateEditor()) {
        date->setCalendarPopup(true);
        if (QCalendarWidget* calendar = date->calendarWidget()) {
            // The calendar's title on red, its month on yellow.
            calendar->setStyleSheet(QStringLiteral("#qt_calendar_navigationbar { background-color: red; }"
                                                   "QAbstractItemView { background-color: yellow; }"));
        }
    }
    if (TGridSpin* spin = editgrid->SpinEditor()) {
        // Sets the range and step for the spin editor used in column 3: from 0 the values go 2, 4,
        // 6 and so on, up to 100.
        spin->SetMinValue(0);
        spin->SetMaxValue(100);
        spin->SetIncrement(2);
    }

    ZebStringGrid3->SetFixedCols(0);
    ZebStringGrid3->SetFixedColWidth(20);
    // Nodes name their rows by number, so they are added after the load has put the text in the
    // grid.
    ZebStringGrid3->AddNodeRow(2, 4);
    ZebStringGrid3->AddNodeRow(7, 2);
    ZebStringGrid3->AddNodeRow(13, 4);
}

// Makes the five icons and five bitmaps that the cells point to. The form owns them and the cells
// are given plain pointers, so they must outlive the grid. Members are destroyed before QObject
// deletes the children, which is why the destructor deletes the tab widget itself. A second call
// replaces the pictures, so the cells need the new pointers afterwards.
void TDemo::loadGraphics()
{
    for (int i = 0; i < 5; ++i) {
        // The resource names count from 1 and the arrays from 0, so index 0 holds icon1.png and
        // bitmap1.png.
        icons_[i] = std::make_unique<vcl::TIcon>(QIcon(QStringLiteral(":/qeldemo/icon%1.png").arg(i + 1)), 32);
        bitmaps_[i] = std::make_unique<vcl::TBitmap>(QImage(QStringLiteral(":/qeldemo/bitmap%1.png").arg(i + 1)));
    }
}

// Fills the graphics page column by column: icons, list pictures, bitmaps, turned text, several
// pictures in a cell, rich text and HTML. Row 0 has the captions and the samples go in rows 1 to
// 5. The pictures are loaded first because the cells take pointers to them.
void TDemo::FillGraphicsGrid()
{
    TZebStringGrid& g = *ZebStringGrid2;
    loadGraphics();
    const char* iconTexts[] = {"cpu", "trashcan", "icon", "floppy", "audio"};
    const char* imageTexts[] = {"mail", "note", "cancel", "home", "web"};
    // Row 1 takes the entry at index 0 of each table. It gets the first icon with "cpu", picture 0
    // with "mail" and the first bitmap, which stands without text.
    for (int row = 1; row <= 5; ++row) {
        g.AddCellIcon(1, row, icons_[row - 1].get(), 2, 4);
        g.SetCells(1, row, QString::fromLatin1(iconTexts[row - 1]));
        g.AddCellImageIndex(2, row, row - 1, 3, 2);
        g.SetCells(2, row, QString::fromLatin1(imageTexts[row - 1]));
        g.AddCellBitmap(3, row, bitmaps_[row - 1].get(), false, 1, 1);
        g.SetCells(3, row, QString());
    }
    g.AddRotatedText(1, 0, 90, QStringLiteral("Icons"));
    g.AddRotatedText(2, 0, 90, QStringLiteral("Imagelist"));
    g.AddRotatedText(3, 0, 90, QStringLiteral("Bitmaps"));
    g.NumberRows(0);
    // The first entry is the column's caption, turned like the others, so this table is indexed by
    // the row itself and not by row - 1. The angles fit the 16-bit type they are cast to.
    const std::pair<int, const char*> rotated[] = {{90, "Text"},   {45, "One"},   {135, "Two"},
                                                   {225, "Three"}, {315, "Four"}, {180, "Five"}};
    for (int row = 0; row < 6; ++row)
        g.AddRotatedText(4, row, std::int16_t(rotated[row].first), QString::fromLatin1(rotated[row].second));
    g.AddRotatedText(5, 0, 90, QStringLiteral("Multi Image"));
    g.AddRotatedText(6, 0, 90, QStringLiteral("Rich text"));

    const std::vector<int> images[] = {{0, 1}, {2, 3, 4}, {0}, {1, 3, 4, 2}, {4, 1}};
    for (int row = 1; row <= 5; ++row) {
        // The cell must be given its list before the indexes can be added to it. Row 2 then gets
        // 2, 3 and 4: cancel, home and web. If no list comes back, the row is passed over.
        g.AddCellImageList(5, row, 0, 3, 2);
        if (TIntList* list = g.GetCellImageList(5, row))
            for (int index : images[row - 1])
                list->Add(index);
    }

    // One editor serves for all the samples: a text is written and formatted in it, handed to its
    // cell, and the editor is reset for the next. Each hand-over must therefore come before the
    // reset that follows it.
    TZebRichEdit& rich = *g.CellRichEdit();
    // Empties the editor and puts style and colour back, so that the red, blue or bold of the last
    // sample does not carry over into the next one.
    auto plain = [&rich] {
        rich.Clear();
        rich.SelectAll();
        rich.SelAttributes().SetStyle({});
        rich.SelAttributes().SetColor(vcl::clBlack);
    };
    // Positions count from 0, so in "Rich text" start 0 with length 4 is "Rich" and start 5 with
    // length 4 is "text". The text must be set before this is called. The range stays selected
    // afterwards, and later calls make use of that.
    auto format = [&rich](int start, int length, vcl::TColor color, vcl::TFontStyles style) {
        rich.SetSelStart(start);
        rich.SetSelLength(length);
        rich.SelAttributes().SetColor(color);
        rich.SelAttributes().SetStyle(style);
    };
    rich.Clear();
    rich.SetText(QStringLiteral("Rich text"));
    format(0, 4, vcl::clRed, {vcl::fsBold});
    format(5, 4, vcl::clBlue, {vcl::fsItalic});
    g.SetCellRichText(6, 1, &rich);
    plain();
    rich.SetText(QStringLiteral("Superscript"));
    format(0, 5, vcl::clBlue, {});
    // Works on the selection that format left behind, which is the first five letters, "Super".
    // Selecting something else in between would raise the wrong letters.
    rich.SelSuperscript();
    g.SetCellRichText(6, 2, &rich);
    plain();
    rich.SetText(QStringLiteral("Subscript"));
    format(0, 3, vcl::clBlue, {});
    rich.SelSubscript();
    g.SetCellRichText(6, 3, &rich);
    plain();
    // The rich edit here has no paragraph numbering: the bullets are written as characters.
    rich.SetText(QStringLiteral("\u2022 One\r\u2022 Two\r\u2022 Three"));
    // plain() sets style and colour but not superscript or subscript, so the whole list is
    // selected and set to normal before it goes to the cell.
    rich.SelectAll();
    rich.SelNormal();
    g.SetCellRichText(6, 4, &rich);

    g.AddRotatedText(7, 0, 90, QStringLiteral("HTML"));
    // The header row is as tall as its longest turned caption.
    const QFontMetrics metrics(g.Font().ToQFont(g.logicalDpiY()));
    // The captions are turned by 90 degrees, so their width on a line is the height they need. It
    // starts from the present height and never shrinks: at 48, a caption 30 wide needs 38 and
    // changes nothing, while one 70 wide raises the row to 78. The captions must all be in place
    // by now.
    int header = g.RowHeights(0);
    for (int col = 1; col < g.ColCount(); ++col)
        header = std::max(header, metrics.horizontalAdvance(g.Cells(col, 0)) + 8);
    g.SetRowHeights(0, header);
    // These cells get ordinary text with tags in it through the same call as plain cells; no
    // separate call marks them as HTML.
    g.SetCells(7, 1, QStringLiteral("Easy <B>HTML</B><BR><I>formatting</I>"));
    g.SetCells(7, 2, QStringLiteral("Including <IMG src=\"idx:0\"><FONT color=\"clred\">everywhere</FONT>"));
    g.SetCells(7, 3, QStringLiteral("Enjoy<HR><B>Tessmark</B>"));
    g.SetCells(7, 4, QStringLiteral("<A href=\"https://www.example.org/\">Click here</A><BR>for more"));
    g.SetCells(7, 5, QStringLiteral("125 <SUP>9</SUP>/<SUB>16</SUB>"));
}

// ---- Grid events

void TDemo::ZebStringGrid1GetAlignment(QObject*, int, int ACol, vcl::TAlignment& AAlignment)
{
    // Puts the number and date columns to the right. Other columns keep the alignment the grid
    // passed in.
    if (ACol == 3 || ACol == 4)
        AAlignment = vcl::taRightJustify;
}

void TDemo::ZebStringGrid2GetAlignment(QObject*, int ARow, int ACol, vcl::TAlignment& AAlignment)
{
    // Centres everything but the cells of column 2 below the caption row, which keep the alignment
    // they came with.
    if (!(ACol == 2 && ARow > 0))
        AAlignment = vcl::taCenter;
}

void TDemo::ZebStringGrid1GetCellColor(QObject*, int ARow, int ACol, vcl::TGridDrawState AState, vcl::TBrush& ABrush,
                                       vcl::TFont& AFont)
{
    // The last row above the footers: with 20 rows and no footers it is 19, with 2 footers 17.
    // Caption and footer rows thus stay out of the colouring below.
    const int lastRow = ZebStringGrid1->RowCount() - ZebStringGrid1->FixedFooters() - 1;
    // A selected cell keeps the selection's colours so that the selection can be seen across
    // column 1. The focused cell is the exception and stays yellow and red even when selected.
    if (ACol == 1 && ARow >= 1 && ARow <= lastRow &&
        (!AState.Contains(vcl::gdSelected) || AState.Contains(vcl::gdFocused))) {
        ABrush.SetColor(vcl::clYellow);
        AFont.SetColor(vcl::clRed);
    }
    // Bold is added to the style rather than replacing it, so an italic caption would stay italic.
    if (ARow == 0)
        AFont.SetStyle(AFont.Style() + vcl::fsBold);
}

void TDemo::ZebStringGrid1GetFormat(QObject*, int ACol, TSortStyle& AStyle, QString& aPrefix, QString& aSuffix)
{
    // Tells the grid how to compare a column's values and what text surrounds the number. As plain
    // text "150" would sort before "90"; as numbers it comes after. Column 5 has a unit after the
    // number and column 6 a currency sign before it. Other columns keep the style passed in.
    switch (ACol) {
    case 3: AStyle = sfNumber; break;
    case 4: AStyle = sfDate; break;
    case 5:
        AStyle = sfNumber;
        aSuffix = QStringLiteral("pk");
        break;
    case 6:
        AStyle = sfNumber;
        aPrefix = QStringLiteral("$ ");
        break;
    default: break;
    }
}

void TDemo::ZebStringGrid1GridHint(QObject*, int, int Acol, QString& hintstr)
{
    static const char* const hints[] = {"Name of car company", "Car model", "# of cylinders", "Year of introduction",
                                        "Engine power",        "Price",     "Website"};
    // Column 1 takes the first text, and column 7 the last. The upper bound must match the length
    // of the table, or the index would run past its end. Column 0, with the row numbers, keeps the
    // hint passed in.
    if (Acol >= 1 && Acol <= 7)
        hintstr = QString::fromLatin1(hints[Acol - 1]);
}

void TDemo::ZebStringGrid1CanEditCell(QObject*, int, int Acol, bool& canedit)
{
    // Can only refuse: a cell the grid has already ruled out is not opened again. The box is read
    // at each question, so a change counts from the next edit on.
    if (Acol == 3 && colro->isChecked())
        canedit = false;
}

void TDemo::ZebStringGrid1IsFixedCell(QObject*, int, int Acol, bool& isfixed)
{
    if (Acol == 3 && colfix->isChecked())
        isfixed = true;
}

void TDemo::ZebStringGrid1CanSort(QObject*, int aCol, bool& dosort)
{
    // While column 3 is treated as fixed by ZebStringGrid1IsFixedCell, a sort on it is refused as
    // well.
    if (aCol == 3 && colfix->isChecked())
        dosort = false;
}

void TDemo::ZebStringGrid1ClickSort(QObject*, int)
{
    // With fixed columns left out of the sort, column 0 is numbered afresh to follow the new
    // order. When they are sorted along, the numbers are left where the sort put them.
    if (!ZebStringGrid1->SortFixedCols())
        ZebStringGrid1->NumberRows(0);
}

// Renumbers the whole of column 0, since a new row shifts the numbers of those below it. The
// handler for deleted rows does the same.
void TDemo::ZebStringGrid1AutoInsertRow(QObject*, int) { ZebStringGrid1->NumberRows(0); }

void TDemo::ZebStringGrid1AutoDeleteRow(QObject*, int) { ZebStringGrid1->NumberRows(0); }

void TDemo::ZebStringGrid1PrintStart(QObject*, int, int& FromPage, int& ToPage)
{
    // The dialog works on the class library's shared printer itself, so the printer and settings
    // chosen in it apply to that printer and not to a copy.
    QPrintDialog dialog(&vcl::Printer().QtPrinter(), this);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    // With 4 pages offered from page 1, the user can pick within 1 to 4 and finds 1 to 4 filled
    // in. Cancel sets both ends to 0, which is no real page, as pages count from 1.
    dialog.setMinMax(1, ToPage);
    dialog.setFromTo(FromPage, ToPage);
    if (dialog.exec() != QDialog::Accepted) {
        FromPage = 0;
        ToPage = 0;
        return;
    }
    // "All pages" leaves the range as it was offered.
    if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
        FromPage = dialog.fromPage();
        ToPage = dialog.toPage();
    }
}

// The page header of the first band of columns: a red line of text in a frame across the printed
// width, in the page's own mapping (tenths of a millimetre, y upward from the page top).
void TDemo::ZebStringGrid1PrintPage(QObject*, vcl::TCanvas& Canvas, int, int, int)
{
    TZebStringGrid& g = *ZebStringGrid1;
    // A grid too wide for one page is printed in bands of columns. Just the band that starts at
    // column 0 gets the header.
    if (g.PrintedFirstCol() != 0)
        return;
    const vcl::TFont saved = Canvas.Font();
    vcl::TFont font = saved;  // the page's font resolution
    font.SetName(QStringLiteral("Arial"));
    font.SetStyle({vcl::fsBold});
    font.SetColor(vcl::clRed);
    // The height is given through the grid's own conversion because the canvas is mapped to tenths
    // of a millimetre. It must be on the canvas before TextWidth is asked below, or the line would
    // be centred by another font's width.
    font.SetHeight(g.PrintFontHeight(14));
    Canvas.Font() = font;
    const int x = g.GetPrintColOffset(0);
    const int w = g.PrintedWidth();
    // With a header of 120 this is -115. The frame then runs from -5 down to -115, half a
    // millimetre inside the header's space at top and bottom.
    const int bottom = 5 - g.PrintSettings().HeaderSize();
    Canvas.MoveTo(x, -5);
    Canvas.LineTo(x + w, -5);
    Canvas.LineTo(x + w, bottom);
    Canvas.LineTo(x, bottom);
    Canvas.LineTo(x, -5);
    // Centres the line between the frame's sides: with x at 100, a width of 1800 and text 1000
    // wide, it starts at 100 + 400 = 500. A text wider than the frame would start to the left of
    // it by half the excess.
    Canvas.TextOut(x + (w - Canvas.TextWidth(kPageHeader)) / 2, -10, kPageHeader);
    // Puts the page's font back, so that what is drawn on this canvas afterwards is not in the
    // header's red.
    Canvas.Font() = saved;
}

void TDemo::editgridGetEditorType(QObject*, int aCol, int, TEditorType& aEditor)
{
    // Columns not listed keep the editor type the grid passed in. The choice depends on the column
    // alone, so a column has the same editor in all its rows.
    switch (aCol) {
    case 1: aEditor = etDropDownList; break;
    case 2: aEditor = etEllipsis; break;
    case 3: aEditor = etSpin; break;
    case 4: aEditor = etDate; break;
    default: break;
    }
}

void TDemo::editgridEllipsClick(QObject*, int aCol, int aRow, QString& S)
{
    // The query edits a copy, and the cell's text is replaced just when the user confirms. The
    // title names the column first: column 2 in row 3 gives "Edit (2:3)".
    QString value = S;
    if (vcl::InputQuery(QStringLiteral("Edit (%1:%2)").arg(aCol).arg(aRow), QStringLiteral("Cell value"), value))
        S = value;
}

// ---- Buttons and check boxes

void TDemo::Button3Click() { ZebStringGrid1->SetAutoSize(true); }

void TDemo::Button6Click()
{
    // Direction and column are set before SortRows, which takes neither as an argument. Any index
    // but 1, including no choice at all, sorts ascending.
    ZebStringGrid1->SetSortDirection(RadioGroup1->ItemIndex() == 1 ? sdDescending : sdAscending);
    ZebStringGrid1->SetSortColumn(1);
    ZebStringGrid1->SortRows();
}

void TDemo::Button8Click()
{
    QFontDialog dialog(ZebStringGrid1->PrintSettings().Font().ToQFont(), this);
    dialog.setObjectName(QStringLiteral("FontDialog1"));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Starts from the present print font so that its colour, which the dialog does not offer, is
    // kept. Nothing reaches the settings unless the dialog was accepted.
    vcl::TFont font = ZebStringGrid1->PrintSettings().Font();
    assignQFont(font, dialog.selectedFont());
    ZebStringGrid1->PrintSettings().SetFont(font);
}

void TDemo::fixedsortClick() { ZebStringGrid1->SetSortFixedCols(fixedsort->isChecked()); }

void TDemo::multilineClick()
{
    // 28 is the row height of the design, with room for more than one line; 16 suits a single
    // line. Height and mode change together so that wrapped text is not cut off.
    ZebStringGrid1->SetDefaultRowHeight(multiline->isChecked() ? 28 : 16);
    ZebStringGrid1->SetMultilinecells(multiline->isChecked());
}

void TDemo::colfixClick()
{
    // Runs on each click of the box, whether that ticked or cleared it, and ticks the read-only
    // box both times. The repaint is needed because the grid learns which cells are fixed by
    // asking the handler, and nothing else tells it that the answer changed.
    colro->setChecked(true);
    ZebStringGrid1->Repaint();
}

void TDemo::RadioButtonClick(QRadioButton* clicked)
{
    // Keeps one of the three checked in place of Qt's own exclusivity, which is switched off.
    // Clicking the button that is already on would turn it off, so it is set again here.
    // setChecked does not emit clicked, so this does not call itself.
    for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3})
        radio->setChecked(radio == clicked);
}

void TDemo::Button1Click() { ZebStringGrid3->ExpandAll(); }

void TDemo::Button2Click() { ZebStringGrid3->ContractAll(); }

void TDemo::RadioGroup2Click()
{
    // The order must follow the captions given to RadioGroup2: Flat, 3D, Glyph. An index outside
    // the table, such as -1 for no choice, leaves the node style as it is.
    const TNodeType types[] = {cnFlat, cn3D, cnGlyph};
    const int index = RadioGroup2->ItemIndex();
    if (index >= 0 && index < 3)
        ZebStringGrid3->CellNode().SetNodeType(types[index]);
}

}  // namespace qeldemo
