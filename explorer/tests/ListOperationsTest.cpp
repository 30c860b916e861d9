// The file list's operations and keys, with scripted answers, on a temporary folder.
#include "explorer/VornFileExplorer26ListView.h"

#include "explorer/testsupport/ExplorerTestSupport.h"
#include "platform/rtl/SysCalls.h"
#include "platform/shell/ShellTrash.h"
#include "platform/vcl/FileNames.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using namespace explorertest;
using namespace vorn;
using Event = vcl::RecordingAppServices::Event;

namespace {

// Fixture with a small known folder, listed before each test starts. The two fake links stand in
// for a folder tree and a folder picker and log each call as text, so tests can compare both the
// calls and their order.
class ListOperations : public ListFixture {
protected:
    FakeLink tree_{"tree"};
    FakeLink picker_{"picker"};

    // The files must exist before SetDirectory, which fills the list. Folders are listed first, so
    // the rows are sub, target, a.txt, b.txt, c.txt, photo.jpg and readme.TXT; some tests below
    // address rows by these numbers.
    void SetUp() override
    {
        dir.write("a.txt", "alpha");
        dir.write("b.txt", "bravo");
        dir.write("c.txt", "charlie");
        dir.write("readme.TXT", "read me");
        dir.write("photo.jpg", "jpg");
        dir.write("sub/inner.txt", "inner");
        dir.write("target/.keep", "");
        env.volumes->list = {volume("/", "", shell::dtFixed, 1 << 30, 1 << 29)};
        list.SetDirectory(t);
        settle(list);
    }
    void select(const QStringList& names) { selectRows(list, names); }
    // Clears both logs after linking, so that whatever the linking itself reported does not count
    // in a test's expectations.
    void linkBoth()
    {
        list.SetDirTree(&tree_);
        list.SetDirTreeCombo(&picker_);
        tree_.calls.clear();
        picker_.calls.clear();
    }
};

TEST_F(ListOperations, OneLevelUpGoesToTheParentAndFromTheRootToTheDrives)
{
    dir.write("a1/b1/.keep", "");
    linkBoth();
    list.SetDirectory(t + "a1/b1/");
    settle(list);
    list.OneLevelUp();
    settle(list);
    EXPECT_EQ(list.Directory(), t + "a1/");
    // The log was not cleared after SetDirectory, so this single entry also shows that
    // SetDirectory tells the links nothing; OneLevelUp does.
    EXPECT_EQ(tree_.calls, QStringList({"tree.OpenPath(" + t + "a1/)"}));
    EXPECT_EQ(picker_.calls, QStringList({"picker.OpenPath(" + t + "a1/)"}));

    tree_.calls.clear();
    picker_.calls.clear();
    list.SetDirectory("/");
    settle(list);
    list.OneLevelUp();
    settle(list);
    // Above the root comes the volume list. The list calls it "Drives", while the links are asked
    // to open "Computer".
    EXPECT_EQ(list.Directory(), "Drives");
    EXPECT_TRUE(list.IsDriveView());
    EXPECT_EQ(tree_.calls, QStringList({"tree.OpenPath(Computer)"}));
    EXPECT_EQ(picker_.calls, QStringList({"picker.OpenPath(Computer)"}));
    list.OneLevelUp();
    settle(list);
    // The volume list is the top: going up once more changes nothing.
    EXPECT_EQ(list.Directory(), "Drives");
}

TEST_F(ListOperations, NewFolderCreatesOnlyOneComponentBelowTheListedFolder)
{
    linkBoth();
    // Each scripted answer is a pair: whether the prompt was confirmed, and the text typed.
    env.boxes.inputAnswers = {{true, "Neu Ördner"}};
    list.NewFolder();
    settle(list);
    EXPECT_TRUE(QFileInfo(t + "Neu Ördner").isDir());
    EXPECT_GE(rowOf(list, "Neu Ördner"), 0);
    // The picker is reloaded before it opens the new path, since it has to know the folder first.
    // The list itself stays where it is, and the linked tree is not told.
    EXPECT_EQ(picker_.calls, QStringList({"picker.ReloadTree", "picker.OpenPath(" + t + "Neu Ördner/)"}));
    EXPECT_TRUE(tree_.calls.isEmpty());
    auto asked = env.boxes.Of(Event::InputQuery);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "Add New Folder");
    EXPECT_EQ(asked[0].text, "Enter new folder name");

    struct Case {
        QString name;
        QString message;
    } cases[] = {
        {"sub", "ERROR - \"sub\" already exists !"},
        {"a/b", "ERROR - \"a/b\" is not a valid folder name"},
        {"..", "ERROR - \"..\" is not a valid folder name"},
        {"../escaped", "ERROR - \"../escaped\" is not a valid folder name"},
        {".", "ERROR - \".\" is not a valid folder name"},
    };
    // Snapshots of the folder and its parent, hidden entries included. The parent matters because
    // "../escaped" would create its folder there, outside the listed one.
    const QStringList before = QDir(t).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QStringList parentBefore = QDir(t + "..").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const Case& c : cases) {
        env.boxes.events.clear();
        env.boxes.inputAnswers = {{true, c.name}};
        list.NewFolder();
        settle(list);
        EXPECT_EQ(env.messages(), QStringList({c.message})) << c.name.toStdString();
    }
    env.boxes.events.clear();
    // One answer for each of the two calls below: confirmed with no text, then cancelled with
    // text. Both end silently and create nothing.
    env.boxes.inputAnswers = {{true, ""}, {false, "ignored"}};
    list.NewFolder();
    settle(list);
    list.NewFolder();
    settle(list);
    EXPECT_TRUE(env.messages().isEmpty());
    EXPECT_EQ(QDir(t).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    EXPECT_EQ(QDir(t + "..").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), parentBefore);

    // The system refuses the folder (full disk, quota, a read-only volume): said with its reason.
    for (int error : {ENOSPC, EDQUOT, EROFS}) {
        // Replaces mkdir alone, with a version that fails with the chosen error. The override
        // lasts until the end of the loop pass.
        rtl::SysCalls calls;
        calls.mkdir = [error](const char*, mode_t) {
            errno = error;
            return -1;
        };
        rtl::ScopedSysCalls refused(calls);
        env.boxes.events.clear();
        env.boxes.inputAnswers = {{true, "Refused"}};
        list.NewFolder();
        settle(list);
        // The second line of the message is the system's own text for errno, so it differs for
        // each of the three errors.
        EXPECT_EQ(env.messages(), QStringList({"ERROR - Can't create folder  " + t + "Refused\n" +
                                               QString::fromLocal8Bit(std::strerror(error))}));
    }
    EXPECT_FALSE(QFileInfo::exists(t + "Refused"));

    list.SetReadOnly(true);
    env.boxes.events.clear();
    list.NewFolder();
    settle(list);
    EXPECT_EQ(env.messages(), QStringList({"It's ReadOnly! "}));
    // A read-only list refuses before it asks for a name.
    EXPECT_TRUE(env.boxes.Of(Event::InputQuery).empty());
}

