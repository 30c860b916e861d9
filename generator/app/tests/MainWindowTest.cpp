// The main window driven offscreen: folders, aliases, the generate button, the viewer.
#include "generator/app/tests/AppTestSupport.h"

#include "platform/dbengine/ParadoxFixture.h"
#include "platform/testsupport/FakeEngine.h"
#include "platform/rtl/TextCodec.h"
#include "platform/testsupport/CurrentFolder.h"
#include "platform/controls/BalloonHint.h"
#include "platform/vcl/FileCtrls.h"
#include "platform/vcl/FileNames.h"
#include "platform/controls/NeatoMeter.h"
#include "platform/controls/TabbedNotebook.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTabBar>
#include <QTextBrowser>
#include <QComboBox>
#include <QScreen>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QSignalSpy>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavirexo;
using namespace tavirexo::testing;

namespace {

QString q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// Picks the alias as a click in the alias list does.
void pickAlias(TFrm_Indexar& form, const QString& alias)
{
    form.TabbedNotebook1->SetPageIndex(1);
    const QModelIndexList found = form.ListBox1->model()->match(form.ListBox1->model()->index(0, 0), Qt::DisplayRole,
                                                                alias, -1, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << alias.toStdString();
    const QRect r = form.ListBox1->visualItemRect(found[0].row());
    QTest::mouseClick(form.ListBox1->viewport(), Qt::LeftButton, {}, r.center());
}

}  // namespace

TEST(MainWindow, PickingAFolderEnablesGerarOnlyWhenItListsTables)
{
    AppEnvironment env;
    env.dir.write("vazio/LEIAME.txt", "sem tabelas");
    env.dir.write("vazio/CLIENTES.DBF", "");
    auto form = env.CreateMainForm();

    form->DirectoryListBox1->SetDirectory(q(env.dir / "vazio"));
    EXPECT_EQ(form->FileListBox1->count(), 0);
    EXPECT_FALSE(form->BitBtn_Gerar->isEnabled());
    EXPECT_EQ(form->Label_Path->text(), q(env.dir / "vazio"));

    form->DirectoryListBox1->SetDirectory(q(env.samples));
    EXPECT_EQ(form->FileListBox1->Items(),
              QStringList({"CLIENTES.DB", "ITENS.DB", "notas.db", "PEDIDOS.DB", "PRODUTOS.DB"}));
    EXPECT_TRUE(form->BitBtn_Gerar->isEnabled());

    // Back up through the directory list's own entries: the parent folder has no tables.
    const int parentRow = form->DirectoryListBox1->currentRow() - 1;
    form->DirectoryListBox1->OpenItem(parentRow);
    EXPECT_EQ(form->DirectoryListBox1->Directory(), q(env.dir.path()));
    EXPECT_FALSE(form->BitBtn_Gerar->isEnabled());
}

TEST(MainWindow, HandCursorOnlyWhileTablesAreListed)
{
    AppEnvironment env;
    auto form = env.CreateMainForm();
    form->DirectoryListBox1->SetDirectory(q(env.samples));
    form->FileListBox1MouseMove();
    EXPECT_EQ(form->FileListBox1->viewport()->cursor().shape(), Qt::PointingHandCursor);
    form->DirectoryListBox1->SetDirectory(q(env.programFolder));
    form->FileListBox1MouseMove();
    EXPECT_EQ(form->FileListBox1->viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST(MainWindow, AliasMovesTheDirectoryList)
{
    struct Case {
        const char* what;
        std::string params;  // the alias's lines
        QString expected;    // directory afterwards; empty: the samples folder
    };
    AppEnvironment env;
    const std::string samples = env.samples.string();
    const Case cases[] = {
        {"PATH first", "TYPE=STANDARD\r\nPATH=" + samples + "\r\n", QString()},
        {"path in another case, after a name containing PATH", "SERVER NAME=PATHX\r\npath=" + samples + "\r\n",
         QString()},
        {"no PATH: the root of the current drive", "TYPE=STANDARD\r\n", "/"},
        {"no parameters at all", "", "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        env.WriteAliases("[AMOSTRAS]\r\n" + c.params);
        auto form = env.CreateMainForm();
        form->DirectoryListBox1->SetDirectory(q(env.programFolder));
        pickAlias(*form, "AMOSTRAS");
        const QString expected = c.expected.isEmpty() ? q(env.samples) : c.expected;
        EXPECT_EQ(form->DirectoryListBox1->Directory(), expected);
        EXPECT_EQ(form->FileListBox1->Directory(), expected);
        EXPECT_EQ(form->Label_Path->text(), expected);
        EXPECT_EQ(form->BitBtn_Gerar->isEnabled(), c.expected.isEmpty());
        EXPECT_TRUE(env.services.Messages().isEmpty());
    }
}

TEST(MainWindow, AliasOfAMissingFolderClearsTheListAndShowsTheError)
{
    AppEnvironment env;
    const std::string missing = (env.dir / "sumiu").string();
    env.WriteAliases("[PERDIDO]\r\nPATH=" + missing + "\r\n[AMOSTRAS]\r\nPATH=" + env.samples.string() + "\r\n");
    auto form = env.CreateMainForm();
    pickAlias(*form, "AMOSTRAS");
    ASSERT_TRUE(form->BitBtn_Gerar->isEnabled());

    pickAlias(*form, "PERDIDO");
    EXPECT_EQ(form->FileListBox1->count(), 0);
    EXPECT_FALSE(form->BitBtn_Gerar->isEnabled());
    // The directory list stays where it was.
    EXPECT_EQ(form->DirectoryListBox1->Directory(), q(env.samples));
    const auto shown = env.services.Of(vcl::RecordingAppServices::Event::ShowMessage);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QString::fromUtf8("Não foi possível abrir a pasta: %1: O arquivo ou a pasta não existe")
                                 .arg(QString::fromStdString(missing)));
}

TEST(MainWindow, AliasPageReloadsTheAliasesAndClearsTheSelection)
{
    AppEnvironment env;
    env.WriteAliases("[B]\r\nPATH=/\r\n");
    auto form = env.CreateMainForm();
    EXPECT_EQ(form->ListBox1->count(), 1);
    env.WriteAliases("[C]\r\nPATH=/\r\n[A]\r\nPATH=/\r\n[B]\r\nPATH=/\r\n");
    form->Aliases1->trigger();
    EXPECT_EQ(form->TabbedNotebook1->PageIndex(), 1);
    ASSERT_EQ(form->ListBox1->count(), 3);
    EXPECT_EQ(form->ListBox1->text(0), "A");  // sorted
    EXPECT_EQ(form->ListBox1->text(2), "C");
    EXPECT_EQ(form->ListBox1->selectedRow(), -1);
    form->Directorios1->trigger();
    EXPECT_EQ(form->TabbedNotebook1->PageIndex(), 0);

    // Unchanged aliases are not filled again on the next switch; the selection is still cleared.
    form->ListBox1->setCurrentRow(1);
    QSignalSpy refills(form->ListBox1->model(), &QAbstractItemModel::modelReset);
    form->Aliases1->trigger();
    EXPECT_EQ(refills.count(), 0);
    EXPECT_EQ(form->ListBox1->selectedRow(), -1);
}

// The aliases are read again only when the engine says they may have changed.
TEST(MainWindow, UnchangedAliasesAreNotReadAgain)
{
    class VersionedEngine : public dbengine::FakeEngine {
    public:
        std::uint64_t version = 7;
        std::uint64_t AliasesVersion() override { return version; }
    };
    AppEnvironment env;
    auto fake = std::make_shared<VersionedEngine>();
    fake->AddAlias("B", {"PATH=/"});
    dbengine::ScopedEngine use(fake);
    auto form = env.CreateMainForm();
    const int reads = fake->CallCount(dbengine::FakeCall::GetAliasNames);
    for (int i = 0; i < 2; ++i) {
        form->Aliases1->trigger();
        form->Directorios1->trigger();
    }
    EXPECT_EQ(fake->CallCount(dbengine::FakeCall::GetAliasNames), reads);

    fake->AddAlias("A", {"PATH=/"});
    fake->version = 8;
    form->Aliases1->trigger();
    EXPECT_EQ(fake->CallCount(dbengine::FakeCall::GetAliasNames), reads + 1);
    ASSERT_EQ(form->ListBox1->count(), 2);
    EXPECT_EQ(form->ListBox1->text(0), "A");
}

// The list is sorted as texts are compared, by UTF-16 unit: U+E000-U+FFFF after the characters
// beyond U+FFFF, capitals before small letters; names differing only in case count once.
TEST(MainWindow, AliasesAreSortedAsTexts)
{
    AppEnvironment env;
    const char* shortNames[] = {
        "b",  "\xEE\x80\x80", "Z", "\xF0\x9F\x98\x80", "\xC3\xA9",         "a10", "\xEF\xBF\xBD",
        "a9", "\xED\x9F\xBF", "A", "\xC3\x89",         "\xF4\x8F\xBF\xBF", "a",   ""};
    // These share their first eight bytes, where the list sorts by whole names.
    const char* longNames[] = {
        "ALIASES_\xEE\x80\x80", "ALIASES_\xF0\x9F\x98\x80", "ALIASES_b",  "ALIASES_", "ALIASES", "ALIASES_\xC3\xA9x",
        "ALIASE\xEE\x80\x80",   "ALIASE\xF0\x9F\x98\x80z",  "ALIASES_10", "ALIASES_9"};
    // Mixed, and all with the same beginning (which the sort skips), one of them being it whole.
    std::vector<const char*> mixed(std::begin(shortNames), std::end(shortNames));
    mixed.insert(mixed.end(), std::begin(longNames), std::end(longNames));
    const std::vector<const char*> sharing(std::begin(longNames), std::end(longNames));
    for (const auto& names : {mixed, sharing}) {
        std::string file;
        QStringList expected;
        for (const char* name : names) {
            file += std::string("[") + name + "]\r\nPATH=/\r\n";
            const QString text = QString::fromUtf8(name);
            if (!expected.contains(text, Qt::CaseInsensitive))
                expected << text;
        }
        std::sort(expected.begin(), expected.end());
        env.WriteAliases(file);
        auto form = env.CreateMainForm();
        QStringList shown;
        for (int row = 0; row < form->ListBox1->count(); ++row)
            shown << form->ListBox1->text(row);
        EXPECT_EQ(shown, expected);
    }
}

// An alias file that cannot be read is reported when the window opens; the window still opens.
TEST(MainWindow, AnAliasFileThatCannotBeReadIsReportedAtTheStart)
{
    AppEnvironment env;
    std::filesystem::remove(env.aliasesFile);
    std::filesystem::create_directory(env.aliasesFile);
    auto form = env.CreateMainForm();
    const auto shown = env.services.Of(vcl::RecordingAppServices::Event::Exception);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith("Invalid configuration file.")) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains(q(env.aliasesFile))) << shown[0].text.toStdString();
    EXPECT_EQ(form->ListBox1->count(), 0);
    // Once it can be read, the Aliases page lists it.
    std::filesystem::remove(env.aliasesFile);
    env.WriteAliases("[UM]\r\nPATH=/\r\n");
    form->Aliases1->trigger();
    ASSERT_EQ(form->ListBox1->count(), 1);
    EXPECT_EQ(form->ListBox1->text(0), "UM");
}

// Tabbing into the alias list and pressing Down picks the first alias, as the class library's
// list box does, and the next Down the second.
TEST(MainWindow, FirstArrowKeyInTheAliasListPicksTheFirstAlias)
{
    AppEnvironment env;
    env.dir.write("um/UM.DB", "");
    env.dir.write("dois/DOIS.DB", "");
    env.WriteAliases("[UM]\r\nPATH=" + (env.dir / "um").string() + "\r\n[DOIS]\r\nPATH=" + (env.dir / "dois").string() +
                     "\r\n");
    auto form = env.CreateMainForm();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->TabbedNotebook1->SetPageIndex(1);
    form->TabbedNotebook1->tabBar()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(form->ListBox1->hasFocus());
    QTest::keyClick(form->ListBox1, Qt::Key_Down);
    EXPECT_EQ(form->ListBox1->text(form->ListBox1->selectedRow()), "DOIS");  // sorted: DOIS, UM
    EXPECT_EQ(form->FileListBox1->Directory(), q(env.dir / "dois"));
    QTest::keyClick(form->ListBox1, Qt::Key_Down);
    EXPECT_EQ(form->ListBox1->text(form->ListBox1->selectedRow()), "UM");
    EXPECT_EQ(form->FileListBox1->Directory(), q(env.dir / "um"));
}

// With no alias selected, Home, End and the page keys select as from the top of the list: a
// short list fits in one page, a long one does not.
TEST(MainWindow, EndAndPageKeysInTheAliasListMoveFromTheTop)
{
    AppEnvironment env;
    std::string many;
    for (int i = 0; i < 100; ++i)
        many += "[A" + std::to_string(100 + i) + "]\r\nPATH=/\r\n";
    const struct {
        std::string aliases;
        Qt::Key key;
        std::string picked;  // empty: the last one on the first page
    } cases[] = {
        {"[B]\r\nPATH=/\r\n[A]\r\nPATH=/\r\n[C]\r\nPATH=/\r\n", Qt::Key_End, "C"},
        {"[B]\r\nPATH=/\r\n[A]\r\nPATH=/\r\n[C]\r\nPATH=/\r\n", Qt::Key_PageDown, "C"},
        {"[B]\r\nPATH=/\r\n[A]\r\nPATH=/\r\n[C]\r\nPATH=/\r\n", Qt::Key_Home, "A"},
        {"[B]\r\nPATH=/\r\n[A]\r\nPATH=/\r\n[C]\r\nPATH=/\r\n", Qt::Key_PageUp, "A"},
        {"[ONLY]\r\nPATH=/\r\n", Qt::Key_End, "ONLY"},
        {many, Qt::Key_End, "A199"},
        {many, Qt::Key_PageDown, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QTest::toString(c.key));
        env.WriteAliases(c.aliases);
        auto form = env.CreateMainForm();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->Aliases1->trigger();
        ASSERT_EQ(form->ListBox1->selectedRow(), -1);
        form->ListBox1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->ListBox1, c.key);
        const int row = form->ListBox1->selectedRow();
        ASSERT_GE(row, 0);
        if (c.picked.empty()) {
            // Not the first nor the last: the bottom of the first page.
            EXPECT_GT(row, 0);
            EXPECT_LT(row, 99);
            EXPECT_TRUE(form->ListBox1->viewport()->rect().contains(form->ListBox1->visualItemRect(row)));
        } else {
            EXPECT_EQ(form->ListBox1->text(row).toStdString(), c.picked);
        }
    }
}

