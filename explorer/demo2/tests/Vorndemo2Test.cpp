// Vorndemo2 as a user meets it: started in a folder, driven by mouse and keys across awkward
// folders, its tagged menus and view buttons, every item and button run.
#include "explorer/demo2/About.h"
#include "explorer/demo2/Vorndemo2Main.h"

#include "explorer/VornFileExplorer26Combo.h"
#include "explorer/VornFileExplorer26ListView.h"
#include "explorer/testsupport/DemoTestSupport.h"
#include "platform/rtl/SysCalls.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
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
using vorndemo2::TForm1;

namespace {

class Vorndemo2 : public demotest::DemoFixture {
protected:
    static QStringList enabledOf(const QMenu* menu)
    {
        QStringList names;
        for (QAction* item : menu->actions())
            if (!item->isSeparator() && item->isEnabled())
                names << item->objectName();
        return names;
    }
};

TEST_F(Vorndemo2, StartsInItsFolderWithThePickerAndTheStatistics)
{
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TVornFileListView26& list = *form.VornFileListView261;
    settle(list);  // the form lists its start folder
    EXPECT_EQ(form.windowTitle(), "TVornFileExplorer Demo2 - Version 2.60");
    // This program's build of the controls carries the design-time About property.
    EXPECT_GE(list.metaObject()->indexOfProperty("About"), 0);
    EXPECT_GE(form.VornDirTreeCombo261->metaObject()->indexOfProperty("About"), 0);
    EXPECT_EQ(list.Directory(), t_);
    EXPECT_EQ(form.VornDirTreeCombo261->TreeHeight(), 274);
    EXPECT_EQ(form.VornDirTreeCombo261->SelectedPath(), t_);
    clickRow(list, "two k.bin");
    EXPECT_EQ(form.StatusPanel0->text(), QString::number(list.ItemCount()) + " object(s)  --  1  selected ");
    EXPECT_EQ(form.StatusPanel1->text(), " Selected Size = 2.00 KB( Disk free space: 3,072 MB )");
    QTest::mouseClick(form.Btn1LevelUp, Qt::LeftButton);
    settle(list);
    EXPECT_EQ(form.Edit1->text(), list.Directory());
    EXPECT_EQ(form.StatusPanel0->text(), QString::number(list.ItemCount()) + " object(s)");
}

// The menus' enabling rules, the tags' actions and the view buttons.
TEST_F(Vorndemo2, TaggedMenusAndViewButtons)
{
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TVornFileListView26& list = *form.VornFileListView261;
    settle(list);  // the form lists its start folder
    list.View()->setFocus();
    list.ClearSelection();
    form.MainMenu1Click();
    EXPECT_EQ(enabledOf(form.File1), QStringList({"NewFolder1", "Close1"}));
    EXPECT_EQ(enabledOf(form.Edit2), QStringList({"SelectAll1"}));
    clickRow(list, "a.txt");
    form.MainMenu1Click();
    EXPECT_EQ(enabledOf(form.Edit2), QStringList({"Cut1", "Copy1", "SelectAll1"}));
    form.Cut1->trigger();
    EXPECT_TRUE(form.CanPaste());
    list.SetDirectory(t_ + "sub");
    settle(list);
    form.MainMenu1Click();
    EXPECT_TRUE(form.Paste1->isEnabled());
    form.Paste1->trigger();
    settle(list);
    EXPECT_EQ(bytesOf(t_ + "sub/a.txt"), "alpha");
    EXPECT_FALSE(form.CanPaste());
    // With the focus in the mask combo, Select All and Find are disabled.
    form.MaskCombo1->setFocus();
    form.MainMenu1Click();
    EXPECT_FALSE(form.SelectAll1->isEnabled());
    EXPECT_FALSE(form.Find1->isEnabled());
    // In the drives view New Folder is disabled.
    list.SetDirectory("Drives");
    settle(list);
    form.MainMenu1Click();
    EXPECT_FALSE(form.NewFolder1->isEnabled());

    list.SetDirectory(t_);
    settle(list);
    for (auto [button, style] : {std::pair{form.BtnIcon, vsIcon},
                                 {form.BtnSIcon, vsSmallIcon},
                                 {form.BtnList, vsList},
                                 {form.BtnReport, vsReport}}) {
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(list.ViewStyle(), style);
    }
    for (auto [item, style] : {std::pair{form.LargeIcon1, vsIcon},
                               {form.SmallIcon1, vsSmallIcon},
                               {form.List1, vsList},
                               {form.Detail1, vsReport}}) {
        item->trigger();
        EXPECT_EQ(list.ViewStyle(), style);
    }
}

// Select All and Find follow the list's focus however a menu opens: by a click, by sliding
// from another menu with the arrow keys, and again after Esc.
TEST_F(Vorndemo2, MenuEnablingIsTheSameHoweverTheMenuOpens)
{
    TForm1 form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    clickRow(*form.VornFileListView261, "a.txt");
    ASSERT_TRUE(form.VornFileListView261->View()->hasFocus());
    QMenuBar* bar = form.menuBar();
    auto openMenu = []() -> QMenu* {
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(form.File1->menuAction()).center());
    EXPECT_EQ(openMenu(), form.File1);
    QTest::keyClick(openMenu(), Qt::Key_Right);  // slides to Edit
    EXPECT_EQ(openMenu(), form.Edit2);
    EXPECT_TRUE(form.SelectAll1->isEnabled());
    QTest::keyClick(openMenu(), Qt::Key_Right);
    QTest::keyClick(openMenu(), Qt::Key_Right);  // Tool
    EXPECT_EQ(openMenu(), form.Tool1);
    EXPECT_TRUE(form.Find1->isEnabled());
    QTest::keyClick(openMenu(), Qt::Key_Escape);  // the menu closes, the bar keeps the keys
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    QTest::keyClick(bar, Qt::Key_Down);  // opens Tool again
    EXPECT_EQ(openMenu(), form.Tool1);
    EXPECT_TRUE(form.Find1->isEnabled());
    QTest::keyClick(openMenu(), Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);

    // With the focus in the mask box they are off, whether the menu opens by a click or by a slide.
    QTest::mouseClick(form.MaskCombo1, Qt::LeftButton, {}, QPoint(10, form.MaskCombo1->height() / 2));
    ASSERT_TRUE(form.MaskCombo1->hasFocus());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(form.Edit2->menuAction()).center());
    EXPECT_EQ(openMenu(), form.Edit2);
    EXPECT_FALSE(form.SelectAll1->isEnabled());
    QTest::keyClick(openMenu(), Qt::Key_Right);
    QTest::keyClick(openMenu(), Qt::Key_Right);
    EXPECT_EQ(openMenu(), form.Tool1);
    EXPECT_FALSE(form.Find1->isEnabled());
    QTest::keyClick(openMenu(), Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);
}

