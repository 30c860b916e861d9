// Names the file system holds that are not plain text: bytes that are not UTF-8, control
// characters, 255-byte names; and folders that cannot be read.
#include "explorer/VornFileExplorer26ListView.h"

#include "explorer/testsupport/ExplorerTestSupport.h"
#include "platform/shell/ShellSendTo.h"
#include "platform/testsupport/FailingOpen.h"
#include "platform/vcl/FileNames.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace explorertest;
using namespace vorn;

namespace {

// Fixture that creates, reads and finds files by their raw bytes, so a name that is no valid text
// never passes through a QString on the way to the disk. The list under test is then compared with
// those bytes.
class ListNames : public ListFixture {
protected:
    // The test folder's path in the file system's bytes. It ends in a slash, so a name can be
    // appended directly.
    QByteArray root_ = vcl::EncodeName(t);

    // Goes through open() instead of Qt's file classes so that the name reaches the kernel byte
    // for byte. A failed ASSERT leaves this helper, not the test that called it.
    void make(const QByteArray& name, const QByteArray& bytes)
    {
        int fd = ::open((root_ + name).constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << errno;
        ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(fd);
    }
    // Returns at most 256 bytes, enough for the short contents used here. Any failure to open
    // gives "<missing>", which the tests use as the sign that a file is gone; a failed read gives
    // an empty array.
    QByteArray read(const QByteArray& name)
    {
        int fd = ::open((root_ + name).constData(), O_RDONLY);
        if (fd < 0)
            return "<missing>";
        char buffer[256];
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        ::close(fd);
        return QByteArray(buffer, n < 0 ? 0 : int(n));
    }
    // Encodes each caption back to bytes before comparing, so a row is found only if its caption
    // still holds the exact name. Returns -1 when no row matches.
    int rowOfBytes(const QByteArray& name)
    {
        for (int i = 0; i < list.ItemCount(); ++i)
            if (vcl::EncodeName(list.Item(i).Caption) == name)
                return i;
        return -1;
    }
    // The text the view paints for the name column. It can differ from Caption, which keeps what
    // is needed to get back to the bytes.
    QString shown(int row) { return list.View()->model()->index(row, 0).data().toString(); }
};

TEST_F(ListNames, EveryNameIsListedShownReadablyAndHandledByItsBytes)
{
    // The three names are a byte that is not UTF-8 (shown as U+FFFD), a line feed (shown as the
    // symbol U+240A) and 251 + 4 = 255 bytes of plain letters, shown unchanged.
    struct Case {
        QByteArray name;
        QString shown;
    } cases[] = {
        {"caf\xe9.txt", QString::fromUtf8("caf\uFFFD.txt")},
        {"two\nlines.txt", QString::fromUtf8("two\u240Alines.txt")},
        {QByteArray(251, 'L') + ".txt", QString(251, u'L') + ".txt"},
    };
    dir.write("target/.keep", "");
    for (const Case& c : cases)
        make(c.name, "content of " + c.name.left(4));
    list.SetDirectory(t);
    settle(list);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.left(8).toStdString());
        env.boxes.events.clear();
        int row = rowOfBytes(c.name);
        ASSERT_GE(row, 0);
        EXPECT_EQ(shown(row), c.shown);
        EXPECT_EQ(list.Item(row).SubItems[1], "plain text document");
        // The size column. "content of " has 11 bytes and each name gives its first 4, so every
        // file here has 15.
        EXPECT_EQ(list.Item(row).SubItems[0], QString::number(11 + std::min<int>(4, c.name.size())));

        // Open: the desktop gets the real bytes.
        list.ClearSelection();
        list.SetItemSelected(row, true);
        list.OpenSelected();
        settle(list);
        ASSERT_FALSE(env.launcher->calls.isEmpty());
        // The recorded call reads "open " plus the path; mid(5) drops that word, and encoding the
        // rest must give the original bytes.
        EXPECT_EQ(vcl::EncodeName(env.launcher->calls.last().mid(5)), root_ + c.name);

