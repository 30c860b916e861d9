// The freedesktop trash: layout, .trashinfo contents, name collisions, no orphans on failure.
#include "platform/shell/ShellTrash.h"

#include "platform/testsupport/ShellTestSupport.h"
#include "platform/rtl/SysCalls.h"
#include "platform/vcl/FileNames.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace shelltest;

namespace {

// Items to be trashed live in the temporary folder, while trash_ is the home trash as
// XDG_DATA_HOME gives it when the fixture is made. Tests that need a failure or a second device
// put their own functions in place of the system calls for as long as a ScopedSysCalls object
// lives.
class ShellTrash : public ::testing::Test {
protected:
    testsupport::TempDir dir_{"trash"};
    QString root_ = q(dir_.path());
    QString trash_ = shell::HomeTrashDir();
};

TEST_F(ShellTrash, HomeTrashFollowsXdgDataHome)
{
    EXPECT_EQ(trash_, vcl::DecodeName(qgetenv("XDG_DATA_HOME")) + "/Trash");
}

TEST_F(ShellTrash, WritesTheInfoFileFirstAndThenMovesTheItem)
{
    dir_.write("Grüße & 100%.txt", "content");
    QString path = root_ + QString::fromUtf8("/Grüße & 100%.txt");
    QString infoSeenAtRename;
    rtl::SysCalls calls;
    // Taken before the replacement is installed, so that it can pass the call on to the function
    // it replaces and not to itself.
    auto realRename = rtl::Sys().renameNoReplace;
    calls.renameNoReplace = [&](const char* from, const char* to) {
        // The target's file name also gives the info file's name, so the info can be read at the
        // very moment before the move.
        QString name = QFileInfo(vcl::DecodeName(to)).fileName();
        infoSeenAtRename = QString::fromUtf8(bytesOf(trash_ + "/info/" + name + ".trashinfo"));
        return realRename(from, to);
    };
    rtl::ScopedSysCalls watch(calls);

    shell::TrashOutcome outcome;
    // DeletionDate has whole seconds only. An item trashed at 12:00:00.7 is recorded as 12:00:00,
    // which would lie before a start time of 12:00:00.5; one second of slack allows for that.
    QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(shell::MoveToTrash(path, &outcome)) << outcome.error;
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(outcome.trashDir, trash_);
    EXPECT_EQ(outcome.trashedAs, trash_ + QString::fromUtf8("/files/Grüße & 100%.txt"));
    EXPECT_EQ(bytesOf(outcome.trashedAs), "content");

    QString info = QString::fromUtf8(bytesOf(outcome.infoFile));
    // Equal texts also show that the info was complete at the move and was not changed afterwards.
    EXPECT_EQ(info, infoSeenAtRename) << "the info file must exist before the item moves";
    QRegularExpression shape(
        "^\\[Trash Info\\]\nPath=(.*)\nDeletionDate=(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d)\n$");
    auto match = shape.match(info);
    ASSERT_TRUE(match.hasMatch()) << info.toStdString();
    // The path is encoded byte by byte with slashes left alone: "ü" is the two bytes C3 BC, and
    // the percent sign itself becomes %25. The temporary folder's part is encoded the same way.
    EXPECT_EQ(match.captured(1), QString::fromLatin1(vcl::EncodeName(root_).toPercentEncoding("/")) +
                                     "/Gr%C3%BC%C3%9Fe%20%26%20100%25.txt");
    // The text has no time zone, so it is read as local time, like the two times it is compared
    // with.
    QDateTime deleted = QDateTime::fromString(match.captured(2), Qt::ISODate);
    EXPECT_GE(deleted, before);
    EXPECT_LE(deleted, QDateTime::currentDateTime().addSecs(1));
}

TEST_F(ShellTrash, GivesASecondItemOfTheSameNameAFreeName)
{
    dir_.write("one/same.txt", "first");
    dir_.write("two/same.txt", "second");
    shell::TrashOutcome first, second;
    ASSERT_TRUE(shell::MoveToTrash(root_ + "/one/same.txt", &first));
    ASSERT_TRUE(shell::MoveToTrash(root_ + "/two/same.txt", &second));
    EXPECT_NE(first.trashedAs, second.trashedAs);
    EXPECT_EQ(bytesOf(first.trashedAs), "first");
    EXPECT_EQ(bytesOf(second.trashedAs), "second");
    // An item and its info file belong together by name alone, so a changed name has to be the
    // same on both sides.
    EXPECT_EQ(QFileInfo(second.infoFile).fileName(), QFileInfo(second.trashedAs).fileName() + ".trashinfo");
    EXPECT_TRUE(QString::fromUtf8(bytesOf(second.infoFile)).contains("/two/same.txt\n"));
}

// Each step that can fail after the trash is chosen: the info file cannot be created, written
// (full disk) or closed (a write error reported late), or the item cannot be moved. The item stays
// where it was and the trash holds no orphan info file.
TEST_F(ShellTrash, LeavesTheItemAndNoInfoFileWhenAStepFails)
{
    // The steps in the order they happen. Each case lets the ones before its own succeed, so the
    // later the failure, the more there is to undo.
    enum Step { CreateInfo, WriteInfo, CloseInfo, MoveItem };
    const struct {
        Step step;
        int error;
    } cases[] = {{CreateInfo, EACCES}, {WriteInfo, ENOSPC}, {WriteInfo, EDQUOT}, {CloseInfo, EIO}, {MoveItem, EACCES}};
    dir_.write("kept.txt", "kept");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.step)) + " " + std::strerror(c.error));
        // A copy made before the replacements are installed; they use it for every call that is
        // not meant to fail.
        const rtl::SysCalls real = rtl::Sys();
        // Writing and closing see only a descriptor, not a path, so the open below notes which one
        // belongs to the info file.
        int infoFd = -1;
        // Sets errno as a failed system call does, but only for the step under test; for the
        // others it leaves errno alone.
        auto failHere = [&c](Step step) {
            if (c.step != step)
                return false;
            errno = c.error;
            return true;
        };
        rtl::SysCalls calls;
        // The failure comes before the real open, so in this case no info file ever exists.
        calls.open = [&](const char* path, int flags, mode_t mode) {
            if (QByteArray(path).endsWith(".trashinfo") && failHere(CreateInfo))
                return -1;
            int fd = real.open(path, flags, mode);
            if (QByteArray(path).endsWith(".trashinfo"))
                infoFd = fd;
            return fd;
        };
        calls.write = [&](int fd, const void* bytes, std::size_t count) -> long {
            // The descriptor is compared first, so that writes to other files neither fail nor
            // change errno.
            return fd == infoFd && failHere(WriteInfo) ? -1 : real.write(fd, bytes, count);
        };
        calls.close = [&](int fd) {
            // The descriptor is really closed before the error is reported, as with a late write
            // error; otherwise each round would leak one. Asking failHere afterwards also keeps
            // the real close from overwriting errno.
            const int result = real.close(fd);
            return fd == infoFd && failHere(CloseInfo) ? -1 : result;
        };
        calls.renameNoReplace = [&](const char* from, const char* to) {
            return failHere(MoveItem) ? -1 : real.renameNoReplace(from, to);
        };
        // Hidden entries are included, so that a leftover whose name starts with a dot would be
        // noticed too.
        auto entries = [this](const char* folder) {
            return QDir(trash_ + folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        // Compared with the state after the attempt rather than with an empty list, since the
        // trash may already hold other items. A folder that does not exist yet lists as empty.
        const QStringList info = entries("/info"), files = entries("/files");
        shell::TrashOutcome outcome;
        {
            // Ends with this block, so the checks below use the real calls again.
            rtl::ScopedSysCalls failing(calls);
            EXPECT_FALSE(shell::MoveToTrash(root_ + "/kept.txt", &outcome));
        }
        // The error must be that of the step that failed, not one left by the cleaning up after
        // it.
        EXPECT_EQ(outcome.error, c.error);
        // All cases use this one file, so it has to survive each round for the next to mean
        // anything.
        EXPECT_EQ(bytesOf(root_ + "/kept.txt"), "kept");
        EXPECT_EQ(entries("/info"), info);
        EXPECT_EQ(entries("/files"), files);
    }
}