TEST_F(ListOperations, RenameInPlaceRefusesCollisionsAndReadOnlyRowsButRenamesCaseChanges)
{
    select({"a.txt"});
    list.RenameSelected();
    // Edit takes the new caption directly, as if the editor had been confirmed, so the list need
    // not be visible.
    list.Edit(list.Selected(), "b.txt");
    settle(list);
    EXPECT_EQ(env.messages(), QStringList({"ERROR - \"b.txt\" already exists !"}));
    EXPECT_EQ(bytesOf(t + "a.txt"), "alpha");
    EXPECT_EQ(bytesOf(t + "b.txt"), "bravo");
    EXPECT_GE(rowOf(list, "a.txt"), 0);  // the refill shows the old name again

    env.boxes.events.clear();
    select({"a.txt"});
    list.RenameSelected();
    // The new name differs from the old one in case alone. It must not be mistaken for a collision
    // with the file being renamed.
    list.Edit(list.Selected(), "A.TXT");
    settle(list);
    EXPECT_TRUE(env.messages().isEmpty());
    EXPECT_EQ(bytesOf(t + "A.TXT"), "alpha");
    EXPECT_FALSE(QFileInfo::exists(t + "a.txt"));
    EXPECT_GE(rowOf(list, "A.TXT"), 0);

    select({"b.txt"});
    list.RenameSelected();
    // A slash would turn the rename into a move to another folder, so it is refused as a name.
    list.Edit(list.Selected(), "../b.txt");
    settle(list);
    EXPECT_EQ(env.messages(), QStringList({"ERROR - \"../b.txt\" is not a valid file name"}));
    EXPECT_EQ(bytesOf(t + "b.txt"), "bravo");

    // A case change onto another file that already carries that spelling is a collision.
    env.boxes.events.clear();
    dir.write("B.TXT", "other bravo");
    // The file was written behind the list's back; without a refresh the list would have no row
    // for it.
    list.UpdateFileList();
    settle(list);
    select({"b.txt"});
    list.RenameSelected();
    list.Edit(list.Selected(), "B.TXT");
    settle(list);
    EXPECT_EQ(env.messages(), QStringList({"ERROR - \"B.TXT\" already exists !"}));
    EXPECT_EQ(bytesOf(t + "b.txt"), "bravo");
    EXPECT_EQ(bytesOf(t + "B.TXT"), "other bravo");

    // A trailing "/" is refused; blanks and non-ASCII letters are part of a name.
    env.boxes.events.clear();
    select({"b.txt"});
    list.RenameSelected();
    list.Edit(list.Selected(), "sub/");
    settle(list);
    // "sub" exists as a folder, yet the complaint is about the slash: the name is checked for
    // validity before it is compared with existing entries.
    EXPECT_EQ(env.messages(), QStringList({"ERROR - \"sub/\" is not a valid file name"}));
    select({"B.TXT"});
    list.RenameSelected();
    // The two blanks at the end must survive; trimming them would give the file another name than
    // the one typed.
    list.Edit(list.Selected(), QString::fromUtf8("Bücher  "));
    settle(list);
    EXPECT_EQ(bytesOf(t + QString::fromUtf8("Bücher  ")), "other bravo");
    EXPECT_GE(rowOf(list, QString::fromUtf8("Bücher  ")), 0);
    // Still the one message about "sub/", so the rename with blanks reported nothing.
    EXPECT_EQ(env.messages().size(), 1);

    // A read-only row (attribute letter R) gets no edit.
    env.boxes.events.clear();
    ::chmod(vcl::EncodeName(t + "c.txt").constData(), 0444);
    // Refreshes the list so that the row picks up the mode just changed on disk.
    list.UpdateFileList();
    settle(list);
    select({"c.txt"});
    list.RenameSelected();
    EXPECT_EQ(env.messages(), QStringList({"It's ReadOnly"}));
    EXPECT_EQ(QApplication::focusWidget(), nullptr);

    // A read-only list renames nothing either.
    env.boxes.events.clear();
    list.SetReadOnly(true);
    // b.txt itself is writable, so this refusal comes from the list's own setting. The message is
    // the same as for a read-only row.
    select({"b.txt"});
    list.RenameSelected();
    EXPECT_EQ(env.messages(), QStringList({"It's ReadOnly"}));
    EXPECT_FALSE(list.CanEdit(list.Selected()));
}

