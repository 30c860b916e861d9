// The folder tree: lazy loading, paths, the path walk, choosing nodes, the list link, new folder,
// rename and delete, unreadable folders, link loops, vanished folders and a very wide folder.
#include "explorer/VornFileExplorer26Tree.h"

#include "explorer/tests/QueuedInput.h"
#include "explorer/testsupport/TreeTestSupport.h"
#include "explorer/VornFileExplorer26TreeMenu.h"
#include "platform/testsupport/FailingOpen.h"
#include "platform/vcl/FileNames.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

using namespace explorertest;
using namespace vorn;

namespace {

class Tree : public TreeFixture {
public:
    std::unique_ptr<TVornDirTree10> tree = std::make_unique<TVornDirTree10>();

    // Expands the nodes along the texts from the root; nullptr when one is missing.
    QTreeWidgetItem* node(const QStringList& texts)
    {
        QTreeWidgetItem* at = tree->RootNode();
        expand(*tree, at);
        for (const QString& text : texts) {
            at = childNamed(at, text);
            if (!at)
                return nullptr;
            expand(*tree, at);
        }
        return at;
    }
    // Opens a path and waits for the walk's reads.
    void openPath(const QString& path)
    {
        tree->OpenPath(path);
        settle(*tree);
    }
    QTreeWidgetItem* folder(const QString& relative) { return node(QStringList{volumeText} + relative.split('/')); }
    void showTree()
    {
        tree->resize(300, 400);
        tree->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tree.get()));
    }
    // Types a name into the open name editor and ends the edit with Enter.
    void typeName(const QString& name)
    {
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        settle(list);
        QCoreApplication::processEvents();  // the edit ends after the editor's own handling
        settle(list);
    }
    bool exists(const QString& relative) { return QFileInfo::exists(t + relative); }
};

TEST_F(Tree, StartsWithTheRootOnlyAndLoadsVolumesThenFoldersWhenOpened)
{
    mkdirs({"b/deep", "A", "c", "Ünï"});
    dir.write("file.txt", "x");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->RootNode();
    EXPECT_EQ(root->text(0), "Computer");
    EXPECT_EQ(root->childCount(), 0);
    EXPECT_TRUE(hasIndicator(root));

    expand(*tree, root);
    QStringList tops = childTexts(root);
    ASSERT_EQ(tops.size(), 3);
    EXPECT_EQ(tops[0], " (/)  File System");
    EXPECT_EQ(tops[1], volumeText);
    EXPECT_EQ(tops[2], " (~)  Home");
    EXPECT_EQ(tree->GetNodePath(root->child(2)), AddBackslash(QDir::homePath()));

    QTreeWidgetItem* volumeNode = root->child(1);
    EXPECT_EQ(tree->GetNodePath(volumeNode), t);
    EXPECT_EQ(volumeNode->childCount(), 0);
    expand(*tree, volumeNode);
    // Folders only, letter case aside, each with a button only when it holds a folder.
    EXPECT_EQ(childTexts(volumeNode), QStringList({"A", "b", "c", "Ünï"}));
    EXPECT_FALSE(hasIndicator(childNamed(volumeNode, "A")));
    EXPECT_TRUE(hasIndicator(childNamed(volumeNode, "b")));
    EXPECT_EQ(tree->GetNodePath(folder("b/deep")), t + "b/deep");
    EXPECT_EQ(tree->GetNodePath(root), "");
}

TEST_F(Tree, AFolderMadeAfterItsParentWasReadShowsAfterAReload)
{
    mkdirs({"a"});
    ASSERT_NE(folder("a"), nullptr);
    mkdirs({"a/later"});
    EXPECT_EQ(childTexts(folder("a")), QStringList());
    openPath(t + "a/later");
    EXPECT_EQ(tree->currentItem()->text(0), "a");
    EXPECT_EQ(tree->SelectedPath(), "");
    tree->ReloadTree();
    openPath(t + "a/later");
    EXPECT_EQ(tree->currentItem()->text(0), "later");
    EXPECT_EQ(tree->SelectedPath(), t + "a/later/");
}

