// Vorndemo2's main form: the components, the tag dispatch and the statistics.
#include "explorer/demo2/Vorndemo2Main.h"

#include "explorer/VornFileExplorer26About.h"
#include "explorer/demo2/About.h"
#include "explorer/vorndemo/VornDemoCommon.h"
#include "platform/vcl/AppServices.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vorndemo2 {

using namespace vorn;

namespace {

// Name of the dynamic property that holds a control's number. Numbers need to be distinct only
// within one handler: tag 1 is the icon view for ViewStyleBtnClick but Open for MenuItemClick.
const char* const kTag = "Tag";

// A null object or one without the property gives 0, which none of the dispatching handlers acts
// on.
int tagOf(const QObject* object) { return object ? object->property(kTag).toInt() : 0; }

// Sets both palette roles because a line edit paints its field with Base while a status bar uses
// Window; the automatic fill makes the widget paint that background itself.
void setLightGrey(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, QColor(222, 222, 222));
    palette.setColor(QPalette::Window, QColor(222, 222, 222));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

// The components as the designer laid them out, then FormCreate.
TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    // The order of the steps matters. The central widget is fetched after the set-up call, the
    // list is handed the picker made in buildToolBar, and bindEvents dereferences widgets from the
    // earlier steps. FormCreate comes last so that the first listing already reaches the connected
    // path line and status bar.
    QVBoxLayout* column = vorndemo::SetUpMainForm(*this, "TVornFileExplorer Demo2 - Version 2.60", QSize(516, 410));
    QWidget* central = centralWidget();
    buildToolBar(central, column);
    buildFolderPanel(central, column);
    buildStatusBar();
    buildMenus();
    bindEvents();
    FormCreate();
}

void TForm1::buildToolBar(QWidget* central, QVBoxLayout* column)
{
    Panel1 = new QWidget(central);
    Panel1->setFixedHeight(39);
    column->addWidget(Panel1);
    VornDirTreeCombo261 = new about::TVornDirTreeCombo26(Panel1);
    VornDirTreeCombo261->setObjectName("VornDirTreeCombo261");
    VornDirTreeCombo261->setGeometry(8, 8, 253, 21);
    VornDirTreeCombo261->setReadOnly(true);
    VornDirTreeCombo261->SetTreeHeight(240);
    Btn1LevelUp = new QToolButton(Panel1);
    Btn1LevelUp->setObjectName("Btn1LevelUp");
    Btn1LevelUp->setAutoRaise(true);
    Btn1LevelUp->setGeometry(268, 8, 25, 25);
    Btn1LevelUp->setIcon(vorndemo::LevelUpGlyph());
    Btn1LevelUp->setToolTip("One Level Up");
    ChBxShowFolders = new QCheckBox("Show Folders", Panel1);
    ChBxShowFolders->setObjectName("ChBxShowFolders");
    ChBxShowFolders->move(300, 12);
    ChBxShowFolders->setChecked(true);
    ChBxShowFolders->setToolTip("Goto Parent Folder");
    ChBxShowFolders->setFocusPolicy(Qt::NoFocus);
    // Each row carries the address of the member to fill. Row order decides the tag, so it must
    // match the styles array in ViewStyleBtnClick.
    struct Button {
        QToolButton** button;
        const char* name;
        QIcon glyph;
        const char* hint;
    } buttons[] = {{&BtnIcon, "BtnIcon", style()->standardIcon(QStyle::SP_DesktopIcon), "vsIcon"},
                   {&BtnSIcon, "BtnSIcon", vorndemo::SmallIconsGlyph(), "vsSmallIcon"},
                   {&BtnList, "BtnList", style()->standardIcon(QStyle::SP_FileDialogListView), "vsList"},
                   {&BtnReport, "BtnReport", style()->standardIcon(QStyle::SP_FileDialogDetailedView), "vsReport"}};
    // The buttons start after the check box's text, wherever the font puts its end.
    int x = std::max(388, ChBxShowFolders->x() + ChBxShowFolders->sizeHint().width() + 6);
    // Counting starts at 1, which keeps 0 for controls without a tag.
    int tag = 1;
    for (const Button& b : buttons) {
        auto* button = new QToolButton(Panel1);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setAutoRaise(true);
        button->setGeometry(x, 8, 25, 25);
        // A 25 pixel button plus a gap of 3. Starting at 388, the four stand at 388, 416, 444 and
        // 472, and the last ends at 497.
        x += 28;
        button->setIcon(b.glyph);
        button->setToolTip(QString::fromLatin1(b.hint));
        button->setProperty(kTag, tag++);
        // The button pointer is captured by value because the loop variable is gone by the time a
        // click arrives.
        connect(button, &QToolButton::clicked, this, vcl::Guarded([this, button](bool) { ViewStyleBtnClick(button); }));
        *b.button = button;
    }
}

