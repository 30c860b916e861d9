// Vorndemo1's main form: the components, the handlers and the statistics.
#include "explorer/demo1/Vorndemo1Main.h"

#include "explorer/VornFileExplorer26ListView.h"
#include "explorer/VornFileExplorer26Tree.h"
#include "explorer/demo1/About.h"
#include "explorer/vorndemo/VornDemoCommon.h"
#include "platform/shell/ShellFileInfo.h"
#include "platform/vcl/AppServices.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vorndemo1 {

using namespace vorn;

namespace {

// The button gets a fixed place and no layout moves it, so the caller must pick an x that clears
// its neighbours. At y = 8 and 25 high it ends at 33, inside the panel's 37. The panel owns it.
QToolButton* speedButton(QWidget* panel, int x, const QIcon& glyph, const QString& hint, const QString& name)
{
    auto* button = new QToolButton(panel);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setGeometry(x, 8, 25, 25);
    button->setIcon(glyph);
    button->setToolTip(hint);
    return button;
}

// Takes the glyph from the panel's style and hands it on to the overload above, which does the
// placing.
QToolButton* speedButton(QWidget* panel, int x, QStyle::StandardPixmap glyph, const QString& hint, const QString& name)
{
    return speedButton(panel, x, panel->style()->standardIcon(glyph), hint, name);
}

}  // namespace

// The components as the designer laid them out, then FormCreate.
TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    // This call must come first: the central widget and the column that the build steps fill come
    // from it.
    QVBoxLayout* column = vorndemo::SetUpMainForm(*this, "VornFileExplorer Demo1 - Version 2.60", QSize(586, 418));
    QWidget* central = centralWidget();
    buildToolBar(central, column);
    buildPanes(central, column);
    buildPathBar(central, column);
    buildStatusBar();
    buildMenus();
    // Handlers are bound only once all controls exist, since connect needs the pointers that the
    // build steps assign.
    bindEvents();
    // Runs last because it ends in SetBtnMenuState and GetStatistics, which use buttons, menu
    // items and labels from every build step. Those pointers have no initial value in the class,
    // so an earlier call would follow garbage.
    FormCreate();
}

void TForm1::buildToolBar(QWidget* central, QVBoxLayout* column)
{
    Panel1 = new QWidget(central);
    Panel1->setFixedHeight(37);
    column->addWidget(Panel1);
    // Within a group the buttons stand 28 apart, 25 for the button and 3 for the gap; a larger
    // step, such as 68 to 104, separates two groups.
    BtnAddFolder = speedButton(Panel1, 12, QStyle::SP_FileDialogNewFolder, "Create a new Folder", "BtnAddFolder");
    BtnDeleteFolder = speedButton(Panel1, 40, QStyle::SP_TrashIcon, "Delete selected Folder", "BtnDeleteFolder");
    BtnEditFolder = speedButton(Panel1, 68, QIcon(), "Rename selected Folder", "BtnEditFolder");
    BtnSearch = speedButton(Panel1, 104, QStyle::SP_FileDialogContentsView, "Find Folder or Files", "BtnSearch");
    BtnGoTo = speedButton(Panel1, 132, QStyle::SP_ArrowForward, "Goto specified folder", "BtnGoTo");
    CbxShowFolder = new QCheckBox("Show Folder", Panel1);
    CbxShowFolder->setObjectName("CbxShowFolder");
    CbxShowFolder->move(172, 12);
    CbxShowFolder->setChecked(true);
    CbxShowFolder->setToolTip("Show folders with files");
    // A click on the box leaves the keyboard focus where it was, for instance in the list.
    CbxShowFolder->setFocusPolicy(Qt::NoFocus);
    // The buttons after the check box move right as far as its text needs.
    const int after = std::max(0, CbxShowFolder->x() + CbxShowFolder->sizeHint().width() + 6 - 260);
    // Here 260 is the place used when the check box text is short. A box 82 wide ends at 172 + 82
    // + 6 = 260 and gives a shift of 0; one 100 wide gives 18, so this button starts at 278 and
    // the rest keep their distances from it.
    BtnRefresh = speedButton(Panel1, 260 + after, QStyle::SP_BrowserReload, "Refresh", "BtnRefresh");
    BtnPrevLevel =
        speedButton(Panel1, 288 + after, QStyle::SP_FileDialogToParent, "Goto parent folder", "BtnPrevLevel");
    BtnCut = speedButton(Panel1, 328 + after, QIcon(), "Cut", "BtnCut");
    BtnCopy = speedButton(Panel1, 356 + after, QIcon(), "Copy", "BtnCopy");
    BtnPaste = speedButton(Panel1, 384 + after, QIcon(), "Paste", "BtnPaste");
    BtnIcon = speedButton(Panel1, 420 + after, QStyle::SP_DesktopIcon, "Large icons", "BtnIcon");
    BtnSIcon = speedButton(Panel1, 448 + after, vorndemo::SmallIconsGlyph(), "Small icons", "BtnSIcon");
    BtnList = speedButton(Panel1, 476 + after, QStyle::SP_FileDialogListView, "List", "BtnList");
    BtnDetail = speedButton(Panel1, 504 + after, QStyle::SP_FileDialogDetailedView, "Detail", "BtnDetail");
    BtnExit = speedButton(Panel1, 540 + after, QStyle::SP_DialogCloseButton, "Exit", "BtnExit");
    // The theme's icons where the style has none that says what the button does. Asked for after
    // the style's, which then keep the look they have before any icon theme is chosen.
    BtnEditFolder->setIcon(shell::ThemeIcon({"edit-rename", "insert-text"}, QStyle::SP_FileDialogDetailedView));
    BtnCut->setIcon(shell::ThemeIcon({"edit-cut"}, QStyle::SP_DialogDiscardButton));
    BtnCopy->setIcon(shell::ThemeIcon({"edit-copy"}, QStyle::SP_FileLinkIcon));
    BtnPaste->setIcon(shell::ThemeIcon({"edit-paste"}, QStyle::SP_DialogSaveButton));
    // There is no current folder in the tree yet. SetBtnMenuState enables these three as soon as
    // there is one.
    for (QToolButton* button : {BtnAddFolder, BtnDeleteFolder, BtnEditFolder})
        button->setEnabled(false);
}