TEST_F(Tree, OpenPathWalksFromTheVolumeWithTheLongestRoot)
{
    mkdirs({"x/y/z", "Docs", "docs"});
    struct Case {
        QString path;
        QString current;   // the text of the current node afterwards
        QString selected;  // SelectedPath afterwards
    } cases[] = {
        {t + "x/y/z", "z", t + "x/y/z/"},  {t + "x/y/z/", "z", t + "x/y/z/"}, {t + "x/./y/../y", "y", t + "x/y/"},
        {t + "docs", "docs", t + "docs/"}, {t + "Docs", "Docs", t + "Docs/"}, {tRoot, volumeText, t},
        {"/", " (/)  File System", "/"},
    };
    for (const Case& c : cases) {
        openPath(c.path);
        ASSERT_NE(tree->currentItem(), nullptr) << c.path.toStdString();
        EXPECT_EQ(tree->currentItem()->text(0), c.current) << c.path.toStdString();
        EXPECT_EQ(tree->SelectedPath(), c.selected) << c.path.toStdString();
        // Walked under the volume node of t, not through "/" and its folders.
        if (c.path != "/") {
            EXPECT_EQ(tree->RootNode()->child(0)->isExpanded(), false) << c.path.toStdString();
        }
    }
    for (QString ignored : {QString(), QString("x"), t + "missing", QString("relative/x"), t + "x/y/z/none"}) {
        openPath(t + "x");
        openPath(ignored);
        EXPECT_EQ(tree->SelectedPath(), t + "x/") << ignored.toStdString();
        EXPECT_EQ(tree->currentItem()->text(0), "x") << ignored.toStdString();
    }
    openPath("Computer");
    EXPECT_EQ(tree->currentItem(), tree->RootNode());
}

TEST_F(Tree, ChoosingANodeSetsSelectedPathAndTheLinkedListFollows)
{
    mkdirs({"a/b"});
    dir.write("a/b/f.txt", "f");
    list.SetDirTree(tree.get());
    EXPECT_EQ(tree->FileList(), &list);
    showTree();
    // The root, by a click: "Drives", and the list shows the volumes.
    QTreeWidgetItem* root = tree->RootNode();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(root).center());
    EXPECT_EQ(tree->SelectedPath(), "Drives");
    EXPECT_TRUE(list.IsDriveView());
    EXPECT_EQ(root->childCount(), 3);
    // A folder, by Enter.
    tree->setCurrentItem(folder("a/b"));
    QTest::keyClick(tree->viewport(), Qt::Key_Return);
    settle(list);
    EXPECT_EQ(tree->SelectedPath(), t + "a/b");
    EXPECT_EQ(list.Directory(), t + "a/b/");
    EXPECT_EQ(captions(list), QStringList({"f.txt"}));
    // The list goes up and into a folder: the tree follows.
    list.OneLevelUp();
    settle(list);
    EXPECT_EQ(tree->currentItem()->text(0), "a");
    EXPECT_EQ(tree->SelectedPath(), t + "a/");
    list.SetItemSelected(rowOf(list, "b"), true);
    list.OpenSelected();
    settle(list);
    EXPECT_EQ(tree->currentItem()->text(0), "b");
    // With no node selected, Enter does nothing.
    tree->setCurrentItem(nullptr);
    QTest::keyClick(tree->viewport(), Qt::Key_Return);
    settle(list);
    EXPECT_EQ(list.Directory(), t + "a/b/");
}

TEST_F(Tree, AVolumeWithoutAMediumIsReportedAndTheListStays)
{
    env.volumes->list.append(volume(t + "stick", "Stick", shell::dtRemovable, 0, 0, false));
    mkdirs({"stick", "a"});
    list.SetDirTree(tree.get());
    openPath(t + "a");
    list.SetDirectory(t + "a");
    settle(list);
    tree->setCurrentItem(node({" (" + t + "stick)  Stick"}));
    QTest::keyClick(tree.get(), Qt::Key_Return);
    settle(list);
    EXPECT_EQ(list.Directory(), t + "a/");
    ASSERT_EQ(env.messages().size(), 1);
    EXPECT_TRUE(env.messages()[0].startsWith("ERROR - There is no disk in Drive " + t + "stick"));
}

TEST_F(Tree, LinksAreClearedWhenEitherSideGoes)
{
    mkdirs({"a"});
    openPath(t + "a");
    // Linking a tree that has a path shows it in the list at once.
    list.SetDirTree(tree.get());
    EXPECT_EQ(list.Directory(), t + "a/");
    tree.reset();
    EXPECT_EQ(list.DirTree(), nullptr);
    list.OneLevelUp();
    settle(list);
    EXPECT_EQ(list.Directory(), t);

    auto other = std::make_unique<TVornDirTree10>();
    {
        TVornFileListView26 shortLived;
        shortLived.SetDirTree(other.get());
        EXPECT_EQ(other->FileList(), &shortLived);
    }
    EXPECT_EQ(other->FileList(), nullptr);
    other->OpenPath(t + "a");
}

