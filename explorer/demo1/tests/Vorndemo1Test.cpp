// Vorndemo1 as a user meets it: started in a folder, driven by mouse and keys across awkward
// folders (empty, unreadable, odd names, files that vanish), every menu item and button run.
#include "explorer/demo1/About.h"
#include "explorer/demo1/Vorndemo1Main.h"

#include "explorer/VornFileExplorer26ListView.h"
#include "explorer/VornFileExplorer26Tree.h"
#include "explorer/vorndemo/tests/DemoTestSupport.h"
#include "platform/testsupport/CurrentFolder.h"
#include "platform/rtl/SysCalls.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>

using namespace explorertest;
using namespace vorn;
using vorndemo1::TForm1;

namespace {

// Closes every modal dialog that opens (the About form with its OK button), until stopped.
struct ModalCloser {
    QTimer timer;
    QStringList seen;
    ModalCloser()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                seen << dialog->windowTitle();
                if (auto* ok = dialog->findChild<QPushButton*>("BitBtn1"))
                    ok->click();
                else
                    dialog->reject();
            }
        });
        timer.start();
    }
};

using Vorndemo1 = demotest::DemoFixture;

TEST_F(Vorndemo1, StartsInItsFolderAndShowsTheStatistics)
{
    TForm1 form;
    form.AboutForm = new vorndemo1::TAboutForm(&form);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TVornFileListView26& list = *form.VornFileListView261;
    EXPECT_EQ(form.windowTitle(), "VornFileExplorer Demo1 - Version 2.60");
    EXPECT_EQ(list.Directory(), t);
    EXPECT_EQ(form.VornDirTree101->SelectedPath(), t);
    EXPECT_EQ(form.EditPath->text(), t);
    EXPECT_EQ(form.StatusPanel0->text(), QString::number(list.ItemCount()) + " object(s)");
    EXPECT_EQ(form.StatusPanel1->text(), " Selected Size = 0 KB  ( Disk free space: 3,072 MB )");
    EXPECT_TRUE(form.BtnAddFolder->isEnabled());
    EXPECT_FALSE(form.BtnCut->isEnabled());

    clickRow(list, "two k.bin");
    EXPECT_TRUE(form.BtnCut->isEnabled());
    EXPECT_EQ(form.StatusPanel0->text(), QString::number(list.ItemCount()) + " object(s)  --  1  selected ");
    EXPECT_EQ(form.StatusPanel1->text(), " Selected Size = 2.00 KB( Disk free space: 3,072 MB )");
    EXPECT_EQ(form.EditPath->text(), t);
    list.ClearSelection();
    QTest::keyClick(list.View(), Qt::Key_Space);  // statistics follow Space, Enter and Backspace
    list.ClearSelection();
    QTest::keyClick(list.View(), Qt::Key_Backspace);
    EXPECT_EQ(list.Directory(), QString(t).left(t.left(t.size() - 1).lastIndexOf('/') + 1));
    EXPECT_EQ(form.StatusPanel0->text(), QString::number(list.ItemCount()) + " object(s)");
    EXPECT_EQ(form.StatusPanel1->text(), " Selected Size = 0 KB  ( Disk free space: 3,072 MB )");
}