// A folder name is part of the tree, so the tree is rebuilt first and then sent back to the listed
// folder, which has not changed.
TEST_F(ListOperations, RenameOfAFolderReloadsTheLinkedTree)
{
    linkBoth();
    select({"sub"});
    list.RenameSelected();
    list.Edit(list.Selected(), "renamed");
    settle(list);
    EXPECT_TRUE(QFileInfo(t + "renamed/inner.txt").isFile());
    EXPECT_EQ(tree_.calls, QStringList({"tree.ReloadTree", "tree.OpenPath(" + t + ")"}));
}

TEST_F(ListOperations, RenameThroughTheCaptionEditor)
{
    // The real editor needs a visible list, as it is found through the keyboard focus.
    showList();
    select({"b.txt"});
    list.RenameSelected();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // Selects the whole old name so that the typed text replaces it, whatever part the editor had
    // selected.
    editor->selectAll();
    QTest::keyClicks(editor, "bee.txt");
    QTest::keyClick(editor, Qt::Key_Return);
    settle(list);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(t + "bee.txt"); }));
    EXPECT_EQ(bytesOf(t + "bee.txt"), "bravo");
    EXPECT_GE(rowOf(list, "bee.txt"), 0);
}

TEST_F(ListOperations, DeleteAsksForEachPathAndForgetsAPendingCut)
{
    linkBoth();
    select({"c.txt"});
    // Kind 2 is a cut. It leaves c.txt remembered for a later paste, and the delete below has to
    // forget it.
    list.CutCopy(2);
    ASSERT_EQ(list.PathList().size(), 1);
    select({"a.txt", "b.txt", "sub"});
    // The answers follow row order, not the order of selection: yes for sub, yes for a.txt and no
    // for b.txt.
    env.boxes.dialogAnswers = {vcl::mrYes, vcl::mrYes, vcl::mrNo};
    list.DeleteSelected();
    settle(list);
    EXPECT_EQ(env.questions(), QStringList({"Are you sure you want to move \"sub\" to the Trash?",
                                            "Are you sure you want to move \"a.txt\" to the Trash?",
                                            "Are you sure you want to move \"b.txt\" to the Trash?"}));
    EXPECT_FALSE(QFileInfo::exists(t + "a.txt"));
    EXPECT_EQ(bytesOf(t + "b.txt"), "bravo");
    EXPECT_FALSE(QFileInfo::exists(t + "sub"));
    // A folder goes to the trash with its contents.
    EXPECT_EQ(bytesOf(shell::HomeTrashDir() + "/files/sub/inner.txt"), "inner");
    EXPECT_EQ(captions(list), QStringList({"target", "b.txt", "c.txt", "photo.jpg", "readme.TXT"}));
    // The pending cut is dropped although c.txt was not among the deleted files.
    EXPECT_TRUE(list.PathList().isEmpty());
    EXPECT_EQ(picker_.calls, QStringList({"picker.ReloadTree", "picker.OpenPath(" + t + ")"}));
    env.boxes.events.clear();
    int key = Qt::Key_V;
    list.KeyDown(key, Qt::ControlModifier);  // nothing remembered: Ctrl+V does nothing
    EXPECT_TRUE(env.messages().isEmpty());
    EXPECT_EQ(bytesOf(t + "c.txt"), "charlie");
}

TEST_F(ListOperations, CutCopyAndPasteFilesOnly)
{
    select({"a.txt", "sub", "b.txt"});
    // The selection mixes files and a folder. The folder is left out with one message and the two
    // files are still remembered.
    list.CutCopy(2);
    EXPECT_EQ(env.messages(),
              QStringList({"ERROR - Folders can't be cut or copied \n                in this component"}));
    EXPECT_EQ(list.PathList(), QStringList({t + "a.txt", t + "b.txt"}));
    EXPECT_EQ(list.PasteKind(), 2);
    list.SetDirectory(t + "target");
    settle(list);
    list.PasteFiles();
    settle(list);
    EXPECT_EQ(captions(list), QStringList({".keep", "a.txt", "b.txt"}));
    EXPECT_FALSE(QFileInfo::exists(t + "a.txt"));
    EXPECT_EQ(bytesOf(t + "target/b.txt"), "bravo");
    // Once a cut has been pasted its sources are gone, so the list forgets their paths and the
    // next paste has nothing to do.
    EXPECT_TRUE(list.PathList().isEmpty());

    env.boxes.events.clear();
    list.PasteFiles();
    settle(list);
    EXPECT_EQ(env.messages(), QStringList({"No file(s) selected"}));

    // A copy keeps its source; pasting into the source's own folder is refused and changes nothing.
    list.SetDirectory(t);
    settle(list);
    select({"c.txt"});
    list.CutCopy(0);
    env.boxes.events.clear();
    list.PasteFiles();
    settle(list);
    ASSERT_EQ(env.messages().size(), 1);
    // The test compares just the beginning of the message, up to the reason for the refusal.
    EXPECT_TRUE(env.messages()[0].startsWith("ERROR - Can't copy \"c.txt\": the source and the target are the same"));
    EXPECT_EQ(bytesOf(t + "c.txt"), "charlie");
    // Selects and copies again, so that this paste does not depend on what the refused one left
    // remembered.
    select({"c.txt"});
    list.CutCopy(0);
    list.SetDirectory(t + "target");
    settle(list);
    list.PasteFiles();
    settle(list);
    EXPECT_EQ(bytesOf(t + "target/c.txt"), "charlie");
    EXPECT_EQ(bytesOf(t + "c.txt"), "charlie");
}