TEST_F(Tree, NewFolderIsNamedAtOnceWithoutAQuestion)
{
    mkdirs({"a"});
    list.SetDirTree(tree.get());
    showTree();
    openPath(t + "a");
    list.SetDirectory(t + "a");
    settle(list);
    ASSERT_TRUE(tree->AddNewFolder(nullptr, QString()));
    settle(*tree);
    EXPECT_TRUE(exists("a/New Folder"));
    EXPECT_EQ(tree->currentItem()->text(0), "New Folder");
    EXPECT_EQ(tree->SelectedPath(), t + "a/New Folder/");
    EXPECT_EQ(captions(list), QStringList({"New Folder"}));
    ASSERT_TRUE(tree->IsEditing());
    typeName("Letters");
    EXPECT_TRUE(QTest::qWaitFor([&] { return exists("a/Letters"); }));
    EXPECT_FALSE(exists("a/New Folder"));
    EXPECT_TRUE(env.questions().isEmpty());
    EXPECT_EQ(tree->currentItem()->text(0), "a");
    EXPECT_EQ(captions(list), QStringList({"Letters"}));
}

TEST_F(Tree, NewFolderRefusalsAreReportedAndEndTheNaming)
{
    mkdirs({"a/New Folder", "a/b"});
    struct Case {
        const char* under;  // "" for the root
        QString name;
        QString message;
    } cases[] = {
        {"", "", "ERROR - Can't add drives"},
        {"a", "", "ERROR - \"New Folder\" already exists !"},
        {"a", "x:y", "ERROR - Folder Name contains invalid characters"},
        {"a", "..", "ERROR - Folder Name contains invalid characters"},
        {"a", "b", "ERROR - \"b\" already exists !"},
    };
    for (const Case& c : cases) {
        env.boxes.events.clear();
        tree->ReloadTree();
        QTreeWidgetItem* under = *c.under ? folder(c.under) : tree->RootNode();
        EXPECT_FALSE(tree->AddNewFolder(under, c.name)) << c.name.toStdString();
        EXPECT_EQ(env.messages(), QStringList({c.message})) << c.name.toStdString();
    }
    // The failed "New Folder" left no naming behind: the next rename asks.
    env.boxes.dialogAnswers = {vcl::mrNo};
    tree->Edit(folder("a/b"), "c");
    EXPECT_EQ(env.questions().size(), 1);
    EXPECT_TRUE(exists("a/b"));
}

TEST_F(Tree, RenameChecksTheNameAsksAndFollowsWithTheList)
{
    mkdirs({"p/old/inner", "p/taken"});
    list.SetDirTree(tree.get());
    struct Case {
        QString name;
        int answer;            // to the question, when one is asked
        QStringList messages;  // shown
        bool beeped;
        const char* existing;  // the folder that exists afterwards
    } cases[] = {
        {"a:b", 0, {"Error - Invalid Directory Name\na:b"}, true, "p/old"},
        {"", 0, {}, true, "p/old"},
        {"taken", 0, {"ERROR - \"taken\" already exists !"}, false, "p/old"},
        {"new", vcl::mrNo, {}, false, "p/old"},
        {"old", 0, {}, false, "p/old"},
        {"new", vcl::mrYes, {}, false, "p/new"},
    };
    for (const Case& c : cases) {
        env.boxes.events.clear();
        env.boxes.dialogAnswers.clear();
        if (c.answer)
            env.boxes.dialogAnswers.push_back(c.answer);
        openPath(t + "p/old/inner");
        QTreeWidgetItem* old = tree->currentItem()->parent();
        tree->Edit(old, c.name);
        settleOperations();
        EXPECT_EQ(env.messages().size() - env.questions().size(), c.messages.size()) << c.name.toStdString();
        for (const QString& message : c.messages)
            EXPECT_TRUE(env.messages().contains(message)) << c.name.toStdString();
        EXPECT_EQ(!env.boxes.Of(vcl::RecordingAppServices::Event::Beep).empty(), c.beeped) << c.name.toStdString();
        EXPECT_EQ(env.questions().size(), c.answer ? 1 : 0) << c.name.toStdString();
        EXPECT_TRUE(exists(c.existing)) << c.name.toStdString();
    }
    EXPECT_EQ(env.questions(), QStringList({"Do you want to rename the selected folder\n\n    From  : " + t +
                                            "p/old\n    To     : " + t + "p/new"}));
    // Renamed: the node has its new name and its subtree its new paths; the parent is chosen.
    EXPECT_EQ(tree->currentItem()->text(0), "p");
    EXPECT_EQ(tree->SelectedPath(), t + "p");
    EXPECT_EQ(list.Directory(), t + "p/");
    EXPECT_EQ(captions(list), QStringList({"new", "taken"}));
    QTreeWidgetItem* renamed = childNamed(tree->currentItem(), "new");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(tree->GetNodePath(childNamed(renamed, "inner")), t + "p/new/inner");
}

