// TVornFileListViewPopUp26: items, enabling rules and dispatch.
#include "explorer/VornFileExplorer26ListMenu.h"

#include "explorer/VornFileExplorer26ListView.h"
#include "platform/shell/ShellFileInfo.h"
#include "platform/shell/ShellSendTo.h"
#include "platform/vcl/AppServices.h"

#include <QAction>
#include <QIcon>

namespace vorn {

namespace {

// Shared by the code that names the Send To items and by ItemClick, which reads the number back
// from the name.
const char* const kSendToPrefix = "Send_To";

// The path is cut after its last slash first, so a dot in a folder name does not count:
// "/a.b/readme" gives an empty string, "/a/x.tar.gz" gives ".GZ". The dot is kept, as the
// comparisons in UpdateEnabling expect.
QString upperExtension(const QString& path)
{
    QString name = path.mid(path.lastIndexOf(u'/') + 1);
    int dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

}  // namespace

// The menu starts without items; BuildMenu adds them. Hooking aboutToShow refreshes the enabling
// however the menu is opened, not just through Popup.
TVornFileListViewPopUp26::TVornFileListViewPopUp26(TVornFileListView26* owner) : QMenu(owner), FListView(owner)
{
    setObjectName("VornFileListViewPopUp26");
    connect(this, &QMenu::aboutToShow, this, vcl::Guarded([this] { UpdateEnabling(); }));
}

TVornFileListViewPopUp26::~TVornFileListViewPopUp26() = default;

// The object name is the item's identity: Item finds it by that name and ItemClick dispatches on
// it, so renaming an item means changing all three places. Submenu items are connected to this
// object too, so one handler serves both menus.
QAction* TVornFileListViewPopUp26::AddItem(QMenu* menu, const QString& caption, const QString& name)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    connect(item, &QAction::triggered, this, vcl::Guarded([this, item](bool) { ItemClick(item); }));
    return item;
}

void TVornFileListViewPopUp26::BuildMenu()
{
    clear();
    AddItem(this, "&Open", "ItemOpen");
    AddItem(this, "&View", "ItemView");
    addSeparator();
    subMenuSend_ = addMenu("Se&nd To");
    subMenuSend_->setObjectName("SubMenuSend");
    // Item searches actions, not menus, so the submenu's own action needs the name as well for
    // UpdateEnabling to reach it.
    subMenuSend_->menuAction()->setObjectName("SubMenuSend");
    addSeparator();
    AddItem(this, "Cu&t", "ItemOpCut");
    AddItem(this, "&Copy", "ItemOpCopy");
    AddItem(this, "&Paste", "ItemOpPaste");
    addSeparator();
    AddItem(this, "&Rename", "ItemRename");
    AddItem(this, "&Delete", "ItemDelete");
    addSeparator();
    AddItem(this, "&Attributes ...", "ItemFileAttr");
    addSeparator();
    AddItem(this, "&New Folder ...", "ItemFolder");
    AddItem(subMenuSend_, "Any Folder ...", "Send_To0");
    AddItem(subMenuSend_, "Clipboard as Contents", "Send_To1");
    AddItem(subMenuSend_, "Clipboard as FileName", "Send_To2");
    subMenuSend_->addSeparator();
    AddSendToItems();
}

// The targets in the Send To folder, by caption, as items "Send_To4", "Send_To5", ...
void TVornFileListViewPopUp26::AddSendToItems()
{
    // Keeps paths and items in step: the path at index i belongs to item i + 4. Clearing first
    // makes a rebuild number from 4 again.
    FSendToPaths.clear();
    for (const shell::SendToEntry& entry : shell::SendToEntries(shell::SendToFolder())) {
        // The size is read before the path is appended, so the first target becomes "Send_To4" and
        // the second "Send_To5".
        QAction* item = AddItem(subMenuSend_, entry.caption, kSendToPrefix + QString::number(FSendToPaths.size() + 4));
        item->setIcon(shell::DesktopEntryIcon(entry.icon));
        FSendToPaths << entry.path;
    }
}

// Looks in the menu itself, then in the Send To submenu, whose items are not among the menu's own
// actions. Returns null for an unknown name or before the submenu exists.
QAction* TVornFileListViewPopUp26::Item(const QString& name) const
{
    for (const QMenu* menu : {static_cast<const QMenu*>(this), static_cast<const QMenu*>(subMenuSend_)}) {
        if (!menu)
            continue;
        for (QAction* item : menu->actions()) {
            if (item->objectName() == name)
                return item;
        }
    }
    return nullptr;
}

void TVornFileListViewPopUp26::Popup(const QPoint& at)
{
    UpdateEnabling();
    // Returns at once; the choice arrives later through ItemClick.
    popup(at + QPoint(10, 10));
}

// The rules act on the selected file and folder rows only: volume rows can be opened and nothing
// else, and every Send To item needs a row to send.
void TVornFileListViewPopUp26::UpdateEnabling()
{
    TVornFileListView26& list = *FListView;
    const QList<int> rows = list.CommandRows();
    bool any = list.SelCount() > 0;
    bool some = !rows.isEmpty();
    // Both counts matter: a single selected volume has SelCount 1 but no command row, so any is
    // true while some and one are false. The test of some also guarantees that rows.first() exists
    // below.
    bool one = list.SelCount() == 1 && some;
    // Sub-item 5 holds the row's kind ("file", "dir" or "drv") and sub-item 4 its full path, as
    // the list's fill code lays them out.
    QString kind = one ? list.Item(rows.first()).SubItems.value(5) : QString();
    QString ext = one ? upperExtension(list.Item(rows.first()).SubItems.value(4)) : QString();
    bool viewable = one && kind == "file" && TVornFileListView26::ViewExtensions().contains(ext);
    bool fileView = !list.IsDriveView();
    auto enable = [this](const char* name, bool on) {
        if (QAction* item = Item(QString::fromLatin1(name)))
            item->setEnabled(on);
    };
    enable("ItemOpen", any);
    enable("ItemView", viewable);
    enable("SubMenuSend", some);
    enable("ItemOpCut", some);
    enable("ItemOpCopy", some);
    // Depends on the view and the list's path list, not on the selection, so pasting works with no
    // row selected.
    enable("ItemOpPaste", fileView && !list.PathList().isEmpty());
    enable("ItemRename", one);
    enable("ItemDelete", some);
    enable("ItemFileAttr", some);
    enable("ItemFolder", fileView);
    enable("Send_To0", some);
    // BMP and WMF files qualify even when ViewExtensions lacks them. The kind is tested here too,
    // because a folder named "x.bmp" would otherwise pass on its extension.
    enable("Send_To1", one && kind == "file" && (viewable || ext == ".BMP" || ext == ".WMF"));
    enable("Send_To2", some);
    for (int n = 0; n < FSendToPaths.size(); ++n)
        enable(QByteArray(kSendToPrefix + QByteArray::number(n + 4)).constData(), some);
}

// The enabled check makes a direct call obey the state UpdateEnabling last set.
void TVornFileListViewPopUp26::ItemClick(QAction* item)
{
    if (!item || !item->isEnabled())
        return;
    TVornFileListView26& list = *FListView;
    const QString name = item->objectName();
    if (name == "ItemOpen")
        list.OpenSelected();
    else if (name == "ItemView")
        list.ViewSelected();
    else if (name == "ItemOpCut")
        list.CutCopy(2);
    else if (name == "ItemOpCopy")
        list.CutCopy(0);
    else if (name == "ItemOpPaste")
        list.PasteFiles();
    else if (name == "ItemRename")
        list.RenameSelected();
    else if (name == "ItemDelete")
        list.DeleteSelected();
    else if (name == "ItemFileAttr")
        list.ShowAttributesDialog();
    else if (name == "ItemFolder")
        list.NewFolder();
    else if (name.startsWith(kSendToPrefix)) {
        bool ok = false;
        // A suffix that is not a number leaves ok false and nothing happens.
        int n = name.mid(int(qstrlen(kSendToPrefix))).toInt(&ok);
        // Numbers 0 to 2 are the fixed items and 4 upwards index FSendToPaths, so "Send_To6" takes
        // entry 2. The number 3 matches neither branch, and the upper bound keeps the index inside
        // the list.
        if (ok && n >= 0 && n <= 2)
            list.SendToSpecial(n);
        else if (ok && n >= 4 && n - 4 < FSendToPaths.size())
            list.SendToTarget(FSendToPaths[n - 4]);
    }
}

}  // namespace vorn
