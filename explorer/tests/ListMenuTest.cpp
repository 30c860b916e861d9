// The file list's context menu and Send To: which items each selection enables, and what every
// item does, with scripted answers in a temporary tree; refused requests change no byte.
#include "explorer/VornFileExplorer26ListMenu.h"

#include "explorer/testsupport/ExplorerTestSupport.h"
#include "explorer/VornFileExplorer26ListView.h"
#include "platform/rtl/SysCalls.h"
#include "platform/shell/ShellSendTo.h"
#include "platform/shell/ShellTrash.h"
#include "platform/testsupport/FailingOpen.h"
#include "platform/vcl/Clipbrd.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using namespace explorertest;
using namespace vorn;

namespace {

// Answers the "Send to any folder" dialog: types `text` and presses `button`; with `thenText`
// set, answers the dialog that opens again after Browse too.
void answerSendToDialog(const QString& text, const QString& button, QStringList* seen)
{
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* edit = dialog->findChild<QLineEdit*>("SendToPath");
        ASSERT_NE(edit, nullptr);
        *seen << dialog->windowTitle() + ": [" + edit->text() + "]";
        if (!text.isNull()) {
            edit->selectAll();
            QTest::keyClicks(edit, text);
        }
        dialog->findChild<QPushButton*>(button)->click();
    });
}

struct FakeBrowser : shell::FolderBrowser {
    QString answer;
    QString Browse(QWidget*, const QString&, const QString&) override { return answer; }
};