// Coming back to the window reloads the aliases and leaves none current while the list keeps the
// focus: End still selects the last alias, not the first.
TEST(MainWindow, EndAfterComingBackToTheWindowSelectsTheLastAlias)
{
    AppEnvironment env;
    env.WriteAliases("[B]\r\nPATH=/\r\n[A]\r\nPATH=/\r\n[C]\r\nPATH=/\r\n");
    auto form = env.CreateMainForm();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->Aliases1->trigger();
    form->ListBox1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->ListBox1, Qt::Key_Down);
    ASSERT_EQ(form->ListBox1->text(form->ListBox1->selectedRow()), "A");
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_TRUE(form->ListBox1->hasFocus());
    ASSERT_EQ(form->ListBox1->currentRow(), -1);
    QTest::keyClick(form->ListBox1, Qt::Key_End);
    ASSERT_GE(form->ListBox1->selectedRow(), 0);
    EXPECT_EQ(form->ListBox1->text(form->ListBox1->selectedRow()), "C");
}

TEST(MainWindow, GerarWritesTheFourFilesAndFillsTheViewer)
{
    AppEnvironment env;
    auto form = env.CreateMainForm();
    form->Now = [] { return rtl::EncodeDate(2026, 12, 17) + rtl::EncodeTime(1, 2, 3, 0); };
    form->show();
    form->DirectoryListBox1->SetDirectory(q(env.samples));
    ASSERT_TRUE(form->BitBtn_Gerar->isEnabled());

    QTest::mouseClick(form->BitBtn_Gerar, Qt::LeftButton);

    for (const char* file : {"Indexar.Pas", "u_index.Pas", "IndexAll.DPR", "u_index.dfm"})
        EXPECT_TRUE(std::filesystem::exists(env.samples / file)) << file;
    EXPECT_TRUE(env.services.Messages().isEmpty()) << env.services.Messages().join('\n').toStdString();
    EXPECT_TRUE(env.boxes.empty());
    EXPECT_FALSE(form->NeatoMeter1->isVisible());
    EXPECT_EQ(vcl::ScreenCursor(), vcl::crDefault);
    // The file list was read again; the new files are not tables.
    EXPECT_EQ(form->FileListBox1->count(), 5);

    // The viewer holds the unit's lines, decoded.
    const std::string bytes = testsupport::readFile(env.samples / "Indexar.Pas");
    const QStringList lines = QString::fromStdString(rtl::Windows1252ToUtf8(bytes)).split("\r\n");
    TFrm_Visualizar& viewer = env.viewer;
    EXPECT_TRUE(viewer.isVisible());
    ASSERT_EQ(viewer.ListBox1->count(), lines.size() - 1);  // the last line end starts no line
    EXPECT_EQ(viewer.ListBox1->text(1),
              QString::fromUtf8("{ Programa Gerado pelo utilitário Tavirexo Versão 1.2      }"));
    const QStringList all = [&] {
        QStringList items;
        for (int i = 0; i < viewer.ListBox1->count(); ++i)
            items << viewer.ListBox1->text(i);
        return items;
    }();
    for (const char* expected :
         {"      TableName := 'CLIENTES.DB';", "        AddIndex('NOME','NOME', [ixCaseInsensitive ]);",
          "        AddIndex('PrimaryKey','PEDIDO;ITEM', [ixPrimary, ixUnique ]);", "    CreateRI;", "    CreateVC;"})
        EXPECT_TRUE(all.contains(expected)) << expected;

    // The caption follows the selected line.
    const QString base = QString::fromUtf8("Visualizando o código gerado - ") + q(env.samples / "Indexar.Pas");
    EXPECT_EQ(viewer.BaseCaption, base);
    const QRect r = viewer.ListBox1->visualItemRect(4);
    QTest::mouseClick(viewer.ListBox1->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(viewer.windowTitle(), base + "   L 5");
    viewer.ListBox1->setFocus();
    QTest::keyClick(viewer.ListBox1, Qt::Key_Down);
    EXPECT_EQ(viewer.windowTitle(), base + "   L 6");
}

// A table whose rule names a table that is gone is reported by that: not as a table that does
// not exist, since it is there; the tables linked to it are left out by their rule.
TEST(MainWindow, ATableWhoseRulePartnerIsMissingIsReportedAsSuch)
{
    AppEnvironment env;
    std::filesystem::remove(env.samples / "CLIENTES.DB");
    auto form = env.CreateMainForm();
    form->show();
    form->DirectoryListBox1->SetDirectory(q(env.samples));
    QTest::mouseClick(form->BitBtn_Gerar, Qt::LeftButton);
    const QStringList shown = env.services.Messages();
    ASSERT_EQ(shown.size(), 1);
    const QStringList lines = shown[0].split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[1],
              "ITENS.DB: " + QString::fromUtf8("a regra ItemPedido a liga à tabela PEDIDOS.DB, que ficou de fora"));
    EXPECT_EQ(lines[2], "PEDIDOS.DB: A table named by a rule or lookup does not exist.");
    EXPECT_FALSE(shown[0].contains("Table does not exist")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains("CLIENTES.DB, which is not in the folder")) << shown[0].toStdString();
}