TEST_F(Tree, EditingIsRefusedForTheRootVolumesAndAReadOnlyTreeAndCancelBeeps)
{
    mkdirs({"a"});
    showTree();
    tree->EditText(tree->RootNode());
    EXPECT_FALSE(tree->IsEditing());
    tree->EditText(node({volumeText}));
    EXPECT_FALSE(tree->IsEditing());
    tree->SetReadOnly(true);
    tree->EditText(folder("a"));
    EXPECT_FALSE(tree->IsEditing());
    tree->SetReadOnly(false);
    tree->OnEditing = [](TVornDirTree10&, QTreeWidgetItem*, bool& allow) { allow = false; };
    tree->EditText(folder("a"));
    EXPECT_FALSE(tree->IsEditing());
    int asked = 0;
    tree->OnEditing = [&](TVornDirTree10&, QTreeWidgetItem*, bool&) { ++asked; };
    tree->EditText(folder("a"));
    ASSERT_TRUE(tree->IsEditing());
    EXPECT_EQ(asked, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(tree->IsEditing());
    EXPECT_EQ(env.boxes.Of(vcl::RecordingAppServices::Event::Beep).size(), 1u);
    EXPECT_TRUE(env.messages().isEmpty());
    EXPECT_TRUE(exists("a"));
}

TEST_F(Tree, DeleteActsOnTheNodeGivenAndSendsItToTheTrash)
{
    mkdirs({"p/keep", "p/gone/sub", "p/vanished"});
    list.SetDirTree(tree.get());
    openPath(t + "p/keep");
    QTreeWidgetItem* gone = childNamed(folder("p"), "gone");
    env.boxes.dialogAnswers = {vcl::mrYes};
    EXPECT_TRUE(resultOf([&](auto then) { tree->DeleteFolder(gone, then); }));
    EXPECT_FALSE(exists("p/gone"));
    EXPECT_TRUE(exists("p/keep"));
    EXPECT_EQ(childTexts(folder("p")), QStringList({"keep", "vanished"}));
    EXPECT_EQ(tree->currentItem()->text(0), "p");
    EXPECT_EQ(list.Directory(), t + "p/");
    QStringList trashed =
        QDir(QDir::homePath() + "/.local/share/Trash/files").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_TRUE(trashed.contains("gone"));

    // Answered No: nothing changes.
    env.boxes.dialogAnswers = {vcl::mrNo};
    EXPECT_FALSE(resultOf([&](auto then) { tree->DeleteFolder(childNamed(folder("p"), "keep"), then); }));
    EXPECT_TRUE(exists("p/keep"));

    // Gone behind the tree's back: reported, and the node goes too.
    env.boxes.events.clear();
    ASSERT_TRUE(QDir(t + "p/vanished").removeRecursively());
    EXPECT_FALSE(resultOf([&](auto then) { tree->DeleteFolder(childNamed(folder("p"), "vanished"), then); }));
    EXPECT_EQ(env.messages(), QStringList({"ERROR - " + t + "p/vanished\n                not found"}));
    EXPECT_EQ(childTexts(folder("p")), QStringList({"keep"}));

    // The root and volumes: nothing, silently.
    env.boxes.events.clear();
    EXPECT_FALSE(resultOf([&](auto then) { tree->DeleteFolder(tree->RootNode(), then); }));
    EXPECT_FALSE(resultOf([&](auto then) { tree->DeleteFolder(node({volumeText}), then); }));
    EXPECT_FALSE(resultOf([&](auto then) { tree->DeleteFolder(nullptr, then); }));
    EXPECT_TRUE(env.boxes.events.empty());
    EXPECT_TRUE(exists(""));
}

TEST_F(Tree, AnUnreadableFolderShowsNoChildrenAndOneMessageWhenOpened)
{
    mkdirs({"locked/inside", "open"});
    rtl::ScopedSysCalls unreadable(testsupport::FailingOpen((t + "locked").toStdString()));
    QTreeWidgetItem* locked = folder("locked");
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->childCount(), 0);
    EXPECT_FALSE(hasIndicator(locked));
    EXPECT_EQ(env.messages(), QStringList({"ERROR - Can't read folder  " + t + "locked/\nPermission denied"}));
    tree->NodeExpanding(locked);
    EXPECT_EQ(env.messages().size(), 1);
    // Walked to by a path (the list reports it there), the tree says nothing.
    env.boxes.events.clear();
    tree->ReloadTree();
    openPath(t + "locked");
    EXPECT_EQ(tree->SelectedPath(), t + "locked/");
    EXPECT_TRUE(env.messages().isEmpty());
}

