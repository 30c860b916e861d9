// The main window: controls, start-up, lists, alias choice, generation and menus.
#include "generator/app/U_Index.h"

#include "generator/app/FileErrors.h"
#include "generator/app/PtMsgDlg.h"
#include "generator/app/TextLines.h"
#include "generator/app/U_IndexV.h"
#include "generator/app/U_InfBde.h"
#include "generator/app/U_Sobre.h"
#include "generator/core/Generator.h"
#include "platform/dbengine/AliasNames.h"
#include "platform/dbengine/DBTables.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/AppServices.h"
#include "platform/controls/BalloonHint.h"
#include "platform/controls/Banner.h"
#include "platform/vcl/FileCtrls.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/Forms.h"
#include "platform/controls/NeatoMeter.h"
#include "platform/controls/OfficeCaption.h"
#include "platform/controls/SysInfo.h"
#include "platform/controls/TabbedNotebook.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QCloseEvent>
#include <QProcess>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QTextBrowser>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <iterator>
#include <memory>

namespace tavirexo {

int IsPortuguese = 0;
QString ProgramDir;

namespace {

QString& programFileOverride()
{
    static QString file;
    return file;
}

// A guarded slot that ignores the signal's arguments.
template <class F>
auto slot(F f)
{
    return vcl::Guarded([f](auto&&...) { f(); });
}

// Top of the designed client area: the caption bar sits above it.
constexpr int kTop = controls::TMSOfficeCaption::kBarHeight;

// The session's aliases and their order, as the alias list shows them.
TAliasList readAliasList()
{
    TAliasList list;
    list.names = dbengine::Session().AliasNameList(list.version);
    list.order = TextOrder(*list.names);
    return list;
}

// A text of the generator as the folder list shows names: its names are the folder's bytes,
// which need not be UTF-8; line by line, since a name's line break would show as a picture.
QString shownText(const std::string& text)
{
    QStringList lines = vcl::DecodeName(QByteArray::fromStdString(text)).split('\n');
    for (QString& line : lines)
        line = vcl::DisplayName(line);
    return lines.join('\n');
}

}  // namespace

QString StartFolderNotice(int error, const QString& start)
{
    if (error == ENOENT)
        return QString::fromUtf8("A pasta atual não existe mais; começando em %1.").arg(start);
    if (error == ERANGE || error == ENAMETOOLONG)
        return QString::fromUtf8("O caminho da pasta atual é mais longo do que o sistema permite; começando em %1.")
            .arg(start);
    return QString::fromUtf8("A pasta atual não pode ser lida (%1); começando em %2.")
        .arg(PortugueseSystemError(error), start);
}

QString ProgramFile()
{
    return programFileOverride().isEmpty() ? QCoreApplication::applicationFilePath() : programFileOverride();
}

void SetProgramFile(const QString& file) { programFileOverride() = file; }

TFrm_Indexar::TFrm_Indexar(QWidget* parent) : QMainWindow(parent)
{
    // A file of many aliases takes as long to read as the window to build.
    aliasesRead_ = std::async(std::launch::async, readAliasList);
    fileErrors_ = std::make_unique<TPortugueseFileErrorServices>(IsPortuguese);
    setObjectName("Frm_Indexar");
    setWindowTitle("-");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setProperty("HelpContext", 1);
    buildControls();
    buildMenus();
    OnOpenHelp = [this](const QString& file) { return LaunchHelp(file); };
    OnTerminate = [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); };
    vcl::GuardEvent([this] { FormCreate(); });
    // Fixed single border: the window keeps the designed size. Centred on the screen.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

TFrm_Indexar::~TFrm_Indexar() = default;

void TFrm_Indexar::buildControls()
{
    auto* client = new QWidget(this);
    client->setFixedSize(575, 284 + kTop);
    setCentralWidget(client);

    MSOfficeCaption1 = new controls::TMSOfficeCaption(client);
    MSOfficeCaption1->setObjectName("MSOfficeCaption1");
    MSOfficeCaption1->setGeometry(0, 0, 575, kTop);
    MSOfficeCaption1->SetAppName(QString::fromUtf8("Gerador de código para indices Paradox"));
    MSOfficeCaption1->SetCaption("-");
    MSOfficeCaption1->SetCompanyText("Tavirexo v1.2");

    Banner1 = new controls::TBanner(client);
    Banner1->setObjectName("Banner1");
    Banner1->setGeometry(8, kTop + 4, 559, 18);
    Banner1->SetStep(5);
    Banner1->SetInterval(130);
    Banner1->SetCaption("Aguardem !!! em breve  componente para reparar tabelas PARADOX Made in Brazil !!!");

    Label2 = new QLabel("Path:", client);
    Label2->setObjectName("Label2");
    Label2->setGeometry(8, kTop + 26, 32, 16);
    Label_Path = new QLabel(client);
    Label_Path->setObjectName("Label_Path");
    Label_Path->setGeometry(44, kTop + 26, 523, 16);

    TabbedNotebook1 = new controls::TTabbedNotebook(client);
    TabbedNotebook1->setObjectName("TabbedNotebook1");
    TabbedNotebook1->setGeometry(8, kTop + 46, 300, 178);
    QWidget* directories = TabbedNotebook1->AddPage(QString::fromUtf8("Directórios"));
    QWidget* aliases = TabbedNotebook1->AddPage("Aliases");

    FileListBox1 = new vcl::TFileListBox(client);
    FileListBox1->setObjectName("FileListBox1");
    FileListBox1->setGeometry(320, kTop + 66, 247, 186);
    FileListBox1->SetShowGlyphs(true);
    FileListBox1->SetMask("*.db");
    FileListBox1->setToolTip(QString::fromUtf8("Todas as tabelas aqui listadas, terão seus códigos gerados."));
    FileListBox1->viewport()->setMouseTracking(true);
    FileListBox1->viewport()->installEventFilter(this);

    DirectoryListBox1 = new vcl::TDirectoryListBox(directories);
    DirectoryListBox1->setObjectName("DirectoryListBox1");
    DirectoryListBox1->setGeometry(4, 4, 286, 140);
    DirectoryListBox1->setToolTip("Selecione aqui o caminho do banco de dados");
    DirectoryListBox1->SetDirLabel(Label_Path);
    DirectoryListBox1->SetFileList(FileListBox1);

    ListBox1 = new TTextListBox(aliases);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setGeometry(4, 4, 286, 140);
    // Sorted by reloadAliases, once per fill: a sorting list box sorts at every insertion. One
    // line each: laying out 100 000 aliases must not measure every one.
    ListBox1->setUniformItemSizes(true);
    ListBox1->installEventFilter(this);

    DriveComboBox1 = new vcl::TDriveComboBox(client);
    DriveComboBox1->setObjectName("DriveComboBox1");
    DriveComboBox1->setGeometry(8, kTop + 230, 300, 22);
    DriveComboBox1->SetDirList(DirectoryListBox1);

    Label_Tabelas = new QLabel("Tabelas", client);
    Label_Tabelas->setObjectName("Label_Tabelas");
    Label_Tabelas->setGeometry(320, kTop + 48, 247, 16);

    Label_Tables = new QLabel(QString::fromUtf8("Gerando código para Tabela:"), client);
    Label_Tables->setObjectName("Label_Tables");
    Label_Tables->setGeometry(8, kTop + 260, 180, 18);
    NeatoMeter1 = new controls::TNeatoMeter(client);
    NeatoMeter1->setObjectName("NeatoMeter1");
    NeatoMeter1->setGeometry(190, kTop + 259, 195, 20);
    NeatoMeter1->hide();

    BitBtn_Gerar = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), "&Gerar", client);
    BitBtn_Gerar->setObjectName("BitBtn_Gerar");
    BitBtn_Gerar->setGeometry(395, kTop + 256, 82, 27);
    BitBtn_Gerar->setToolTip(QString::fromUtf8("Click aqui para gerar o código "));
    BitBtn_Gerar->setEnabled(false);
    BitBtn_Cancelar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "&Cancelar", client);
    BitBtn_Cancelar->setObjectName("BitBtn_Cancelar");
    BitBtn_Cancelar->setGeometry(485, kTop + 256, 82, 27);
    BitBtn_Cancelar->setToolTip("Encerra o Tavirexo");
    // Enter on a focused button presses it, as on the class library's buttons.
    BitBtn_Gerar->setAutoDefault(true);
    BitBtn_Cancelar->setAutoDefault(true);

    // The Tab order of the designed form: the notebook and its lists, the drive, the tables,
    // then the buttons.
    QWidget* order[] = {TabbedNotebook1->tabBar(),
                        DirectoryListBox1,
                        ListBox1,
                        DriveComboBox1,
                        FileListBox1,
                        BitBtn_Gerar,
                        BitBtn_Cancelar};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    new vcl::TFocusFrame(this);

    SysInfo1 = new controls::TSysInfo(this);
    BalloonHint1 = new controls::TBalloonHint(this);
    BalloonHint1->SetColor(vcl::TColor(16744448));
    BalloonHint1->SetBorderColor(vcl::clBlack);
    BalloonHint1->SetShadowDepth(8);
    BalloonHint1->SetHideAfter(10000);

    // Events, each guarded: no exception leaves a handler.
    connect(BitBtn_Gerar, &QPushButton::clicked, this, slot([this] { BitBtn_GerarClick(); }));
    connect(BitBtn_Cancelar, &QPushButton::clicked, this, slot([this] { BitBtn_CancelarClick(); }));
    TabbedNotebook1->OnChange = [this](QObject* sender, int newTab, bool& allow) {
        vcl::GuardEvent([&] { TabbedNotebook1Change(sender, newTab, allow); });
    };
    TabbedNotebook1->OnEnter = [this](QObject*) { vcl::GuardEvent([this] { TabbedNotebook1Enter(); }); };
    connect(ListBox1, &QAbstractItemView::clicked, this, slot([this] { ListBox1Click(); }));
    FileListBox1->OnChange = [this](QObject*) { vcl::GuardEvent([this] { FileListBox1Change(); }); };
    connect(FileListBox1, &QListWidget::itemClicked, this, slot([this] { FileListBox1Click(); }));
    DirectoryListBox1->OnChange = [this](QObject*) { vcl::GuardEvent([this] { DirectoryListBox1Change(); }); };
}

