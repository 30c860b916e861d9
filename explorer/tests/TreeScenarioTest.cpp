// A user's session with the folder tree beside the file list, by mouse and keys: the volumes, an
// empty folder, an unreadable folder, a name that is not UTF-8, a link loop, a wide folder, a
// folder removed during the session, and the context menu's new folder and delete.
#include "explorer/VornFileExplorer26Tree.h"

#include "explorer/tests/QueuedInput.h"
#include "explorer/testsupport/TreeTestSupport.h"
#include "explorer/VornFileExplorer26TreeMenu.h"
#include "platform/vcl/FileNames.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>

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
    // Input, then the list's read and the tree's walk it may have started.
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
    // The centre of a node's expand button.
    QPoint buttonOf(QTreeWidgetItem* node)
    {
        tree_->scrollToItem(node);
        QRect shown = tree_->visualItemRect(node);
        return {shown.left() - tree_->indentation() / 2, shown.center().y()};
    }
    // Serves events (the queued input among them) until `done` holds.
    static bool takeUntil(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }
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
    settle(list);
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
    settle(*tree_);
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
    settle(*tree_);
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
    settle(*tree_);
    editor = nameEditor(*tree_);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "New Folder");
    editor->selectAll();
    QTest::keyClicks(editor, "Inbox");
    env.boxes.events.clear();
    QTest::keyClick(editor, Qt::Key_Return);
    settle(list);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(t + "empty/Inbox"); }));
    settle(list);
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

// Input queued as the window system queues it while folders are read: nothing waits for a read,
// so keys act at once on the nodes there, and each read's nodes come when it ends.
TEST_F(TreeScenario, InputWhileAFolderIsRead)
{
    mkdirs({"next/deeper", "other", "slow/inner"});
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(QDir().mkdir(t + QString("next/n%1").arg(i, 3, 10, QChar('0'))));
    tree_->activateWindow();
    tree_->setFocus();

    // The root by its button, the test volume by keys (Down twice, Right), "next" by its button.
    queueClick(tree_->viewport(), buttonOf(tree_->RootNode()));
    ASSERT_TRUE(takeUntil([&] { return tree_->RootNode()->isExpanded(); }));
    tree_->setCurrentItem(tree_->RootNode());
    queueKey(tree_, Qt::Key_Down);
    queueKey(tree_, Qt::Key_Down);
    queueKey(tree_, Qt::Key_Right);
    ASSERT_TRUE(takeUntil([&] { return current()->text(0) == volumeText && current()->childCount() == 3; }));
    QTreeWidgetItem* volume = current();
    EXPECT_TRUE(volume->isExpanded());
    EXPECT_EQ(childTexts(volume), QStringList({"next", "other", "slow"}));
    queueClick(tree_->viewport(), buttonOf(childNamed(volume, "next")));
    ASSERT_TRUE(takeUntil([&] { return childNamed(volume, "next")->childCount() == 201; }));
    EXPECT_TRUE(childNamed(volume, "next")->isExpanded());
    settle(*tree_);

    // "slow" is held. Opened by Right and closed by Left while it is read: its nodes come in
    // closed. End and Home scroll meanwhile.
    std::atomic<bool> release{false};
    rtl::ScopedSysCalls hold(heldFolder(t + "slow", release));
    QTreeWidgetItem* slow = childNamed(volume, "slow");
    tree_->setCurrentItem(slow);
    queueKey(tree_, Qt::Key_Right);
    ASSERT_TRUE(takeUntil([&] { return slow->isExpanded(); }));
    EXPECT_TRUE(tree_->Loading());
    queueKey(tree_, Qt::Key_Left);
    ASSERT_TRUE(takeUntil([&] { return !slow->isExpanded(); }));
    QScrollBar* bar = tree_->verticalScrollBar();
    queueKey(tree_, Qt::Key_End);
    ASSERT_TRUE(takeUntil([&] { return current() != slow; }));
    EXPECT_EQ(current()->text(0), " (~)  Home");
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    queueKey(tree_, Qt::Key_Home);
    ASSERT_TRUE(takeUntil([&] { return current() == tree_->RootNode(); }));
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(slow->childCount(), 0);

    // A path through "slow" waits for its read; another path opened meanwhile goes first and
    // stays: the first walk ends when the second starts.
    tree_->OpenPath(t + "slow/inner");
    tree_->OpenPath(t + "other");
    ASSERT_TRUE(takeUntil([&] { return tree_->SelectedPath() == t + "other/"; }));
    EXPECT_EQ(current()->text(0), "other");
    EXPECT_TRUE(tree_->Loading());
    release = true;
    settle(*tree_);
    EXPECT_EQ(current()->text(0), "other");
    EXPECT_EQ(tree_->SelectedPath(), t + "other/");
    EXPECT_EQ(childTexts(slow), QStringList({"inner"}));
    EXPECT_FALSE(slow->isExpanded());
    queueKey(tree_, Qt::Key_Down);
    queueKey(tree_, Qt::Key_Right);
    ASSERT_TRUE(takeUntil([&] { return slow->isExpanded(); }));
    EXPECT_TRUE(env.messages().isEmpty());

    // The tree deleted while a walk waits for a read: the read ends unheard, the list goes on.
    std::atomic<bool> releaseDeeper{false};
    rtl::ScopedSysCalls holdDeeper(heldFolder(t + "next/deeper", releaseDeeper));
    tree_->OpenPath(t + "next/deeper");
    ASSERT_TRUE(takeUntil([&] { return current()->text(0) == "deeper"; }));
    EXPECT_TRUE(tree_->Loading());
    delete tree_;
    tree_ = nullptr;
    EXPECT_EQ(list.DirTree(), nullptr);
    releaseDeeper = true;
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    list.SetDirectory(t + "next");
    settle(list);
    EXPECT_EQ(list.ItemCount(), 201);
    EXPECT_TRUE(env.messages().isEmpty());
}

}  // namespace

