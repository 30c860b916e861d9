// Vorndemo1's About form: three pages.
#include "explorer/demo1/About.h"

namespace vorndemo1 {

// Each page's index is the order it is added in. TForm1::ShowAboutPage relies on it: 0 opens the
// tree's keys, 1 the list's keys, 2 the labels, so a page added in between shifts what the Help
// items show.
TAboutForm::TAboutForm(QWidget* parent) : vorndemo::TAboutPages("VornFileExplorer", parent)
{
    AddMemoPage(" VornDirTree10 ShortCuts ", "Memo1", vorndemo::TreeShortCutLines());
    AddMemoPage("VornFileListView26 ShortCuts", "Memo2", vorndemo::ListShortCutLines());
    AddLabelPage(" About              ", {{"VornFileExplorer26 Demo1 with components:", QString(), 10, false},
                                          {"TVornDirTree10", "Arial", 12, true},
                                          {"and", "Arial", 10, false},
                                          {"TVornFileListView26", "Arial", 12, true},
                                          {"Version 2.60", "Times New Roman", 10, false}});
}

}  // namespace vorndemo1