// Another device is simulated by a stat that reports a different device below <tmp>/vol.
class OtherDevice {
public:
    // The replaced stat keeps a pointer to this object, so the object must stay where it is while
    // the replacement is installed.
    explicit OtherDevice(const QString& root) : root_(vcl::EncodeName(root))
    {
        rtl::SysCalls calls;
        auto realStat = rtl::Sys().stat;
        calls.stat = [this, realStat](const char* path, struct stat* out) {
            int result = realStat(path, out);
            QByteArray p(path);
            // The slash matters: without it, "vol2" would count as part of "vol". The path is
            // compared as text, so one that comes in through a link from outside is not
            // recognized.
            if (result == 0 && (p == root_ || p.startsWith(root_ + "/")))
                out->st_dev += 1000;
            return result;
        };
        scope_ = std::make_unique<rtl::ScopedSysCalls>(calls);
    }

private:
    QByteArray root_;
    // Declared after root_ and therefore destroyed first: the real stat is back before the bytes
    // the replacement compares with are gone.
    std::unique_ptr<rtl::ScopedSysCalls> scope_;
};

TEST_F(ShellTrash, UsesTheVolumesOwnTrashForAnotherDevice)
{
    dir_.write("vol/docs/report.txt", "on the volume");
    OtherDevice device(root_ + "/vol");
    shell::TrashOutcome outcome;
    ASSERT_TRUE(shell::MoveToTrash(root_ + "/vol/docs/report.txt", &outcome)) << outcome.error;
    QString volumeTrash = root_ + "/vol/.Trash-" + QString::number(::getuid());
    EXPECT_EQ(outcome.trashDir, volumeTrash);
    EXPECT_EQ(bytesOf(volumeTrash + "/files/report.txt"), "on the volume");
    // The path in the info is relative to the volume's root.
    EXPECT_TRUE(
        QString::fromUtf8(bytesOf(volumeTrash + "/info/report.txt.trashinfo")).contains("\nPath=docs/report.txt\n"));
    // The home trash must not get an info file for an item that went to the volume's trash.
    EXPECT_FALSE(QFileInfo::exists(trash_ + "/info/report.txt.trashinfo"));
    QFileInfo info(volumeTrash);
    // Neither the group nor others may list the folder, and others may not write to it.
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
}