// Names whose bytes are not UTF-8 (Latin-1 here): the engine reads those very files, the unit,
// whose text cannot hold such a name, leaves the table out, and every text names it as the
// folder list shows it. Its UTF-8 namesake is generated as before.
TEST(MainWindow, NamesThatAreNotUtf8AreReadByTheirBytesAndShownAsTheFolderListShowsThem)
{
    const QString shownLatin1 = QString::fromUtf8("caf\xEF\xBF\xBD.db");
    const std::vector<paradoxfixture::FieldDef> fields{{"CODIGO", paradoxfixture::fldLong, 4}};
    {
        SCOPED_TRACE("a table");
        AppEnvironment env;
        const std::filesystem::path folder = env.dir / "nomes";
        paradoxfixture::WriteTable(folder, {"caf\xE9.db", fields, 1});
        paradoxfixture::WriteTable(folder, {"caf\xC3\xA9.db", fields, 1});
        auto form = env.CreateMainForm();
        form->show();
        form->DirectoryListBox1->SetDirectory(q(folder));
        QStringList listed;
        for (const QString& item : form->FileListBox1->Items())
            listed << vcl::DisplayName(item);
        listed.sort();
        ASSERT_EQ(listed, QStringList({QString::fromUtf8("café.db"), shownLatin1}));

        QTest::mouseClick(form->BitBtn_Gerar, Qt::LeftButton);
        const QStringList shown = env.services.Messages();
        ASSERT_EQ(shown.size(), 1);
        const QStringList lines = shown[0].split('\n');
        ASSERT_EQ(lines.size(), 2) << shown[0].toStdString();
        EXPECT_EQ(lines[1], shownLatin1 + ": o nome da tabela (" + shownLatin1 +
                                QString::fromUtf8(") não é texto UTF-8 válido."));
        const std::string unit = testsupport::readFile(folder / "Indexar.Pas");
        // One table's blocks: those of the UTF-8 name, written in Windows-1252.
        const auto count = [&](const std::string& text) {
            std::size_t n = 0;
            for (auto at = unit.find(text); at != std::string::npos; at = unit.find(text, at + 1))
                ++n;
            return n;
        };
        EXPECT_GT(count("TableName := 'caf\xE9.db';"), 0u);
        EXPECT_EQ(count("TableName := 'caf\xE9.db';"), count("TableName := '"));
    }
    {
        SCOPED_TRACE("a folder");
        AppEnvironment env;
        const std::filesystem::path folder = env.dir / "caf\xE9";
        paradoxfixture::WriteTable(folder, {"T.DB", fields, 1});
        auto form = env.CreateMainForm();
        const QString decoded = vcl::DecodeName(QByteArray::fromStdString(folder.string()));
        form->DirectoryListBox1->SetDirectory(decoded);
        ASSERT_EQ(form->FileListBox1->Items(), QStringList{"T.DB"});
        QTest::mouseClick(form->BitBtn_Gerar, Qt::LeftButton);
        const QStringList shown = env.services.Messages();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(QString::fromUtf8("Não foi possível gravar ") + vcl::DisplayName(decoded) +
                                        "/Indexar.Pas: a linha "))
            << shown[0].toStdString();
        EXPECT_FALSE(std::filesystem::exists(folder / "Indexar.Pas"));
    }
}