// The path line and the status bar describe the listed folder from the start and after a choice
// in the picker (F4, a click on a node), Go To and the Up button.
TEST_F(Vorndemo2, PathAndStatusFollowEveryChangeOfFolder)
{
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TVornFileListView26& list = *form.VornFileListView261;
    settle(list);  // the form lists its start folder
    TVornDirTreeCombo26& picker = *form.VornDirTreeCombo261;
    auto describes = [&](const QString& folder, int rows) {
        ExpectDescribes(list, *form.Edit1, *form.StatusPanel0, folder, rows);
    };
    describes(t_, 8);

    QTest::keyClick(&picker, Qt::Key_F4);
    ASSERT_TRUE(picker.DropDownVisible());
    ClickNode(*picker.Tree(), "sub");
    describes(t_ + "sub/", 1);

    env_.boxes.inputAnswers = {{true, t_ + "empty"}};
    form.GoTo1->trigger();
    describes(t_ + "empty/", 1);
    QTest::mouseClick(form.Btn1LevelUp, Qt::LeftButton);
    describes(t_, 8);
}

// The mask box takes the focus by click (out of the Tab order); its keys never reach the list and
// each keystroke refills the list with the text typed so far.
TEST_F(Vorndemo2, TheMaskBoxTakesTheFocusByClickAndEveryKeyRefills)
{
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TVornFileListView26& list = *form.VornFileListView261;
    settle(list);  // the form lists its start folder
    QStringList masks;
    list.OnDeletion = [&](TVornFileListView26& sender, int index) {
        if (index == 0)
            masks << sender.Mask();
    };
    TypeIntoMaskBox(form, *form.MaskCombo1, list, "*.pas");
    EXPECT_EQ(list.Mask(), "*.pas");
    EXPECT_EQ(captions(list), QStringList({"empty", "locked", "sub", "b.pas"}));
    EXPECT_EQ(masks.mid(masks.indexOf("*")), QStringList({"*", "*.", "*.p", "*.pa", "*.pas"}));
    EXPECT_FALSE(form.MaskCombo1->focusPolicy() & Qt::TabFocus);

    // With the focus in the box, the menu opens with Select All and Find disabled.
    form.MainMenu1Click();
    EXPECT_FALSE(form.SelectAll1->isEnabled());
    EXPECT_FALSE(form.Find1->isEnabled());
}