void TForm1::buildPanes(QWidget* central, QVBoxLayout* column)
{
    Splitter1 = new QSplitter(Qt::Horizontal, central);
    column->addWidget(Splitter1, 1);
    // The splitter places its children in the order they are created, so the tree, made first, is
    // the left pane. It must also exist before SetDirTree links the list to it.
    VornDirTree101 = new TVornDirTree10(Splitter1);
    VornDirTree101->setObjectName("VornDirTree101");
    VornDirTree101->setToolTip("Right Click :- ContextMenu");
    VornDirTree101->setIndentation(19);
    VornFileListView261 = new TVornFileListView26(Splitter1);
    VornFileListView261->setObjectName("VornFileListView261");
    VornFileListView261->setToolTip("RightClick :- ContextMenu");
    VornFileListView261->SetFileType(TFileType{ftReadOnly, ftHidden, ftSystem, ftArchive});
    VornFileListView261->SetMask("*.*");
    VornFileListView261->SetDirTree(VornDirTree101);
    // The two widths add up to 586, the form width given to SetUpMainForm.
    Splitter1->setSizes({209, 377});
    // Index 1 is the list: it takes the extra width when the form grows, while the tree keeps its
    // own.
    Splitter1->setStretchFactor(1, 1);
}

void TForm1::buildPathBar(QWidget* central, QVBoxLayout* column)
{
    Panel2 = new QWidget(central);
    Panel2->setFixedHeight(37);
    column->addWidget(Panel2);
    auto* row = new QHBoxLayout(Panel2);
    Label1 = new QLabel("Path", Panel2);
    EditPath = new QLineEdit(Panel2);
    EditPath->setObjectName("EditPath");
    // The path is for display: GetStatistics and the list's click handler write it, and the user
    // can't edit it.
    EditPath->setReadOnly(true);
    EditPath->setFixedWidth(329);
    EditPath->setFocusPolicy(Qt::NoFocus);
    EditPath->setStyleSheet("background: palette(button)");
    Label2 = new QLabel("File Mask", Panel2);
    MaskCombo1 = new QComboBox(Panel2);
    MaskCombo1->setObjectName("MaskCombo1");
    MaskCombo1->setEditable(true);
    MaskCombo1->setFixedWidth(145);
    // Out of the Tab order, but a click gives it the focus, so the keys typed there stay there.
    MaskCombo1->setFocusPolicy(Qt::ClickFocus);
    // What is typed is the mask: no entry completes it behind the user's back.
    MaskCombo1->setCompleter(nullptr);
    // The entries go to the list's SetMask as they stand. The two empty ones at the end are
    // choices too: an empty mask lists folders but no files.
    MaskCombo1->addItems({"*.*", "*.pas;*.dfm;*.dcu", "*.cfg;*.dcr;*.dof;*.dpr;*.dsm;*.dsk;*.res",
                          "*.dpk;*.dcp;*.dpl;*.bpg", "*.c;*.cpp;*.obj;*.lib;*.bpi;*.bkp ",
                          "*.db;*.dbf;*.dbt;*.mdx;*.mb;*.px", "*.mdb;*.mde;*.sql;", "*.txt;*.doc;*.rtf;*.htm",
                          "*.exe;*.dll;*.inf;*.bat", "", ""});
    // Matches the mask given to the list in buildPanes, so the box and the list agree before the
    // user picks anything.
    MaskCombo1->setCurrentText("*.*");
    // Has to follow addItems, because it measures the entries already in the box.
    vorndemo::FitDropDownToEntries(*MaskCombo1);
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(EditPath), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(MaskCombo1)})
        row->addWidget(w);
    row->addStretch();
}

