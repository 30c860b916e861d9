// TVornDirTree10: choosing nodes, the path walk, and creating, renaming and deleting folders.
#include "explorer/VornFileExplorer26Tree.h"

#include "explorer/VornFileExplorer26Failure.h"
#include "explorer/VornFileExplorer26ListView.h"
#include "explorer/VornFileExplorer26TreeMenu.h"
#include "platform/shell/ShellFolder.h"
#include "platform/shell/ShellVolumes.h"
#include "platform/vcl/AppServices.h"
#include "platform/vcl/FileNames.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <cerrno>

namespace vorn {

namespace {

const QString kNewFolder = QStringLiteral("New Folder");

}  // namespace

// An ended name edit goes to the tree's Edit instead of into the node, once the editor has
// closed (the rename may reload the nodes the editor belongs to).
class TVornDirTree10::NameDelegate : public QStyledItemDelegate {
public:
    explicit NameDelegate(TVornDirTree10* tree) : QStyledItemDelegate(tree), tree_(tree) {}
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line)
            return;
        QPersistentModelIndex node(index);
        QString text = line->text();
        QPointer<TVornDirTree10> tree(tree_);
        QMetaObject::invokeMethod(tree_, vcl::Guarded([tree, node, text] {
                                      if (tree && node.isValid())
                                          tree->Edit(tree->itemFromIndex(node), text);
                                  }),
                                  Qt::QueuedConnection);
    }

private:
    TVornDirTree10* tree_;
};

// Construction as the class library's tree had it: 180 x 120, an 8-point font, editable names,
// no sorting of its own, the selection shown also without the focus, the context menu, the root.
TVornDirTree10::TVornDirTree10(QWidget* parent) : TVornDirTreeBase(parent)
{
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    resize(180, 120);
    QPalette shown = palette();
    shown.setBrush(QPalette::Inactive, QPalette::Highlight, shown.brush(QPalette::Active, QPalette::Highlight));
    shown.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                   shown.brush(QPalette::Active, QPalette::HighlightedText));
    setPalette(shown);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setItemDelegate(new NameDelegate(this));
    popUp_ = new TVornDirTreePopUp10(this);
    popupMenu_ = popUp_;
    LoadRoot();
}

TVornDirTree10::~TVornDirTree10() = default;

// The list is not told of the link (its DirTree setter links both sides); it follows this
// tree's SelectedPath at once.
void TVornDirTree10::SetFileList(TVornFileListView26* list)
{
    fileList_ = list;
    if (list && !selectedPath_.isEmpty())
        list->SetDirectory(selectedPath_);
}

// Only a change switches the menu, so a menu a form set stays while the value does.
void TVornDirTree10::SetPopUpMenuEnabled(bool value)
{
    if (value != popUpMenuEnabled_)
        popupMenu_ = value ? popUp_ : nullptr;
    popUpMenuEnabled_ = value;
}

QString TVornDirTree10::RootNodeText() const
{
    QTreeWidgetItem* root = RootNode();
    return root ? root->text(0) : QString();
}

void TVornDirTree10::ReloadTree()
{
    setUpdatesEnabled(false);
    LoadRoot();
    LoadDrives();
    setUpdatesEnabled(true);
}

// A folder path selects its node and, when every part was found, becomes SelectedPath; the root
// node's text selects the root. The linked list is not touched.
void TVornDirTree10::OpenPath(const QString& path) { OpenPath(path, {}); }

bool TVornDirTree10::OpenPath(const QString& path, std::function<void(bool)> done)
{
    QTreeWidgetItem* root = RootNode();
    if (root && !path.isEmpty() && path == root->text(0)) {
        if (root->childCount() == 0)
            LoadDrives();
        collapseAll();
        setCurrentItem(RootNode());
        if (done)
            done(true);
        return true;
    }
    QString walked = AddBackslash(QDir::cleanPath(path));
    return WalkPath(path, [this, walked, done = std::move(done)](bool all) {
        if (all && walked != selectedPath_)
            selectedPath_ = walked;
        if (done)
            done(all);
    });
}

// Steps: 1. a walk under way ends; the root loads the volumes when it has none; 2. SelectedPath is "Drives" for the
// root, else the node's path; a folder that has gone is reported and its node removed; 3. a
// removable or optical volume must hold a medium; 4. the linked list shows the path.
bool TVornDirTree10::ChooseNode(QTreeWidgetItem* node)
{
    if (!node)
        return true;
    StopWalk();
    TNodeKind kind = NodeKind(node);
    if (kind == nkRoot && node->childCount() == 0)
        LoadDrives();
    QString path = GetNodePath(node);
    if (kind == nkFolder && !IsFolder(path)) {
        ReportNotFound(path);
        RemoveNode(node);
        return false;
    }
    selectedPath_ = kind == nkRoot ? QStringLiteral("Drives") : path;
    if (kind == nkDrive) {
        auto volume = shell::VolumeOf(path);
        if (volume && RemoveBackslash(path) == volume->root &&
            (volume->driveType == shell::dtRemovable || volume->driveType == shell::dtCDRom) &&
            !DiskInDrive(path, true))
            return false;
    }
    if (fileList_ && !selectedPath_.isEmpty())
        fileList_->SetDirectory(selectedPath_);
    return true;
}

