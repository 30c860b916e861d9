// The drop-down folder picker: its looks at start, opening and closing, choosing by mouse and by
// the edit's keys, the path walk, the list link, and a session over awkward folders.
#include "explorer/VornFileExplorer26Combo.h"

#include "explorer/tests/QueuedInput.h"
#include "explorer/testsupport/TreeTestSupport.h"
#include "platform/shell/ShellFileInfo.h"

#include <QApplication>
#include <QToolButton>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace explorertest;
using namespace vorn;

namespace {

class Picker : public TreeFixture {
public:
    QWidget window;
    TVornDirTreeCombo26* combo = new TVornDirTreeCombo26(&window);
    TVornDirTreeView* tree = combo->Tree();

    void SetUp() override
    {
        TreeFixture::SetUp();
        combo->ReloadTree();
        combo->move(8, 8);
        window.resize(400, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // A key, then the reads it may have started.
    void key(Qt::Key k)
    {
        QTest::keyClick(combo, k);
        settle(*tree);
    }
    void treeKey(Qt::Key k)
    {
        QTest::keyClick(tree, k);
        settle(*tree);
    }
    void openPath(const QString& path)
    {
        combo->OpenPath(path);
        settle(*tree);
    }
    QPoint centreOf(QTreeWidgetItem* node)
    {
        tree->scrollToItem(node);
        return tree->visualItemRect(node).center();
    }
    void clickInDropDown(QTreeWidgetItem* node)
    {
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(combo->DropDownVisible());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centreOf(node));
    }
    QTreeWidgetItem* testVolume() { return childNamed(tree->RootNode(), volumeText); }
};

TEST_F(Picker, StartsClosedShowingTheRootWithTheVolumesLoaded)
{
    TVornDirTreeCombo26 fresh;
    EXPECT_EQ(fresh.size(), QSize(216, 21));
    EXPECT_TRUE(fresh.isReadOnly());
    EXPECT_EQ(fresh.text(), "Computer");
    EXPECT_EQ(fresh.IconIndex(), shell::ComputerIconIndex());
    EXPECT_EQ(fresh.SelectedPath(), "");
    EXPECT_EQ(fresh.TreeHeight(), 240);
    EXPECT_TRUE(fresh.ExpandRoot());
    EXPECT_TRUE(fresh.HideSelection());
    EXPECT_FALSE(fresh.DropDownVisible());
    EXPECT_FALSE(fresh.DropDownEnabled());
    EXPECT_TRUE(fresh.Tree()->RootNode()->isExpanded());
    EXPECT_EQ(childTexts(fresh.Tree()->RootNode()).value(1), volumeText);
    fresh.SetExpandRoot(false);
    fresh.ReloadTree();
    EXPECT_FALSE(fresh.Tree()->RootNode()->isExpanded());
    QPixmap glyph(12, 12);
    glyph.fill(Qt::red);
    fresh.SetGlyph(glyph);
    EXPECT_EQ(fresh.Btn()->arrowType(), Qt::NoArrow);
    fresh.SetGlyph(QPixmap());
    EXPECT_EQ(fresh.Glyph().size(), QSize(12, 12));
}

TEST_F(Picker, F4OpensTheDropDownBelowTheEditAndEscapeOrAClickOutsideClosesIt)
{
    combo->SetTreeHeight(274);
    key(Qt::Key_F4);
    ASSERT_TRUE(combo->DropDownVisible());
    EXPECT_TRUE(combo->DropDownEnabled());
    EXPECT_EQ(tree->geometry(), QRect(combo->mapToGlobal(QPoint(0, combo->height())), QSize(combo->width(), 274)));
    QTest::keyClick(tree, Qt::Key_Escape);
    EXPECT_FALSE(combo->DropDownVisible());
    EXPECT_FALSE(combo->DropDownEnabled());
    // The button opens it; a press outside closes it without a choice.
    QTest::mouseClick(combo->Btn(), Qt::LeftButton);
    ASSERT_TRUE(combo->DropDownVisible());
    QTest::mousePress(tree, Qt::LeftButton, {}, QPoint(-50, -50));
    EXPECT_FALSE(combo->DropDownVisible());
    EXPECT_EQ(combo->SelectedPath(), "");
    EXPECT_EQ(combo->text(), "Computer");
    // F4 again closes it.
    key(Qt::Key_F4);
    key(Qt::Key_F4);
    EXPECT_FALSE(combo->DropDownVisible());
}

TEST_F(Picker, AClickOnANodeChoosesItAndTheListFollows)
{
    mkdirs({"a/b"});
    list.SetDirTreeCombo(combo);
    EXPECT_EQ(combo->FileList(), &list);
    key(Qt::Key_F4);
    clickInDropDown(tree->RootNode());
    EXPECT_EQ(combo->SelectedPath(), "Drives");
    EXPECT_FALSE(combo->DropDownVisible());
    EXPECT_EQ(combo->text(), "Computer");
    EXPECT_TRUE(list.IsDriveView());

    key(Qt::Key_F4);
    // The selection follows the mouse; a press on an expand button keeps the drop-down open.
    QTest::mouseMove(tree->viewport(), centreOf(testVolume()));
    EXPECT_EQ(tree->currentItem(), testVolume());
    QRect row = tree->visualItemRect(testVolume());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      QPoint(row.left() - tree->indentation() / 2, row.center().y()));
    settle(*tree);
    EXPECT_TRUE(combo->DropDownVisible());
    EXPECT_TRUE(testVolume()->isExpanded());
    clickInDropDown(childNamed(testVolume(), "a"));
    EXPECT_EQ(combo->SelectedPath(), t + "a");
    EXPECT_EQ(combo->text(), "a");
    EXPECT_EQ(list.Directory(), t + "a/");
    EXPECT_EQ(combo->IconIndex(), shell::IconIndex(QString(), true));
    // The list goes up: the picker follows.
    list.OneLevelUp();
    settle(list);
    EXPECT_EQ(combo->text(), volumeText);
    EXPECT_EQ(combo->SelectedPath(), t);
}

TEST_F(Picker, TheEditsKeysActOnTheDropDownsSelectionWhileItIsClosed)
{
    list.SetDirTreeCombo(combo);
    // Up and Left at the root stay there, Left closing it; Right opens it again; Down then Enter
    // chooses the next node, closed.
    key(Qt::Key_Up);
    key(Qt::Key_Left);
    EXPECT_EQ(tree->currentItem(), tree->RootNode());
    EXPECT_FALSE(tree->RootNode()->isExpanded());
    key(Qt::Key_Right);
    EXPECT_TRUE(tree->RootNode()->isExpanded());
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_FALSE(combo->DropDownVisible());
    EXPECT_EQ(combo->SelectedPath(), "/");
    EXPECT_EQ(combo->text(), " (/)  File System");
    EXPECT_EQ(list.Directory(), "/");
    // Down to the test volume, Right opens it, Down into it; Left goes back up.
    mkdirs({"only"});
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    EXPECT_EQ(childTexts(testVolume()), QStringList({"only"}));
    key(Qt::Key_Down);
    EXPECT_EQ(tree->currentItem()->text(0), "only");
    key(Qt::Key_Left);
    EXPECT_EQ(tree->currentItem(), testVolume());
    key(Qt::Key_Left);
    EXPECT_FALSE(testVolume()->isExpanded());
    // Down at the last node stays there.
    tree->setCurrentItem(childNamed(tree->RootNode(), " (~)  Home"));
    key(Qt::Key_Down);
    EXPECT_EQ(tree->currentItem()->text(0), " (~)  Home");
    // With no node selected Enter does nothing.
    tree->setCurrentItem(nullptr);
    key(Qt::Key_Return);
    EXPECT_EQ(combo->SelectedPath(), "/");
}

TEST_F(Picker, OpenPathShowsTheFolderInTheEditButLeavesTheList)
{
    mkdirs({"x/y"});
    list.SetDirTreeCombo(combo);
    list.SetDirectory(t);
    settle(list);
    openPath(t + "x/y/");
    EXPECT_EQ(combo->text(), "y");
    EXPECT_EQ(combo->SelectedPath(), t + "x/y/");
    EXPECT_EQ(list.Directory(), t);
    openPath(t + "missing");
    openPath("x");
    EXPECT_EQ(combo->text(), "y");
    EXPECT_EQ(combo->SelectedPath(), t + "x/y/");
    openPath(combo->RootNodeText());
    EXPECT_EQ(combo->text(), "Computer");
    EXPECT_EQ(tree->currentItem(), tree->RootNode());
}

// A node chosen in the drop-down while a walk waits for a read ends the walk: the edit,
// SelectedPath and the list stay on the chosen node.
TEST_F(Picker, AChoiceWhileAWalkWaitsEndsTheWalk)
{
    mkdirs({"held/deep", "other"});
    list.SetDirTreeCombo(combo);
    openPath(t);
    std::atomic<bool> release{false};
    rtl::ScopedSysCalls hold(heldFolder(t + "held", release));
    combo->OpenPath(t + "held/deep");
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->currentItem()->text(0) == "held"; }));
    QTest::keyClick(combo, Qt::Key_F4);
    clickInDropDown(childNamed(testVolume(), "other"));
    EXPECT_EQ(list.Directory(), t + "other/");
    release = true;
    settle(list);
    EXPECT_EQ(combo->text(), "other");
    EXPECT_EQ(combo->SelectedPath(), t + "other");
    EXPECT_EQ(list.Directory(), t + "other/");
}