void TForm1::buildStatusBar()
{
    StatusPanel0 = new QLabel(this);
    StatusPanel0->setObjectName("StatusPanel0");
    StatusPanel0->setFixedWidth(200);
    StatusPanel1 = new QLabel(this);
    StatusPanel1->setObjectName("StatusPanel1");
    StatusPanel1->setMinimumWidth(382);
    statusBar()->addWidget(StatusPanel0);
    // The stretch of 1 gives this panel the width left over by the fixed 200 of the first one.
    statusBar()->addWidget(StatusPanel1, 1);
}

void TForm1::buildMenus()
{
    // Connects an item to a member handler through vcl::Guarded and drops the signal's checked
    // flag, which no handler takes. The connected lambda copies `this` and the handler, so it
    // stays valid after buildMenus returns.
    auto guarded = [this](QAction* item, void (TForm1::*handler)()) {
        connect(item, &QAction::triggered, this, vcl::Guarded([this, handler](bool) { (this->*handler)(); }));
        return item;
    };
    // Adds the item, names it so that it can be found by object name, and returns it for the
    // member that SetBtnMenuState may enable or disable later. Capturing by reference is fine
    // here, as this lambda runs only while the menus are being built.
    auto item = [&](QMenu* menu, const char* caption, const char* name, void (TForm1::*handler)()) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        return guarded(action, handler);
    };
    QMenu* file = menuBar()->addMenu("&File");
    Open1 = item(file, "&Open", "Open1", &TForm1::VornFileListView261DblClick);
    QuickView1 = item(file, "&Quick View", "QuickView1", &TForm1::QuickView1Click);
    file->addSeparator();
    DeleteFiles1 = item(file, "&Delete Files", "DeleteFiles1", &TForm1::DeleteFiles1Click);
    RenameFile1 = item(file, "&Rename File", "RenameFile1", &TForm1::RenameFile1Click);
    file->addSeparator();
    // The folder items share their handlers with the tool bar buttons and so act on the tree's
    // current folder, not on the row selected in the list.
    NewFolder1 = item(file, "&New Folder", "NewFolder1", &TForm1::BtnAddFolderClick);
    DeleteFolder1 = item(file, "&Delete Folder", "DeleteFolder1", &TForm1::BtnDeleteFolderClick);
    RenameFolder1 = item(file, "&Rename Folder", "RenameFolder1", &TForm1::BtnEditFolderClick);
    file->addSeparator();
    Attribute1 = item(file, "&Attribute", "Attribute1", &TForm1::Attribute1Click);
    file->addSeparator();
    Exit1 = item(file, "E&xit", "Exit1", &TForm1::BtnExitClick);
    QMenu* edit = menuBar()->addMenu("&Edit");
    Cut1 = item(edit, "Cu&t", "Cut1", &TForm1::BtnCutClick);
    Copy1 = item(edit, "&Copy", "Copy1", &TForm1::BtnCopyClick);
    Paste1 = item(edit, "&Paste", "Paste1", &TForm1::BtnPasteClick);
    edit->addSeparator();
    SelectAll1 = item(edit, "Select All", "SelectAll1", &TForm1::SelectAll1Click);
    QMenu* view = menuBar()->addMenu("&View");
    LargeIcon1 = item(view, "Large Icon", "LargeIcon1", &TForm1::BtnIconClick);
    SmallIcon1 = item(view, "Small Icon", "SmallIcon1", &TForm1::BtnSIconClick);
    List1 = item(view, "List", "List1", &TForm1::BtnListClick);
    Detail1 = item(view, "Detail", "Detail1", &TForm1::BtnDetailClick);
    view->addSeparator();
    Refresh1 = item(view, "&Refresh", "Refresh1", &TForm1::BtnRefreshClick);
    QMenu* tools = menuBar()->addMenu("&Tools");
    FindFolderorFiles1 = item(tools, "&Find Folder or Files", "FindFolderorFiles1", &TForm1::BtnSearchClick);
    GoTo1 = item(tools, "&Go To", "GoTo1", &TForm1::BtnGoToClick);
    QMenu* help = menuBar()->addMenu("&Help");
    VornDirTree10ShortCuts1 =
        item(help, "VornDirTree10 ShortCuts", "VornDirTree10ShortCuts1", &TForm1::VornDirTree10ShortCuts1Click);
    VornFileListView26ShortCuts1 = item(help, "VornFileListView26 ShortCuts", "VornFileListView26ShortCuts1",
                                        &TForm1::VornFileListView26ShortCuts1Click);
    help->addSeparator();
    AboutVornFileExplorer261 =
        item(help, "About VornFileExplorer26", "AboutVornFileExplorer261", &TForm1::AboutVornFileExplorer261Click);
}

