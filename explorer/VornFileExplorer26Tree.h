// TVornDirTree10: the explorer's folder tree, linked to a file list.
//
// Shows the computer, its volumes, the home folder and their folders (read when first opened).
// Choosing a node (a left click on it, or Enter) makes its path SelectedPath and the linked list's
// Directory. Folders are created, renamed in place and deleted to the trash from here and from
// the tree's context menu (TVornDirTreePopUp10). F5 reads the folders again and keeps the place.
#pragma once

#include "explorer/VornFileExplorer26Links.h"
#include "explorer/VornFileExplorer26ListView.h"
#include "explorer/VornFileExplorer26TreeBase.h"

#include <QPointer>

#include <functional>

class QMenu;

namespace vorn {

class TVornDirTreePopUp10;

class TVornDirTree10 : public TVornDirTreeBase, public TVornDirTreeLink {
    Q_OBJECT

public:
    explicit TVornDirTree10(QWidget* parent = nullptr);
    ~TVornDirTree10() override;

    // Published properties.
    TVornFileListView26* FileList() const { return fileList_; }
    void SetFileList(TVornFileListView26* list) override;
    QString SelectedPath() const { return selectedPath_; }
    // Stores the path; nothing else follows (paths differ by their bytes: letter case counts).
    void SetSelectedPath(const QString& value) { selectedPath_ = value; }
    bool PopUpMenuEnabled() const { return popUpMenuEnabled_; }
    void SetPopUpMenuEnabled(bool value);
    // Inherited tree-view properties.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    QMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(QMenu* menu) { popupMenu_ = menu; }
    // The tree's own context menu.
    TVornDirTreePopUp10* OwnPopupMenu() const { return popUp_; }

    // Clears the nodes and loads the root and the volumes again.
    void ReloadTree() override;
    // Selects and opens the nodes along a folder path, each once its folder is read (the call
    // returns at once); the root node's text selects the root.
    void OpenPath(const QString& path) override;
    // Creates a folder under `node` (nullptr: the selected node); an empty name makes "New
    // Folder" and starts editing its name once the tree has walked to it, and that edit then
    // renames without a question.
    bool AddNewFolder(QTreeWidgetItem* node, const QString& name);
    // Moves the folder of `node` to the trash and removes the node. It returns at once; `then`
    // gets true when the folder went to the trash (at once false for a node refused).
    void DeleteFolder(QTreeWidgetItem* node, std::function<void(bool)> then = {});
    // Starts editing a node's name (CanEdit decides).
    void EditText(QTreeWidgetItem* node);
    // True while a node's name is edited.
    bool IsEditing() const;

    // Dynamic operations of the class library's tree view.
    virtual bool CanEdit(QTreeWidgetItem* node) const;
    // End of editing a folder's name with a text: renames the folder.
    virtual void Edit(QTreeWidgetItem* node, const QString& text);

    // The link seam.
    QObject* LinkObject() override { return this; }
    QString RootNodeText() const override;

    // Before a name edit starts; allowEdit starts true.
    std::function<void(TVornDirTree10& sender, QTreeWidgetItem* node, bool& allowEdit)> OnEditing;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void ReportUnreadable(QTreeWidgetItem* node, int error) override;

private:
    class NameDelegate;

    // Makes a node the choice: SelectedPath, and the linked list's Directory. False when a
    // volume without a medium stopped it.
    bool ChooseNode(QTreeWidgetItem* node);
    // OpenPath, then `done` with whether every part was found (at once for the root's text);
    // false when the path is not an existing folder (no `done` then).
    bool OpenPath(const QString& path, std::function<void(bool)> done);
    // Shows the linked list `path`, refilled when it shows it already.
    void ShowInList(const QString& path);

    QPointer<TVornFileListView26> fileList_;
    QString selectedPath_;
    TVornDirTreePopUp10* popUp_ = nullptr;
    QMenu* popupMenu_ = nullptr;
    bool popUpMenuEnabled_ = true;
    bool readOnly_ = false;
    // Set while a folder just made as "New Folder" is named: its rename asks nothing.
    bool newFolderMode_ = false;
    QPointer<QWidget> nameEditor_;
};

}  // namespace vorn