TEST_F(Picker, LinkingAListWithAPathSetRefillsItAtOnce)
{
    mkdirs({"x"});
    openPath(t + "x");
    list.SetDirectory(t + "x");
    settle(list);
    EXPECT_EQ(list.ItemCount(), 0);
    dir.write("x/new.txt", "n");
    list.SetDirTreeCombo(combo);
    EXPECT_EQ(captions(list), QStringList({"new.txt"}));
    // The list's F4 and Esc open and close the drop-down.
    showList();
    QTest::keyClick(list.View(), Qt::Key_F4);
    EXPECT_TRUE(combo->DropDownVisible());
    QTest::keyClick(list.View(), Qt::Key_Escape);
    EXPECT_FALSE(combo->DropDownVisible());
    delete combo;
    EXPECT_EQ(list.DirTreeCombo(), nullptr);
    QTest::keyClick(list.View(), Qt::Key_F4);
    QTest::keyClick(list.View(), Qt::Key_Backspace);
    settle(list);
    EXPECT_EQ(list.Directory(), t);
}

TEST_F(Picker, AVolumeWithoutAMediumIsReportedAndTheEditKeepsItsText)
{
    env.volumes->list.append(volume(t + "stick", "Stick", shell::dtRemovable, 0, 0, false));
    mkdirs({"stick"});
    combo->ReloadTree();
    list.SetDirTreeCombo(combo);
    key(Qt::Key_F4);
    clickInDropDown(childNamed(tree->RootNode(), " (" + t + "stick)  Stick"));
    EXPECT_FALSE(combo->DropDownVisible());
    EXPECT_EQ(combo->text(), "Computer");
    EXPECT_EQ(combo->SelectedPath(), t + "stick/");
    ASSERT_EQ(env.messages().size(), 1);
    EXPECT_TRUE(env.messages()[0].startsWith("ERROR - There is no disk in Drive " + t + "stick"));
}