void TForm1::bindEvents()
{
    // Does for the tool buttons what `guarded` does for the menu items, so a button and its menu
    // item end in the same handler.
    auto click = [this](QToolButton* button, void (TForm1::*handler)()) {
        connect(button, &QToolButton::clicked, this, vcl::Guarded([this, handler](bool) { (this->*handler)(); }));
    };
    click(BtnAddFolder, &TForm1::BtnAddFolderClick);
    click(BtnDeleteFolder, &TForm1::BtnDeleteFolderClick);
    click(BtnEditFolder, &TForm1::BtnEditFolderClick);
    click(BtnSearch, &TForm1::BtnSearchClick);
    click(BtnGoTo, &TForm1::BtnGoToClick);
    click(BtnRefresh, &TForm1::BtnRefreshClick);
    click(BtnPrevLevel, &TForm1::BtnPrevLevelClick);
    click(BtnCut, &TForm1::BtnCutClick);
    click(BtnCopy, &TForm1::BtnCopyClick);
    click(BtnPaste, &TForm1::BtnPasteClick);
    click(BtnIcon, &TForm1::BtnIconClick);
    click(BtnSIcon, &TForm1::BtnSIconClick);
    click(BtnList, &TForm1::BtnListClick);
    click(BtnDetail, &TForm1::BtnDetailClick);
    click(BtnExit, &TForm1::BtnExitClick);
    // The clicked signal is sent for the user's clicks but not for setChecked, so setting the box
    // from code does not reach the list.
    connect(CbxShowFolder, &QCheckBox::clicked, this, vcl::Guarded([this](bool) { CbxShowFolderClick(); }));
    // Fires when the user picks an entry or presses Enter, not while typing, so a half-typed mask
    // is never applied.
    connect(MaskCombo1, &QComboBox::textActivated, this, vcl::Guarded([this](const QString&) { MaskCombo1Click(); }));
    // The list calls these two directly instead of sending a signal. Each is a single slot: a
    // later assignment replaces the handler set here.
    VornFileListView261->OnChange = [this](TVornFileListView26&) { VornFileListView261Change(); };
    VornFileListView261->OnClick = [this](TVornFileListView26&) { VornFileListView261Click(); };
    vorndemo::BindStatistics(*VornFileListView261, [this] { GetStatistics(); });
    // The path line and the status bar follow every refill, whatever changed the folder (the
    // tree, Go To, Up, a paste by key, a folder made or renamed in the tree).
    connect(VornFileListView261, &TVornFileListView26::Refilled, this, vcl::Guarded([this] { GetStatistics(); }));
    // The tree's choice changes the enabled folder buttons too.
    connect(VornDirTree101, &QTreeWidget::currentItemChanged, this,
            vcl::Guarded([this](QTreeWidgetItem*, QTreeWidgetItem*) { SetBtnMenuState(); }));
}