        // Copy into target/ and back under the same bytes.
        list.CutCopy(0);
        list.SetDirectory(t + "target");
        settle(list);
        list.PasteFiles();
        settle(list);
        // The paste ran with kind 0, a copy, so the original stays in the test folder for the
        // rename and delete steps below.
        EXPECT_EQ(read("target/" + c.name), "content of " + c.name.left(4));
        list.SetDirectory(t);
        settle(list);

        // Rename with the editor's text left as it was: nothing changes.
        row = rowOfBytes(c.name);
        list.ClearSelection();
        list.SetItemSelected(row, true);
        list.RenameSelected();
        // The editor offers the readable text, which for the first two names is not the real name.
        // Handing it back unchanged must count as no rename; otherwise the file would end up with
        // the replacement character in its name.
        list.Edit(row, c.shown);
        settle(list);
        EXPECT_EQ(read(c.name), "content of " + c.name.left(4));
        EXPECT_TRUE(env.messages().isEmpty()) << env.messages().join("; ").toStdString();

        // Delete: to the trash by its bytes.
        row = rowOfBytes(c.name);
        list.ClearSelection();
        list.SetItemSelected(row, true);
        env.boxes.dialogAnswers = {vcl::mrYes};
        list.DeleteSelected();
        settle(list);
        EXPECT_EQ(read(c.name), "<missing>");
        EXPECT_EQ(rowOfBytes(c.name), -1);
        // The question shows the readable form, although the deletion itself works on the bytes.
        EXPECT_EQ(env.questions(), QStringList({"Are you sure you want to move \"" + c.shown + "\" to the Trash?"}));
    }
    // A rename onto an existing name reports both readably, by the entry it concerns.
    list.SetDirectory(t + "target");
    settle(list);
    // The loop deleted the originals, but the copies pasted into target/ are still there and serve
    // for this part.
    int row = rowOfBytes("caf\xe9.txt");
    ASSERT_GE(row, 0);
    list.SetItemSelected(row, true);
    list.RenameSelected();
    list.Edit(row, "renamed.txt");
    settle(list);
    EXPECT_EQ(read("target/renamed.txt"), "content of caf\xe9");
    env.boxes.events.clear();
    row = rowOfBytes("two\nlines.txt");
    list.ClearSelection();
    list.SetItemSelected(row, true);
    list.RenameSelected();
    list.Edit(row, "renamed.txt");
    settle(list);
    EXPECT_EQ(env.messages(), QStringList({"ERROR - \"renamed.txt\" already exists !"}));
}