void TVornDirTree10::ShowInList(const QString& path)
{
    if (!fileList_)
        return;
    if (fileList_->Directory() == AddBackslash(path))
        fileList_->UpdateFileList();
    else
        fileList_->SetDirectory(path);
}

// A folder the linked list shows has been reported there already.
void TVornDirTree10::ReportUnreadable(QTreeWidgetItem* node, int error)
{
    if (error != ENOENT && error != ENOTDIR && fileList_ && fileList_->Directory() == AddBackslash(GetNodePath(node)))
        return;
    TVornDirTreeBase::ReportUnreadable(node, error);
}

// A left press on a node's icon or name chooses it; a right press makes it the node the context
// menu acts on.
void TVornDirTree10::mousePressEvent(QMouseEvent* event)
{
    QPoint at = event->position().toPoint();
    QTreeWidgetItem* node = itemAt(at);
    bool onNode = node && visualItemRect(node).contains(at);
    TVornDirTreeBase::mousePressEvent(event);
    if (onNode && event->button() == Qt::LeftButton)
        vcl::GuardEvent([&] { ChooseNode(node); });
}

// Enter chooses the selected node (with none, nothing happens at all); F5 reads the folders
// again and opens the chosen path.
void TVornDirTree10::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        QTreeWidgetItem* node = currentItem();
        bool goOn = node != nullptr;
        if (node)
            vcl::GuardEvent([&] { goOn = ChooseNode(node); });
        if (goOn)
            TVornDirTreeBase::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        vcl::GuardEvent([this] {
            QString path = selectedPath_;
            ReloadTree();
            if (path.startsWith(u'/'))
                OpenPath(path);
        });
        return;
    }
    TVornDirTreeBase::keyPressEvent(event);
}

void TVornDirTree10::contextMenuEvent(QContextMenuEvent* event)
{
    if (!popupMenu_)
        return;
    if (event->reason() == QContextMenuEvent::Mouse) {
        if (QTreeWidgetItem* node = itemAt(event->pos()))
            setCurrentItem(node);
    }
    QPoint at = event->globalPos();
    if (popupMenu_ == popUp_)
        popUp_->Popup(at.x(), at.y());
    else
        popupMenu_->popup(at);
}

bool TVornDirTree10::CanEdit(QTreeWidgetItem* node) const
{
    if (!node || NodeKind(node) != nkFolder || readOnly_)
        return false;
    bool allowEdit = true;
    if (OnEditing)
        OnEditing(const_cast<TVornDirTree10&>(*this), node, allowEdit);
    return allowEdit;
}

bool TVornDirTree10::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    bool wouldEdit = trigger == QAbstractItemView::AllEditTriggers || (editTriggers() & trigger);
    if (wouldEdit) {
        bool allowed = false;
        vcl::GuardEvent([&] { allowed = CanEdit(itemFromIndex(index)); });
        if (!allowed) {
            newFolderMode_ = false;
            return false;
        }
    }
    bool started = TVornDirTreeBase::edit(index, trigger, event);
    if (started)
        nameEditor_ = indexWidget(index);
    return started;
}

// A cancelled edit beeps and ends a new folder's naming.
void TVornDirTree10::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (hint == QAbstractItemDelegate::RevertModelCache) {
        vcl::MessageBeep(vcl::MB_ICONERROR);
        newFolderMode_ = false;
    }
    TVornDirTreeBase::closeEditor(editor, hint);
}

// The view's edit hook asks CanEdit (and so OnEditing) once.
void TVornDirTree10::EditText(QTreeWidgetItem* node)
{
    if (!node) {
        newFolderMode_ = false;
        return;
    }
    setCurrentItem(node);
    scrollToItem(node);
    edit(indexFromItem(node), QAbstractItemView::AllEditTriggers, nullptr);
}

// A closed editor is hidden at once and deleted later.
bool TVornDirTree10::IsEditing() const { return nameEditor_ && !nameEditor_->isHidden(); }

