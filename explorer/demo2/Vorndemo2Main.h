// Vorndemo2's main form (TForm1): a drop-down folder picker in the tool bar above a file list,
// the path and a mask chooser below, a status bar and a main menu whose items and view buttons
// carry numeric tags that two handlers dispatch on.
#pragma once

#include <QMainWindow>
#include <QPointer>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace vorn {
class TVornDirTreeCombo26;
class TVornFileListView26;
}  // namespace vorn

namespace vorndemo2 {

class TForm2;

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The About form; the program creates it after this form and keeps it for the whole run.
    TForm2* Form2 = nullptr;

    QWidget* Panel1;
    vorn::TVornDirTreeCombo26* VornDirTreeCombo261;
    QToolButton* Btn1LevelUp;
    QCheckBox* ChBxShowFolders;
    QToolButton* BtnIcon;
    QToolButton* BtnSIcon;
    QToolButton* BtnList;
    QToolButton* BtnReport;
    QWidget* Panel2;
    vorn::TVornFileListView26* VornFileListView261;
    QWidget* Panel4;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label4;
    QComboBox* MaskCombo1;
    QLabel* StatusPanel0;
    QLabel* StatusPanel1;

    QMenu* File1;
    QMenu* Edit2;
    QMenu* View1;
    QMenu* Tool1;
    QMenu* Help1;
    QAction* Open1;
    QAction* QuickView1;
    QAction* Delete1;
    QAction* Rename1;
    QAction* FileAttr1;
    QAction* NewFolder1;
    QAction* Close1;
    QAction* Cut1;
    QAction* Copy1;
    QAction* Paste1;
    QAction* SelectAll1;
    QAction* LargeIcon1;
    QAction* SmallIcon1;
    QAction* List1;
    QAction* Detail1;
    QAction* Refresh1;
    QAction* Find1;
    QAction* GoTo1;
    QAction* ShortCuts1;
    QAction* ShortCuts2;
    QAction* About1;

    bool CanPaste() const { return FCanPaste; }

    void FormCreate();
    void GetStatistics();
    void VornFileListView261Change();
    void Btn1LevelUpClick();
    void ChBxShowFoldersClick();
    void MaskCombo1Change();
    void Find1Click();
    void GoTo1Click();
    void Close1Click();
    void MainMenu1Click();
    void MenuItemClick(QAction* sender);
    void ViewStyleBtnClick(QToolButton* sender);
    void ViewStyleMenuClick(QAction* sender);

private:
    // The form is built in these steps, in this order.
    void buildToolBar(QWidget* central, QVBoxLayout* column);
    void buildFolderPanel(QWidget* central, QVBoxLayout* column);
    void buildStatusBar();
    void buildMenus();
    void bindEvents();

    bool FCanPaste = false;
    // The form's last focus other than the menu bar: what "the list has the input focus" is
    // asked of while the menu bar holds the keys.
    QPointer<QWidget> focusBeforeMenus_;
};

}  // namespace vorndemo2
