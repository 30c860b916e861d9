// Vorndemo1's main form (TForm1): a folder tree beside a file list, with a tool bar of flat
// buttons, the path and a mask chooser below, a status bar and a main menu. The form forwards
// commands to the two controls, keeps its buttons and items in step with the selection and shows
// selection statistics.
#pragma once

#include <QMainWindow>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSplitter;
class QToolButton;
class QVBoxLayout;

namespace vorn {
class TVornDirTree10;
class TVornFileListView26;
}  // namespace vorn

namespace vorndemo1 {

class TAboutForm;

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The About form; the program creates it after this form and keeps it for the whole run.
    TAboutForm* AboutForm = nullptr;

    QWidget* Panel1;
    QToolButton* BtnAddFolder;
    QToolButton* BtnDeleteFolder;
    QToolButton* BtnEditFolder;
    QToolButton* BtnSearch;
    QToolButton* BtnGoTo;
    QCheckBox* CbxShowFolder;
    QToolButton* BtnRefresh;
    QToolButton* BtnPrevLevel;
    QToolButton* BtnCut;
    QToolButton* BtnCopy;
    QToolButton* BtnPaste;
    QToolButton* BtnIcon;
    QToolButton* BtnSIcon;
    QToolButton* BtnList;
    QToolButton* BtnDetail;
    QToolButton* BtnExit;
    QSplitter* Splitter1;
    vorn::TVornDirTree10* VornDirTree101;
    vorn::TVornFileListView26* VornFileListView261;
    QWidget* Panel2;
    QLabel* Label1;
    QLineEdit* EditPath;
    QLabel* Label2;
    QComboBox* MaskCombo1;
    QLabel* StatusPanel0;
    QLabel* StatusPanel1;

    // Menu items, by their form names.
    QAction* Open1;
    QAction* QuickView1;
    QAction* DeleteFiles1;
    QAction* RenameFile1;
    QAction* NewFolder1;
    QAction* DeleteFolder1;
    QAction* RenameFolder1;
    QAction* Attribute1;
    QAction* Exit1;
    QAction* Cut1;
    QAction* Copy1;
    QAction* Paste1;
    QAction* SelectAll1;
    QAction* LargeIcon1;
    QAction* SmallIcon1;
    QAction* List1;
    QAction* Detail1;
    QAction* Refresh1;
    QAction* FindFolderorFiles1;
    QAction* GoTo1;
    QAction* VornDirTree10ShortCuts1;
    QAction* VornFileListView26ShortCuts1;
    QAction* AboutVornFileExplorer261;

    bool CanPaste() const { return FCanPaste; }

    void SetBtnMenuState();
    void GetStatistics();

    void FormCreate();
    void BtnAddFolderClick();
    void BtnDeleteFolderClick();
    void BtnEditFolderClick();
    void BtnSearchClick();
    void BtnGoToClick();
    void VornFileListView261DblClick();
    void BtnCutClick();
    void BtnCopyClick();
    void BtnPasteClick();
    void BtnPrevLevelClick();
    void BtnRefreshClick();
    void CbxShowFolderClick();
    void VornFileListView261Click();
    void VornFileListView261Change();
    void MaskCombo1Click();
    void DeleteFiles1Click();
    void RenameFile1Click();
    void QuickView1Click();
    void Attribute1Click();
    void SelectAll1Click();
    void BtnIconClick();
    void BtnSIconClick();
    void BtnListClick();
    void BtnDetailClick();
    void VornDirTree10ShortCuts1Click();
    void VornFileListView26ShortCuts1Click();
    void AboutVornFileExplorer261Click();
    void BtnExitClick();

private:
    // The form is built in these steps, in this order.
    void buildToolBar(QWidget* central, QVBoxLayout* column);
    void buildPanes(QWidget* central, QVBoxLayout* column);
    void buildPathBar(QWidget* central, QVBoxLayout* column);
    void buildStatusBar();
    void buildMenus();
    void bindEvents();

    void ShowAboutPage(int page);
    bool FCanPaste = false;
};

}  // namespace vorndemo1