void TForm1::buildFolderPanel(QWidget* central, QVBoxLayout* column)
{
    auto* panel2 = new QFrame(central);
    panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel2->setLineWidth(3);
    Panel2 = panel2;
    column->addWidget(Panel2, 1);
    auto* inside = new QVBoxLayout(Panel2);
    inside->setContentsMargins(3, 3, 3, 3);
    inside->setSpacing(0);
    VornFileListView261 = new about::TVornFileListView26(Panel2);
    VornFileListView261->setObjectName("VornFileListView261");
    VornFileListView261->setToolTip("LeftClick   - Select\nDblClick    - Open\nRightClick - ContextMenu ");
    VornFileListView261->SetFileType(TFileType{ftReadOnly, ftHidden, ftSystem, ftArchive});
    // The same mask that MaskCombo1 shows at the start. The combo's signal is not connected yet
    // while it is being filled, so the two initial values must be kept equal by hand.
    VornFileListView261->SetMask("*.*");
    VornFileListView261->SetHideSelection(true);
    // Needs the picker to exist already, which is why buildToolBar runs before this method.
    VornFileListView261->SetDirTreeCombo(VornDirTreeCombo261);
    inside->addWidget(VornFileListView261, 1);
    Panel4 = new QWidget(Panel2);
    Panel4->setFixedHeight(38);
    inside->addWidget(Panel4);
    Label1 = new QLabel("Path", Panel4);
    Label1->move(4, 12);
    Edit1 = new QLineEdit(Panel4);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(32, 8, 277, Edit1->sizeHint().height());
    // The line only displays the listed folder: without a focus policy neither Tab nor a click
    // puts the cursor in it.
    Edit1->setFocusPolicy(Qt::NoFocus);
    setLightGrey(Edit1);
    Label4 = new QLabel("File Mask", Panel4);
    Label4->move(314, 12);
    MaskCombo1 = new QComboBox(Panel4);
    MaskCombo1->setObjectName("MaskCombo1");
    MaskCombo1->setEditable(true);
    MaskCombo1->setGeometry(364, 8, 125, MaskCombo1->sizeHint().height());
    // Out of the Tab order, but a click gives it the focus, so the keys typed there stay there.
    MaskCombo1->setFocusPolicy(Qt::ClickFocus);
    // What is typed is the mask: no entry completes it behind the user's back.
    MaskCombo1->setCompleter(nullptr);
    // Each entry is a complete mask, with semicolons between its patterns, and goes to the list
    // unchanged when chosen.
    MaskCombo1->addItems({"*.*", "*.pas;*.dfm;*.dcu", "*.dpr;*.dsk;*.dsm;*.res;*.exe", "*.dpk;*.dpl;*dcp;*.dem;*.bpl",
                          "*.c;*.cpp;*.prg;*.bas", "*.dll;*.ocx;*.vbx;*.vxd", "*.bat;*.cfg;*.ini;*.inf",
                          "*.txt;*.doc;*.wri", ""});
    MaskCombo1->setCurrentText("*.*");
    vorndemo::FitDropDownToEntries(*MaskCombo1);
}

