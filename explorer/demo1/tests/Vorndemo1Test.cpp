// Vorndemo1 as a user meets it: started in a folder, driven by mouse and keys across awkward
// folders (empty, unreadable, odd names, files that vanish), every menu item and button run.
#include "explorer/demo1/About.h"
#include "explorer/demo1/Vorndemo1Main.h"

#include "explorer/VornFileExplorer26ListView.h"
#include "explorer/VornFileExplorer26Tree.h"
#include "explorer/testsupport/TreeTestSupport.h"
#include "explorer/testsupport/DemoTestSupport.h"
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
using namespace demotest;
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
    settle(list);  // the form lists its start folder
    EXPECT_EQ(form.windowTitle(), "VornFileExplorer Demo1 - Version 2.60");
    EXPECT_EQ(list.Directory(), t_);
    EXPECT_EQ(form.VornDirTree101->SelectedPath(), t_);
    EXPECT_EQ(form.EditPath->text(), t_);
    EXPECT_EQ(form.StatusPanel0->text(), QString::number(list.ItemCount()) + " object(s)");
    EXPECT_EQ(form.StatusPanel1->text(), " Selected Size = 0 KB  ( Disk free space: 3,072 MB )");
    EXPECT_TRUE(form.BtnAddFolder->isEnabled());
    EXPECT_FALSE(form.BtnCut->isEnabled());

    clickRow(list, "two k.bin");
    EXPECT_TRUE(form.BtnCut->isEnabled());
    EXPECT_EQ(form.StatusPanel0->text(), QString::number(list.ItemCount()) + " object(s)  --  1  selected ");
    EXPECT_EQ(form.StatusPanel1->text(), " Selected Size = 2.00 KB( Disk free space: 3,072 MB )");
    EXPECT_EQ(form.EditPath->text(), t_);
    list.ClearSelection();
    QTest::keyClick(list.View(), Qt::Key_Space);  // statistics follow Space, Enter and Backspace
    list.ClearSelection();
    QTest::keyClick(list.View(), Qt::Key_Backspace);
    EXPECT_EQ(list.Directory(), QString(t_).left(t_.left(t_.size() - 1).lastIndexOf('/') + 1));
    EXPECT_EQ(form.StatusPanel0->text(), QString::number(list.ItemCount()) + " object(s)");
    EXPECT_EQ(form.StatusPanel1->text(), " Selected Size = 0 KB  ( Disk free space: 3,072 MB )");
}

TEST_F(Vorndemo1, CutAndPasteGoToMaskAndViews)
{
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TVornFileListView26& list = *form.VornFileListView261;
    settle(list);  // the form lists its start folder
    clickRow(list, "a.txt");
    QTest::mouseClick(form.BtnCut, Qt::LeftButton);
    EXPECT_TRUE(form.CanPaste());
    EXPECT_TRUE(form.BtnPaste->isEnabled());

    // Go To: a folder, "~", and a folder that is not there.
    env_.boxes.inputAnswers = {{true, t_ + "sub"}};
    QTest::mouseClick(form.BtnGoTo, Qt::LeftButton);
    settle(list);
    EXPECT_EQ(list.Directory(), t_ + "sub/");
    EXPECT_EQ(form.VornDirTree101->SelectedPath(), t_ + "sub/");
    QTest::mouseClick(form.BtnPaste, Qt::LeftButton);
    settle(list);
    EXPECT_EQ(bytesOf(t_ + "sub/a.txt"), "alpha");
    EXPECT_FALSE(form.CanPaste());
    EXPECT_FALSE(form.BtnPaste->isEnabled());
    env_.boxes.inputAnswers = {{true, "~"}, {true, t_ + "nothere"}, {true, "x"}, {false, ""}};
    QTest::mouseClick(form.BtnGoTo, Qt::LeftButton);
    EXPECT_EQ(list.Directory(), QDir::homePath() + "/");
    QTest::mouseClick(form.BtnGoTo, Qt::LeftButton);
    QTest::mouseClick(form.BtnGoTo, Qt::LeftButton);
    QTest::mouseClick(form.BtnGoTo, Qt::LeftButton);
    EXPECT_EQ(env_.messages(), QStringList({t_ + "nothere/  not found"}));
    EXPECT_EQ(list.Directory(), QDir::homePath() + "/");

    // The empty mask lists folders only; the views follow their buttons.
    list.SetDirectory(t_);
    settle(list);
    form.MaskCombo1->setCurrentIndex(form.MaskCombo1->count() - 1);
    emit form.MaskCombo1->textActivated(form.MaskCombo1->currentText());
    EXPECT_EQ(captions(list), QStringList({"empty", "locked", "sub"}));
    QTest::mouseClick(form.CbxShowFolder, Qt::LeftButton);
    settle(list);
    EXPECT_EQ(list.ItemCount(), 0);
    for (auto [button, style] : {std::pair{form.BtnIcon, vsIcon},
                                 {form.BtnSIcon, vsSmallIcon},
                                 {form.BtnList, vsList},
                                 {form.BtnDetail, vsReport}}) {
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(list.ViewStyle(), style);
    }
}