class ListMenu : public ListFixture {
protected:
    void SetUp() override
    {
        const std::pair<const char*, std::string> files[] = {
            {"a.txt", "alpha"},
            {"b.txt", "bravo"},
            {"photo.jpg", "jpg"},
            {"pic.WMF", std::string("\xd7\xcd\xc6\x9a\0\0", 6)},  // a metafile's first bytes
            {"doc.rtf", "{\\rtf1\\ansi {\\b bold} plain\\par}"},
            {"binary.txt", std::string("a\0b", 3)},
            {"sub/inner.txt", "inner"},
            {"target/.keep", ""},
        };
        for (const auto& [name, bytes] : files)
            dir.write(name, bytes);
        env.volumes->list = {volume("/", "", shell::dtFixed, 1 << 30, 1 << 29)};
        list.SetDirectory(t);
        settle(list);
    }
    TVornFileListViewPopUp26& menu() { return *list.OwnPopupMenu(); }
    void select(const QStringList& names) { selectRows(list, names); }
    // Clicks an item as the user would after opening the menu.
    void click(const QString& name)
    {
        menu().UpdateEnabling();
        QAction* item = menu().Item(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        ASSERT_TRUE(item->isEnabled()) << name.toStdString();
        item->trigger();
        settle(list);  // the read an item may have started
    }
};

TEST_F(ListMenu, ItemsAndNamesAsTheOriginalBuiltThem)
{
    QStringList shown;
    for (QAction* item : menu().actions())
        shown << (item->isSeparator() ? "-" : item->text() + "=" + item->objectName());
    EXPECT_EQ(shown,
              QStringList({"&Open=ItemOpen", "&View=ItemView", "-", "Se&nd To=SubMenuSend", "-", "Cu&t=ItemOpCut",
                           "&Copy=ItemOpCopy", "&Paste=ItemOpPaste", "-", "&Rename=ItemRename", "&Delete=ItemDelete",
                           "-", "&Attributes ...=ItemFileAttr", "-", "&New Folder ...=ItemFolder"}));
    shown.clear();
    for (QAction* item : menu().SubMenuSend()->actions())
        shown << (item->isSeparator() ? "-" : item->text() + "=" + item->objectName());
    EXPECT_EQ(shown, QStringList({"Any Folder ...=Send_To0", "Clipboard as Contents=Send_To1",
                                  "Clipboard as FileName=Send_To2", "-"}));
    EXPECT_EQ(list.PopupMenu(), &menu());
    list.SetPopUpMenuEnabled(false);
    EXPECT_EQ(list.PopupMenu(), nullptr);
    list.SetPopUpMenuEnabled(true);
    EXPECT_EQ(list.PopupMenu(), &menu());
}

// The enabling table: which items each kind of selection leaves usable.
TEST_F(ListMenu, EnablingFollowsTheSelection)
{
    const QStringList all = {"ItemOpen",    "ItemView",   "SubMenuSend", "ItemOpCut",    "ItemOpCopy",
                             "ItemOpPaste", "ItemRename", "ItemDelete",  "ItemFileAttr", "ItemFolder",
                             "Send_To0",    "Send_To1",   "Send_To2"};
    const QStringList rowCommands = {"ItemOpen",     "SubMenuSend", "ItemOpCut", "ItemOpCopy", "ItemDelete",
                                     "ItemFileAttr", "ItemFolder",  "Send_To0",  "Send_To2"};
    struct Case {
        const char* what;
        QStringList rows;
        bool pending;  // a cut or copy remembered
        bool drives;   // the drives view
        QStringList enabled;
    } cases[] = {
        {"nothing", {}, false, false, {"ItemFolder"}},
        {"nothing, paths remembered", {}, true, false, {"ItemOpPaste", "ItemFolder"}},
        {"one text file", {"a.txt"}, false, false, rowCommands + QStringList{"ItemView", "ItemRename", "Send_To1"}},
        {"one picture of no view type", {"photo.jpg"}, false, false, rowCommands + QStringList{"ItemRename"}},
        {"one metafile", {"pic.WMF"}, false, false, rowCommands + QStringList{"ItemRename", "Send_To1"}},
        {"two files", {"a.txt", "b.txt"}, false, false, rowCommands},
        {"one folder", {"sub"}, false, false, rowCommands + QStringList{"ItemRename"}},
        {"a volume", {" (/)"}, false, true, {"ItemOpen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.drives) {
            list.SetDirectory("Drives");
            settle(list);
            ASSERT_EQ(list.ItemCount(), 1);
            list.SetItemSelected(0, true);
        } else {
            list.SetDirectory(t);
            settle(list);
            select(c.rows);
        }
        if (c.pending) {
            select({"a.txt"});
            list.CutCopy(0);
            list.ClearSelection();
        }
        menu().UpdateEnabling();
        QStringList enabled;
        for (const QString& name : all)
            if (menu().Item(name)->isEnabled())
                enabled << name;
        QStringList expected;
        for (const QString& name : all)
            if (c.enabled.contains(name))
                expected << name;
        EXPECT_EQ(enabled, expected) << enabled.join(" ").toStdString();
        list.ClearSelection();
        list.CutCopy(0);  // forgets what was remembered
    }
}

// A right click opens the menu 10 pixels right of and below the mouse; the keys run its items.
TEST_F(ListMenu, ARightClickShowsTheMenuAndItsKeysRunTheItems)
{
    showList();
    QWidget* viewport = list.View()->viewport();
    QPoint at = list.View()->visualRect(list.View()->model()->index(rowOf(list, "a.txt"), 0)).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu().isVisible(); }));
    EXPECT_EQ(menu().pos(), viewport->mapToGlobal(at) + QPoint(10, 10));
    EXPECT_FALSE(menu().Item("ItemOpPaste")->isEnabled());
    QTest::keyClick(&menu(), Qt::Key_C);  // &Copy
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menu().isVisible(); }));
    EXPECT_EQ(list.PathList(), QStringList({t + "a.txt"}));
}