// The user's session: the drop-down over an empty folder, an unreadable one, a link loop, a wide
// folder and one removed meanwhile, by keys and clicks.
TEST_F(Picker, ASessionOverAwkwardFolders)
{
    mkdirs({"empty", "locked/in", "loop", "wide", "doomed"});
    symlink(t + "loop", "loop/self");
    for (int i = 0; i < 2000; ++i)
        ASSERT_TRUE(QDir().mkdir(t + QString("wide/w%1").arg(i, 4, 10, QChar('0'))));
    rtl::ScopedSysCalls unreadable(failingFolder(t + "locked"));
    list.SetDirTreeCombo(combo);
    combo->setFocus();

    key(Qt::Key_F4);
    ASSERT_TRUE(combo->DropDownVisible());
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Down);
    treeKey(Qt::Key_Right);
    EXPECT_EQ(childTexts(testVolume()), QStringList({"doomed", "empty", "locked", "loop", "wide"}));
    QTest::keyClick(tree, Qt::Key_Return);
    settle(list);
    EXPECT_FALSE(combo->DropDownVisible());
    EXPECT_EQ(list.Directory(), t);

    // Empty: chosen by a click; nothing below it.
    key(Qt::Key_F4);
    clickInDropDown(childNamed(testVolume(), "empty"));
    settle(list);
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_EQ(childNamed(testVolume(), "empty")->childCount(), 0);

    // Unreadable: opened in the drop-down, it reports once and shows nothing.
    key(Qt::Key_F4);
    tree->setCurrentItem(childNamed(testVolume(), "locked"));
    treeKey(Qt::Key_Right);
    EXPECT_EQ(childNamed(testVolume(), "locked")->childCount(), 0);
    EXPECT_EQ(env.messages(), QStringList({"ERROR - Can't read folder  " + t + "locked/\nPermission denied"}));
    QTest::keyClick(tree, Qt::Key_Escape);

    // The loop: shown, never opened.
    openPath(t + "loop");
    key(Qt::Key_Down);
    EXPECT_EQ(tree->currentItem()->text(0), "self");
    key(Qt::Key_Right);
    EXPECT_EQ(tree->currentItem()->childCount(), 0);

    // The wide folder: opened by the edit's Right, its last node reached and chosen.
    openPath(t + "wide/w1999");
    EXPECT_EQ(childNamed(testVolume(), "wide")->childCount(), 2000);
    key(Qt::Key_Return);
    EXPECT_EQ(list.Directory(), t + "wide/w1999/");
    EXPECT_EQ(combo->text(), "w1999");

    // Removed meanwhile: choosing it reports it and removes its node; the edit keeps its folder.
    ASSERT_TRUE(QDir(t + "doomed").removeRecursively());
    env.boxes.events.clear();
    key(Qt::Key_F4);
    clickInDropDown(childNamed(testVolume(), "doomed"));
    EXPECT_EQ(env.messages(), QStringList({"ERROR - " + t + "doomed\n                not found"}));
    EXPECT_EQ(childNamed(testVolume(), "doomed"), nullptr);
    EXPECT_EQ(combo->text(), "w1999");
    EXPECT_EQ(list.Directory(), t + "wide/w1999/");
}

}  // namespace