// Steps: 1. only folder nodes; a name left as it was renames nothing; 2. an empty name, or one
// with a character of the 14 or not one path component, beeps (and is shown unless empty);
// 3. an existing target is reported; unless a new folder is being named, the user confirms;
// 4. the rename; on success the node takes the name, its parent becomes the selection and
// the linked list shows the parent; 5. the new-folder naming ends on every path.
void TVornDirTree10::Edit(QTreeWidgetItem* node, const QString& text)
{
    struct EndNaming {
        bool& mode;
        ~EndNaming() { mode = false; }
    } endNaming{newFolderMode_};
    if (!node || NodeKind(node) != nkFolder)
        return;
    QString oldName = NodeName(node);
    QString name = text == vcl::DisplayName(oldName) ? oldName : text;
    if (name == oldName)
        return;
    if (name.isEmpty() || ContainsAnyChar(kInvalidFolderNameChars, name) || !IsSinglePathComponent(name)) {
        if (name.isEmpty())
            vcl::MessageBeep(vcl::MB_ICONERROR);
        else
            ReportFailure(TFailure::InvalidDirectoryName, name);
        return;
    }
    QString oldPath = GetNodePath(node);
    QString parentPath = GetNodePath(node->parent());
    QString newPath = JoinPath(parentPath, name);
    {
        vcl::TWaitCursor wait(vcl::TWaitCursor::Restore::Previous);
        if (TargetExists(newPath))
            return;
    }
    if (!newFolderMode_ && !vcl::Confirm("Do you want to rename the selected folder\n\n    From  : " +
                                         vcl::DisplayName(oldPath) + "\n    To     : " + vcl::DisplayName(newPath)))
        return;
    // The nodes may have been read again while the rename ran: they are found by their paths.
    DoFileOperation(this, FO_RENAME, oldPath, newPath, [this, oldPath, parentPath, name](bool renamed) {
        if (!renamed)
            return;
        if (QTreeWidgetItem* renamedNode = FindNode(oldPath))
            SetNodeName(renamedNode, name);
        if (QTreeWidgetItem* parent = FindNode(parentPath))
            setCurrentItem(parent);
        selectedPath_ = parentPath;
        ShowInList(parentPath);
    });
}

// Steps: 1. the selected node when none is given; the root refuses; 2. an empty name becomes
// "New Folder", named by the user at once; 3. the name must be one path component without
// the 14 characters; 4. an existing entry or a failed creation is reported; 5. the tree is read
// again, the new folder selected and, for "New Folder", its name edited.
bool TVornDirTree10::AddNewFolder(QTreeWidgetItem* node, const QString& name)
{
    if (!node)
        node = currentItem();
    if (!node)
        return false;
    if (NodeKind(node) == nkRoot) {
        ReportFailure(TFailure::CantAddDrives);
        return false;
    }
    QString folderName = name;
    if (folderName.isEmpty()) {
        folderName = kNewFolder;
        newFolderMode_ = true;
    }
    // The naming of a new folder ends here unless its edit starts at the end of the walk.
    struct EndNaming {
        bool& mode;
        bool walking = false;
        ~EndNaming()
        {
            if (!walking)
                mode = false;
        }
    } endNaming{newFolderMode_};
    QString parentPath = GetNodePath(node);
    if (parentPath.isEmpty())
        return false;
    if (ContainsAnyChar(kInvalidFolderNameChars, folderName) || !IsSinglePathComponent(folderName)) {
        ReportFailure(TFailure::InvalidCharacters);
        return false;
    }
    QString path = JoinPath(parentPath, folderName);
    if (TargetExists(path))
        return false;
    if (const int error = shell::MakeFolder(path)) {
        ReportFailure(TFailure::CantCreateFolder, path, error);
        return false;
    }
    ReloadTree();
    if (fileList_ && fileList_->Directory() == AddBackslash(parentPath))
        fileList_->UpdateFileList();
    endNaming.walking = OpenPath(AddBackslash(path), [this, path, folderName](bool) {
        QTreeWidgetItem* created = currentItem();
        if (created && folderName == kNewFolder && GetNodePath(created) == path)
            EditText(created);
        if (!IsEditing())
            newFolderMode_ = false;
    });
    return true;
}

// Steps: 1. only folder nodes; 2. the folder of the node given (not of the selection); one that
// has gone is reported and its node removed; 3. to the trash (the operation asks first); on
// success the parent becomes the selection and the linked list shows it.
void TVornDirTree10::DeleteFolder(QTreeWidgetItem* node, std::function<void(bool)> then)
{
    auto refused = [&then] {
        if (then)
            then(false);
    };
    if (!node || NodeKind(node) != nkFolder)
        return refused();
    QString path = GetNodePath(node);
    if (!IsFolder(path)) {
        ReportNotFound(path);
        RemoveNode(node);
        return refused();
    }
    QString parentPath = GetNodePath(node->parent());
    // The nodes may have been read again while the deletion ran: they are found by their paths.
    DoFileOperation(this, FO_DELETE, path, QString(), [this, path, parentPath, then](bool deleted) {
        if (deleted) {
            if (QTreeWidgetItem* gone = FindNode(path))
                RemoveNode(gone);
            selectedPath_ = parentPath;
            ShowInList(selectedPath_);
        }
        if (then)
            then(deleted);
    });
}

}  // namespace vorn
