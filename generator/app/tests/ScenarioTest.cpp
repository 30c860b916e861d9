// A user's session with Tavirexo, with real mouse and key events, across the awkward cases:
// a start from a folder that was removed, hints, an empty folder, odd names, many tables, a
// table that cannot be read, the viewer, help without a browser, a folder that vanished, and
// the end by closing the main window; and a long generation cancelled half-way.
#include "generator/app/tests/AppTestSupport.h"

#include "platform/dbengine/ParadoxFixture.h"
#include "platform/testsupport/CurrentFolder.h"
#include "platform/controls/BalloonHint.h"
#include "platform/controls/NeatoMeter.h"
#include "platform/vcl/FileCtrls.h"

#include <QApplication>
#include <QMenuBar>
#include <QDir>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTextBrowser>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tavirexo;
using namespace tavirexo::testing;
namespace fs = std::filesystem;

namespace {

QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

int lineInCaption(const QWidget& viewer)
{
    const QString title = viewer.windowTitle();
    return title.mid(title.lastIndexOf("L ") + 2).toInt();
}

}  // namespace

TEST(Scenario, AUserSessionAcrossTheAwkwardCases)
{
    AppEnvironment env;
    std::unique_ptr<TFrm_Indexar> form;
    {
        // Started from a folder that was removed meanwhile: home, and one message saying why.
        testsupport::ScopedCurrentFolder gone(testsupport::ScopedCurrentFolder::Kind::Removed, env.dir.path());
        form = env.CreateMainForm();
    }
    ASSERT_EQ(env.services.Messages().size(), 1);
    EXPECT_EQ(form->DirectoryListBox1->Directory(), QDir::homePath());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    // An empty folder: nothing to generate; the hint of "&Gerar" still shows after the pause.
    env.dir.write("vazia/LEIAME.txt", "");
    form->DirectoryListBox1->SetDirectory(q(env.dir / "vazia"));
    EXPECT_FALSE(form->BitBtn_Gerar->isEnabled());
    QTest::mouseMove(form->BitBtn_Gerar, form->BitBtn_Gerar->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->BalloonHint1->Text() == form->BitBtn_Gerar->toolTip(); }, 3000));

    // A folder with an odd name, many tables and one that cannot be read, reached through the
    // directory list with the keyboard.
    const fs::path odd = env.dir / "Tabelas de São Paulo #1 (cópia)";
    fs::create_directories(odd);
    for (const auto& entry : fs::directory_iterator(env.samples))
        fs::copy(entry.path(), odd / entry.path().filename());
    for (int i = 0; i < 40; ++i)
        fs::copy(env.samples / "CLIENTES.DB", odd / ("CÓPIA_" + std::to_string(i) + ".DB"));
    env.dir.write(fs::path(odd.filename()) / "QUEBRADA.DB", std::string(100, '\xff'));
    form->DirectoryListBox1->SetDirectory(q(env.dir.path()));
    const auto found = form->DirectoryListBox1->findItems("Tabelas de São Paulo", Qt::MatchContains);
    ASSERT_EQ(found.size(), 1);
    form->DirectoryListBox1->setFocus();
    form->DirectoryListBox1->setCurrentItem(found[0]);
    QTest::keyClick(form->DirectoryListBox1, Qt::Key_Return);
    EXPECT_EQ(form->FileListBox1->Directory(), q(odd));
    EXPECT_EQ(form->FileListBox1->count(), 5 + 40 + 1);
    ASSERT_TRUE(form->BitBtn_Gerar->isEnabled());

    // "&Gerar" by mouse: the table that cannot be read is left out of the unit and named in the
    // one error message; the other tables are written.
    QTest::mouseClick(form->BitBtn_Gerar, Qt::LeftButton);
    ASSERT_EQ(env.services.Messages().size(), 2);
    EXPECT_TRUE(env.services.Messages().last().contains("QUEBRADA.DB"));
    ASSERT_TRUE(fs::exists(odd / "Indexar.Pas"));
    EXPECT_EQ(testsupport::readFile(odd / "Indexar.Pas").find("QUEBRADA"), std::string::npos);
    EXPECT_NE(testsupport::readFile(odd / "Indexar.Pas").find("_39.DB';"), std::string::npos);
    // Without it, after the folder is read again (Enter on it in the directory list), the
    // generation goes through without a message and the viewer opens.
    fs::remove(odd / "QUEBRADA.DB");
    form->DirectoryListBox1->setFocus();
    QTest::keyClick(form->DirectoryListBox1, Qt::Key_Return);
    EXPECT_EQ(form->FileListBox1->count(), 5 + 40);
    QTest::mouseClick(form->BitBtn_Gerar, Qt::LeftButton);
    EXPECT_TRUE(fs::exists(odd / "Indexar.Pas"));
    EXPECT_EQ(env.services.Messages().size(), 2);
    TFrm_Visualizar& viewer = env.viewer;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    viewer.ListBox1->setFocus();
    QTest::keyClick(viewer.ListBox1, Qt::Key_End);
    EXPECT_EQ(lineInCaption(viewer), viewer.ListBox1->count());
    QTest::keyClick(viewer.ListBox1, Qt::Key_Home);
    EXPECT_EQ(lineInCaption(viewer), 1);
    QTest::keyClick(viewer.ListBox1, Qt::Key_PageDown);
    EXPECT_GT(lineInCaption(viewer), 1);

    // Back to the main window; Enter on the focused "&Gerar" brings the viewer up again.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->BitBtn_Gerar->setFocus();
    QTest::keyClick(form->BitBtn_Gerar, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&viewer));

    // Help without a browser: the page in the program's own window.
    env.dir.write("bin/Tavirexo.html", "<html><head><title>Ajuda</title></head><body>Tabelas</body></html>");
    env.desktopOpensHelp = false;
    form->activateWindow();
    form->Conteudo1->trigger();
    ASSERT_NE(form->HelpWindow(), nullptr);
    EXPECT_TRUE(form->HelpWindow()->isVisible());
    form->HelpWindow()->close();

    // The engine information dialog, closed with Escape.
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    form->BdeInformation1->trigger();

    // The folder vanishes while listed: "&Gerar" reports it, nothing crashes, nothing is written.
    const std::size_t before = env.services.Messages().size() + env.boxes.size();
    fs::remove_all(odd);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::mouseClick(form->BitBtn_Gerar, Qt::LeftButton);
    EXPECT_GT(env.services.Messages().size() + env.boxes.size(), before);
    EXPECT_FALSE(fs::exists(odd));

    // Closing the main window ends the program, though the viewer is still open.
    ASSERT_TRUE(viewer.isVisible());
    EXPECT_TRUE(form->close());
    EXPECT_EQ(env.terminateCalls, 1);
}