TEST_F(ShellTrash, PrefersAnAdministratorsStickyTrashFolder)
{
    dir_.write("vol/x.txt", "x");
    QDir().mkdir(root_ + "/vol/.Trash");
    // The sticky bit is what qualifies the folder. It is set with chmod because the mode of a new
    // folder is cut down by the umask.
    ASSERT_EQ(::chmod(vcl::EncodeName(root_ + "/vol/.Trash").constData(), 01777), 0);
    OtherDevice device(root_ + "/vol");
    shell::TrashOutcome outcome;
    ASSERT_TRUE(shell::MoveToTrash(root_ + "/vol/x.txt", &outcome)) << outcome.error;
    // Inside the shared folder each user has a folder named by the user id, and no .Trash-<uid> is
    // used beside it.
    EXPECT_EQ(outcome.trashDir, root_ + "/vol/.Trash/" + QString::number(::getuid()));
}

TEST_F(ShellTrash, RefusesTheTrashItselfAndMissingItems)
{
    dir_.write("x.txt", "x");
    ASSERT_TRUE(shell::MoveToTrash(root_ + "/x.txt"));
    shell::TrashOutcome outcome;
    EXPECT_FALSE(shell::MoveToTrash(trash_, &outcome));
    // The folder that holds the trash is refused as well, since moving it would put the trash
    // inside itself.
    EXPECT_FALSE(shell::MoveToTrash(QFileInfo(trash_).path(), &outcome));
    EXPECT_TRUE(QFileInfo(trash_ + "/files/x.txt").isFile());
    EXPECT_FALSE(shell::MoveToTrash(root_ + "/missing.txt", &outcome));
    EXPECT_EQ(outcome.error, ENOENT);
}