// The user acts while a walk waits for a read. A node chosen meanwhile ends the walk: the list,
// the selection and SelectedPath stay on it. A key that moves the selection while a new folder's
// own read runs does not keep its name editor from opening on it: a walk ends on its node.
TEST_F(TreeScenario, TheUserActsWhileAWalkWaits)
{
    mkdirs({"held/deep", "other", "p/q"});
    tree_->activateWindow();
    tree_->setFocus();
    tree_->OpenPath(t + "p");
    settle(list);
    QTreeWidgetItem* volume = volumeNode(*tree_, volumeText);
    {
        std::atomic<bool> release{false};
        rtl::ScopedSysCalls hold(heldFolder(t + "held", release));
        list.SetDirectory(t + "held/deep");
        tree_->OpenPath(t + "held/deep");
        ASSERT_TRUE(takeUntil([&] { return current()->text(0) == "held"; }));
        queueClick(tree_->viewport(), centreOf(childNamed(volume, "other")));
        ASSERT_TRUE(takeUntil([&] { return list.Directory() == t + "other/"; }));
        release = true;
        settle(list);
        EXPECT_EQ(current()->text(0), "other");
        EXPECT_EQ(tree_->SelectedPath(), t + "other");
        EXPECT_EQ(list.Directory(), t + "other/");
    }

    // The first open of the new folder is its parent's look for sub-folders, the second its
    // own read: that one is held.
    std::atomic<bool> release{false};
    std::atomic<int> opens{0};
    rtl::SysCalls calls;
    calls.open = [held = vcl::EncodeName(t + "p/New Folder").toStdString(), &release, &opens,
                  real = rtl::Sys().open](const char* path, int flags, mode_t mode) {
        if (held == path && ++opens > 1) {
            for (int i = 0; !release && i < 2000; ++i)
                QThread::msleep(5);
        }
        return real(path, flags, mode);
    };
    rtl::ScopedSysCalls hold(calls);
    ASSERT_TRUE(tree_->AddNewFolder(childNamed(volume, "p"), QString()));
    ASSERT_TRUE(takeUntil([&] { return current()->text(0) == "New Folder"; }));
    queueKey(tree_, Qt::Key_Up);
    ASSERT_TRUE(takeUntil([&] { return current()->text(0) != "New Folder"; }));
    release = true;
    settle(*tree_);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree_->IsEditing(); }, 2000));
    EXPECT_EQ(current()->text(0), "New Folder");
    EXPECT_EQ(tree_->SelectedPath(), t + "p/New Folder/");
    QLineEdit* editor = nameEditor(*tree_);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "New Folder");
    EXPECT_TRUE(env.messages().isEmpty());
}