TEST_F(Tree, LinkLoopsAreShownButNeverFollowed)
{
    mkdirs({"a/real", "x", "y"});
    symlink(t + "a", "a/self");
    symlink("..", "a/up");
    symlink("/", "a/top");
    symlink(t + "y", "x/toY");
    symlink(t + "x", "y/toX");
    symlink(t + "a/real", "a/elsewhere");
    QTreeWidgetItem* a = folder("a");
    EXPECT_EQ(childTexts(a), QStringList({"elsewhere", "real", "self", "top", "up"}));
    for (const char* loop : {"self", "up", "top"}) {
        QTreeWidgetItem* n = childNamed(a, loop);
        EXPECT_TRUE(TVornDirTreeBase::IsLoopNode(n)) << loop;
        EXPECT_FALSE(hasIndicator(n)) << loop;
        EXPECT_FALSE(expand(*tree, n)) << loop;
        EXPECT_EQ(n->childCount(), 0) << loop;
    }
    EXPECT_FALSE(TVornDirTreeBase::IsLoopNode(childNamed(a, "elsewhere")));
    // A loop through two links stops where a folder comes round again.
    QTreeWidgetItem* back = folder("x/toY/toX");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(TVornDirTreeBase::IsLoopNode(back));
    EXPECT_EQ(back->childCount(), 0);
    openPath(t + "a/self/self/real");
    EXPECT_EQ(tree->currentItem()->text(0), "self");
    EXPECT_TRUE(env.messages().isEmpty());
}