TEST(MainWindow, GerarInEnglishAndInAliasMode)
{
    AppEnvironment env;
    env.dir.write("bin/LANGUAGE.INI", "[Language]\r\ndefault=0\r\n");
    env.WriteAliases("[AMOSTRAS]\r\nPATH=" + env.samples.string() + "\r\n");
    auto form = env.CreateMainForm();
    pickAlias(*form, "AMOSTRAS");
    form->BitBtn_Gerar->click();
    const std::string unit = rtl::Windows1252ToUtf8(testsupport::readFile(env.samples / "Indexar.Pas"));
    EXPECT_NE(unit.find("DataBaseName := 'AMOSTRAS';"), std::string::npos);
    EXPECT_NE(unit.find("function fcGetAliasPath( sAlias : String) : String;"), std::string::npos);
    EXPECT_NE(unit.find("{ This unit was generated by Tavirexo version 1.2          }"), std::string::npos);
    EXPECT_TRUE(env.viewer.BaseCaption.startsWith("View the genereted code - "));
}

TEST(MainWindow, MenusAndButtons)
{
    AppEnvironment env;
    auto form = env.CreateMainForm();
    EXPECT_EQ(form->centralWidget()->size(), QSize(575, 284 + 20));
    EXPECT_FALSE(form->NeatoMeter1->isVisible());
    EXPECT_EQ(controls::TBalloonHint::HintPause(), 100);
    EXPECT_EQ(form->BalloonHint1->HideAfter(), 10000);
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Gerador de código para indices Paradox - Tavirexo v1.2"));
    // Fixed single border: the window cannot be resized.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    // Centred on the screen, as designed.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QPoint screenCentre = QApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((form->frameGeometry().center() - screenCentre).manhattanLength(), 8);  // menu bar polish

    // Help: the page beside the program, by the help file's name.
    form->Conteudo1->trigger();
    ASSERT_EQ(env.services.Messages().size(), 1);  // no page there yet
    EXPECT_EQ(env.services.Messages()[0],
              QString::fromUtf8("Não encontro o arquivo de ajuda ") + q(env.programFolder / "Tavirexo.html"));
    env.dir.write("bin/Tavirexo.html", "<html></html>");
    form->Conteudo1->trigger();
    EXPECT_EQ(env.openedHelp, QStringList{q(env.programFolder / "Tavirexo.html")});

    // The About box in English.
    form->Inglish1->trigger();
    std::unique_ptr<QDialog> about(form->CreateAboutBox());
    QStringList texts;
    for (auto* label : about->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("Tavirexo version 1.2"));
    EXPECT_TRUE(texts.contains("Made in Brazil"));
    // Its OK button is the cancel button too: Escape closes the box with the OK result.
    about->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about.get()));
    QTest::keyClick(about.get(), Qt::Key_Escape);
    EXPECT_EQ(about->result(), 1);

    // Progress: caption with the meter's percentage.
    form->ShowProgress(1, 4, "PEDIDOS.DB");
    EXPECT_EQ(form->NeatoMeter1->Caption(), "PEDIDOS.DB 25%");
    form->ShowProgress(0, 0, "ONLY.DB");
    EXPECT_EQ(form->NeatoMeter1->Caption(), "ONLY.DB 0%");

    form->BitBtn_Cancelar->click();
    form->Sair1->trigger();
    EXPECT_EQ(env.terminateCalls, 2);
    // "&Cancelar" is the cancel button: Escape in a list reaches it.
    QTest::keyClick(form->FileListBox1, Qt::Key_Escape);
    EXPECT_EQ(env.terminateCalls, 3);
}