TEST_F(ListMenu, EachItemRunsItsOperation)
{
    // Open and View.
    select({"a.txt"});
    click("ItemOpen");
    click("ItemView");
    EXPECT_EQ(env.launcher->calls, QStringList({"open " + t + "a.txt", "open " + t + "a.txt"}));
    // Cut, Paste into target/, Copy.
    select({"a.txt"});
    click("ItemOpCut");
    list.SetDirectory(t + "target");
    settle(list);
    click("ItemOpPaste");
    EXPECT_EQ(bytesOf(t + "target/a.txt"), "alpha");
    EXPECT_FALSE(QFileInfo::exists(t + "a.txt"));
    select({"a.txt"});
    click("ItemOpCopy");
    list.SetDirectory(t);
    settle(list);
    click("ItemOpPaste");
    EXPECT_EQ(bytesOf(t + "a.txt"), "alpha");
    EXPECT_EQ(bytesOf(t + "target/a.txt"), "alpha");
    // Rename starts the caption editor.
    showList();
    select({"b.txt"});
    click("ItemRename");
    EXPECT_TRUE(list.IsEditing());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Delete goes to the private trash.
    select({"b.txt"});
    env.boxes.dialogAnswers = {vcl::mrYes};
    click("ItemDelete");
    EXPECT_FALSE(QFileInfo::exists(t + "b.txt"));
    EXPECT_EQ(bytesOf(shell::HomeTrashDir() + "/files/b.txt"), "bravo");
    // New Folder asks for the name.
    env.boxes.inputAnswers = {{true, "made"}};
    click("ItemFolder");
    EXPECT_TRUE(QFileInfo(t + "made").isDir());
    // Attributes: the dialog opens on the row.
    select({"a.txt"});
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Set Attributes");
        dialog->reject();
    });
    click("ItemFileAttr");
    EXPECT_EQ(env.messages(), QStringList({"Are you sure you want to move \"b.txt\" to the Trash?"}));
}

TEST_F(ListMenu, SendToAnyFolderTypedOrBrowsed)
{
    QStringList seen;
    // Typed, without a trailing slash: every selected row goes, folders with their contents;
    // a pending cut is forgotten.
    select({"b.txt"});
    list.CutCopy(2);
    select({"a.txt", "sub"});
    answerSendToDialog(t + "target", "OK", &seen);
    click("Send_To0");
    EXPECT_EQ(seen, QStringList({"Send to any folder: []"}));
    EXPECT_EQ(bytesOf(t + "target/a.txt"), "alpha");
    EXPECT_EQ(bytesOf(t + "target/sub/inner.txt"), "inner");
    EXPECT_EQ(bytesOf(t + "a.txt"), "alpha");
    EXPECT_TRUE(list.PathList().isEmpty());
    list.PasteFiles();
    settle(list);
    EXPECT_EQ(env.messages(), QStringList({"No file(s) selected"}));

    // "~" is the home folder.
    env.boxes.events.clear();
    QDir().mkpath(QDir::homePath() + "/inbox");
    select({"b.txt"});
    answerSendToDialog("~/inbox", "OK", &seen);
    click("Send_To0");
    EXPECT_EQ(bytesOf(QDir::homePath() + "/inbox/b.txt"), "bravo");

    // Browse, then OK on the folder it chose; Cancel copies nothing.
    auto browser = std::make_shared<FakeBrowser>();
    shell::ScopedFolderBrowser browsing(browser);
    browser->answer = t + "sub";
    seen.clear();
    select({"b.txt"});
    answerSendToDialog(QString(), "Browse", &seen);
    QTimer::singleShot(50, [&] { answerSendToDialog(QString(), "OK", &seen); });
    click("Send_To0");
    EXPECT_EQ(seen, QStringList({"Send to any folder: []", "Send to any folder: [" + t + "sub/]"}));
    EXPECT_EQ(bytesOf(t + "sub/b.txt"), "bravo");
    answerSendToDialog(t + "target/", "Cancel", &seen);
    select({"photo.jpg"});
    click("Send_To0");
    EXPECT_FALSE(QFileInfo::exists(t + "target/photo.jpg"));
    EXPECT_EQ(env.messages(), QStringList());
}

