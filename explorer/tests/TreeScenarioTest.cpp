// A user's session with the folder tree beside the file list, by mouse and keys: the volumes, an
// empty folder, an unreadable folder, a name that is not UTF-8, a link loop, a wide folder, a
// folder removed during the session, and the context menu's new folder and delete.
#include "explorer/VornFileExplorer26Tree.h"

#include "explorer/testsupport/TreeTestSupport.h"
#include "explorer/VornFileExplorer26TreeMenu.h"
#include "platform/vcl/FileNames.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace explorertest;
using namespace vorn;

namespace {

class TreeScenario : public TreeFixture {
protected:
    QWidget window_;
    TVornDirTree10* tree_ = new TVornDirTree10(&window_);

    void SetUp() override
    {
        TreeFixture::SetUp();
        auto* layout = new QHBoxLayout(&window_);
        layout->addWidget(tree_);
        list.setParent(&window_);
        layout->addWidget(&list);
        list.SetDirTree(tree_);
        window_.resize(800, 500);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }
    void TearDown() override { list.setParent(nullptr); }

    QTreeWidgetItem* current() { return tree_->currentItem(); }
    // Input, then the list's read it may have started.
    void key(Qt::Key k)
    {
        QTest::keyClick(tree_->viewport(), k);
        settle(list);
    }
    QPoint centreOf(QTreeWidgetItem* node)
    {
        tree_->scrollToItem(node);
        return tree_->visualItemRect(node).center();
    }
    void click(QTreeWidgetItem* node)
    {
        ASSERT_NE(node, nullptr);
        QTest::mouseClick(tree_->viewport(), Qt::LeftButton, {}, centreOf(node));
        settle(list);
    }
    // A right click on a node, and a key of the menu that pops up.
    void menuCommand(QTreeWidgetItem* node, Qt::Key accelerator)
    {
        QPoint at = centreOf(node);
        QTest::mousePress(tree_->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree_->viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree_->viewport(), &event);
        QTest::mouseRelease(tree_->viewport(), Qt::RightButton, {}, at);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tree_->OwnPopupMenu()->isVisible(); }));
        QTest::keyClick(tree_->OwnPopupMenu(), accelerator);
        QCoreApplication::processEvents();
    }
    QTreeWidgetItem* child(const char* text) { return childNamed(current(), QString::fromUtf8(text)); }
};