TEST_F(ListOperations, VolumeRowsAreOpenedButNeverDeletedCutOrRenamed)
{
    dir.write("vol/file.txt", "on the volume");
    // The volume list is scripted: the root, a ready fixed volume inside the test folder, and a
    // removable one whose last argument marks it as not ready.
    env.volumes->list = {volume("/", "", shell::dtFixed, 1 << 30, 1 << 29),
                         volume(t + "vol", "Vol", shell::dtFixed, 1 << 20, 1 << 19),
                         volume(t + "stick", "Stick", shell::dtRemovable, 0, 0, false)};
    list.SetDirectory("Drives");
    settle(list);
    // With every volume row selected, each of the following operations must pass without a
    // message, a question or a remembered path. A delete that got through here would hit a whole
    // volume.
    list.SelectAll();
    list.DeleteSelected();
    settle(list);
    list.CutCopy(2);
    EXPECT_TRUE(list.PathList().isEmpty());
    list.RenameSelected();
    list.ShowAttributesDialog();
    settle(list);
    EXPECT_TRUE(env.messages().isEmpty());
    EXPECT_TRUE(env.questions().isEmpty());
    EXPECT_EQ(bytesOf(t + "vol/file.txt"), "on the volume");

    list.ClearSelection();
    // A volume row's caption is the path in brackets followed by the label, with a blank in front
    // and two between.
    list.SetItemSelected(rowOf(list, " (" + t + "stick)  Stick"), true);
    list.OpenSelected();  // removable and not ready: reported, the list stays
    settle(list);
    EXPECT_TRUE(list.IsDriveView());
    ASSERT_EQ(env.messages().size(), 1);
    EXPECT_TRUE(env.messages()[0].startsWith("ERROR - There is no disk in Drive " + t + "stick"));
    list.ClearSelection();
    list.SetItemSelected(rowOf(list, " (" + t + "vol)  Vol"), true);
    list.OpenSelected();
    settle(list);
    EXPECT_EQ(list.Directory(), t + "vol/");
    EXPECT_EQ(captions(list), QStringList({"file.txt"}));
}

TEST_F(ListOperations, OpenViewAndFind)
{
    linkBoth();
    select({"a.txt"});
    list.OpenSelected();
    settle(list);
    select({"readme.TXT"});
    list.ViewSelected();
    select({"photo.jpg"});
    list.ViewSelected();
    // Viewing is limited to known extensions, and the comparison ignores case: readme.TXT is
    // opened and photo.jpg is not, so two calls are logged.
    EXPECT_EQ(env.launcher->calls, QStringList({"open " + t + "a.txt", "open " + t + "readme.TXT"}));
    EXPECT_EQ(TVornFileListView26::ViewExtensions().size(), 14);

    // The list was never shown in this test, so it cannot have the focus.
    list.FindFiles();  // without the focus: nothing
    EXPECT_EQ(env.launcher->calls.size(), 2);

    select({"sub"});
    list.OpenSelected();
    settle(list);
    EXPECT_EQ(list.Directory(), t + "sub/");
    // Opening a folder keeps both linked controls in step with the list, one OpenPath each.
    EXPECT_EQ(tree_.calls, QStringList({"tree.OpenPath(" + t + "sub/)"}));
    EXPECT_EQ(picker_.calls, QStringList({"picker.OpenPath(" + t + "sub/)"}));

    // From here on the recording launcher reports failure, while still logging the call.
    env.launcher->result = false;
    select({"inner.txt"});
    list.OpenSelected();
    settle(list);
    // The message names the file; the desktop still gets its full path.
    EXPECT_EQ(env.messages(), QStringList({"ERROR - Can't Open file  inner.txt"}));
    EXPECT_EQ(env.launcher->calls.last(), "open " + t + "sub/inner.txt");
}

// Answers the attributes dialog once it is shown: ticks the named boxes, then presses a button.
void answerAttributesDialog(const QStringList& toggle, const QString& button, QStringList* seen)
{
    // Must be called before the dialog is opened: ShowAttributesDialog blocks while the dialog is
    // up, and the timer fires inside the dialog's own event loop. The lambda copies the pointer to
    // the list of states, so that list has to outlive the dialog.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Set Attributes");
        EXPECT_EQ(dialog->size(), QSize(266, 172));
        // Compares the centres with a tolerance of 2 pixels, because halving odd sizes rounds.
        QPoint offCentre = dialog->geometry().center() - dialog->screen()->availableGeometry().center();
        EXPECT_LE(offCentre.manhattanLength(), 2) << "the dialog is centred on the screen";
        // Notes each box as name plus "+" or "-", with " (fixed)" if it is disabled, so "Archive-
        // (fixed)" is an unticked box that cannot be changed. This happens before any box is
        // clicked.
        for (auto* box : dialog->findChildren<QCheckBox*>())
            *seen << box->objectName() + (box->isChecked() ? "+" : "-") + (box->isEnabled() ? "" : " (fixed)");
        for (const QString& name : toggle)
            dialog->findChild<QCheckBox*>(name)->click();
        dialog->findChild<QPushButton*>(button)->click();
    });
}

