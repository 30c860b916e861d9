// The folder tree's context menu: three items dispatched by their names.
#include "explorer/VornFileExplorer26TreeMenu.h"

#include "explorer/VornFileExplorer26Tree.h"
#include "platform/vcl/AppServices.h"

#include <QAction>

namespace vorn {

TVornDirTreePopUp10::TVornDirTreePopUp10(TVornDirTree10* tree) : QMenu(tree), tree_(tree) { BuildMenu(); }

TVornDirTreePopUp10::~TVornDirTreePopUp10() = default;

void TVornDirTreePopUp10::BuildMenu()
{
    static const char* const kItems[][2] = {
        {"&New Folder", "AddNode"}, {"&Rename Folder", "EditNode"}, {"&Delete Folder", "DelNode"}};
    for (const auto& item : kItems) {
        QAction* action = addAction(QString::fromLatin1(item[0]));
        action->setObjectName(QString::fromLatin1(item[1]));
        // The command runs once the menu has closed, so a name edit it starts keeps the focus.
        connect(action, &QAction::triggered, this, vcl::Guarded([this, action](bool) { ItemClick(action); }),
                Qt::QueuedConnection);
    }
}

void TVornDirTreePopUp10::ItemClick(QAction* sender)
{
    if (!sender)
        return;
    QTreeWidgetItem* selected = tree_->currentItem();
    QString name = sender->objectName();
    if (name == "AddNode") {
        tree_->AddNewFolder(selected, QString());
    } else if (name == "EditNode") {
        if (selected)
            tree_->EditText(selected);
    } else if (name == "DelNode") {
        if (selected)
            tree_->DeleteFolder(selected);
    }
}

void TVornDirTreePopUp10::Popup(int x, int y) { popup(QPoint(x + 10, y + 10)); }

}  // namespace vorn