TEST_F(Tree, AFolderRemovedBehindTheTreesBackLosesItsNodeWhenUsed)
{
    mkdirs({"p/gone/sub", "p/also"});
    list.SetDirTree(tree.get());
    showTree();
    QTreeWidgetItem* p = folder("p");
    p->setExpanded(true);
    ASSERT_TRUE(QDir(t + "p/gone").removeRecursively());
    ASSERT_TRUE(QDir(t + "p/also").removeRecursively());
    // Opened by its button: reported, removed.
    childNamed(p, "gone")->setExpanded(true);
    settle(*tree);
    EXPECT_EQ(env.messages(), QStringList({"ERROR - " + t + "p/gone\n                not found"}));
    EXPECT_EQ(childTexts(p), QStringList({"also"}));
    // Chosen by a click: the same; the list stays where it was.
    env.boxes.events.clear();
    QString before = list.Directory();
    tree->scrollToItem(childNamed(p, "also"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(childNamed(p, "also")).center());
    EXPECT_EQ(env.messages(), QStringList({"ERROR - " + t + "p/also\n                not found"}));
    EXPECT_EQ(childTexts(p), QStringList());
    EXPECT_EQ(tree->currentItem(), p);
    EXPECT_EQ(list.Directory(), before);
}

// Opening a node or a path starts the reads and returns: no event is served inside (a zero timer
// does not fire), and the nodes come once the reads end.
TEST_F(Tree, OpeningReturnsAtOnceAndServesNoEventInside)
{
    mkdirs({"held/a", "held/b"});
    struct Case {
        const char* what;
        std::function<void(Tree&)> open;
    } cases[] = {
        {"a node expanded", [](Tree& f) { childNamed(f.node({f.volumeText}), "held")->setExpanded(true); }},
        {"a path opened", [](Tree& f) { f.tree->OpenPath(f.t + "held/b"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tree->ReloadTree();
        node({volumeText});
        std::atomic<bool> release{false};
        rtl::ScopedSysCalls inject(heldFolder(t + "held", release));
        bool served = false;
        QTimer::singleShot(0, tree.get(), [&] { served = true; });
        QTimer::singleShot(300, tree.get(), [&] { release = true; });  // a waiting call would hang without it
        c.open(*this);
        EXPECT_FALSE(served);
        EXPECT_TRUE(tree->Loading());
        settle(*tree);
        EXPECT_TRUE(served);
        EXPECT_EQ(childTexts(childNamed(node({volumeText}), "held")), QStringList({"a", "b"}));
    }
    EXPECT_EQ(tree->currentItem()->text(0), "b");
    EXPECT_EQ(tree->SelectedPath(), t + "held/b/");
    EXPECT_TRUE(env.messages().isEmpty());
}

// The nodes change while a folder is read: a read under a renamed folder is read again under the
// new name, and a reload drops the read and ends the walk that waited for it.
TEST_F(Tree, ChangesWhileAFolderIsReadKeepTheNodesRight)
{
    mkdirs({"p/old/inner/x", "q/held/y"});
    QTreeWidgetItem* old = folder("p/old");
    folder("q");
    {
        std::atomic<bool> release{false};
        rtl::ScopedSysCalls inject(heldFolder(t + "p/old/inner", release));
        childNamed(old, "inner")->setExpanded(true);
        env.boxes.dialogAnswers = {vcl::mrYes};
        tree->Edit(old, "new");
        settleOperations();
        ASSERT_TRUE(exists("p/new/inner"));
        ASSERT_EQ(old->text(0), "new");
        release = true;
        settle(*tree);
        EXPECT_EQ(childTexts(childNamed(old, "inner")), QStringList({"x"}));
        EXPECT_EQ(env.messages(), env.questions());
    }
    std::atomic<bool> release{false};
    rtl::ScopedSysCalls inject(heldFolder(t + "q/held", release));
    tree->OpenPath(t + "q/held");
    ASSERT_TRUE(tree->Loading());
    tree->ReloadTree();
    release = true;
    settle(*tree);
    EXPECT_EQ(tree->currentItem(), nullptr);
    EXPECT_EQ(childTexts(folder("q/held")), QStringList({"y"}));
    EXPECT_EQ(tree->SelectedPath(), t + "p");
}

// A folder the user opened goes while it is read: its node goes with a message naming it, and
// the selection stays on the node the user moved it to meanwhile.
TEST_F(Tree, AFolderGoneWhileReadKeepsTheSelectionTheUserMade)
{
    mkdirs({"p/a", "p/b/x", "p/c"});
    QTreeWidgetItem* p = folder("p");
    std::atomic<bool> release{false};
    rtl::ScopedSysCalls inject(heldFolder(t + "p/b", release));
    childNamed(p, "b")->setExpanded(true);
    ASSERT_TRUE(tree->Loading());
    tree->setCurrentItem(childNamed(p, "c"));
    ASSERT_TRUE(QDir(t + "p/b").removeRecursively());
    release = true;
    settle(*tree);
    EXPECT_EQ(env.messages(), QStringList({"ERROR - " + t + "p/b\n                not found"}));
    EXPECT_EQ(childTexts(p), QStringList({"a", "c"}));
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_EQ(tree->currentItem()->text(0), "c");
}

// While a slow folder is read, a key (queued as the window system queues it) moves among the
// nodes already there, and the folder's nodes come when the read ends.
TEST_F(Tree, AKeyDuringASlowReadActsOnTheNodesThere)
{
    mkdirs({"p/a", "p/b", "p/slow/x"});
    showTree();
    QTreeWidgetItem* p = folder("p");
    p->setExpanded(true);
    tree->setCurrentItem(childNamed(p, "a"));
    tree->activateWindow();
    tree->setFocus();
    std::atomic<bool> release{false};
    rtl::ScopedSysCalls inject(heldFolder(t + "p/slow", release));
    // One look every 10 ms while the read waits (no nested loop, which would take the input
    // whatever the tree's loop does): the Down key, then, once it has come through or after
    // two seconds, the end of the read.
    QString seen;
    QTimer look;
    int tries = 0;
    QObject::connect(&look, &QTimer::timeout, tree.get(), [&] {
        if (tries++ == 0)
            queueKey(tree.get(), Qt::Key_Down);
        else if (tree->currentItem()->text(0) == "b" || tries > 200) {
            seen = tree->currentItem()->text(0);
            release = true;
            look.stop();
        }
    });
    look.start(10);
    childNamed(p, "slow")->setExpanded(true);
    settle(*tree);
    EXPECT_EQ(seen, "b");
    EXPECT_EQ(childTexts(childNamed(p, "slow")), QStringList({"x"}));
    EXPECT_TRUE(env.messages().isEmpty());
}

TEST_F(Tree, AFolderOfTenThousandFoldersOpensInOrder)
{
    mkdirs({"wide"});
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(::mkdir(vcl::EncodeName(t + QString("wide/f%1").arg(i, 5, 10, QChar('0'))).constData(), 0755), 0);
    mkdirs({"wide/f04242/inner"});
    QTreeWidgetItem* wide = folder("wide");
    ASSERT_EQ(wide->childCount(), 10000);
    EXPECT_EQ(wide->child(0)->text(0), "f00000");
    EXPECT_EQ(wide->child(9999)->text(0), "f09999");
    EXPECT_TRUE(hasIndicator(wide->child(4242)));
    EXPECT_FALSE(hasIndicator(wide->child(4243)));
    openPath(t + "wide/f04242/inner");
    EXPECT_EQ(tree->SelectedPath(), t + "wide/f04242/inner/");
}

TEST_F(Tree, TheContextMenuOffersThreeItemsAndActsOnTheSelectedNode)
{
    mkdirs({"a"});
    showTree();
    TVornDirTreePopUp10* menu = tree->OwnPopupMenu();
    QStringList texts, names;
    for (QAction* action : menu->actions()) {
        texts << action->text();
        names << action->objectName();
        EXPECT_TRUE(action->isEnabled());
    }
    EXPECT_EQ(texts, QStringList({"&New Folder", "&Rename Folder", "&Delete Folder"}));
    EXPECT_EQ(names, QStringList({"AddNode", "EditNode", "DelNode"}));
    EXPECT_EQ(tree->PopupMenu(), menu);

    // New folder on a volume node: made in the volume's root, its name being edited.
    tree->setCurrentItem(node({volumeText}));
    menu->ItemClick(menu->actions()[0]);
    settle(*tree);
    EXPECT_TRUE(exists("New Folder"));
    EXPECT_TRUE(tree->IsEditing());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Delete on a volume and on the root: nothing.
    env.boxes.events.clear();
    for (QTreeWidgetItem* n : {node({volumeText}), tree->RootNode()}) {
        tree->setCurrentItem(n);
        menu->ItemClick(menu->actions()[2]);
    }
    EXPECT_TRUE(env.boxes.Of(vcl::RecordingAppServices::Event::MessageDlg).empty());
    EXPECT_TRUE(exists("a"));
    // Rename on a folder starts its edit; an item of another name does nothing.
    tree->setCurrentItem(folder("a"));
    QAction stranger("Other");
    stranger.setObjectName("addnode");
    menu->ItemClick(&stranger);
    EXPECT_FALSE(tree->IsEditing());
    menu->ItemClick(menu->actions()[1]);
    EXPECT_TRUE(tree->IsEditing());

    tree->SetPopUpMenuEnabled(false);
    EXPECT_EQ(tree->PopupMenu(), nullptr);
    tree->SetPopUpMenuEnabled(true);
    EXPECT_EQ(tree->PopupMenu(), menu);
}

TEST_F(Tree, ARightClickShowsTheMenuTenPixelsOffUnlessSwitchedOff)
{
    mkdirs({"a"});
    showTree();
    openPath(t + "a");
    QTreeWidgetItem* a = tree->currentItem();
    tree->setCurrentItem(tree->RootNode());
    QPoint at = tree->visualItemRect(a).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &click);
    TVornDirTreePopUp10* menu = tree->OwnPopupMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    EXPECT_EQ(menu->pos(), tree->viewport()->mapToGlobal(at) + QPoint(10, 10));
    EXPECT_EQ(tree->currentItem(), a);
    menu->close();

    tree->SetPopUpMenuEnabled(false);
    QApplication::sendEvent(tree->viewport(), &click);
    QTest::qWait(50);
    EXPECT_FALSE(menu->isVisible());
}

}  // namespace