TEST_F(ListOperations, AttributesDialogWritesOnlyChanges)
{
    // A chmod updates the change time even when it sets the same mode. Equal times before and
    // after therefore show that OK without a change wrote nothing.
    struct stat before {};
    ASSERT_EQ(::stat(vcl::EncodeName(t + "a.txt").constData(), &before), 0);
    QStringList seen;
    select({"a.txt"});
    answerAttributesDialog({}, "OK", &seen);
    list.ShowAttributesDialog();
    settle(list);
    EXPECT_EQ(seen, QStringList({"ReadOnly-", "Archive- (fixed)", "Hidden- (fixed)", "System- (fixed)"}));
    struct stat after {};
    ASSERT_EQ(::stat(vcl::EncodeName(t + "a.txt").constData(), &after), 0);
    EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);

    select({"a.txt"});
    answerAttributesDialog({"ReadOnly"}, "Cancel", &seen);
    list.ShowAttributesDialog();
    settle(list);
    // Root can write to read-only files, so for root this check proves nothing; the attribute
    // column on the next line decides.
    EXPECT_TRUE(QFileInfo(t + "a.txt").isWritable() || ::geteuid() == 0);
    EXPECT_EQ(list.Item(rowOf(list, "a.txt")).SubItems[3], "");

    select({"a.txt"});
    answerAttributesDialog({"ReadOnly"}, "OK", &seen);
    list.ShowAttributesDialog();
    settle(list);
    EXPECT_EQ(list.Item(rowOf(list, "a.txt")).SubItems[3], "R");

    // The helper appends to the list of states, so it is emptied here to make the first entry that
    // of the next dialog.
    seen.clear();
    select({"a.txt"});
    // The same click now clears the box, since the dialog opens with the file's current state:
    // ReadOnly is ticked.
    answerAttributesDialog({"ReadOnly"}, "OK", &seen);
    list.ShowAttributesDialog();
    settle(list);
    EXPECT_EQ(seen.first(), "ReadOnly+");
    EXPECT_EQ(list.Item(rowOf(list, "a.txt")).SubItems[3], "");
    EXPECT_TRUE(env.messages().isEmpty());

    // A change the file system refuses is reported and changes nothing.
    rtl::SysCalls calls;
    // Fails every chmod with EPERM, as for a file owned by somebody else. The row must then still
    // show no attribute letter.
    calls.chmod = [](const char*, mode_t) {
        errno = EPERM;
        return -1;
    };
    rtl::ScopedSysCalls refused(calls);
    select({"a.txt"});
    answerAttributesDialog({"ReadOnly"}, "OK", &seen);
    list.ShowAttributesDialog();
    settle(list);
    EXPECT_EQ(env.messages(), QStringList({"ERROR - Can't set attributes of file  a.txt"}));
    EXPECT_EQ(list.Item(rowOf(list, "a.txt")).SubItems[3], "");
}

TEST_F(ListOperations, KeysRunTheirOperations)
{
    showList();
    QStringList events;
    // This handler logs the keys that reach the inherited handling. Keys the list deals with
    // completely do not show up in it, as the Esc and F4 steps below check.
    list.OnKeyDown = [&](TVornFileListView26&, int& key, Qt::KeyboardModifiers) {
        events << QString("key %1").arg(key);
    };
    list.OnClick = [&](TVornFileListView26& l) {
        events << "click on " + (l.Selected() < 0 ? QString("-") : l.Item(l.Selected()).Caption);
    };
    QWidget* view = list.View();

    select({"c.txt"});
    // With Shift held as well, the shortcut must not fire: the modifiers have to match exactly.
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);  // not exactly Ctrl
    EXPECT_TRUE(list.PathList().isEmpty());
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(list.PathList(), QStringList({t + "c.txt"}));
    EXPECT_EQ(list.PasteKind(), 0);
    QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
    // Ctrl+X turns the remembered copy (kind 0) into a cut (kind 2), so the paste into target/
    // removes the source.
    EXPECT_EQ(list.PasteKind(), 2);
    list.SetDirectory(t + "target");
    settle(list);
    QTest::keyClick(list.View(), Qt::Key_V, Qt::ControlModifier);
    settle(list);
    EXPECT_EQ(bytesOf(t + "target/c.txt"), "charlie");
    EXPECT_FALSE(QFileInfo::exists(t + "c.txt"));
    list.SetDirectory(t);
    settle(list);
    select({"readme.TXT"});
    QTest::keyClick(view, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
    // Ctrl+O opens and Ctrl+F views; for a file with a viewable extension both end in the same
    // launcher call.
    EXPECT_EQ(env.launcher->calls, QStringList({"open " + t + "readme.TXT", "open " + t + "readme.TXT"}));

    events.clear();
    select({"b.txt"});
    QTest::keyClick(view, Qt::Key_Down);
    // An arrow key raises OnClick too, and at that moment Selected() is still the old row.
    EXPECT_EQ(events.first(), "click on b.txt");  // the click comes before the selection moves

    dir.write("new.txt", "n");
    QTest::keyClick(view, Qt::Key_F5);
    settle(list);
    EXPECT_GE(rowOf(list, "new.txt"), 0);

    // The answer is No, so the test checks that Delete asks, and new.txt stays.
    env.boxes.dialogAnswers = {vcl::mrNo};
    select({"new.txt"});
    QTest::keyClick(view, Qt::Key_Delete);
    settle(list);
    EXPECT_EQ(env.questions(), QStringList({"Are you sure you want to move \"new.txt\" to the Trash?"}));

    select({"sub"});
    QTest::keyClick(view, Qt::Key_Return);
    settle(list);
    EXPECT_EQ(list.Directory(), t + "sub/");
    QTest::keyClick(list.View(), Qt::Key_Backspace);
    settle(list);
    EXPECT_EQ(list.Directory(), t);

    // Esc and F4 with no picker linked end without the inherited handling (no OnKeyDown).
    events.clear();
    QTest::keyClick(list.View(), Qt::Key_Escape);
    QTest::keyClick(list.View(), Qt::Key_F4);
    EXPECT_TRUE(events.isEmpty()) << events.join(", ").toStdString();
    list.SetDirTreeCombo(&picker_);
    // Linking may already have called the picker, so its log starts empty for the two keys below.
    picker_.calls.clear();
    QTest::keyClick(list.View(), Qt::Key_F4);
    QTest::keyClick(list.View(), Qt::Key_Escape);
    // F4 toggles the picker's list and gives it the focus, Esc closes it. With a picker linked,
    // both keys also go on to OnKeyDown, which accounts for the two events below.
    EXPECT_EQ(picker_.calls, QStringList({"picker.ToggleDropDown", "picker.FocusDropDown", "picker.CloseDropDown"}));
    EXPECT_EQ(events.size(), 2);

    select({"b.txt"});
    QTest::keyClick(list.View(), Qt::Key_F2);
    EXPECT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(bytesOf(t + "b.txt"), "bravo");

    // F3 searches only while the list has the focus, so the window is activated and the focus
    // awaited first.
    QApplication::setActiveWindow(&list);
    list.View()->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.View()->hasFocus(); }));
    QTest::keyClick(list.View(), Qt::Key_F3);
    EXPECT_EQ(env.launcher->calls.last(), "find " + t);
    list.SetDirectory("Drives");
    settle(list);
    env.boxes.events.clear();
    QTest::keyClick(list.View(), Qt::Key_N, Qt::ControlModifier);
    // No folder can be created among the volumes, so Ctrl+N does not even ask for a name.
    EXPECT_TRUE(env.boxes.Of(Event::InputQuery).empty());
    QTest::keyClick(list.View(), Qt::Key_F3);  // the real launcher finds no folder "Drives" and fails
    EXPECT_EQ(env.launcher->calls.last(), "find Drives");
}