TEST(MainWindow, StartsAtHomeWhenTheCurrentFolderCannotBeUsedAndSaysWhyOnce)
{
    // The English texts are the file controls' (tested there); the window shows one, once, in
    // the program's language.
    using Kind = testsupport::ScopedCurrentFolder::Kind;
    struct Case {
        Kind kind;
        bool english;
        QString portuguese;
    } cases[] = {
        {Kind::Removed, false, QString::fromUtf8("A pasta atual não existe mais; começando em %1.")},
        {Kind::TooLong, false,
         QString::fromUtf8("O caminho da pasta atual é mais longo do que o sistema permite; começando em %1.")},
        {Kind::Removed, true, {}},
        {Kind::TooLong, true, {}},
    };
    for (const auto& c : cases) {
        AppEnvironment env;
        if (c.english)
            env.dir.write(std::filesystem::path(env.programFolder.filename()) / "LANGUAGE.INI",
                          "[Language]\r\ndefault=0\r\n");
        testsupport::ScopedCurrentFolder current(c.kind, env.dir.path());
        auto form = env.CreateMainForm();
        QString why;
        vcl::StartDirectory(&why);
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(env.services.Messages(), QStringList{c.english ? why : c.portuguese.arg(QDir::homePath())});
        EXPECT_EQ(form->DirectoryListBox1->Directory(), QDir::homePath());
        EXPECT_EQ(form->FileListBox1->Directory(), QDir::homePath());
    }
}