// Send To a program and "Clipboard as FileName" hand on each name by its bytes: the program (a
// target that writes the arguments it got) receives the path's bytes, and the clipboard's file
// URL percent-encodes each byte.
TEST_F(ListNames, SendToAProgramAndTheClipboardHandOnTheExactBytes)
{
    const QByteArray names[] = {"bad\xff\xfename.txt", "caf\xe9.txt", "caf\xc3\xa9.txt", "two\nlines.txt",
                                QByteArray(250, 'L') + "\xff.txt"};
    // 250 letters, one invalid byte and ".txt" make 255 bytes, so a name that grew in any
    // conversion would no longer fit.
    ASSERT_EQ(names[4].size(), 255);
    QByteArray out = root_ + "received";
    // Tells the helper program where to write its arguments; the started process inherits the
    // environment.
    qputenv("ARGDUMP_OUT", out);
    QString sendTo = shell::SendToFolder();
    QFile entry(sendTo + "/dump.desktop");
    // Removes the desktop entry on every way out of the test, including the early return of a
    // failed ASSERT.
    struct Remove {
        QFile& file;
        ~Remove() { file.remove(); }
    } remove{entry};
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Dump\nExec=" ARGDUMP " %f\n");
    entry.close();
    // Puts a real launcher in place for this test, because the program has to run and report what
    // it received.
    shell::ScopedLauncher real(std::make_shared<shell::Launcher>());
    for (const QByteArray& name : names)
        make(name, "x");
    list.SetDirectory(t);
    settle(list);
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.toStdString());
        int row = rowOfBytes(name);
        ASSERT_GE(row, 0);
        list.ClearSelection();
        list.SetItemSelected(row, true);
        list.SendToTarget(sendTo + "/dump.desktop");
        // The program runs as a separate process, so the test polls for its output file every 10
        // ms and gives up after 20 seconds.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (::access(out.constData(), F_OK) != 0 && std::chrono::steady_clock::now() < until)
            QThread::msleep(10);
        // The arguments are separated by NUL bytes, the one separator that cannot occur in a path;
        // a line feed would split the fourth name.
        QList<QByteArray> received = bytesOf(QString::fromUtf8(out)).split('\0');
        ::unlink(out.constData());
        ASSERT_GE(received.size(), 2);
        EXPECT_EQ(received[0], root_.chopped(1));  // the file's folder
        EXPECT_EQ(received[1], root_ + name);

        list.SendToSpecial(2);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_TRUE(data);
        // A URI list holds one URL per line, so an unencoded line feed in a name would show up
        // here as a second line.
        QList<QByteArray> lines = data->data("text/uri-list").trimmed().split('\n');
        ASSERT_EQ(lines.size(), 1);
        QByteArray url = lines[0].trimmed();
        ASSERT_TRUE(url.startsWith("file://"));
        EXPECT_EQ(QByteArray::fromPercentEncoding(url.mid(7)), root_ + name);
        // The plain text beside the URL is meant for reading and carries the display form of the
        // path, not its bytes.
        EXPECT_EQ(data->text(), vcl::DisplayName(vcl::DecodeName(root_ + name)));
    }
    EXPECT_TRUE(env.messages().isEmpty()) << env.messages().join("; ").toStdString();
    // The environment belongs to the whole process, so the variable is taken out again for the
    // tests that follow.
    qunsetenv("ARGDUMP_OUT");
}

// Starts from a folder with a listed and selected row, so that leftovers of the previous listing
// would be noticed after the failure.
TEST_F(ListNames, AnUnreadableFolderIsReportedAndListsNothing)
{
    dir.write("locked/inner.txt", "x");
    dir.write("open/a.txt", "x");
    // The refusal is injected instead of set with chmod, since permission bits do not stop a test
    // run as root.
    rtl::ScopedSysCalls inject(testsupport::FailingOpen((root_ + "locked/").toStdString()));
    list.SetDirectory(t + "open");
    settle(list);
    list.SetItemSelected(0, true);
    list.SetDirectory(t + "locked");
    settle(list);
    // The list moves to the folder although it cannot be read, and adds the closing slash to its
    // path.
    EXPECT_EQ(list.Directory(), t + "locked/");
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_TRUE(list.CheckConsistency());
    EXPECT_EQ(env.messages(), QStringList({"ERROR - Can't read folder  " + t + "locked/\nPermission denied"}));
}

// Zero is a valid time stamp and must not be taken for "no date", which would leave the column
// empty.
TEST_F(ListNames, ATimeOfExactlyZeroIsADate)
{
    make("epoch.txt", "");
    struct timespec epoch[2] = {{0, 0}, {0, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (root_ + "epoch.txt").constData(), epoch, 0), 0);
    list.SetDirectory(t);
    settle(list);
    ASSERT_EQ(list.ItemCount(), 1);
    // The expected text is built in local time, so the test holds in any time zone: 01/01/1970
    // 00:00 at UTC, but 12/31/1969 19:00 five hours west of it.
    QDateTime local = QDateTime::fromSecsSinceEpoch(0).toLocalTime();
    EXPECT_EQ(list.Item(0).SubItems[2], local.toString("MM/dd/yyyy HH:mm"));
}

}  // namespace
