// Vorndemo2's About form: three pages.
#include "explorer/demo2/About.h"

namespace vorndemo2 {

// Page order is a contract with TForm1::MenuItemClick, which turns the Help tags 41, 42 and 43
// into page indexes 0, 1 and 2. A page put in between would make those menu items open the wrong
// one.
TForm2::TForm2(QWidget* parent) : vorndemo::TAboutPages("VornFileExplorer", parent)
{
    QStringList picker = {" ShortCut Keys             Action", QString(110, u'-'),
                          " F4                             -  Display VornDirTreeCombo25's TreeView",
                          " Esc                           -  Close VornDirTreeCombo25's TreeView"};
    // The list already starts with its own heading and rule, so the first two shared lines are
    // skipped.
    picker << vorndemo::TreeShortCutLines().mid(2);
    AddMemoPage("VornDirTreeCombo26 ShortCuts", "Memo1", picker);
    AddMemoPage("VornFileListView26 ShortCuts", "Memo2", vorndemo::ListShortCutLines());
    AddLabelPage("About      ", {{"VornFileExplorer26 Demo2 contains", QString(), 10, false},
                                 {"TVornDirTreeCombo26", "Arial", 12, true},
                                 {"and", "Arial", 10, false},
                                 {"TVornFileListView26", "Arial", 12, true},
                                 {"Version 2.60", "Times New Roman", 10, false}});
}

}  // namespace vorndemo2