TEST(MainWindow, ClosingTheMainWindowEndsTheProgramWhileTheViewerIsOpen)
{
    AppEnvironment env;
    auto form = env.CreateMainForm();
    form->show();
    form->DirectoryListBox1->SetDirectory(q(env.samples));
    QTest::mouseClick(form->BitBtn_Gerar, Qt::LeftButton);
    ASSERT_TRUE(env.viewer.isVisible());
    EXPECT_EQ(env.terminateCalls, 0);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(env.terminateCalls, 1);
}

TEST(MainWindow, ASecondGerarBringsTheViewerToTheFront)
{
    AppEnvironment env;
    auto form = env.CreateMainForm();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->DirectoryListBox1->SetDirectory(q(env.samples));
    QTest::mouseClick(form->BitBtn_Gerar, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&env.viewer));
    // The user goes back to the main window and presses "&Gerar" again.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::mouseClick(form->BitBtn_Gerar, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&env.viewer));
}

TEST(MainWindow, HelpShowsInAWindowOfItsOwnWhenNoBrowserTakesIt)
{
    AppEnvironment env;
    env.dir.write("bin/Tavirexo.html", "<html><head><title>Ajuda do Tavirexo</title></head>"
                                       "<body><h1>Conteúdo</h1><p>Escolha a pasta das tabelas.</p></body></html>");
    env.desktopOpensHelp = false;
    auto form = env.CreateMainForm();
    form->show();
    form->Conteudo1->trigger();
    EXPECT_EQ(env.openedHelp, QStringList{q(env.programFolder / "Tavirexo.html")});
    QTextBrowser* help = form->HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    EXPECT_EQ(help->windowTitle(), "Ajuda do Tavirexo");
    EXPECT_TRUE(help->toPlainText().contains("Escolha a pasta das tabelas."));
    EXPECT_TRUE(env.services.Messages().isEmpty());
    // Asked again, the same window comes back.
    form->Conteudo1->trigger();
    EXPECT_EQ(form->HelpWindow(), help);

    // A browser that takes the page: no window of our own.
    AppEnvironment other;
    other.dir.write("bin/Tavirexo.html", "<html></html>");
    auto second = other.CreateMainForm();
    second->Conteudo1->trigger();
    EXPECT_EQ(second->HelpWindow(), nullptr);
}