// Every item and button, in an empty folder, an unreadable one, among odd names and after the
// listed folder vanished: nothing escapes to the application.
TEST_F(Vorndemo2, EveryMenuItemAndButtonRunsOverAwkwardFolders)
{
    rtl::ScopedSysCalls inject(LockedFolder());
    TForm1 form;
    form.Form2 = new vorndemo2::TForm2(&form);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::setActiveWindow(&form);
    QStringList seen;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            seen << dialog->windowTitle();
            dialog->reject();
        }
    });
    closer.start();
    TVornFileListView26& list = *form.VornFileListView261;
    settle(list);  // the form lists its start folder
    QList<QAction*> items;
    for (QMenu* menu : {form.File1, form.Edit2, form.View1, form.Tool1, form.Help1})
        for (QAction* item : menu->actions())
            if (!item->isSeparator() && item != form.Close1)
                items << item;
    QList<QToolButton*> buttons = form.Panel1->findChildren<QToolButton*>();
    RunEverything(list, items, buttons);
    EXPECT_EQ(seen.count("VornFileExplorer"), 3 * 4);
    form.Close1->trigger();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(Vorndemo2, TheAboutFormsPages)
{
    vorndemo2::TForm2 about;
    EXPECT_EQ(about.windowTitle(), "VornFileExplorer");
    QStringList tabs;
    for (int i = 0; i < about.PageControl()->count(); ++i)
        tabs << about.PageControl()->tabText(i);
    EXPECT_EQ(tabs, QStringList({"VornDirTreeCombo26 ShortCuts", "VornFileListView26 ShortCuts", "About      "}));
    QStringList labels;
    for (QLabel* label : about.PageControl()->widget(2)->findChildren<QLabel*>())
        labels << label->text();
    EXPECT_EQ(labels, QStringList({"VornFileExplorer26 Demo2 contains", "TVornDirTreeCombo26", "and",
                                   "TVornFileListView26", "Version 2.60"}));
}

TEST_F(Vorndemo2, ToolBarButtonsLookEnabledAndFit)
{
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (QToolButton* button : {form.Btn1LevelUp, form.BtnIcon, form.BtnSIcon, form.BtnList, form.BtnReport})
        EXPECT_TRUE(looksEnabled(button->icon())) << button->objectName().toStdString();
    expectToolBarFits(*form.Panel1);
    expectDropDownShowsEntriesWhole(*form.MaskCombo1);
}

}  // namespace