TEST_F(Vorndemo1, CutAndPasteGoToMaskAndViews)
{
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TVornFileListView26& list = *form.VornFileListView261;
    clickRow(list, "a.txt");
    QTest::mouseClick(form.BtnCut, Qt::LeftButton);
    EXPECT_TRUE(form.CanPaste());
    EXPECT_TRUE(form.BtnPaste->isEnabled());

    // Go To: a folder, "~", and a folder that is not there.
    env.boxes.inputAnswers = {{true, t + "sub"}};
    QTest::mouseClick(form.BtnGoTo, Qt::LeftButton);
    EXPECT_EQ(list.Directory(), t + "sub/");
    EXPECT_EQ(form.VornDirTree101->SelectedPath(), t + "sub/");
    QTest::mouseClick(form.BtnPaste, Qt::LeftButton);
    EXPECT_EQ(bytesOf(t + "sub/a.txt"), "alpha");
    EXPECT_FALSE(form.CanPaste());
    EXPECT_FALSE(form.BtnPaste->isEnabled());
    env.boxes.inputAnswers = {{true, "~"}, {true, t + "nothere"}, {true, "x"}, {false, ""}};
    QTest::mouseClick(form.BtnGoTo, Qt::LeftButton);
    EXPECT_EQ(list.Directory(), QDir::homePath() + "/");
    QTest::mouseClick(form.BtnGoTo, Qt::LeftButton);
    QTest::mouseClick(form.BtnGoTo, Qt::LeftButton);
    QTest::mouseClick(form.BtnGoTo, Qt::LeftButton);
    EXPECT_EQ(env.messages(), QStringList({t + "nothere/  not found"}));
    EXPECT_EQ(list.Directory(), QDir::homePath() + "/");

    // The empty mask lists folders only; the views follow their buttons.
    list.SetDirectory(t);
    form.MaskCombo1->setCurrentIndex(form.MaskCombo1->count() - 1);
    emit form.MaskCombo1->textActivated(form.MaskCombo1->currentText());
    EXPECT_EQ(captions(list), QStringList({"empty", "locked", "sub"}));
    QTest::mouseClick(form.CbxShowFolder, Qt::LeftButton);
    EXPECT_EQ(list.ItemCount(), 0);
    for (auto [button, style] : {std::pair{form.BtnIcon, vsIcon}, {form.BtnSIcon, vsSmallIcon}, {form.BtnList, vsList},
                                 {form.BtnDetail, vsReport}}) {
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(list.ViewStyle(), style);
    }
}

// Every item of the main menu and every button, in an empty folder, an unreadable one, among odd
// names and after the listed files vanished: nothing escapes to the application.
TEST_F(Vorndemo1, EveryMenuItemAndButtonRunsOverAwkwardFolders)
{
    rtl::ScopedSysCalls inject(LockedFolder());
    TForm1 form;
    form.AboutForm = new vorndemo1::TAboutForm(&form);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::setActiveWindow(&form);
    ModalCloser closer;
    TVornFileListView26& list = *form.VornFileListView261;
    QList<QAction*> items;
    for (QAction* menu : form.menuBar()->actions())
        for (QAction* item : menu->menu()->actions())
            if (!item->isSeparator() && item != form.Exit1)
                items << item;
    QList<QToolButton*> buttons = form.Panel1->findChildren<QToolButton*>();
    buttons.removeAll(form.BtnExit);
    RunEverything(list, items, buttons);
    EXPECT_TRUE(closer.seen.contains("VornFileExplorer"));
    QTest::mouseClick(form.BtnExit, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(Vorndemo1, TheAboutFormShowsTheKeysOfBothControls)
{
    TForm1 form;
    auto* about = new vorndemo1::TAboutForm(&form);
    form.AboutForm = about;
    ModalCloser closer;
    const struct {
        QAction* item;
        int page;
    } cases[] = {{form.VornDirTree10ShortCuts1, 0}, {form.VornFileListView26ShortCuts1, 1}, {form.AboutVornFileExplorer261, 2}};
    for (const auto& c : cases) {
        int shown = -1;
        QTimer::singleShot(0, [&] { shown = about->PageControl()->currentIndex(); });
        c.item->trigger();
        EXPECT_EQ(shown, c.page);
    }
    EXPECT_EQ(about->windowTitle(), "VornFileExplorer");
    EXPECT_EQ(about->PageControl()->tabText(0), " VornDirTree10 ShortCuts ");
    EXPECT_EQ(about->PageControl()->tabText(2), " About              ");
    QStringList labels;
    for (QLabel* label : about->PageControl()->widget(2)->findChildren<QLabel*>())
        labels << label->text();
    EXPECT_EQ(labels, QStringList({"VornFileExplorer26 Demo1 with components:", "TVornDirTree10", "and", "TVornFileListView26",
                                   "Version 2.60"}));
}

// Started from a folder that was removed meanwhile: the drives view, no failure.
TEST_F(Vorndemo1, StartsFromARemovedFolder)
{
    testsupport::ScopedCurrentFolder gone(testsupport::ScopedCurrentFolder::Kind::Removed, dir.path());
    TForm1 form;
    EXPECT_TRUE(form.VornFileListView261->IsDriveView() || form.VornFileListView261->Directory() != QString());
    EXPECT_EQ(env.boxes.Of(vcl::RecordingAppServices::Event::Exception).size(), 0u);
}

}  // namespace
