// Shows the folder tree beside the file list, with the drop-down folder picker above them, all
// three linked and opened on a folder (for looking at them under Xvfb).
//   explorer_tree_show [FOLDER]
#include "explorer/VornFileExplorer26Combo.h"
#include "explorer/VornFileExplorer26Tree.h"

#include "platform/vcl/AppServices.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

using namespace vorn;

int main(int argc, char** argv)
{
    vcl::TGuardedApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString folder = args.isEmpty() ? QDir::currentPath() : args[0];

    QWidget window;
    window.setWindowTitle("Folder tree, picker and list - " + folder);
    auto* layout = new QVBoxLayout(&window);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Folder:", &window));
    auto* picker = new TVornDirTreeCombo26(&window);
    picker->setFixedWidth(253);
    picker->SetTreeHeight(274);
    top->addWidget(picker);
    top->addStretch();
    layout->addLayout(top);
    auto* split = new QSplitter(&window);
    auto* tree = new TVornDirTree10(split);
    auto* list = new TVornFileListView26(split);
    split->setSizes({260, 500});
    layout->addWidget(split);
    list->SetDirTree(tree);
    list->SetDirTreeCombo(picker);
    tree->OpenPath(folder);
    picker->OpenPath(folder);
    list->SetDirectory(folder);
    window.resize(800, 520);
    window.show();
    return app.exec();
}