void TFrm_Indexar::buildMenus()
{
    QMenuBar* MainMenu1 = menuBar();
    MainMenu1->setObjectName("MainMenu1");
    Arquivo1 = MainMenu1->addMenu("Arquivo/Ficheiro");
    Arquivo1->setObjectName("Arquivo1");
    Directorios1 = Arquivo1->addAction(QString::fromUtf8("Directórios"));
    Aliases1 = Arquivo1->addAction("Aliases");
    Sair1 = Arquivo1->addAction("&Sair");
    Ajuda1 = MainMenu1->addMenu("&Ajuda");
    Ajuda1->setObjectName("Ajuda1");
    Conteudo1 = Ajuda1->addAction(QString::fromUtf8("&Conteúdo"));
    Sobre1 = Ajuda1->addAction("&Sobre");
    Recursos = Ajuda1->addAction("&Recursos do sistema");
    BdeInformation1 = Ajuda1->addAction("&Bde Information");
    Language1 = MainMenu1->addMenu("&Language/Idioma");
    Language1->setObjectName("Language1");
    Inglish1 = Language1->addAction("&English");
    Portugues1 = Language1->addAction(QString::fromUtf8("&Português"));
    Inglish1->setCheckable(true);
    Portugues1->setCheckable(true);
    const std::pair<QAction*, const char*> names[] = {{Directorios1, "Directorios1"},
                                                      {Aliases1, "Aliases1"},
                                                      {Sair1, "Sair1"},
                                                      {Conteudo1, "Conteudo1"},
                                                      {Sobre1, "Sobre1"},
                                                      {Recursos, "Recursos"},
                                                      {BdeInformation1, "BdeInformation1"},
                                                      {Inglish1, "Inglish1"},
                                                      {Portugues1, "Portugues1"}};
    for (auto [action, name] : names)
        action->setObjectName(name);

    connect(Directorios1, &QAction::triggered, this, slot([this] { Directorios1Click(); }));
    connect(Aliases1, &QAction::triggered, this, slot([this] { Aliases1Click(); }));
    connect(Sair1, &QAction::triggered, this, slot([this] { Sair1Click(); }));
    connect(Conteudo1, &QAction::triggered, this, slot([this] { Conteudo1Click(); }));
    connect(Sobre1, &QAction::triggered, this, slot([this] { Sobre1Click(); }));
    connect(Recursos, &QAction::triggered, this, slot([this] { RecursosClick(); }));
    connect(BdeInformation1, &QAction::triggered, this, slot([this] { BdeInformation1Click(); }));
    // Menu items are checked by their handlers only: undo Qt's own toggle first.
    connect(Inglish1, &QAction::triggered, this, slot([this] {
                Inglish1->setChecked(!Inglish1->isChecked());
                Inglish1Click();
            }));
    connect(Portugues1, &QAction::triggered, this, slot([this] {
                Portugues1->setChecked(!Portugues1->isChecked());
                Portugues1Click();
            }));
}