TEST_F(TreeScenario, ASessionOverAwkwardFolders)
{
    const QByteArray latin = "caf\xe9";
    mkdirs({"empty", "locked/inside", "loop/real", "doomed/sub", "wide"});
    ASSERT_EQ(::mkdir((vcl::EncodeName(t) + latin).constData(), 0755), 0);
    symlink(t + "loop", "loop/self");
    for (int i = 0; i < 3000; ++i)
        ASSERT_TRUE(QDir().mkdir(t + QString("wide/w%1").arg(i, 4, 10, QChar('0'))));
    rtl::ScopedSysCalls unreadable(failingFolder(t + "locked"));

    // The root by a click: the volumes, and the list's drives view. Right opens it; Down to the
    // test volume, Enter lists it, Right opens it.
    click(tree_->RootNode());
    EXPECT_TRUE(list.IsDriveView());
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    ASSERT_EQ(current()->text(0), volumeText);
    key(Qt::Key_Return);
    EXPECT_EQ(list.Directory(), t);
    key(Qt::Key_Right);
    EXPECT_EQ(childTexts(current()),
              QStringList({QString::fromUtf8("caf\uFFFD"), "doomed", "empty", "locked", "loop", "wide"}));
    QTreeWidgetItem* volume = current();

    // The empty folder: chosen, nothing below it.
    click(childNamed(volume, "empty"));
    EXPECT_EQ(list.Directory(), t + "empty/");
    EXPECT_EQ(list.ItemCount(), 0);
    key(Qt::Key_Right);
    EXPECT_EQ(current()->childCount(), 0);

    // The unreadable folder: the list says so once when it is chosen; opening it in the tree
    // then adds no second message.
    env.boxes.events.clear();
    click(childNamed(volume, "locked"));
    key(Qt::Key_Right);
    EXPECT_EQ(current()->childCount(), 0);
    EXPECT_EQ(env.messages(), QStringList({"ERROR - Can't read folder  " + t + "locked/\nPermission denied"}));

    // The name that is not UTF-8: listed by its bytes, renamed by F2 after a question.
    env.boxes.events.clear();
    click(childNamed(volume, QString::fromUtf8("caf\uFFFD")));
    EXPECT_EQ(vcl::EncodeName(list.Directory()), vcl::EncodeName(t) + latin + "/");
    key(Qt::Key_F2);
    QLineEdit* editor = nameEditor(*tree_);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    editor->insert(QString::fromUtf8("café"));
    env.boxes.dialogAnswers = {vcl::mrYes};
    QTest::keyClick(editor, Qt::Key_Return);
    settle(list);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(t + QString::fromUtf8("café")); }));
    EXPECT_EQ(env.questions().size(), 1);
    EXPECT_EQ(current(), volume);
    EXPECT_NE(childNamed(volume, QString::fromUtf8("café")), nullptr);

    // The link loop: shown, never opened.
    click(childNamed(volume, "loop"));
    key(Qt::Key_Right);
    EXPECT_EQ(childTexts(current()), QStringList({"real", "self"}));
    click(child("self"));
    key(Qt::Key_Right);
    EXPECT_EQ(current()->childCount(), 0);
    EXPECT_FALSE(current()->isExpanded());

    // The wide folder: opened by a double-click, its last folder found by typing, chosen by Enter.
    QTreeWidgetItem* wide = childNamed(volume, "wide");
    QTest::mouseClick(tree_->viewport(), Qt::LeftButton, {}, centreOf(wide));
    QTest::mouseDClick(tree_->viewport(), Qt::LeftButton, {}, centreOf(wide));
    EXPECT_EQ(wide->childCount(), 3000);
    EXPECT_TRUE(wide->isExpanded());
    key(Qt::Key_Right);
    EXPECT_EQ(current()->text(0), "w0000");
    QTest::keyClicks(tree_->viewport(), "w2999");
    EXPECT_EQ(current()->text(0), "w2999");
    key(Qt::Key_Return);
    EXPECT_EQ(list.Directory(), t + "wide/w2999/");
    key(Qt::Key_Home);
    EXPECT_EQ(current(), tree_->RootNode());
    tree_->OpenPath(t);
    volume = current();

    // A folder removed during the session: reported when clicked, its node gone.
    ASSERT_TRUE(QDir(t + "doomed").removeRecursively());
    env.boxes.events.clear();
    click(childNamed(volume, "doomed"));
    EXPECT_EQ(env.messages(), QStringList({"ERROR - " + t + "doomed\n                not found"}));
    EXPECT_EQ(childNamed(volume, "doomed"), nullptr);

    // The context menu: a new folder in "empty", named at once; then deleted.
    menuCommand(childNamed(volume, "empty"), Qt::Key_N);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree_->IsEditing(); }));
    editor = nameEditor(*tree_);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "New Folder");
    editor->selectAll();
    QTest::keyClicks(editor, "Inbox");
    env.boxes.events.clear();
    QTest::keyClick(editor, Qt::Key_Return);
    settle(list);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(t + "empty/Inbox"); }));
    EXPECT_TRUE(env.questions().isEmpty());
    EXPECT_EQ(list.Directory(), t + "empty/");
    EXPECT_EQ(captions(list), QStringList({"Inbox"}));
    QTreeWidgetItem* inbox = childNamed(current(), "Inbox");
    env.boxes.dialogAnswers = {vcl::mrYes};
    menuCommand(inbox, Qt::Key_D);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(t + "empty/Inbox"); }));
    settle(list);
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_EQ(current()->text(0), "empty");

    // F5 reads everything again and keeps the place; made meanwhile by another program, a
    // folder shows then.
    mkdirs({"empty/later"});
    key(Qt::Key_F5);
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(current()->text(0), "empty");
    EXPECT_EQ(childTexts(current()), QStringList({"later"}));
}

}  // namespace