TEST(MainWindow, KeyboardEnterPressesTheFocusedButtonAndTabFollowsTheDesignedOrder)
{
    AppEnvironment env;
    auto form = env.CreateMainForm();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->DirectoryListBox1->SetDirectory(q(env.samples));

    // Tab from the notebook's tabs through every control, in the designed order.
    form->TabbedNotebook1->tabBar()->setFocus();
    QList<QWidget*> visited{QApplication::focusWidget()};
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    const QList<QWidget*> expected{form->TabbedNotebook1->tabBar(),
                                   form->DirectoryListBox1,
                                   form->DriveComboBox1,
                                   form->FileListBox1,
                                   form->BitBtn_Gerar,
                                   form->BitBtn_Cancelar};
    EXPECT_EQ(visited, expected);

    // Enter on the focused "&Gerar" generates; on "&Cancelar" it ends the program.
    form->BitBtn_Gerar->setFocus();
    QTest::keyClick(form->BitBtn_Gerar, Qt::Key_Return);
    EXPECT_TRUE(std::filesystem::exists(env.samples / "Indexar.Pas"));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->BitBtn_Cancelar->setFocus();
    QTest::keyClick(form->BitBtn_Cancelar, Qt::Key_Enter);
    EXPECT_EQ(env.terminateCalls, 1);
}

