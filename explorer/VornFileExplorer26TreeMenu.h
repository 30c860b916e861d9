// TVornDirTreePopUp10: the folder tree's context menu: new folder, rename folder, delete folder.
//
// The items are never disabled: the tree's own checks answer an unsuitable choice (a message for
// a new folder under the root, nothing for deleting a volume).
#pragma once

#include <QMenu>

class QAction;

namespace vorn {

class TVornDirTree10;

class TVornDirTreePopUp10 : public QMenu {
    Q_OBJECT

public:
    // The tree creates and owns its menu.
    explicit TVornDirTreePopUp10(TVornDirTree10* tree);
    ~TVornDirTreePopUp10() override;

    // Adds "&New Folder" (AddNode), "&Rename Folder" (EditNode) and "&Delete Folder" (DelNode).
    void BuildMenu();
    // Acts by the item's name, compared exactly; any other name does nothing.
    void ItemClick(QAction* sender);
    // Shows the menu 10 pixels right of and below the screen point.
    void Popup(int x, int y);

private:
    TVornDirTree10* tree_;
};

}  // namespace vorn