// Nothing to release by hand: the controls are deleted through their Qt parents, and so is the
// About form, which main creates as a child of this form.
TForm1::~TForm1() = default;

// The folder the program started in is listed and opened in the tree.
void TForm1::FormCreate()
{
    // Qt returns an empty path when the start folder no longer exists. Both controls then keep the
    // state they were created in, and only the buttons and texts below are brought up to date.
    QString current = QDir::currentPath();
    if (!current.isEmpty()) {
        VornFileListView261->SetDirectory(current);
        // The tree gets the path as the list reports it, with its closing slash, so both controls
        // hold the same form of it.
        VornDirTree101->OpenPath(VornFileListView261->Directory());
    }
    SetBtnMenuState();
    // The path line and the status bar describe the folder shown from the start, not only
    // after the first click in the list.
    GetStatistics();
}

// Derives the enabled state from three facts: a current folder in the tree, a selected row in the
// list, and FCanPaste. Just after the start there is a folder but no row, so New Folder is on
// while Cut and Open are off. The File menu's folder items are not switched here, which is why
// their handlers check for a folder themselves.
void TForm1::SetBtnMenuState()
{
    bool node = VornDirTree101->currentItem() != nullptr;
    // Selected() gives a row index, and a negative value means that no row is selected.
    bool row = VornFileListView261->Selected() >= 0;
    for (QToolButton* button : {BtnAddFolder, BtnDeleteFolder, BtnEditFolder})
        button->setEnabled(node);
    BtnCut->setEnabled(row);
    BtnCopy->setEnabled(row);
    Cut1->setEnabled(row);
    Copy1->setEnabled(row);
    // Paste follows the form's own flag, which BtnCutClick and BtnCopyClick set and BtnPasteClick
    // clears. The clipboard is not consulted.
    BtnPaste->setEnabled(FCanPaste);
    Paste1->setEnabled(FCanPaste);
    for (QAction* item : {Open1, QuickView1, DeleteFiles1, RenameFile1, Attribute1})
        item->setEnabled(row);
}

// Reads everything afresh from the list and keeps no state, so it may be called at any time and as
// often as needed once the path line and status bar are built.
void TForm1::GetStatistics()
{
    StatusPanel0->clear();
    StatusPanel1->clear();
    StatusPanel0->setText(vorndemo::ObjectsText(*VornFileListView261));
    StatusPanel1->setText(vorndemo::SizeText(*VornFileListView261));
    EditPath->setText(VornFileListView261->Directory());
}

// The check for a current folder is needed because the menu item stays enabled without one. The
// empty name leaves the naming to the user, in the editor the tree opens on the new folder.
void TForm1::BtnAddFolderClick()
{
    if (QTreeWidgetItem* node = VornDirTree101->currentItem())
        VornDirTree101->AddNewFolder(node, QString());
}

void TForm1::BtnDeleteFolderClick()
{
    if (QTreeWidgetItem* node = VornDirTree101->currentItem())
        VornDirTree101->DeleteFolder(node);
}

// Only starts the editing in the tree. The folder on disk is renamed later, when the user confirms
// the new name.
void TForm1::BtnEditFolderClick()
{
    if (QTreeWidgetItem* node = VornDirTree101->currentItem())
        VornDirTree101->EditText(node);
}

void TForm1::BtnSearchClick()
{
    VornFileListView261->View()->setFocus();
    VornFileListView261->FindFiles();
}

// GoToFolder asks for the folder and moves the list; the callback then takes the tree to the same
// path. A cancelled prompt or a folder that is not found leaves both where they are.
void TForm1::BtnGoToClick()
{
    vorndemo::GoToFolder(*VornFileListView261, [this](const QString& path) { VornDirTree101->OpenPath(path); });
}

// In this form the handler serves the Open item of the File menu.
void TForm1::VornFileListView261DblClick() { VornFileListView261->OpenSelected(); }