// The path line and the status bar describe the listed folder after each way of changing it: a
// tree click, Go To, the Up button, a paste by key, a folder made and a folder renamed in the tree.
TEST_F(Vorndemo1, PathAndStatusFollowEveryChangeOfFolder)
{
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TVornFileListView26& list = *form.VornFileListView261;
    settle(list);  // the form lists its start folder
    TVornDirTree10& tree = *form.VornDirTree101;
    auto describes = [&](const QString& folder, int rows) {
        ExpectDescribes(list, *form.EditPath, *form.StatusPanel0, folder, rows);
    };
    auto clickNode = [&](const QString& text) { ClickNode(tree, text); };
    describes(t_, 8);

    clickNode("sub");
    describes(t_ + "sub/", 1);
    env_.boxes.inputAnswers = {{true, t_ + "empty"}};
    QTest::mouseClick(form.BtnGoTo, Qt::LeftButton);
    describes(t_ + "empty/", 1);
    QTest::mouseClick(form.BtnPrevLevel, Qt::LeftButton);
    describes(t_, 8);

    // Ctrl+X in the list, then Ctrl+V in "sub" after a tree click.
    clickRow(list, "a.txt");
    QTest::keyClick(list.View(), Qt::Key_X, Qt::ControlModifier);
    clickNode("sub");
    QTest::keyClick(list.View(), Qt::Key_V, Qt::ControlModifier);
    settle(list);
    EXPECT_EQ(bytesOf(t_ + "sub/a.txt"), "alpha");
    describes(t_ + "sub/", 2);

    // A new folder in "sub", made and named from the tree.
    QTest::mouseClick(form.BtnAddFolder, Qt::LeftButton);
    QLineEdit* editor = nullptr;
    QTRY_VERIFY((editor = nameEditor(tree)) != nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "made");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(std::filesystem::is_directory(dir_.path() / "sub" / "made"));
    describes(list.Directory(), list.ItemCount());
    EXPECT_EQ(form.EditPath->text(), list.Directory());

    // "made" renamed in the tree: the list shows its parent with the new name.
    env_.boxes.dialogAnswers = {vcl::mrYes};
    clickNode("made");
    describes(t_ + "sub/made/", 0);
    QTest::mouseClick(form.BtnEditFolder, Qt::LeftButton);
    QTRY_VERIFY((editor = nameEditor(tree)) != nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "renamed");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(std::filesystem::is_directory(dir_.path() / "sub" / "renamed"));
    describes(t_ + "sub/", 3);
}

// The mask box takes the focus by click (out of the Tab order) and keeps its keys; choosing an
// entry by keys sets the list's mask.
TEST_F(Vorndemo1, TheMaskBoxTakesTheFocusByClickAndKeepsItsKeys)
{
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TVornFileListView26& list = *form.VornFileListView261;
    settle(list);  // the form lists its start folder
    TypeIntoMaskBox(form, *form.MaskCombo1, list, "*.txt");
    EXPECT_FALSE(form.MaskCombo1->focusPolicy() & Qt::TabFocus);
    QWindow* window = form.windowHandle();
    QTest::keyClick(window, Qt::Key_Down, Qt::AltModifier);  // the drop-down opens
    QTRY_VERIFY(form.MaskCombo1->view()->isVisible());
    QTest::keyClick(form.MaskCombo1->view(), Qt::Key_Home);
    QTest::keyClick(form.MaskCombo1->view(), Qt::Key_Down);
    QTest::keyClick(form.MaskCombo1->view(), Qt::Key_Return);
    EXPECT_EQ(list.Mask(), "*.pas;*.dfm;*.dcu");
    EXPECT_EQ(captions(list), QStringList({"empty", "locked", "sub", "b.pas"}));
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
    settle(list);  // the form lists its start folder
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
    } cases[] = {
        {form.VornDirTree10ShortCuts1, 0}, {form.VornFileListView26ShortCuts1, 1}, {form.AboutVornFileExplorer261, 2}};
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
    EXPECT_EQ(labels, QStringList({"VornFileExplorer26 Demo1 with components:", "TVornDirTree10", "and",
                                   "TVornFileListView26", "Version 2.60"}));
}

// Started from a folder that was removed meanwhile: the drives view, no failure.
TEST_F(Vorndemo1, StartsFromARemovedFolder)
{
    testsupport::ScopedCurrentFolder gone(testsupport::ScopedCurrentFolder::Kind::Removed, dir_.path());
    TForm1 form;
    EXPECT_TRUE(form.VornFileListView261->IsDriveView() || form.VornFileListView261->Directory() != QString());
    EXPECT_EQ(env_.boxes.Of(vcl::RecordingAppServices::Event::Exception).size(), 0u);
}

TEST_F(Vorndemo1, ToolBarIconsSayWhatTheButtonsDoAndFit)
{
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    struct Case {
        QToolButton* button;
        QStringList icons;  // the theme's names it may show
    } cases[] = {
        {form.BtnCut, {"edit-cut"}},
        {form.BtnCopy, {"edit-copy"}},
        {form.BtnPaste, {"edit-paste"}},
        {form.BtnEditFolder, {"edit-rename", "insert-text"}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.icons.contains(c.button->icon().name()))
            << c.button->objectName().toStdString() << " shows " << c.button->icon().name().toStdString();
    EXPECT_TRUE(looksEnabled(form.BtnSIcon->icon()));
    expectToolBarFits(*form.Panel1);
    expectDropDownShowsEntriesWhole(*form.MaskCombo1);
}

}  // namespace