TEST_F(ListOperations, DoubleClickOpensOnlyWhenEnabled)
{
    int doubleClicks = 0;
    list.OnDblClick = [&](TVornFileListView26&) { ++doubleClicks; };
    select({"sub"});
    // While double clicks are off, neither the event is raised nor the folder opened.
    list.SetDblClickEnabled(false);
    list.DblClick();
    EXPECT_EQ(doubleClicks, 0);
    EXPECT_EQ(list.Directory(), t);
    list.SetDblClickEnabled(true);
    list.DblClick();
    EXPECT_EQ(doubleClicks, 1);
    // Directory() gives the new path at once, before the listing has been awaited with settle.
    EXPECT_EQ(list.Directory(), t + "sub/");
}

// Enter, or a Ctrl key the editor does not use, ends or passes through the caption edit without
// acting on the rows: the folder is renamed and not entered, the file renamed and not opened.
TEST_F(ListOperations, KeysDuringACaptionEditBelongToTheEdit)
{
    showList();
    // A null renamedTo means that the key belongs to the text and leaves the editor open. Ctrl+O
    // must not open b.txt, Ctrl+N must not ask for a folder, and Backspace must delete a letter
    // instead of going up a level.
    struct Case {
        const char* row;
        const char* typed;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* renamedTo;
    } cases[] = {
        {"sub", "folder renamed", Qt::Key_Return, Qt::NoModifier, "folder renamed"},
        {"a.txt", "file renamed.txt", Qt::Key_Enter, Qt::KeypadModifier, "file renamed.txt"},
        {"b.txt", "b2.txt", Qt::Key_O, Qt::ControlModifier, nullptr},
        {"b.txt", "b3.txt", Qt::Key_N, Qt::ControlModifier, nullptr},
        {"b.txt", "b4.txt", Qt::Key_Backspace, Qt::NoModifier, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        select({c.row});
        QTest::keyClick(list.View(), Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(list.IsEditing());
        editor->selectAll();
        QTest::keyClicks(editor, c.typed);
        QTest::keyClick(editor, c.key, c.modifiers);
        if (c.renamedTo) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(t + c.renamedTo); }));
            EXPECT_FALSE(list.IsEditing());
        } else {
            EXPECT_TRUE(list.IsEditing());
            // Cancels the edit, which is why b.txt keeps its name and can serve for three cases.
            QTest::keyClick(editor, Qt::Key_Escape);
        }
        // Gives a wrongly queued action the time to run, so that the checks below would catch it.
        QTest::qWait(20);
        EXPECT_EQ(list.Directory(), t);
        EXPECT_TRUE(env.launcher->calls.isEmpty());
        EXPECT_TRUE(env.boxes.Of(Event::InputQuery).empty());
        EXPECT_TRUE(list.CheckConsistency());
    }
    EXPECT_TRUE(QFileInfo(t + "folder renamed/inner.txt").isFile());
    EXPECT_EQ(bytesOf(t + "file renamed.txt"), "alpha");
    EXPECT_EQ(bytesOf(t + "b.txt"), "bravo");
}