bool TFrm_Indexar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FileListBox1->viewport() && event->type() == QEvent::MouseMove)
        vcl::GuardEvent([this] { FileListBox1MouseMove(); });
    if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
        // With no alias selected, the first arrow key selects the current one (the first when
        // there is none), as the class library's list box does; Qt would move past it.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && ListBox1->count() > 0 && ListBox1->selectedRow() < 0) {
            ListBox1->setCurrentRow(std::max(ListBox1->currentRow(), 0), QItemSelectionModel::ClearAndSelect);
            return true;
        }
        // So do Home and Page Up (the first), End (the last) and Page Down (the last one shown);
        // Qt would select nothing, or the first alias for any of them.
        if (ListBox1->count() > 0 && ListBox1->selectedRow() < 0) {
            int row = -1;
            if (key == Qt::Key_Home || key == Qt::Key_PageUp)
                row = 0;
            else if (key == Qt::Key_End)
                row = ListBox1->count() - 1;
            else if (key == Qt::Key_PageDown) {
                // The row at the bottom of the list's window; none there: all of them fit.
                const QModelIndex bottom = ListBox1->indexAt(QPoint(0, ListBox1->viewport()->height() - 1));
                row = bottom.isValid() ? bottom.row() : ListBox1->count() - 1;
            }
            if (row >= 0) {
                ListBox1->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
                return true;
            }
        }
    }
    if (watched == ListBox1 && event->type() == QEvent::KeyRelease)
        vcl::GuardEvent([this] { ListBox1KeyUp(); });
    return QMainWindow::eventFilter(watched, event);
}