// "&Gerar" over 2 000 tables, cancelled half-way through reading them, by a mouse click on
// "&Cancelar" and then by Escape: the window stays usable while it runs (only "&Cancelar" is),
// the four files of the previous generation stay as they were, nothing is shown, and the program
// goes on.
TEST(Scenario, CancelHalfWayLeavesThePreviousFiles)
{
    AppEnvironment env;
    auto form = env.CreateMainForm();
    const fs::path folder = env.dir / "duas mil";
    paradoxfixture::WriteNumberedTables(folder, 2000);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->DirectoryListBox1->SetDirectory(q(folder));
    ASSERT_EQ(form->FileListBox1->count(), 2000);
    QTest::mouseClick(form->BitBtn_Gerar, Qt::LeftButton);
    const char* const names[] = {"Indexar.Pas", "u_index.Pas", "IndexAll.DPR", "u_index.dfm"};
    std::vector<std::string> previous;
    for (auto name : names)
        previous.push_back(testsupport::readFile(folder / name));
    env.viewer.hide();
    const auto shown = env.services.Messages().size() + env.boxes.size();
    // Every table updates the meter and runs the event loop, so the half-way point is seen
    // however fast the machine reads.
    form->ProgressInterval = 0;

    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Escape" : "mouse");
        // Another clock: a generation that went through would change every text file's date line.
        form->Now = [] { return rtl::EncodeDate(2027, 1, 2) + rtl::EncodeTime(3, 4, 5, 0); };
        bool cancelled = false, othersDisabled = false, laterPass = false;
        int updates = 0, last = -1;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (cancelled || !form->Generating() || !form->NeatoMeter1->isVisible())
                return;
            ++updates;
            laterPass |= form->NeatoMeter1->Completed() < last;
            last = form->NeatoMeter1->Completed();
            // Half-way through the first pass, reading the tables.
            if (!laterPass && form->NeatoMeter1->Total() == 1999 && last >= 1000) {
                othersDisabled = !form->FileListBox1->isEnabled() && !form->BitBtn_Gerar->isEnabled() &&
                                 !form->menuBar()->isEnabled() && form->BitBtn_Cancelar->isEnabled();
                cancelled = true;
                if (byKey)
                    QTest::keyClick(form.get(), Qt::Key_Escape);
                else
                    QTest::mouseClick(form->BitBtn_Cancelar, Qt::LeftButton);
            }
        });
        watch.start(1);
        QTest::mouseClick(form->BitBtn_Gerar, Qt::LeftButton);
        watch.stop();
        ASSERT_TRUE(cancelled) << updates << " updates";
        EXPECT_TRUE(othersDisabled);
        for (std::size_t i = 0; i < std::size(names); ++i)
            EXPECT_EQ(testsupport::readFile(folder / names[i]), previous[i]) << names[i];
        for (const auto& entry : fs::directory_iterator(folder)) {
            const auto ext = entry.path().extension().string();
            EXPECT_TRUE(ext != ".new" && ext != ".old") << entry.path();
        }
        EXPECT_EQ(env.services.Messages().size() + env.boxes.size(), shown);
        EXPECT_FALSE(env.viewer.isVisible());
        EXPECT_FALSE(form->NeatoMeter1->isVisible());
        EXPECT_FALSE(form->Generating());
        EXPECT_TRUE(form->BitBtn_Gerar->isEnabled());
        EXPECT_TRUE(form->FileListBox1->isEnabled());
        EXPECT_EQ(env.terminateCalls, 0);
    }
    // Not cancelled, the same click writes the new files.
    QTest::mouseClick(form->BitBtn_Gerar, Qt::LeftButton);
    EXPECT_NE(testsupport::readFile(folder / "Indexar.Pas"), previous[0]);
}