// The published events the demos bind, and the list-view properties they set.
TEST_F(ListOperations, PublishedEventsAndProperties)
{
    showList();
    QStringList events;
    list.OnKeyUp = [&](TVornFileListView26&, int& key, Qt::KeyboardModifiers) { events << QString("up %1").arg(key); };
    list.OnKeyPress = [&](TVornFileListView26&, QChar& key) { events << QString("press ") + key; };
    list.OnMouseDown = [&](TVornFileListView26&, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
        events << QString("down %1 %2,%3").arg(int(b)).arg(x).arg(y);
    };
    list.OnMouseUp = [&](TVornFileListView26&, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
        events << QString("mouse up %1 %2,%3").arg(int(b)).arg(x).arg(y);
    };
    // Logs the first move alone, since the number of move events for one gesture is not fixed.
    list.OnMouseMove = [&](TVornFileListView26&, Qt::KeyboardModifiers, int, int) {
        if (!events.contains("move"))
            events << "move";
    };
    list.OnClick = [&](TVornFileListView26&) { events << "click"; };
    list.OnEnter = [&](TVornFileListView26&) { events << "enter"; };
    list.OnExit = [&](TVornFileListView26&) { events << "exit"; };

    QWidget* viewport = list.View()->viewport();
    QPoint at = list.View()->visualRect(list.View()->model()->index(1, 0)).center();
    // The view sends its events in viewport coordinates, but the handlers receive positions
    // relative to the list, so the expected point is converted.
    QPoint inList = viewport->mapTo(&list, at);
    QTest::mouseMove(viewport, at);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QString where = QString("%1,%2").arg(inList.x()).arg(inList.y());
    // OnClick comes between press and release reports, not after them. The 1 is the value of
    // Qt::LeftButton.
    EXPECT_EQ(events, QStringList({"move", "down 1 " + where, "click", "mouse up 1 " + where}))
        << events.join(", ").toStdString();

    events.clear();
    QTest::keyClick(list.View(), Qt::Key_X);
    QTest::keyClick(list.View(), Qt::Key_F5);
    settle(list);
    // X produces a character and so a press event as well as a key-up; F5 has no character and
    // yields the key-up alone.
    EXPECT_EQ(events,
              QStringList({"press x", QString("up %1").arg(int(Qt::Key_X)), QString("up %1").arg(int(Qt::Key_F5))}));

    // OnEditing can refuse an edit; OnInsert and OnDeletion see every row of a refill.
    list.OnEditing = [&](TVornFileListView26&, int, bool& allowEdit) { allowEdit = false; };
    select({"b.txt"});
    list.RenameSelected();
    EXPECT_FALSE(list.IsEditing());
    int inserted = 0, deleted = 0;
    list.OnInsert = [&](TVornFileListView26&, int) { ++inserted; };
    list.OnDeletion = [&](TVornFileListView26&, int) { ++deleted; };
    int before = list.ItemCount();
    list.UpdateFileList();
    settle(list);
    // A refill removes each old row and inserts each new one, with one event per row, even if the
    // folder has not changed.
    EXPECT_EQ(deleted, before);
    EXPECT_EQ(inserted, list.ItemCount());

    // Properties.
    EXPECT_FALSE(list.RowSelect());
    list.SetRowSelect(true);
    EXPECT_TRUE(list.RowSelect());
    // The icon style is shown by a QListView, so the view has to be fetched again after the
    // switch.
    list.SetViewStyle(vsIcon);
    auto* icons = qobject_cast<QListView*>(list.View());
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->flow(), QListView::LeftToRight);
    EXPECT_TRUE(icons->wordWrap());
    // Icons arranged on the left fill columns from top to bottom. The second value turns on
    // rearranging when the view is resized, and the third turns off the wrapping of names.
    list.SetIconOptions({iaLeft, true, false});
    EXPECT_EQ(icons->flow(), QListView::TopToBottom);
    EXPECT_FALSE(icons->wordWrap());
    EXPECT_EQ(icons->resizeMode(), QListView::Adjust);
    EXPECT_EQ(list.IconOptions(), (TIconOptions{iaLeft, true, false}));
}

// HotTrack shows the row under the mouse highlighted and selects nothing; without it the row
// under the mouse looks like any other.
TEST_F(ListOperations, HotTrackHighlightsTheRowUnderTheMouseWithoutSelecting)
{
    showList();
    list.ClearSelection();
    QWidget* viewport = list.View()->viewport();
    // Grabs the painted viewport and takes one pixel near the right end of the name cell at
    // mid-height. Comparing it between two rows shows a highlight without naming a colour.
    auto pixelOf = [&](int row) {
        QRect rect = list.View()->visualRect(list.View()->model()->index(row, 0));
        return viewport->grab().toImage().pixel(rect.right() - 4, rect.center().y());
    };
    auto hover = [&](int row) {
        QTest::mouseMove(viewport, list.View()->visualRect(list.View()->model()->index(row, 0)).center());
    };
    EXPECT_FALSE(list.HotTrack());
    hover(1);
    EXPECT_EQ(list.HotItem(), -1);
    EXPECT_EQ(pixelOf(1), pixelOf(2));

    list.SetHotTrack(true);
    // The mouse already rests on row 1, so it goes to row 2 first; coming back is then a real
    // move.
    hover(2);
    hover(1);
    EXPECT_EQ(list.HotItem(), 1);
    EXPECT_NE(pixelOf(1), pixelOf(2));
    EXPECT_EQ(list.SelCount(), 0);
    hover(3);
    EXPECT_EQ(list.HotItem(), 3);
    // Row 1 looks plain again, so the highlight has moved on instead of spreading.
    EXPECT_EQ(pixelOf(1), pixelOf(2));
    EXPECT_NE(pixelOf(3), pixelOf(2));
    EXPECT_EQ(list.SelCount(), 0);
    list.SetHotTrack(false);
    // Turning the setting off removes the highlight at once, without waiting for another mouse
    // move.
    EXPECT_EQ(pixelOf(3), pixelOf(2));
}

// OnChanging is asked for every row whose selected state a click, a key or a call would change;
// a row it refuses keeps its state, the others change.
TEST_F(ListOperations, OnChangingCanKeepARowAsItWas)
{
    showList();
    QStringList asked;
    QString refused = "b.txt";
    // The change starts out allowed; the handler refuses it for the name currently held in
    // refused, which the test switches later on.
    list.OnChanging = [&](TVornFileListView26& sender, int index, TItemChange change, bool& allowChange) {
        EXPECT_EQ(change, ctState);
        EXPECT_TRUE(allowChange);
        QString name = sender.Item(index).Caption;
        asked << name;
        allowChange = name != refused;
    };
    auto selectedNames = [&] {
        QStringList names;
        for (int row : list.SelectedRows())
            names << list.Item(row).Caption;
        return names;
    };
    auto click = [&](const QString& name) {
        QTest::mouseClick(list.View()->viewport(), Qt::LeftButton, {},
                          list.View()->visualRect(list.View()->model()->index(rowOf(list, name), 0)).center());
    };
    click("a.txt");
    EXPECT_EQ(selectedNames(), QStringList({"a.txt"}));
    EXPECT_EQ(asked, QStringList({"a.txt"}));
    asked.clear();
    click("b.txt");  // a.txt may go, b.txt may not come
    EXPECT_EQ(selectedNames(), QStringList());
    // One question for a.txt losing its selection and one for b.txt gaining it. Each row decides
    // for itself, so the result is an empty selection.
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked.contains("a.txt") && asked.contains("b.txt"));
    list.SelectAll();
    EXPECT_FALSE(selectedNames().contains("b.txt"));
    // Of the seven rows, six are selected; b.txt was refused.
    EXPECT_EQ(list.SelCount(), list.ItemCount() - 1);
    refused = "c.txt";  // now c.txt may not go
    list.ClearSelection();
    // The rule works in the other direction too: a row that may not change cannot be deselected by
    // a call either.
    EXPECT_EQ(selectedNames(), QStringList({"c.txt"}));
    QTest::keyClick(list.View(), Qt::Key_Down);
    EXPECT_TRUE(selectedNames().contains("c.txt"));
    EXPECT_TRUE(list.CheckConsistency());
}