void TForm1::buildStatusBar()
{
    StatusPanel0 = new QLabel("Objects", this);
    StatusPanel0->setObjectName("StatusPanel0");
    StatusPanel0->setFixedWidth(160);
    StatusPanel1 = new QLabel(this);
    StatusPanel1->setObjectName("StatusPanel1");
    statusBar()->addWidget(StatusPanel0);
    // The stretch factor gives the size text all the width left beside the fixed 160 pixels of the
    // first label.
    statusBar()->addWidget(StatusPanel1, 1);
    setLightGrey(statusBar());
}

// Builds the menus through one base lambda, add, and three wrappers that differ only in the
// handler they attach. The wrappers may capture add by reference because they are used only during
// this call; the handlers stored in the connections capture by value.
void TForm1::buildMenus()
{
    // An item with its Name and Tag, clicked into `handler`.
    auto add = [this](QMenu* menu, const char* caption, const char* name, int itemTag, auto handler) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setProperty(kTag, itemTag);
        connect(action, &QAction::triggered, this, vcl::Guarded([action, handler](bool) { handler(action); }));
        return action;
    };
    auto tagged = [&](QMenu* menu, const char* caption, const char* name, int itemTag) {
        return add(menu, caption, name, itemTag, [this](QAction* item) { MenuItemClick(item); });
    };
    auto viewItem = [&](QMenu* menu, const char* caption, const char* name, int itemTag) {
        return add(menu, caption, name, itemTag, [this](QAction* item) { ViewStyleMenuClick(item); });
    };
    // For items with a method of their own. Their tag is stored but plays no part in the call, so
    // Close1 can carry 0.
    auto plain = [&](QMenu* menu, const char* caption, const char* name, int itemTag, void (TForm1::*handler)()) {
        return add(menu, caption, name, itemTag, [this, handler](QAction*) { (this->*handler)(); });
    };
    File1 = menuBar()->addMenu("&File");
    File1->setObjectName("File1");
    File1->setProperty(kTag, 1);
    Open1 = tagged(File1, "&Open", "Open1", 1);
    QuickView1 = tagged(File1, "&Quick View", "QuickView1", 2);
    File1->addSeparator();
    Delete1 = tagged(File1, "&Delete", "Delete1", 3);
    Rename1 = tagged(File1, "Rena&me", "Rename1", 4);
    FileAttr1 = tagged(File1, "&Attributes", "FileAttr1", 5);
    File1->addSeparator();
    NewFolder1 = tagged(File1, "New &Folder", "NewFolder1", 6);
    File1->addSeparator();
    Close1 = plain(File1, "&Close", "Close1", 0, &TForm1::Close1Click);
    Edit2 = menuBar()->addMenu("&Edit");
    Edit2->setObjectName("Edit2");
    Cut1 = tagged(Edit2, "Cu&t", "Cut1", 11);
    Copy1 = tagged(Edit2, "&Copy", "Copy1", 12);
    Paste1 = tagged(Edit2, "&Paste", "Paste1", 13);
    Edit2->addSeparator();
    SelectAll1 = tagged(Edit2, "Select &All", "SelectAll1", 14);
    View1 = menuBar()->addMenu("&View");
    View1->setObjectName("View1");
    LargeIcon1 = viewItem(View1, "Lar&ge Icon", "LargeIcon1", 21);
    SmallIcon1 = viewItem(View1, "S&mall Icon", "SmallIcon1", 22);
    List1 = viewItem(View1, "&List", "List1", 23);
    Detail1 = viewItem(View1, "&Detail", "Detail1", 24);
    View1->addSeparator();
    Refresh1 = tagged(View1, "&Refresh", "Refresh1", 25);
    Tool1 = menuBar()->addMenu("&Tool");
    Tool1->setObjectName("Tool1");
    Find1 = plain(Tool1, "&Find File or Folder", "Find1", 31, &TForm1::Find1Click);
    GoTo1 = plain(Tool1, "&Go To ...", "GoTo1", 32, &TForm1::GoTo1Click);
    Help1 = menuBar()->addMenu("&Help");
    Help1->setObjectName("Help1");
    ShortCuts1 = tagged(Help1, "VornDirTreeCombo26 ShortCuts", "ShortCuts1", 41);
    ShortCuts2 = tagged(Help1, "VornFileListView26 ShortCuts", "ShortCuts2", 42);
    Help1->addSeparator();
    About1 = tagged(Help1, "&About VornFileExplorer26", "About1", 43);
    // One set of rules serves all five menus. It runs just before a menu is shown, so the items
    // are up to date on a click and when sliding over from a neighbouring menu.
    for (QMenu* menu : {File1, Edit2, View1, Tool1, Help1})
        connect(menu, &QMenu::aboutToShow, this, vcl::Guarded([this] { MainMenu1Click(); }));
    // Remembers the last focused widget of this window. Open menus are windows of their own and a
    // null widget means the application lost the focus, so neither overwrites the remembered one.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now->window() == this && !qobject_cast<QMenuBar*>(now))
            focusBeforeMenus_ = now;
    });
}

