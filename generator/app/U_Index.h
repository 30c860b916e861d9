// Tavirexo's main window: choice of a directory or an alias, the list of its Paradox tables, and
// "&Gerar", which writes Indexar.Pas and the project files. Its menus switch the page, open the
// help, the About box, the system information and the engine information, switch the language
// and end the program.
#pragma once

#include "platform/rtl/DateTime.h"
#include "platform/rtl/LargeAllocator.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTextBrowser;

namespace controls {
class TBalloonHint;
class TBanner;
class TMSOfficeCaption;
class TNeatoMeter;
class TSysInfo;
class TTabbedNotebook;
}  // namespace controls

namespace dbengine {
class AliasNames;
}

namespace vcl {
class TDirectoryListBox;
class TDriveComboBox;
class TFileListBox;
}  // namespace vcl

namespace tavirexo {

class TFrm_Visualizar;
class TPortugueseFileErrorServices;
class TTextListBox;

// The session's aliases as the alias list shows them.
struct TAliasList {
    std::shared_ptr<const dbengine::AliasNames> names;
    rtl::LargeVector<std::uint32_t> order;  // their TextOrder
    std::uint64_t version = 0;              // the engine's AliasesVersion of them
};

// The language flag: 1 Portuguese, 0 English; 0 until the language is loaded.
extern int IsPortuguese;
// The program's folder, ending with a separator; set when the main form is created.
extern QString ProgramDir;

// In Portuguese, why the lists start at `start` and not in the current folder (the file
// controls say it in English): `error` is the system's error number about the current folder.
QString StartFolderNotice(int error, const QString& start);

// The program file whose folder ProgramDir is (tests point it into a temporary folder).
QString ProgramFile();
void SetProgramFile(const QString& file);

// Where LANGUAGE.INI is: an existing file of that name in any case beside the program, else
// beside the program when that folder is writable, else in the user's configuration folder.
QString LanguageFileName();

class TFrm_Indexar : public QMainWindow {
public:
    explicit TFrm_Indexar(QWidget* parent = nullptr);
    ~TFrm_Indexar() override;

    // Controls, by their designed names.
    controls::TMSOfficeCaption* MSOfficeCaption1;
    controls::TBanner* Banner1;
    QLabel* Label2;
    QLabel* Label_Path;
    QLabel* Label_Tabelas;
    controls::TTabbedNotebook* TabbedNotebook1;
    vcl::TDirectoryListBox* DirectoryListBox1;
    TTextListBox* ListBox1;  // the aliases
    vcl::TDriveComboBox* DriveComboBox1;
    vcl::TFileListBox* FileListBox1;
    QLabel* Label_Tables;
    controls::TNeatoMeter* NeatoMeter1;
    QPushButton* BitBtn_Gerar;
    QPushButton* BitBtn_Cancelar;
    controls::TSysInfo* SysInfo1;
    controls::TBalloonHint* BalloonHint1;
    QMenu* Arquivo1;
    QAction* Directorios1;
    QAction* Aliases1;
    QAction* Sair1;
    QMenu* Ajuda1;
    QAction* Conteudo1;
    QAction* Sobre1;
    QAction* Recursos;
    QAction* BdeInformation1;
    QMenu* Language1;
    QAction* Inglish1;
    QAction* Portugues1;

    // The viewer the generation fills (the program's Frm_Visualizar).
    TFrm_Visualizar* Viewer = nullptr;
    // The application's help file (Tavirexo.Hlp or Tavirelo.Hlp in ProgramDir).
    QString HelpFile;
    // The clock of the generated files' date lines.
    std::function<rtl::TDateTime()> Now = rtl::Now;
    // Opens a help page in the desktop's browser; false when that could not be done (the page
    // then shows in the program's own help window).
    std::function<bool(const QString& htmlFile)> OnOpenHelp;
    // The program's own help window, once it was needed.
    QTextBrowser* HelpWindow() const;
    // OnOpenHelp's default: HelpLauncher with the page; when it cannot be started or ends with a
    // failure (xdg-open answers "no method available" when no browser takes HTML), the page shows
    // in the program's own help window.
    bool LaunchHelp(const QString& htmlFile);
    QString HelpLauncher = QStringLiteral("xdg-open");
    // Application.Terminate: the program ends once the current handler returns.
    std::function<void()> OnTerminate;
    bool Terminated() const { return terminated_; }
    // A generation is running: "&Cancelar", Escape and closing the window stop it.
    bool Generating() const { return generating_; }
    // The least time between two progress updates of a generation, in milliseconds; each update
    // paints the meter and runs the event loop (tests set 0 to see every table).
    int ProgressInterval = 50;

    // Handlers.
    void FormCreate();
    void BitBtn_GerarClick();
    void BitBtn_CancelarClick();
    void Sair1Click();
    void TabbedNotebook1Change(QObject* Sender, int NewTab, bool& AllowChange);
    void TabbedNotebook1Enter();
    void ListBox1Click();
    void ListBox1KeyUp();
    void FileListBox1Change();
    void FileListBox1Click();
    void DirectoryListBox1Change();
    void FileListBox1MouseMove();
    void Directorios1Click();
    void Aliases1Click();
    void Conteudo1Click();
    void Sobre1Click();
    void RecursosClick();
    void BdeInformation1Click();
    void Inglish1Click();
    void Portugues1Click();

    // Moves the directory list to the alias's directory; returns the directory chosen.
    QString AliasToDirectory(const QString& alias);
    void ShowProgress(int Index, int Last, const QString& TableName);

    // Language (LANGUAGE.INI).
    void LoadLanguage();
    void SaveLanguage(int flag);
    void ApplyEnglishTexts();

    // The modal forms, built but not shown (the handlers show them; tests and pictures look at them).
    QDialog* CreateAboutBox();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // BitBtn_Cancelar is the form's cancel button: Escape presses it.
    void keyPressEvent(QKeyEvent* event) override;
    // The main form: closing it ends the program, whatever other window is open.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void reloadAliases();
    void showAliases(TAliasList list);
    void enableGerar();
    void terminate();
    void showHelpWindow(const QString& htmlFile);
    void setGenerating(bool on);
    std::uint64_t aliasesVersion_ = 0;     // the engine's aliases ListBox1 shows
    std::future<TAliasList> aliasesRead_;  // started with the window, taken when it is created
    bool terminated_ = false;
    bool generating_ = false;
    bool cancelRequested_ = false;
    QElapsedTimer progressShown_;
    QPointer<QTextBrowser> helpWindow_;
    // Every box of the window shows file errors in the program's language.
    std::unique_ptr<TPortugueseFileErrorServices> fileErrors_;
};

}  // namespace tavirexo