// A relative folder is taken in the listed folder, whatever the process's current folder is.
TEST_F(ListMenu, SendToAnyFolderTypedRelative)
{
    dir.write("target/deeper/.keep", "");
    QStringList seen;
    struct Case {
        QString typed;
        QString copy;
    } cases[] = {
        {"target", t + "target/a.txt"},
        {"./target/deeper/", t + "target/deeper/a.txt"},
        {"sub/../target/deeper", t + "target/deeper/a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        env.boxes.events.clear();
        QFile::remove(c.copy);
        select({"a.txt"});
        answerSendToDialog(c.typed, "OK", &seen);
        click("Send_To0");
        EXPECT_EQ(env.messages(), QStringList());
        EXPECT_EQ(bytesOf(c.copy), "alpha");
    }
}

// Copies into themselves, onto themselves or to a folder that is not there change no byte.
TEST_F(ListMenu, RefusedSendsLeaveEveryByteInPlace)
{
    const auto before = snapshot(t);
    QStringList seen;
    struct Case {
        QStringList rows;
        QString folder;
        const char* message;
    } cases[] = {
        {{"sub"}, t + "sub", "ERROR - Can't copy \"sub\""},         // a folder into itself
        {{"a.txt"}, t, "ERROR - Can't copy \"a.txt\""},             // a file onto itself
        {{"a.txt"}, t + "nothere", "ERROR - Can't find folder  "},  // no such folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        env.boxes.events.clear();
        select(c.rows);
        answerSendToDialog(c.folder, "OK", &seen);
        click("Send_To0");
        ASSERT_EQ(env.messages().size(), 1);
        EXPECT_TRUE(env.messages().first().startsWith(c.message)) << env.messages().first().toStdString();
        EXPECT_EQ(snapshot(t), before);
    }
}

TEST_F(ListMenu, ClipboardAsContentsAndAsFileNames)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    select({"a.txt"});
    click("Send_To1");
    EXPECT_EQ(clipboard->text(), "alpha");
    select({"pic.WMF"});
    click("Send_To1");
    EXPECT_EQ(vcl::Clipboard().GetAsBytes(vcl::RegisterClipboardFormat("image/x-wmf")),
              QByteArray("\xd7\xcd\xc6\x9a\0\0", 6));
    select({"doc.rtf"});
    click("Send_To1");
    EXPECT_EQ(clipboard->mimeData()->data("text/rtf"), "{\\rtf1\\ansi {\\b bold} plain\\par}");
    EXPECT_EQ(clipboard->text().trimmed(), "bold plain");

    // Not text, not a picture, too large or unreadable: refused, the clipboard keeps what it had.
    select({"binary.txt"});
    click("Send_To1");
    std::string big(16 * 1024 * 1024 + 1, 'x');
    dir.write("big.txt", big);
    dir.write("fake.BMP", "not a bitmap");
    list.UpdateFileList();
    settle(list);
    select({"big.txt"});
    click("Send_To1");
    select({"fake.BMP"});
    click("Send_To1");
    {
        rtl::ScopedSysCalls unreadable(testsupport::FailingOpen((t + "a.txt").toStdString(), EIO));
        select({"a.txt"});
        click("Send_To1");
    }
    EXPECT_EQ(env.messages(),
              QStringList({"ERROR - \"binary.txt\" is not a text file",
                           "ERROR - \"big.txt\" is too large for the Clipboard (more than 16 MB)",
                           "ERROR - \"fake.BMP\" is not a picture",
                           "ERROR - Can't read file  a.txt\n" + QString::fromLocal8Bit(std::strerror(EIO))}));
    EXPECT_EQ(clipboard->text().trimmed(), "bold plain");

    // Names: the rows' paths in row order, as lines and as file URLs.
    select({"sub", "a.txt", "b.txt"});
    click("Send_To2");
    QStringList rows;
    for (int row : list.SelectedRows())
        rows << list.Item(row).SubItems[4];
    EXPECT_EQ(clipboard->text(), rows.join("\r\n"));
    QList<QUrl> urls = clipboard->mimeData()->urls();
    ASSERT_EQ(urls.size(), 3);
    EXPECT_EQ(urls[0].toLocalFile(), RemoveBackslash(rows[0]));
}