void TForm1::bindEvents()
{
    connect(Btn1LevelUp, &QToolButton::clicked, this, vcl::Guarded([this](bool) { Btn1LevelUpClick(); }));
    // The clicked signal comes from the user's action and not from setChecked, so setting the box
    // in code does not reach the list.
    connect(ChBxShowFolders, &QCheckBox::clicked, this, vcl::Guarded([this](bool) { ChBxShowFoldersClick(); }));
    // Fires for a chosen entry and also for each typed character, so the list is given unfinished
    // masks: typing *.pas passes through *.p and *.pa.
    connect(MaskCombo1, &QComboBox::currentTextChanged, this,
            vcl::Guarded([this](const QString&) { MaskCombo1Change(); }));
    VornFileListView261->OnChange = [this](TVornFileListView26&) { VornFileListView261Change(); };
    vorndemo::BindStatistics(*VornFileListView261, [this] { GetStatistics(); });
    // The path line and the status bar follow every refill, whatever changed the folder.
    connect(VornFileListView261, &TVornFileListView26::Refilled, this, vcl::Guarded([this] {
                Edit1->setText(VornFileListView261->Directory());
                GetStatistics();
            }));
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    FCanPaste = false;
    VornDirTreeCombo261->SetTreeHeight(274);
    // Qt returns the path without a closing slash except for a root. So /home/x becomes /home/x/,
    // while / stays as it is.
    QString current = QDir::currentPath();
    if (!current.endsWith(u'/'))
        current += u'/';
    VornDirTreeCombo261->OpenPath(current);
    VornFileListView261->SetDirectory(current);
}

// Called after a refill, after Up and through BindStatistics, so it must work from the list's
// present state alone.
void TForm1::GetStatistics()
{
    // Emptied first, so that no text about an earlier state remains if making a new one fails with
    // an exception.
    StatusPanel0->clear();
    StatusPanel1->clear();
    StatusPanel0->setText(vorndemo::ObjectsText(*VornFileListView261));
    StatusPanel1->setText(vorndemo::SizeText(*VornFileListView261));
}

void TForm1::VornFileListView261Change() { Edit1->setText(VornFileListView261->Directory()); }

void TForm1::Btn1LevelUpClick()
{
    VornFileListView261->OneLevelUp();
    Edit1->setText(VornFileListView261->Directory());
    GetStatistics();
}

void TForm1::ChBxShowFoldersClick() { VornFileListView261->SetShowFolders(ChBxShowFolders->isChecked()); }

void TForm1::MaskCombo1Change() { VornFileListView261->SetMask(MaskCombo1->currentText()); }

void TForm1::Find1Click() { VornFileListView261->FindFiles(); }

// The callback sends the chosen path to the picker and not straight to the list. Path line and
// status bar then follow through the Refilled connection.
void TForm1::GoTo1Click()
{
    vorndemo::GoToFolder(*VornFileListView261, [this](const QString& path) { VornDirTreeCombo261->OpenPath(path); });
}

void TForm1::Close1Click() { close(); }