TEST(MainWindow, FocusIsVisibleOnEveryControlThatTakesIt)
{
    AppEnvironment env;
    env.WriteAliases("[AMOSTRAS]\r\nPATH=" + env.samples.string() + "\r\n");
    auto form = env.CreateMainForm();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->DirectoryListBox1->SetDirectory(q(env.samples));
    QWidget* controls[] = {form->TabbedNotebook1->tabBar(),
                           form->DirectoryListBox1,
                           form->DriveComboBox1,
                           form->FileListBox1,
                           form->BitBtn_Gerar,
                           form->BitBtn_Cancelar,
                           form->ListBox1};
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().isEmpty() ? "tab bar" : control->objectName().toStdString());
        if (control == form->ListBox1)
            form->TabbedNotebook1->SetPageIndex(1);
        QWidget* elsewhere = control == form->BitBtn_Cancelar ? form->BitBtn_Gerar : form->BitBtn_Cancelar;
        elsewhere->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_FALSE(control->hasFocus());
        // What the user sees: the control and a few pixels around it.
        const QRect area(control->mapTo(form.get(), QPoint(-3, -3)), control->size() + QSize(6, 6));
        const QImage without = form->grab(area).toImage();
        control->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(control->hasFocus());
        const QImage with = form->grab(area).toImage();
        EXPECT_NE(without, with);
    }
}

TEST(MainWindow, AnAliasWhosePathIsTooLongSaysSo)
{
    AppEnvironment env;
    const std::string tooLong = (env.dir / std::string(300, 'x')).string();
    env.WriteAliases("[LONGO]\r\nPATH=" + tooLong + "\r\n");
    auto form = env.CreateMainForm();
    pickAlias(*form, "LONGO");
    const auto shown = env.services.Of(vcl::RecordingAppServices::Event::ShowMessage);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QString::fromUtf8("Não foi possível abrir a pasta: %1: O nome do arquivo é longo demais")
                                 .arg(QString::fromStdString(tooLong)));
    EXPECT_FALSE(form->BitBtn_Gerar->isEnabled());
}

// Help goes through the desktop's launcher; when it fails for any reason (it cannot be started,
// or it answers "no method available" because no browser takes HTML), the program's own help
// window shows the page.
TEST(MainWindow, HelpShowsItsOwnWindowWhenTheLauncherFails)
{
    AppEnvironment env;
    env.dir.write("bin/Tavirexo.html", "<html><head><title>Ajuda</title></head><body>Tabelas</body></html>");
    const auto failing =
        env.dir.write("xdg-open-falha", "#!/bin/sh\necho 'xdg-open: no method available' >&2\nexit 3\n");
    const auto working = env.dir.write("xdg-open-certo", "#!/bin/sh\nexit 0\n");
    for (const auto& script : {failing, working})
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    struct Case {
        std::filesystem::path launcher;
        bool ownWindow;
    } cases[] = {{failing, true}, {env.dir / "nao-existe", true}, {working, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.launcher.filename().string());
        auto form = env.CreateMainForm();
        TFrm_Indexar* f = form.get();
        form->OnOpenHelp = [f](const QString& file) { return f->LaunchHelp(file); };
        form->HelpLauncher = q(c.launcher);
        form->Conteudo1->trigger();
        // The launcher has ended once its process object is gone.
        ASSERT_TRUE(QTest::qWaitFor([f] { return f->findChildren<QProcess*>().isEmpty(); }, 10000));
        QApplication::processEvents();
        EXPECT_EQ(form->HelpWindow() != nullptr && form->HelpWindow()->isVisible(), c.ownWindow);
    }
}