// Cut passes 2 to CutCopy where Copy passes 0; otherwise the two handlers run the same steps.
void TForm1::BtnCutClick()
{
    VornFileListView261->CutCopy(2);
    Cut1->setEnabled(false);
    FCanPaste = true;
    // Must come after FCanPaste is set, or Paste would stay disabled. It also has the last word on
    // Cut and Copy, which follow the selected row.
    SetBtnMenuState();
}

void TForm1::BtnCopyClick()
{
    VornFileListView261->CutCopy(0);
    Copy1->setEnabled(false);
    FCanPaste = true;
    SetBtnMenuState();
}

// The flag is cleared after each paste, following a copy as well as a cut, so another paste from
// the form needs a new Cut or Copy first.
void TForm1::BtnPasteClick()
{
    VornFileListView261->PasteFiles();
    FCanPaste = false;
    Cut1->setEnabled(true);
    Copy1->setEnabled(true);
    SetBtnMenuState();
}

// Only the buttons need updating here: the path line and the status bar follow through the list's
// Refilled signal.
void TForm1::BtnPrevLevelClick()
{
    VornFileListView261->OneLevelUp();
    SetBtnMenuState();
}

// The folder is read from the tree after its reload, not from the list, so both panes end up on
// the tree's choice. UpdateFileList is called as well, so the refresh does not depend on
// SetDirectory reading again a folder that is already listed.
void TForm1::BtnRefreshClick()
{
    VornDirTree101->ReloadTree();
    QString path = VornDirTree101->SelectedPath();
    VornDirTree101->OpenPath(path);
    VornFileListView261->SetDirectory(path);
    VornFileListView261->UpdateFileList();
}

// Reads the state from the box, which has already changed when clicked arrives.
void TForm1::CbxShowFolderClick() { VornFileListView261->SetShowFolders(CbxShowFolder->isChecked()); }

// Updates the buttons and the path; the counts and sizes come from the callback given to
// BindStatistics.
void TForm1::VornFileListView261Click()
{
    SetBtnMenuState();
    EditPath->setText(VornFileListView261->Directory());
}

void TForm1::VornFileListView261Change() { SetBtnMenuState(); }

// Taking the text rather than an index lets a typed mask work just like a listed one.
void TForm1::MaskCombo1Click() { VornFileListView261->SetMask(MaskCombo1->currentText()); }

// Has no row check of its own: SetBtnMenuState disables this item, and Rename File, while no row
// is selected.
void TForm1::DeleteFiles1Click() { VornFileListView261->DeleteSelected(); }

void TForm1::RenameFile1Click() { VornFileListView261->RenameSelected(); }

void TForm1::QuickView1Click()
{
    if (VornFileListView261->Selected() >= 0)
        VornFileListView261->ViewSelected();
}

void TForm1::Attribute1Click()
{
    if (VornFileListView261->Selected() >= 0)
        VornFileListView261->ShowAttributesDialog();
}

// An empty list is left alone, as this item is not switched off by SetBtnMenuState.
void TForm1::SelectAll1Click()
{
    if (VornFileListView261->ItemCount() > 0)
        VornFileListView261->SelectAll();
}

void TForm1::BtnIconClick() { VornFileListView261->SetViewStyle(vsIcon); }
void TForm1::BtnSIconClick() { VornFileListView261->SetViewStyle(vsSmallIcon); }
void TForm1::BtnListClick() { VornFileListView261->SetViewStyle(vsList); }
void TForm1::BtnDetailClick() { VornFileListView261->SetViewStyle(vsReport); }

// Does nothing until the program has set AboutForm, which happens after this form is constructed.
// The page is chosen before exec, since exec shows the dialog and returns only when it is closed.
void TForm1::ShowAboutPage(int page)
{
    if (!AboutForm)
        return;
    AboutForm->PageControl()->setCurrentIndex(page);
    AboutForm->exec();
}

// The numbers are page positions in the order TAboutForm adds its pages, and have to change
// together with it.
void TForm1::VornDirTree10ShortCuts1Click() { ShowAboutPage(0); }
void TForm1::VornFileListView26ShortCuts1Click() { ShowAboutPage(1); }
void TForm1::AboutVornFileExplorer261Click() { ShowAboutPage(2); }

// Closes the window as its own close button would. By Qt's default the message loop in main ends
// once the last window is closed.
void TForm1::BtnExitClick() { close(); }

}  // namespace vorndemo1