// Dragging rows: automatically from a row with DragMode dmAutomatic, into another list that
// accepts the source in OnDragOver; refused or cancelled with Esc, nothing is dropped and the
// source learns there was no target.
TEST_F(ListOperations, DragsBetweenListsAndCancels)
{
    QWidget window;
    // The list is a member of the fixture and is lent to this window for the test. It has to be
    // taken out again at the end, because a QWidget deletes its children.
    list.setParent(&window);
    list.setGeometry(0, 0, 300, 300);
    TVornFileListView26 target(&window);
    target.setGeometry(310, 0, 300, 300);
    target.SetDirectory(t + "sub");
    settle(target);
    window.resize(620, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QStringList events;
    bool accept = true;
    list.OnStartDrag = [&](TVornFileListView26&, QObject*&) { events << "start"; };
    // The logged states are 0 for entering, 2 for moving and 1 for leaving. Each is logged once,
    // however many moves arrive. The handler accepts a drag from this list alone, and only while
    // accept is set.
    target.OnDragOver = [&](TVornFileListView26&, QObject* source, int, int, TDragState state, bool& a) {
        if (!events.contains(QString("over %1").arg(int(state))))
            events << QString("over %1").arg(int(state));
        a = accept && source == &list;
    };
    target.OnDragDrop = [&](TVornFileListView26&, QObject* source, int x, int y) {
        events << QString("drop %1,%2").arg(x).arg(y);
        EXPECT_EQ(source, &list);
    };
    list.OnEndDrag = [&](TVornFileListView26&, QObject* to, int, int) {
        events << (to == &target ? "end on target" : "end nowhere");
    };

    QWidget* from = list.View()->viewport();
    QPoint rowAt = list.View()->visualRect(list.View()->model()->index(rowOf(list, "a.txt"), 0)).center();
    // The pressed widget keeps receiving the mouse during a drag, so the point inside the target
    // is converted to the source's viewport coordinates.
    QPoint inTarget = from->mapFromGlobal(target.mapToGlobal(QPoint(100, 120)));
    auto drag = [&](bool esc) {
        events.clear();
        QTest::mousePress(from, Qt::LeftButton, {}, rowAt);
        // A short move beside the row gets the drag going; the next moves then take place over the
        // target.
        QTest::mouseMove(from, rowAt + QPoint(20, 0));
        QTest::mouseMove(from, inTarget);
        QTest::mouseMove(from, inTarget + QPoint(0, 5));
        // Esc is sent before the button is released, so the release must no longer count as a
        // drop.
        if (esc)
            QTest::keyClick(list.View(), Qt::Key_Escape);
        QTest::mouseRelease(from, Qt::LeftButton, {}, inTarget + QPoint(0, 5));
    };
    // DragMode dmManual (the default): a press and move select rows as always.
    drag(false);
    EXPECT_EQ(events, QStringList());
    EXPECT_FALSE(list.Dragging());

    // A drag moves no selection: only the pressed row is selected afterwards.
    list.ClearSelection();
    list.SetDragMode(dmAutomatic);
    drag(false);
    // The release is 5 pixels below the point (100, 120), so the drop arrives at 100,125 in the
    // target's own coordinates.
    EXPECT_EQ(events, QStringList({"start", "over 0", "over 2", "drop 100,125", "end on target"}));
    EXPECT_EQ(list.SelectedRows(), QList<int>({rowOf(list, "a.txt")}));

    accept = false;
    drag(false);
    // A refusing target still sees enter, move and leave, but no drop, and the source is told that
    // the drag ended nowhere.
    EXPECT_EQ(events, QStringList({"start", "over 0", "over 2", "over 1", "end nowhere"}));
    accept = true;
    drag(true);
    // Cancelling gives the same sequence although this target would have accepted.
    EXPECT_EQ(events, QStringList({"start", "over 0", "over 2", "over 1", "end nowhere"}));
    EXPECT_FALSE(list.Dragging());
    list.setParent(nullptr);
}

// OnEnter and OnExit: the focus comes into the list from another control and leaves it again;
// the caption editor and the views are inside the list.
TEST_F(ListOperations, EnterAndExitFollowTheFocusAcrossControls)
{
    QWidget window;
    auto* other = new QLineEdit(&window);
    other->setGeometry(0, 0, 100, 20);
    list.setParent(&window);
    list.setGeometry(0, 30, 600, 300);
    window.resize(600, 340);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    // The other control gets the focus before the handlers are set, so the log starts with the
    // focus outside the list.
    other->setFocus(Qt::OtherFocusReason);
    QStringList events;
    list.OnEnter = [&](TVornFileListView26&) { events << "enter"; };
    list.OnExit = [&](TVornFileListView26&) { events << "exit"; };
    QTest::keyClick(other, Qt::Key_Tab);
    EXPECT_TRUE(list.View()->hasFocus());
    select({"a.txt"});
    list.RenameSelected();
    // The caption editor has the focus now, which must not count as leaving the list; nor may its
    // closing count as entering again.
    ASSERT_TRUE(list.IsEditing());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(list.View()->hasFocus());
    other->setFocus(Qt::MouseFocusReason);
    list.setParent(nullptr);  // the fixture owns the list
    // One entry and one exit for the whole path: in by Tab, through the editor and back, and out
    // to the other control.
    EXPECT_EQ(events, QStringList({"enter", "exit"})) << events.join(", ").toStdString();
}

}  // namespace