// The Send To folder's targets: folders, a removable volume, a program by a .desktop file with
// field codes, for a file whose name holds blanks and quotes.
TEST_F(ListMenu, SendToTargetsOfTheSendToFolder)
{
    const QString odd = "my \"odd\" file's name.txt";
    dir.write(odd.toStdString(), "odd");
    dir.write("stick/.keep", "");
    QString sendTo = shell::SendToFolder();
    ASSERT_FALSE(sendTo.isEmpty());
    QFile::link(t + "target", sendTo + "/Backup");
    auto writeEntry = [&](const QString& name, const QByteArray& text) {
        QFile f(sendTo + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    writeEntry("editor.desktop", "[Desktop Entry]\nType=Application\nName=Editor\nExec=myeditor --title %c %f\n");
    writeEntry("stick.desktop",
               "[Desktop Entry]\nType=Link\nName=Stick\nURL=" + QUrl::fromLocalFile(t + "stick").toEncoded() + "\n");
    env.volumes->list << volume(t + "stick", "STICK", shell::dtRemovable, 1 << 20, 1 << 19, false);

    TVornFileListView26 sender;  // reads the Send To folder as it is now
    sender.SetDirectory(t);
    settle(sender);
    auto& popup = *sender.OwnPopupMenu();
    QStringList captions;
    for (QAction* item : popup.SubMenuSend()->actions())
        captions << item->text() + "=" + item->objectName();
    EXPECT_EQ(captions, QStringList({"Any Folder ...=Send_To0", "Clipboard as Contents=Send_To1",
                                     "Clipboard as FileName=Send_To2", "=", "Backup=Send_To4", "Editor=Send_To5",
                                     "Stick=Send_To6"}));
    auto send = [&](const QStringList& names, const char* item) {
        sender.ClearSelection();
        for (const QString& name : names)
            sender.SetItemSelected(rowOf(sender, name), true);
        popup.UpdateEnabling();
        ASSERT_TRUE(popup.Item(item)->isEnabled());
        popup.Item(item)->trigger();
        settleOperations();
    };
    send({"a.txt", "sub"}, "Send_To4");
    EXPECT_EQ(bytesOf(t + "target/a.txt"), "alpha");
    EXPECT_EQ(bytesOf(t + "target/sub/inner.txt"), "inner");

    send({odd}, "Send_To5");
    EXPECT_EQ(env.launcher->calls, QStringList({"start myeditor [--title|Editor|" + t + odd + "] in " + t}));

    // The stick does not answer: the not-ready message, nothing copied; once it answers, copied.
    send({"b.txt"}, "Send_To6");
    EXPECT_FALSE(QFileInfo::exists(t + "stick/b.txt"));
    ASSERT_EQ(env.messages().size(), 1);
    EXPECT_TRUE(env.messages().first().startsWith("ERROR - There is no disk in Drive"))
        << env.messages().first().toStdString();
    env.volumes->list.last().ready = true;
    send({"b.txt"}, "Send_To6");
    EXPECT_EQ(bytesOf(t + "stick/b.txt"), "bravo");
}

// A program's .desktop file shows the icon its Icon= names: a theme name (with or without the
// file's extension), a file in a "pixmaps" data folder, or a path; an icon found nowhere, none.
TEST_F(ListMenu, SendToProgramsShowTheIconTheirEntryNames)
{
    QString sendTo = shell::SendToFolder();
    ASSERT_FALSE(sendTo.isEmpty());
    QString pixmaps = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/pixmaps";
    ASSERT_TRUE(QDir().mkpath(pixmaps));
    QImage square(16, 16, QImage::Format_ARGB32);
    square.fill(Qt::red);
    ASSERT_TRUE(square.save(pixmaps + "/vornlocal.png"));
    ASSERT_TRUE(square.save(t + "own icon.png"));
    struct Case {
        const char* file;
        QString icon;
        bool shown;
    } cases[] = {
        {"a-theme.desktop", "accessories-text-editor", true},
        {"b-extension.desktop", "accessories-text-editor.png", true},
        {"c-pixmaps.desktop", "vornlocal", true},
        {"d-path.desktop", t + "own icon.png", true},
        {"e-nowhere.desktop", "no-such-icon-anywhere", false},
        {"f-none.desktop", "", false},
    };
    for (const Case& c : cases) {
        QFile f(sendTo + "/" + c.file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Desktop Entry]\nType=Application\nName=" + QByteArray(c.file) +
                "\nExec=prog %f\nIcon=" + c.icon.toUtf8() + "\n");
    }
    TVornFileListView26 sender;  // reads the Send To folder as it is now
    sender.SetDirectory(t);
    settle(sender);
    for (const Case& c : cases) {
        QAction* item = nullptr;
        for (QAction* action : sender.OwnPopupMenu()->SubMenuSend()->actions())
            if (action->text() == c.file)
                item = action;
        ASSERT_NE(item, nullptr) << c.file;
        EXPECT_EQ(!item->icon().isNull(), c.shown) << c.file;
    }
}

}  // namespace