void TFrm_Indexar::closeEvent(QCloseEvent* event)
{
    cancelRequested_ = generating_;
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        vcl::GuardEvent([this] { terminate(); });
}

void TFrm_Indexar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && BitBtn_Cancelar->isEnabled()) {
        BitBtn_Cancelar->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TFrm_Indexar::FormCreate()
{
    // The lists start in the current folder; when it cannot be used they started at home: say
    // why, once the language is known.
    QString why;
    int startError = 0;
    const QString start = vcl::StartDirectory(&why, &startError);
    // Hints show after 100 ms and stay 10 s (the balloon hides them). The hint pause comes with a
    // new style, which lays out every list again: set before the aliases fill theirs.
    controls::TBalloonHint::SetHintPause(100);
    BalloonHint1->SetHideAfter(10000);
    ProgramDir = QFileInfo(ProgramFile()).absolutePath() + '/';
    LoadLanguage();
    HelpFile = ProgramDir + (IsPortuguese == 1 ? "Tavirexo.Hlp" : "Tavirelo.Hlp");
    // Last: the aliases are read while the window is built.
    reloadAliases();
    if (startError != 0)
        vcl::ShowMessage(IsPortuguese == 1 ? StartFolderNotice(startError, start) : why);
    enableGerar();
}

// The session's aliases, sorted. Read only when the engine says they may have changed, and filled
// in one go only when they did: the activation and page switches that reload them must not read
// or rebuild a list of 100 000 aliases every time. The first reading runs while the window is
// built. Either way the selection is cleared, as a reload does.
void TFrm_Indexar::reloadAliases()
{
    if (aliasesRead_.valid()) {
        showAliases(aliasesRead_.get());
    } else {
        const std::uint64_t version = dbengine::Session().AliasesVersion();
        if (version == 0 || version != aliasesVersion_)
            showAliases(readAliasList());
    }
    ListBox1->clearSelection();
    ListBox1->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
}

void TFrm_Indexar::showAliases(TAliasList list)
{
    const dbengine::AliasNames* shown = ListBox1->Lines()->Names();
    if (!shown || !(*shown == *list.names))
        ListBox1->Lines()->SetNames(std::move(list.names), std::move(list.order));
    aliasesVersion_ = list.version;
}

void TFrm_Indexar::enableGerar() { BitBtn_Gerar->setEnabled(FileListBox1->count() > 0); }

void TFrm_Indexar::terminate()
{
    terminated_ = true;
    if (OnTerminate)
        OnTerminate();
}

// While a generation runs, only "&Cancelar" (and Escape, and closing) can be used: the event
// loop runs between tables, and the lists, menus and "&Gerar" must not change under it.
void TFrm_Indexar::setGenerating(bool on)
{
    generating_ = on;
    cancelRequested_ = false;
    for (QWidget* w : std::initializer_list<QWidget*>{TabbedNotebook1, DriveComboBox1, FileListBox1, menuBar()})
        w->setEnabled(!on);
    if (on)
        BitBtn_Gerar->setEnabled(false);
    else
        enableGerar();
}

void TFrm_Indexar::BitBtn_GerarClick()
{
    if (generating_)
        return;
    TGenerationInput input;
    input.Mode = TabbedNotebook1->PageIndex();
    // The folder and the tables by their bytes: the engine opens exactly the files listed. The
    // generated unit holds them as text, so a name that is not UTF-8 leaves its table out there.
    input.Directory = vcl::EncodeName(FileListBox1->Directory()).toStdString();
    if (ListBox1->IsCurrentSelected())
        input.Alias = ListBox1->text(ListBox1->currentRow()).toStdString();
    for (const QString& table : FileListBox1->Items())
        input.Tables.push_back(vcl::EncodeName(table).toStdString());
    input.IsPortuguese = IsPortuguese;

    TGeneratorServices services;
    services.Now = Now;
    // The meter and the event loop at most every 50 ms: painting the window for every table of
    // every pass made it many times slower than the command line, and nothing could be clicked.
    progressShown_.invalidate();
    services.ShowProgress = [this](int index, int last, const std::string& table) {
        if (progressShown_.isValid() && progressShown_.elapsed() < ProgressInterval)
            return;
        ShowProgress(index, last, shownText(table));
        QCoreApplication::processEvents();
        progressShown_.start();
    };
    services.Cancelled = [this] { return cancelRequested_; };
    services.HideProgress = [this] { NeatoMeter1->hide(); };
    services.SetScreenCursor = [](int cursor) { vcl::SetScreenCursor(cursor); };
    services.PtMessageDlg = [](const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int help) {
        return PtMessageDlg(shownText(msg), type, buttons, help);
    };
    services.ShowError = [](const std::string& message) {
        vcl::Services().ShowException(vcl::ExceptionText(shownText(message)));
    };
    services.RefreshFileList = [this] { FileListBox1->Update(); };
    services.ShowViewer = [this](const std::string& baseCaption, std::string fileBytes) {
        if (Viewer)
            Viewer->ShowLines(shownText(baseCaption), std::move(fileBytes));
    };
    TIndexarGenerator generator(std::move(input), std::move(services));
    setGenerating(true);
    try {
        generator.Generate();
    } catch (...) {
        setGenerating(false);
        throw;
    }
    setGenerating(false);
}

void TFrm_Indexar::ShowProgress(int Index, int Last, const QString& TableName)
{
    NeatoMeter1->show();
    NeatoMeter1->SetTotal(Last);
    NeatoMeter1->SetCompleted(Index);
    NeatoMeter1->SetCaption(TableName + " " + QString::number(NeatoMeter1->Percentage()) + "%");
    // The form painted at once where it changed: the meter, and whatever else waits for a paint.
    // Painting all of it again for every table gave the same pixels at many times the cost.
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
}

void TFrm_Indexar::BitBtn_CancelarClick()
{
    if (generating_)
        cancelRequested_ = true;
    else
        terminate();
}
void TFrm_Indexar::Sair1Click() { terminate(); }

void TFrm_Indexar::TabbedNotebook1Change(QObject*, int NewTab, bool&)
{
    if (NewTab == 1)
        TabbedNotebook1Enter();
}

void TFrm_Indexar::TabbedNotebook1Enter() { reloadAliases(); }

void TFrm_Indexar::ListBox1Click()
{
    if (ListBox1->IsCurrentSelected())
        AliasToDirectory(ListBox1->text(ListBox1->currentRow()));
    FileListBox1Change();
}

void TFrm_Indexar::ListBox1KeyUp() { ListBox1Click(); }

void TFrm_Indexar::FileListBox1Change() { enableGerar(); }
void TFrm_Indexar::FileListBox1Click() { enableGerar(); }
void TFrm_Indexar::DirectoryListBox1Change() { enableGerar(); }

void TFrm_Indexar::FileListBox1MouseMove()
{
    // Screen cursor 1, the hand, only while there are tables to generate.
    FileListBox1->viewport()->setCursor(FileListBox1->count() > 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TFrm_Indexar::Directorios1Click() { TabbedNotebook1->SetPageIndex(0); }
void TFrm_Indexar::Aliases1Click() { TabbedNotebook1->SetPageIndex(1); }

QString TFrm_Indexar::AliasToDirectory(const QString& alias)
{
    // The PATH parameter by its name; an alias without one (or without parameters) means the
    // root of the current drive.
    QString directory = vcl::DecodeName(QByteArray::fromStdString(AliasPath(alias.toStdString())));
    if (directory.isEmpty())
        directory = DriveComboBox1->Drive().isEmpty() ? QStringLiteral("/") : DriveComboBox1->Drive();
    try {
        DirectoryListBox1->SetDirectory(directory);
        DriveComboBox1->SetDriveOf(directory);
    } catch (const rtl::EInOutError& e) {
        FileListBox1->Clear();
        vcl::ShowMessage(QString::fromStdString(e.Message()));
    }
    return directory;
}

void TFrm_Indexar::Conteudo1Click()
{
    // The help file's name stays the one the program records; its page is the HTML file beside it.
    QString html = HelpFile;
    if (html.endsWith(".Hlp", Qt::CaseInsensitive))
        html.chop(4);
    html += ".html";
    if (!QFileInfo::exists(html)) {
        vcl::ShowMessage((IsPortuguese == 1 ? QString::fromUtf8("Não encontro o arquivo de ajuda %1")
                                            : QStringLiteral("Cannot find the help file %1"))
                             .arg(html));
        return;
    }
    if (OnOpenHelp && OnOpenHelp(html))
        return;
    showHelpWindow(html);
}

void TFrm_Indexar::showHelpWindow(const QString& htmlFile)
{
    // No desktop browser took the page: show it in a window of our own, reused while it lives.
    if (!helpWindow_) {
        helpWindow_ = new QTextBrowser(this);
        helpWindow_->setObjectName("HelpWindow");
        helpWindow_->setWindowFlags(Qt::Window);
        helpWindow_->setAttribute(Qt::WA_DeleteOnClose);
        helpWindow_->setOpenExternalLinks(true);
        helpWindow_->resize(640, 480);
    }
    helpWindow_->setSource(QUrl::fromLocalFile(htmlFile));
    helpWindow_->setWindowTitle(helpWindow_->documentTitle().isEmpty() ? QFileInfo(htmlFile).fileName()
                                                                       : helpWindow_->documentTitle());
    helpWindow_->show();
    helpWindow_->raise();
    helpWindow_->activateWindow();
}

bool TFrm_Indexar::LaunchHelp(const QString& htmlFile)
{
    // The launcher's answer comes when it ends: QDesktopServices only says it could be started.
    auto* launcher = new QProcess(this);
    const QPointer<TFrm_Indexar> self(this);
    auto fallBack = [self, launcher, htmlFile] {
        launcher->deleteLater();
        if (self)
            vcl::GuardEvent([&] { self->showHelpWindow(htmlFile); });
    };
    connect(launcher, &QProcess::finished, this, [launcher, fallBack](int exitCode, QProcess::ExitStatus status) {
        if (exitCode != 0 || status != QProcess::NormalExit)
            fallBack();
        else
            launcher->deleteLater();
    });
    connect(launcher, &QProcess::errorOccurred, this, [fallBack](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            fallBack();
    });
    launcher->start(HelpLauncher, {htmlFile});
    return true;
}

QTextBrowser* TFrm_Indexar::HelpWindow() const { return helpWindow_.data(); }

QDialog* TFrm_Indexar::CreateAboutBox()
{
    auto* about = new TFrm_Sobre(this);
    if (IsPortuguese == 0)
        about->ApplyEnglishTexts();
    return about;
}

void TFrm_Indexar::Sobre1Click()
{
    std::unique_ptr<QDialog> about(CreateAboutBox());
    about->exec();
}

void TFrm_Indexar::RecursosClick() { SysInfo1->Execute(this); }

void TFrm_Indexar::BdeInformation1Click()
{
    TFrm_Information information(this);
    information.exec();
}

}  // namespace tavirexo