// The item's folder reached through a link into another volume: the trash is that volume's, at
// its top folder, and the info holds the path below it.
TEST_F(ShellTrash, FindsTheVolumesTopFolderThroughALink)
{
    dir_.write("vol/docs/report.txt", "on the volume");
    QFile::link(root_ + "/vol/docs", root_ + "/docslink");
    QByteArray volume = vcl::EncodeName(root_ + "/vol");
    rtl::SysCalls calls;
    auto realStat = rtl::Sys().stat;
    // Unlike OtherDevice, this one resolves links first: docslink/report.txt really lies in
    // vol/docs and must report the volume's device. A path that cannot be resolved is compared as
    // it stands.
    calls.stat = [volume, realStat](const char* path, struct stat* out) {
        int result = realStat(path, out);
        char resolved[PATH_MAX];
        QByteArray p = ::realpath(path, resolved) ? QByteArray(resolved) : QByteArray(path);
        if (result == 0 && (p == volume || p.startsWith(volume + "/")))
            out->st_dev += 1000;
        return result;
    };
    rtl::ScopedSysCalls device(calls);
    shell::TrashOutcome outcome;
    ASSERT_TRUE(shell::MoveToTrash(root_ + "/docslink/report.txt", &outcome)) << outcome.error;
    QString volumeTrash = root_ + "/vol/.Trash-" + QString::number(::getuid());
    EXPECT_EQ(outcome.trashDir, volumeTrash);
    EXPECT_EQ(bytesOf(volumeTrash + "/files/report.txt"), "on the volume");
    EXPECT_TRUE(
        QString::fromUtf8(bytesOf(volumeTrash + "/info/report.txt.trashinfo")).contains("\nPath=docs/report.txt\n"));
    // The folder the link leads to is not the volume's top, so no trash may appear there.
    EXPECT_FALSE(QFileInfo::exists(root_ + "/vol/docs/.Trash-" + QString::number(::getuid())));
}

// On another device the trash must be the volume's own; when that cannot be used (a file or a
// link in its place) nothing is deleted, and no other trash is taken instead.
TEST_F(ShellTrash, RefusesWhenTheVolumesTrashCannotBeUsed)
{
    QString uid = QString::number(::getuid());
    dir_.write("vol/onvol.txt", "x");
    // A plain file stands where the first volume's trash would be; the second volume gets a link
    // there, to a folder that could be written to.
    dir_.write("vol/.Trash-" + uid.toStdString(), "not a folder");
    dir_.write("vol2/onvol2.txt", "y");
    dir_.write("elsewhere/keep", "");
    QFile::link(root_ + "/elsewhere", root_ + "/vol2/.Trash-" + uid);
    shell::TrashOutcome outcome;
    {
        // Each volume gets a block of its own, so that only one device is simulated at a time.
        OtherDevice device(root_ + "/vol");
        EXPECT_FALSE(shell::MoveToTrash(root_ + "/vol/onvol.txt", &outcome));
        EXPECT_EQ(bytesOf(root_ + "/vol/onvol.txt"), "x");
    }
    {
        OtherDevice device(root_ + "/vol2");
        EXPECT_FALSE(shell::MoveToTrash(root_ + "/vol2/onvol2.txt", &outcome));
        EXPECT_EQ(bytesOf(root_ + "/vol2/onvol2.txt"), "y");
    }
    // Shows that the link was not followed: nothing was laid out in the folder behind it.
    EXPECT_FALSE(QFileInfo::exists(root_ + "/elsewhere/files"));
    EXPECT_FALSE(QFileInfo::exists(trash_ + "/files/onvol.txt"));
    EXPECT_FALSE(QFileInfo::exists(trash_ + "/files/onvol2.txt"));
}

// The trash's own folders and entries are not trashed again (that would move info/ into files/,
// or give one item two info files).
TEST_F(ShellTrash, RefusesEntriesOfTheTrashItself)
{
    dir_.write("intrash.txt", "in trash");
    ASSERT_TRUE(shell::MoveToTrash(root_ + "/intrash.txt"));
    shell::TrashOutcome outcome;
    EXPECT_FALSE(shell::MoveToTrash(trash_ + "/info", &outcome));
    EXPECT_FALSE(shell::MoveToTrash(trash_ + "/files/intrash.txt", &outcome));
    // Belongs to the last call, the one for an item already in files/.
    EXPECT_EQ(outcome.error, EINVAL);
    EXPECT_TRUE(QFileInfo(trash_ + "/info/intrash.txt.trashinfo").isFile());
    EXPECT_EQ(bytesOf(trash_ + "/files/intrash.txt"), "in trash");
    // An item trashed twice would need a free name; no second info file under a numbered name may
    // appear.
    EXPECT_FALSE(QFileInfo::exists(trash_ + "/info/intrash.txt.2.trashinfo"));
}

}  // namespace