// The enabling rules, whenever a top-level menu opens.
void TForm1::MainMenu1Click()
{
    // A negative index means that no row is selected.
    bool row = VornFileListView261->Selected() >= 0;
    // This also turns Cut and Copy back on after MenuItemClick has switched one off, as soon as a
    // menu opens with a row selected.
    for (QAction* item : {Open1, QuickView1, Delete1, Rename1, FileAttr1, Cut1, Copy1})
        item->setEnabled(row);
    NewFolder1->setEnabled(!VornFileListView261->IsDriveView());
    Paste1->setEnabled(FCanPaste);
    // The form's focus, or the one before the menu bar took it for its keys (Alt, Esc from an
    // open menu), so the answer is the same however the menu was opened.
    QWidget* focus = focusWidget();
    if (!focus || qobject_cast<QMenuBar*>(focus))
        focus = focusBeforeMenus_;
    // The focus normally rests on the view inside the list component, so children count too. With
    // no remembered widget the result is false and both items go off.
    bool focused = focus && (focus == VornFileListView261 || VornFileListView261->isAncestorOf(focus));
    Find1->setEnabled(focused);
    SelectAll1->setEnabled(focused);
}

// Runs the action for a tag given in buildMenus; the numbers in both places must agree. Tags 21 to
// 24 go to ViewStyleMenuClick, and Find and Go To call their methods directly, so they have no
// case here.
void TForm1::MenuItemClick(QAction* sender)
{
    TVornFileListView26& list = *VornFileListView261;
    switch (tagOf(sender)) {
    case 1: list.OpenSelected(); break;
    case 2: list.ViewSelected(); break;
    case 3: list.DeleteSelected(); break;
    case 4: list.RenameSelected(); break;
    case 5: list.ShowAttributesDialog(); break;
    case 6: list.NewFolder(); break;
    case 11:
        list.CutCopy(2);
        Cut1->setEnabled(false);
        // Lets MainMenu1Click enable Paste the next time a menu opens; the flag is not shown on
        // the item before that.
        FCanPaste = true;
        break;
    case 12:
        list.CutCopy(0);
        Copy1->setEnabled(false);
        FCanPaste = true;
        break;
    case 13:
        list.PasteFiles();
        // One paste uses up the cut or copy. Paste is greyed at the next menu opening and stays so
        // until something is cut or copied again.
        FCanPaste = false;
        Cut1->setEnabled(true);
        Copy1->setEnabled(true);
        break;
    case 14:
        if (list.ItemCount() > 0)
            list.SelectAll();
        break;
    case 25: list.UpdateFileList(); break;
    case 41:
    case 42:
    case 43:
        // Form2 is null until main assigns it, and a form used without it simply ignores the Help
        // items.
        if (Form2) {
            // Tag 42, for example, gives index 1, the list's shortcuts. The same form is shown
            // again each time, so the page has to be set before every exec, which returns once the
            // form is closed.
            Form2->PageControl()->setCurrentIndex(tagOf(sender) - 41);
            Form2->exec();
        }
        break;
    default: break;
    }
}

void TForm1::ViewStyleBtnClick(QToolButton* sender)
{
    static const TViewStyle styles[] = {vsIcon, vsSmallIcon, vsList, vsReport};
    int tag = tagOf(sender);
    // The range check protects the array: an untagged sender would give index -1. Tag 3 gives
    // styles[2], vsList.
    if (tag >= 1 && tag <= 4)
        VornFileListView261->SetViewStyle(styles[tag - 1]);
}

void TForm1::ViewStyleMenuClick(QAction* sender)
{
    // The same order as the View menu's tags, counted from 21: Detail has 24 and gives styles[3],
    // vsReport. A new style needs a tag, an array entry and a wider range check together.
    static const TViewStyle styles[] = {vsIcon, vsSmallIcon, vsList, vsReport};
    int tag = tagOf(sender);
    if (tag >= 21 && tag <= 24)
        VornFileListView261->SetViewStyle(styles[tag - 21]);
}

}  // namespace vorndemo2
