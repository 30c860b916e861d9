// File operations: copy, move, rename and delete, with the dangerous cases refused and data intact.
#include "platform/shell/ShellFileOperation.h"

#include "platform/testsupport/ShellTestSupport.h"
#include "platform/rtl/SysCalls.h"
#include "platform/shell/ShellFolder.h"
#include "platform/vcl/FileNames.h"
#include "platform/testsupport/FailingOpen.h"
#include "platform/shell/ShellTrash.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace shelltest;
using shell::FileOperation;

namespace {

// Each test runs in a fresh temporary folder holding the small trees "src" and "other". prompts_
// stands in for the user: it gives the scripted answers and records the questions and errors, so a
// test can check both what happened on disk and what was said.
class ShellFileOperation : public ::testing::Test {
protected:
    testsupport::TempDir dir_{"fileop"};
    QString root_ = q(dir_.path());
    ScriptedPrompts prompts_;

    QString at(const QString& relative) const { return root_ + u'/' + relative; }
    void write(const QString& relative, const QByteArray& bytes)
    {
        dir_.write(relative.toStdString(), bytes.toStdString());
    }
    // Only the move of `source` itself crosses devices; the copy's own renames stay in place.
    static rtl::SysCalls crossDeviceMoveOf(const QString& source)
    {
        rtl::SysCalls calls;
        // The rename in force now is captured by value, so other calls are passed on to it and not
        // back into this replacement. The source is compared as encoded bytes, the form in which
        // the system call receives it.
        calls.rename = [source = vcl::EncodeName(source), real = rtl::Sys().rename](const char* from, const char* to) {
            if (source != from)
                return real(from, to);
            // EXDEV is what rename(2) reports when the two paths lie on different file systems, so
            // one temporary folder is enough to exercise the cross-device path.
            errno = EXDEV;
            return -1;
        };
        return calls;
    }
    void SetUp() override
    {
        write("src/a.txt", "alpha");
        write(QString::fromUtf8("src/Grüße.txt"), "grüße");
        // The length is given because the data starts with a zero byte; without it the array would
        // end there and the file would be empty.
        write("src/sub/deep.bin", QByteArray("\0\1\2", 3));
        QFile::link(".", at("src/sub/loop"));  // a link loop: must be copied as a link, not followed
        write("other/b.txt", "bravo");
    }
};

TEST_F(ShellFileOperation, CopiesFilesAndFoldersWithLinksAsLinks)
{
    EXPECT_TRUE(FileOperation(shell::FO_COPY, at("src/a.txt"), at("other/a.txt"), prompts_.prompts()));
    EXPECT_EQ(bytesOf(at("other/a.txt")), "alpha");
    EXPECT_EQ(bytesOf(at("src/a.txt")), "alpha");

    EXPECT_TRUE(FileOperation(shell::FO_COPY, at("src"), at("copy"), prompts_.prompts()));
    // The snapshots are of whole trees, so an entry that is missing, added or different fails the
    // comparison.
    EXPECT_EQ(snapshot(at("copy")), snapshot(at("src")));
    // The link's text is ".", so the copied link must lead to the copy's own "sub". A link
    // rewritten to an absolute path would still point into "src".
    EXPECT_EQ(QFileInfo(at("copy/sub/loop")).symLinkTarget(), at("copy/sub"));
    EXPECT_TRUE(prompts_.errors.isEmpty()) << prompts_.errors.join("\n").toStdString();
}

TEST_F(ShellFileOperation, AsksBeforeReplacingAndKeepsTheTargetOnNo)
{
    // One scripted answer per operation. A "no" makes the call return false, yet the last check of
    // this test shows that it is not reported as an error.
    prompts_.answers = {false};
    EXPECT_FALSE(FileOperation(shell::FO_COPY, at("src/a.txt"), at("other/b.txt"), prompts_.prompts()));
    EXPECT_EQ(bytesOf(at("other/b.txt")), "bravo");
    ASSERT_EQ(prompts_.questions.size(), 1);
    EXPECT_TRUE(prompts_.questions[0].contains("\"b.txt\" already exists"));

    // For a move a "no" has to protect both sides: the target keeps its bytes and the source stays
    // where it was.
    prompts_.answers = {false};
    EXPECT_FALSE(FileOperation(shell::FO_MOVE, at("src/a.txt"), at("other/b.txt"), prompts_.prompts()));
    EXPECT_EQ(bytesOf(at("other/b.txt")), "bravo");
    EXPECT_EQ(bytesOf(at("src/a.txt")), "alpha");

    prompts_.answers = {true};
    EXPECT_TRUE(FileOperation(shell::FO_COPY, at("src/a.txt"), at("other/b.txt"), prompts_.prompts()));
    EXPECT_EQ(bytesOf(at("other/b.txt")), "alpha");
    EXPECT_TRUE(prompts_.errors.isEmpty());
}

TEST_F(ShellFileOperation, RefusesDangerousRequestsAndLeavesEverythingIntact)
{
    write("vol/inside.txt", "volume data");
    auto volumes = std::make_shared<FakeVolumes>();
    // "vol" is an ordinary folder on the same disk. Only this list makes it a volume root, so the
    // refusals for volume roots can be tested without mounting anything.
    volumes->list = {{"/", "", "ext4", "/dev/vda", shell::dtFixed, 1, 1, true},
                     {at("vol"), "", "vfat", "/dev/sdz1", shell::dtRemovable, 1, 1, true}};
    shell::ScopedVolumeSource fake(volumes);
    struct Case {
        const char* what;
        int code;
        QString source;
        QString target;
    } cases[] = {
        {"copy a file onto itself", shell::FO_COPY, at("src/a.txt"), at("src/a.txt")},
        {"move a file onto itself", shell::FO_MOVE, at("src/a.txt"), at("src/a.txt")},
        {"copy onto itself through another spelling", shell::FO_COPY, at("src/a.txt"), at("src/sub/../a.txt")},
        {"copy a folder into its own subfolder", shell::FO_COPY, at("src"), at("src/sub/src")},
        {"copy a folder onto itself", shell::FO_COPY, at("src"), at("src")},
        {"move a folder into its own subfolder", shell::FO_MOVE, at("src"), at("src/sub/src")},
        {"move a folder through a link into itself", shell::FO_MOVE, at("src"), at("src/sub/loop/moved")},
        {"rename a folder into its own subfolder", shell::FO_RENAME, at("src"), at("src/sub/x")},
        {"rename onto an existing file", shell::FO_RENAME, at("src/a.txt"), at("other/b.txt")},
        {"move a folder onto an existing folder", shell::FO_MOVE, at("src/sub"), at("other")},
        {"copy a file onto a folder", shell::FO_COPY, at("src/a.txt"), at("other")},
        {"copy into a missing folder", shell::FO_COPY, at("src/a.txt"), at("missing/a.txt")},
        {"delete a volume root", shell::FO_DELETE, at("vol"), QString()},
        {"move a volume root", shell::FO_MOVE, at("vol"), at("other/vol")},
        {"rename a volume root", shell::FO_RENAME, at("vol"), at("vol2")},
        {"delete the root", shell::FO_DELETE, "/", QString()},
        {"move the root", shell::FO_MOVE, "/", at("other/root")},
        {"rename the root", shell::FO_RENAME, "/", at("root")},
        {"a relative source", shell::FO_DELETE, "src/a.txt", QString()},
        {"an unknown code", 9, at("src/a.txt"), at("other/z.txt")},
    };
    // One snapshot serves the whole table, since no case may change anything; damage done by one
    // case would show in that case's own comparison.
    const auto before = snapshot(root_);
    for (const Case& c : cases) {
        prompts_.errors.clear();
        EXPECT_FALSE(FileOperation(c.code, c.source, c.target, prompts_.prompts())) << c.what;
        // An ASSERT, because the next line reads errors[0] and would go out of bounds on an empty
        // list. Exactly one message is allowed for each refusal.
        ASSERT_EQ(prompts_.errors.size(), 1) << c.what;
        EXPECT_TRUE(prompts_.errors[0].startsWith("ERROR - Can't ")) << c.what;
        EXPECT_EQ(snapshot(root_), before) << c.what;
    }
    // The refusals must come before any question: the user is not asked to confirm something that
    // cannot be done. That covers the case of copying a file onto an existing folder too.
    EXPECT_TRUE(prompts_.questions.isEmpty()) << prompts_.questions.join("\n").toStdString();
}

TEST_F(ShellFileOperation, MovesAcrossDevicesByCopyVerifyAndRemove)
{
    // Taken before the move, because "src" is gone afterwards and could no longer be compared with
    // the copy.
    const auto original = snapshot(at("src"));
    // Only the rename of "src" itself fails, which forces the fallback to copying. The renames
    // that put the copied files in place start from other paths and go through.
    rtl::ScopedSysCalls crossDevice(crossDeviceMoveOf(at("src")));
    EXPECT_TRUE(FileOperation(shell::FO_MOVE, at("src"), at("other/moved"), prompts_.prompts()));
    EXPECT_FALSE(QFileInfo::exists(at("src")));
    EXPECT_EQ(snapshot(at("other/moved")), original);
    EXPECT_TRUE(prompts_.errors.isEmpty()) << prompts_.errors.join("\n").toStdString();
}

// A cross-device move whose source cannot be removed once the copy is verified (a read-only
// folder, a busy entry) says so, naming the source; the verified copy is whole and what could not
// be removed is still there, so nothing is lost either way.
TEST_F(ShellFileOperation, ACrossDeviceMoveThatCannotRemoveTheSourceSaysSo)
{
    // The cases stop the removal at different depths: a file deep in the tree, a folder inside it,
    // the top folder once it has been emptied, and a single file moved on its own.
    const struct {
        const char* source;
        const char* target;
        const char* undeletable;
        bool folder;  // removed by rmdir rather than unlink
        int error;
    } cases[] = {{"src", "other/moved", "src/sub/deep.bin", false, EACCES},
                 {"src", "other/moved", "src/sub", true, EBUSY},
                 {"src", "other/moved", "src", true, EROFS},
                 {"src/a.txt", "other/a2.txt", "src/a.txt", false, EPERM}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.undeletable);
        prompts_.errors.clear();
        // The verified copy of the case before is still there by design, and would otherwise be in
        // the way as an existing target.
        QDir(at("other/moved")).removeRecursively();
        QFile::remove(at("other/a2.txt"));
        // An earlier case may already have removed this file before its removal stopped. The
        // snapshot below is taken after this line, so each case is compared with what its own
        // source held at the start.
        write("src/a.txt", "alpha");
        // Gives a file and a folder the same shape: a folder becomes its snapshot, a single file a
        // map with one empty key and its bytes. The checks below can then treat both alike.
        auto contents = [](const QString& path) {
            return QFileInfo(path).isDir() ? snapshot(path) : QMap<QString, QByteArray>{{QString(), bytesOf(path)}};
        };
        const auto original = contents(at(c.source));
        const QByteArray source = vcl::EncodeName(at(c.source));
        const QByteArray undeletable = vcl::EncodeName(at(c.undeletable));
        // Copied before the replacement is installed, so that the lambdas below reach the real
        // calls and not themselves.
        const rtl::SysCalls real = rtl::Sys();
        rtl::SysCalls calls;
        calls.rename = [&](const char* from, const char* to) {
            if (source != from)
                return real.rename(from, to);
            errno = EXDEV;
            return -1;
        };
        // Refuses only when both the path and the kind of call match. For "src/sub" an unlink
        // would go through to the real call; only rmdir is turned down, as for a busy folder.
        auto refuse = [&](const char* path, bool folder) {
            if (undeletable != path || folder != c.folder)
                return false;
            errno = c.error;
            return true;
        };
        calls.unlink = [&](const char* path) { return refuse(path, false) ? -1 : real.unlink(path); };
        calls.rmdir = [&](const char* path) { return refuse(path, true) ? -1 : real.rmdir(path); };
        {
            // The inner block ends the replacement before the checks, so these and the clean-up of
            // the next round run on the restored calls.
            rtl::ScopedSysCalls crossDevice(calls);
            EXPECT_FALSE(FileOperation(shell::FO_MOVE, at(c.source), at(c.target), prompts_.prompts()));
        }
        // The whole text is compared: the short name of what was asked for, the full path of the
        // source, and the system's words for the injected error. It names the source as a whole,
        // even when a file deep inside was the one refused.
        EXPECT_EQ(prompts_.errors.join("\n").toStdString(),
                  ("ERROR - Can't move \"" + QFileInfo(c.source).fileName() + "\": \"" + at(c.source) +
                   "\": " + QString::fromLocal8Bit(std::strerror(c.error)))
                      .toStdString());
        // The copy has to equal the source as it was before the move, although part of that source
        // may be gone by now.
        EXPECT_EQ(contents(at(c.target)), original);
        EXPECT_TRUE(QFileInfo::exists(at(c.undeletable)));
    }
}

// A cross-device move whose source changes while it is copied keeps the original and removes
// the copy, which differs from it.
TEST_F(ShellFileOperation, ACrossDeviceMoveWhoseSourceChangesKeepsTheOriginalAndRemovesTheCopy)
{
    const struct {
        const char* source;
        const char* target;
        const char* copyOfGrown;  // when this copy is put in place, src/a.txt grows
    } cases[] = {{"src", "other/moved", "other/moved/a.txt"}, {"src/a.txt", "other/a2.txt", "other/a2.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        prompts_.errors.clear();
        write("src/a.txt", "alpha");
        rtl::SysCalls calls;
        // The captures are by value, so the replacement does not depend on the temporary names.
        // "this" is needed only for write(), which changes the source from inside the call.
        calls.rename = [this, source = vcl::EncodeName(at(c.source)), grown = vcl::EncodeName(at(c.copyOfGrown)),
                        real = rtl::Sys().rename](const char* from, const char* to) {
            if (source == from) {
                errno = EXDEV;
                return -1;
            }
            // A copied file gets its final name by a rename, after its bytes have been read.
            // Rewriting the source at that moment leaves a copy holding "alpha" beside an original
            // holding the longer text, and the check before the removal has to notice it.
            if (grown == to)
                write("src/a.txt", "alpha and more, written during the move");
            return real(from, to);
        };
        // Taken before the move and compared after it. Equality shows that the differing copy was
        // removed and that "b.txt", which was there before, was left alone.
        const auto otherBefore = snapshot(at("other"));
        {
            rtl::ScopedSysCalls crossDevice(calls);
            EXPECT_FALSE(FileOperation(shell::FO_MOVE, at(c.source), at(c.target), prompts_.prompts()));
        }
        // The original must survive with its new contents, not with the bytes that were copied.
        EXPECT_EQ(bytesOf(at("src/a.txt")), "alpha and more, written during the move");
        EXPECT_TRUE(QFileInfo::exists(at("src/sub/deep.bin")));
        EXPECT_EQ(snapshot(at("other")), otherBefore);
        EXPECT_EQ(prompts_.errors.join("\n").toStdString(),
                  "ERROR - Can't move \"" + QFileInfo(c.source).fileName().toStdString() +
                      "\": the copy differs from the original, which was kept");
    }
}

// Steps are reported before and after each file; a cancel stops between two files: a copy
// keeps the whole files it made and no temporary file, a cross-device move keeps the original
// and removes its part copy. Neither shows a message.
TEST_F(ShellFileOperation, ReportsEachFileAndStopsCleanlyWhenCancelled)
{
    // Each file has its own size and letter, so a mix-up of two files shows in the bytes. The
    // sizes run from 1000 to 1019, and 0 + 1 + ... + 19 is 190, which gives the total of 20 190
    // expected below.
    for (int i = 0; i < 20; ++i)
        write(QString("many/f%1.bin").arg(i, 2, 10, QChar('0')), QByteArray(1000 + i, char('a' + i)));
    qint64 files = 0, bytes = 0;
    shell::MeasureTree(at("many"), files, bytes);
    EXPECT_EQ(files, 20);
    EXPECT_EQ(bytes, 20 * 1000 + 190);

    QStringList steps;
    shell::OperationPrompts counted = prompts_.prompts();
    // Records the order of the reports and the byte count that comes with a finished file. For
    // "alpha" that is one start and then "done 5".
    counted.progress = [&](const shell::OperationStep& step) {
        steps << (step.done ? "done " + QString::number(step.bytes) : "start");
        return true;
    };
    EXPECT_TRUE(FileOperation(shell::FO_COPY, at("src/a.txt"), at("other/a.txt"), counted));
    EXPECT_EQ(steps, QStringList({"start", "done 5"}));

    for (int code : {shell::FO_COPY, shell::FO_MOVE}) {
        SCOPED_TRACE(code);
        // For the copy this changes nothing, since a copy does not rename its source. For the move
        // it forces the copying path, which works file by file and can therefore be stopped part
        // way.
        rtl::ScopedSysCalls crossDevice(crossDeviceMoveOf(at("many")));
        int finished = 0;
        shell::OperationPrompts cancelling = prompts_.prompts();
        cancelling.progress = [&](const shell::OperationStep& step) {
            // A start adds 0 and a finished file adds 1. The report that ends the fifth file is
            // the first to return false, so the sixth must not appear.
            finished += step.done;
            return finished < 5;
        };
        const auto before = snapshot(at("many"));
        EXPECT_FALSE(FileOperation(code, at("many"), at("other/many"), cancelling));
        EXPECT_EQ(snapshot(at("many")), before);
        // Hidden entries are listed as well, so that a temporary file left under a dotted name
        // would be counted and break the figure of five.
        QStringList made = QDir(at("other/many")).entryList(QDir::Files | QDir::Hidden);
        if (code == shell::FO_COPY) {
            EXPECT_EQ(made.size(), 5);
            for (const QString& name : made)
                EXPECT_EQ(bytesOf(at("other/many/" + name)), bytesOf(at("many/" + name))) << name.toStdString();
            // The move that follows uses the same target name and must find it free.
            QDir(at("other/many")).removeRecursively();
        } else {
            // Five whole files had been copied by then; they must go again, together with the
            // folder made for them.
            EXPECT_FALSE(QFileInfo::exists(at("other/many")));
        }
        EXPECT_TRUE(prompts_.errors.isEmpty()) << prompts_.errors.join("\n").toStdString();
    }
}

// A full disk or quota is the target's fault: the message names the target file, and no part
// of the copy is left.
TEST_F(ShellFileOperation, AFullDiskIsReportedOnTheTarget)
{
    write("big/one.bin", QByteArray(4096, 'x'));
    // "failing" is the file the message must name. For the folder copy it lies inside the target,
    // so naming only the folder that was asked for would not pass.
    const struct {
        const char* source;
        const char* target;
        const char* failing;
        int error;
    } cases[] = {{"big", "full/big", "full/big/one.bin", ENOSPC},
                 {"big/one.bin", "full/one.bin", "full/one.bin", EDQUOT}};
    ASSERT_TRUE(QDir().mkpath(at("full")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        prompts_.errors.clear();
        rtl::SysCalls calls;
        // Each write fails from the first byte on, after the file has been created. There is
        // therefore something to clean up, which the last check of the round looks for.
        calls.write = [error = c.error](int, const void*, std::size_t) -> long {
            errno = error;
            return -1;
        };
        {
            rtl::ScopedSysCalls full(calls);
            EXPECT_FALSE(FileOperation(shell::FO_COPY, at(c.source), at(c.target), prompts_.prompts()));
        }
        EXPECT_EQ(prompts_.errors.join("\n").toStdString(),
                  ("ERROR - Can't copy \"" + QFileInfo(c.source).fileName() + "\": \"" + at(c.failing) +
                   "\": " + QString::fromLocal8Bit(std::strerror(c.error)))
                      .toStdString());
        // For the folder case this includes the new folder "full/big" itself, not only the file in
        // it.
        EXPECT_EQ(QDir(at("full")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
}

// Every failure names the file whose call failed: the target when creating, writing or renaming
// it into place, the source when opening or reading it, whatever the error; nothing is left.
TEST_F(ShellFileOperation, AFailureNamesTheFileWhoseCallFailed)
{
    // The tables below are multiplied: six errors, five calls and two copies make 60 runs. That
    // rules out telling the two sides apart by the error code, since each code is injected on both
    // sides.
    enum Call { Create, Write, Rename, Open, Read };
    const struct {
        const char* name;
        Call call;
        bool onTarget;
    } calls[] = {{"create", Create, true},
                 {"write", Write, true},
                 {"rename", Rename, true},
                 {"open", Open, false},
                 {"read", Read, false}};
    const struct {
        const char* source;
        const char* target;
        const char* file;  // the file whose copy fails, and its copy
        const char* copy;
    } copies[] = {{"src/a.txt", "dest/a.txt", "src/a.txt", "dest/a.txt"},
                  {"src", "dest/src", "src/Grüße.txt", "dest/src/Grüße.txt"}};
    ASSERT_TRUE(QDir().mkpath(at("dest")));
    for (int error : {EACCES, EPERM, EROFS, ENOSPC, EDQUOT, EIO}) {
        for (const auto& call : calls) {
            for (const auto& copy : copies) {
                SCOPED_TRACE(std::string(call.name) + " " + std::strerror(error) + " " + copy.source);
                prompts_.errors.clear();
                const QByteArray file = vcl::EncodeName(at(QString::fromUtf8(copy.file)));
                const QByteArray target = vcl::EncodeName(at(QString::fromUtf8(copy.copy)));
                // Ends in "/" so that only entries inside the folder match, not a neighbour whose
                // name starts the same way.
                const QByteArray targetFolder = target.left(target.lastIndexOf('/') + 1);
                const rtl::SysCalls real = rtl::Sys();
                // -1 matches no open descriptor, so reads and writes pass through until the open
                // below has noted the files in question.
                int sourceFd = -1, targetFd = -1;
                auto failWith = [error] {
                    errno = error;
                    return -1;
                };
                rtl::SysCalls inject;
                // The temporary name of a copy is not known here, so a creation is recognised by
                // O_CREAT and by lying directly in the target's folder. In the folder copy this
                // fits any file made in "dest/src/", so the create and write cases rely on
                // "Grüße.txt" being the first one copied there.
                inject.open = [&](const char* path, int flags, mode_t mode) {
                    const bool creating = (flags & O_CREAT) && QByteArray(path).startsWith(targetFolder) &&
                                          !QByteArray(path).mid(targetFolder.size()).contains('/');
                    if ((call.call == Create && creating) || (call.call == Open && file == path))
                        return failWith();
                    const int fd = real.open(path, flags, mode);
                    // Reads and writes see only a descriptor. Noting which one belongs to the
                    // source and which to the new file lets the lambdas below fail the right side.
                    if (file == path)
                        sourceFd = fd;
                    if (creating)
                        targetFd = fd;
                    return fd;
                };
                inject.write = [&](int fd, const void* bytes, std::size_t count) -> long {
                    return call.call == Write && fd == targetFd ? failWith() : real.write(fd, bytes, count);
                };
                inject.read = [&](int fd, void* bytes, std::size_t count) -> long {
                    return call.call == Read && fd == sourceFd ? failWith() : real.read(fd, bytes, count);
                };
                // Matched on the final name, which is the destination of the rename that puts the
                // finished copy in place.
                inject.rename = [&](const char* from, const char* to) {
                    return call.call == Rename && target == to ? failWith() : real.rename(from, to);
                };
                {
                    rtl::ScopedSysCalls failing(inject);
                    EXPECT_FALSE(FileOperation(shell::FO_COPY, at(copy.source), at(copy.target), prompts_.prompts()));
                }
                // The expected path depends only on which side the failing call worked on, not on
                // the error code.
                const QString named = at(QString::fromUtf8(call.onTarget ? copy.copy : copy.file));
                EXPECT_EQ(prompts_.errors.join("\n").toStdString(),
                          ("ERROR - Can't copy \"" + QFileInfo(copy.source).fileName() + "\": \"" + named +
                           "\": " + QString::fromLocal8Bit(std::strerror(error)))
                              .toStdString());
                // Checked after each run. It also means that the next run starts from an empty
                // "dest" without any clearing up here.
                EXPECT_EQ(QDir(at("dest")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                          QStringList());
            }
        }
    }
}

// What an operation reports as done is what the disk holds at its end: a cancelled copy the
// whole files it made, a cancelled move across devices nothing (its copy goes again), a move
// whose originals cannot all be removed only the files that are gone from the source (with the
// copies it kept), a failed folder copy nothing, a failed file of several the others.
TEST_F(ShellFileOperation, ReportsWhatReachedTheDisk)
{
    // The same twenty files in two forms: "single" is one job for the whole folder, "files" has
    // one job per file. The outcome differs, because a folder that fails or is cancelled may be
    // undone as a whole while finished single files stay done.
    QList<QPair<QString, QString>> single, files;
    for (int i = 0; i < 20; ++i) {
        const QString name = QString("f%1.bin").arg(i, 2, 10, QChar('0'));
        write("many/" + name, QByteArray(1000 + i, char('a' + i)));
        files << qMakePair(at("many/" + name), at("out/" + name));
    }
    single << qMakePair(at("many"), at("out"));
    const QByteArray many = vcl::EncodeName(at("many"));
    // The file in sixth place by name. Failing this one puts the trouble in the middle of the
    // work, with files both before and after it.
    const QByteArray sixth = vcl::EncodeName(at("many/f05.bin"));
    const rtl::SysCalls real = rtl::Sys();
    enum Stop { Cancel, FailWrite, KeepSource };
    const struct {
        const char* what;
        int code;
        bool eachFile;  // one job per file, else the folder as one job
        Stop stop;
    } cases[] = {
        {"cancelled folder copy", shell::FO_COPY, false, Cancel},
        {"cancelled folder move", shell::FO_MOVE, false, Cancel},
        {"cancelled move of files", shell::FO_MOVE, true, Cancel},
        {"cancelled delete of files", shell::FO_DELETE, true, Cancel},
        {"failed folder copy", shell::FO_COPY, false, FailWrite},
        {"failed file among files", shell::FO_COPY, true, FailWrite},
        {"folder move keeping an original", shell::FO_MOVE, false, KeepSource},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts_.errors.clear();
        if (c.eachFile) {
            // Jobs for single files need their target folder to exist. The folder job makes "out"
            // itself and must not find it there already.
            ASSERT_TRUE(QDir().mkpath(at("out")));
        }
        int finished = 0;
        shell::OperationPrompts prompts = prompts_.prompts();
        prompts.progress = [&](const shell::OperationStep& step) {
            finished += step.done;
            // For the other two ways of stopping the answer is always to go on, so that only the
            // injected error can end the work.
            return c.stop != Cancel || finished < 5;
        };
        rtl::SysCalls calls;
        int sixthFd = -1;
        // Turns away each rename that starts at "many" or inside it, so moves have to copy.
        // Deletes are not affected by this: MoveToTrash uses renameNoReplace, which is not
        // replaced here.
        calls.rename = [&](const char* from, const char* to) {
            if (QByteArray(from) == many || QByteArray(from).startsWith(many + "/")) {
                errno = EXDEV;
                return -1;
            }
            return real.rename(from, to);
        };
        // Remembers the descriptor of the sixth file so that the read below can tell when its
        // contents pass by.
        calls.open = [&](const char* path, int flags, mode_t mode) {
            const int fd = real.open(path, flags, mode);
            if (sixth == path)
                sixthFd = fd;
            return fd;
        };
        if (c.stop == FailWrite) {
            // The copy of the sixth file cannot be written: the write after its read fails.
            calls.read = [&](int fd, void* bytes, std::size_t count) -> long {
                const long n = real.read(fd, bytes, count);
                // -2 marks that the sixth file's bytes have just been read. It cannot be a real
                // descriptor, and it differs from the -1 that means there is nothing to watch.
                if (fd == sixthFd && n > 0)
                    sixthFd = -2;
                return n;
            };
            calls.write = [&](int fd, const void* bytes, std::size_t count) -> long {
                // The failing write is picked by its place right after that read, not by its
                // descriptor, which belongs to a temporary file not known here. Setting the mark
                // back to -1 makes it fail once only, so the remaining files can still be copied.
                if (sixthFd == -2) {
                    sixthFd = -1;
                    errno = ENOSPC;
                    return -1;
                }
                return real.write(fd, bytes, count);
            };
        }
        if (c.stop == KeepSource)
            calls.unlink = [&](const char* path) {
                // The copy of this file is finished and only its original resists removal. The
                // result is one file present on both sides.
                if (sixth == path) {
                    errno = EACCES;
                    return -1;
                }
                return real.unlink(path);
            };
        shell::OperationOutcome outcome;
        {
            rtl::ScopedSysCalls inject(calls);
            outcome = shell::FileOperations(c.code, c.eachFile ? files : single, prompts);
        }
        // Counted on the disk: files at the target (for a move, those whose original is gone),
        // or in the trash.
        qint64 done = 0, kept = 0, bytes = 0;
        if (c.code == shell::FO_DELETE) {
            // "many" lies in the test's own folder, so deleted files have to be looked for in the
            // home trash. Only its files/ folder is measured, which leaves the .trashinfo files
            // out of the count.
            shell::MeasureTree(shell::HomeTrashDir() + "/files", done, bytes);
        } else {
            for (const QString& name : QDir(at("out")).entryList(QDir::Files | QDir::Hidden)) {
                // After a move, a file present on both sides was copied but not moved. It counts
                // as a kept copy and adds neither to the files done nor to the bytes.
                const bool original = QFileInfo::exists(at("many/" + name));
                if (c.code == shell::FO_MOVE && original) {
                    ++kept;
                    continue;
                }
                ++done;
                bytes += QFileInfo(at("out/" + name)).size();
            }
        }
        EXPECT_EQ(outcome.files, done);
        EXPECT_EQ(outcome.bytes, bytes);
        EXPECT_EQ(outcome.copiesKept, kept);
        EXPECT_EQ(outcome.cancelled, c.stop == Cancel);
        EXPECT_EQ(outcome.failed, c.stop != Cancel);
        // A cancel is the user's own wish and stays silent; a failure is reported once, even when
        // the other files went through.
        EXPECT_EQ(prompts_.errors.size(), c.stop == Cancel ? 0 : 1);
        // The figures this fixture must give, so the counts above are no empty agreement.
        const qint64 expected[] = {5, 0, 5, 5, 0, 19, 19};
        // The loop variable is a reference into the table, so its address minus the start of the
        // table is the index of the case. Taking the cases by value would break this.
        EXPECT_EQ(done, expected[&c - cases]);
        // Back to the start for the next case.
        QDir(at("out")).removeRecursively();
        // Trashed files would otherwise be counted again if another delete case followed.
        QDir(shell::HomeTrashDir()).removeRecursively();
        for (int i = 0; i < 20; ++i)
            write(QString("many/f%1.bin").arg(i, 2, 10, QChar('0')), QByteArray(1000 + i, char('a' + i)));
    }
}

// A copy puts each file in place by a rename without waiting for the disk; the operation then
// writes out each file system it wrote to once, and only after that does a move across devices
// remove its originals. When that fails, the message names the folder written to and every
// original stays.
TEST_F(ShellFileOperation, MakesTheOperationDurableOnceAtItsEnd)
{
    QList<QPair<QString, QString>> folder, files;
    // The letter before the number is not ASCII, so the comparisons with the encoded "many" path
    // work on multi-byte names.
    for (int i = 0; i < 20; ++i) {
        const QString name = QString::fromUtf8("ä%1.bin").arg(i, 2, 10, QChar('0'));
        write("many/" + name, QByteArray(100 + i, char('a' + i)));
        files << qMakePair(at("many/" + name), at("out/" + name));
    }
    folder << qMakePair(at("many"), at("out"));
    const QByteArray many = vcl::EncodeName(at("many"));
    const rtl::SysCalls real = rtl::Sys();
    const struct {
        const char* what;
        int code;
        bool eachFile;
        int syncError;
    } cases[] = {
        {"folder copy", shell::FO_COPY, false, 0},           {"copy of files", shell::FO_COPY, true, 0},
        {"move of files", shell::FO_MOVE, true, 0},          {"folder move", shell::FO_MOVE, false, 0},
        {"failing folder copy", shell::FO_COPY, false, EIO}, {"failing move", shell::FO_MOVE, true, EIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts_.errors.clear();
        // A folder job must find no "out", so the path is then only the root with a slash after
        // it. That folder exists already and mkpath simply succeeds.
        ASSERT_TRUE(QDir().mkpath(at(c.eachFile ? "out" : "")));
        QStringList calls;
        rtl::SysCalls inject;
        inject.rename = [&](const char* from, const char* to) {
            if (QByteArray(from) == many || QByteArray(from).startsWith(many + "/")) {
                errno = EXDEV;
                return -1;
            }
            return real.rename(from, to);
        };
        // Passed on unchanged and only recorded. A copy that waited for the disk after each file
        // would put "fsync" into the list and fail the comparison below.
        inject.fsync = [&](int fd) {
            calls << "fsync";
            return real.fsync(fd);
        };
        // The failing case returns before the real call, and its entry is recorded first, so the
        // attempt is in the list either way.
        inject.syncfs = [&](int fd) {
            calls << "syncfs";
            if (c.syncError) {
                errno = c.syncError;
                return -1;
            }
            return real.syncfs(fd);
        };
        inject.unlink = [&](const char* path) {
            // A run of removals is written down once, so twenty originals give a single entry. A
            // second syncfs, or one that came after the first removal, would still change the
            // list.
            if (QByteArray(path).startsWith(many + "/") && !calls.endsWith("unlink original"))
                calls << "unlink original";
            return real.unlink(path);
        };
        shell::OperationOutcome outcome;
        {
            rtl::ScopedSysCalls recording(inject);
            outcome = shell::FileOperations(c.code, c.eachFile ? files : folder, prompts_.prompts());
        }
        const bool moved = c.code == shell::FO_MOVE && !c.syncError;
        // The joined text checks number and order together: one syncfs, and the removals after it.
        // For a failed move the list ends at syncfs, which shows that no original was touched.
        EXPECT_EQ(calls.join(", ").toStdString(), moved ? "syncfs, unlink original" : "syncfs");
        EXPECT_EQ(QDir(at("many")).entryList(QDir::Files).size(), moved ? 0 : 20);
        // The copies stay in all cases, also when writing them out failed.
        EXPECT_EQ(QDir(at("out")).entryList(QDir::Files).size(), 20);
        // A copy whose final sync fails still counts its 20 files, while a move in the same
        // position counts none, because no original has left its place.
        EXPECT_EQ(outcome.files, c.syncError && c.code == shell::FO_MOVE ? 0 : 20);
        EXPECT_EQ(outcome.failed, c.syncError != 0);
        // The folder named is the one that received the new entries: "out" for single files, but
        // the folder above it when "out" itself was the entry made. The first name in the message
        // is that of the first job, "ä00.bin" or "many".
        if (c.syncError)
            EXPECT_EQ(prompts_.errors,
                      QStringList({QString("ERROR - Can't %1 \"%2\": \"%3\": %4")
                                       .arg(c.code == shell::FO_COPY ? "copy" : "move",
                                            QFileInfo((c.eachFile ? files : folder)[0].first).fileName(),
                                            c.eachFile ? at("out") : root_,
                                            QString::fromLocal8Bit(std::strerror(c.syncError)))}));
        else
            EXPECT_EQ(prompts_.errors, QStringList());
        QDir(at("out")).removeRecursively();
        for (int i = 0; i < 20; ++i)
            write(QString::fromUtf8("many/ä%1.bin").arg(i, 2, 10, QChar('0')), QByteArray(100 + i, char('a' + i)));
    }
}

// A copy whose times cannot be set is no faithful copy: it fails and leaves the old target.
TEST_F(ShellFileOperation, ReportsACopyWhoseTimesCannotBeKept)
{
    const auto before = snapshot(root_);
    rtl::SysCalls calls;
    // Setting the times is the only call that fails, so the data of the copy can be written as
    // usual before the trouble starts.
    calls.futimens = [](int, const struct timespec*) {
        errno = EPERM;
        return -1;
    };
    rtl::ScopedSysCalls noTimes(calls);
    // The target exists, so a "yes" is needed to get past the question and into the copy.
    prompts_.answers = {true};
    EXPECT_FALSE(FileOperation(shell::FO_COPY, at("src/a.txt"), at("other/b.txt"), prompts_.prompts()));
    EXPECT_EQ(prompts_.errors.size(), 1);
    // The snapshot covers the whole root: "b.txt" still holds its old bytes although replacing it
    // was agreed to, and no temporary file is left beside it.
    EXPECT_EQ(snapshot(root_), before);
}

TEST_F(ShellFileOperation, MovesAndRenamesWithoutClobbering)
{
    EXPECT_TRUE(FileOperation(shell::FO_MOVE, at("src/a.txt"), at("other/a.txt"), prompts_.prompts()));
    EXPECT_EQ(bytesOf(at("other/a.txt")), "alpha");
    EXPECT_FALSE(QFileInfo::exists(at("src/a.txt")));

    // Unlike a copy or a move, a rename onto an existing file is refused with an error and not
    // turned into a question.
    EXPECT_FALSE(FileOperation(shell::FO_RENAME, at("other/a.txt"), at("other/b.txt"), prompts_.prompts()));
    EXPECT_EQ(bytesOf(at("other/a.txt")), "alpha");
    EXPECT_EQ(bytesOf(at("other/b.txt")), "bravo");
    ASSERT_EQ(prompts_.errors.size(), 1);
    EXPECT_TRUE(prompts_.errors[0].contains("\"b.txt\" already exists"));

    // A case-only rename is a real rename on a case-sensitive file system.
    EXPECT_TRUE(FileOperation(shell::FO_RENAME, at("other/a.txt"), at("other/A.TXT"), prompts_.prompts()));
    // Exactly two names must remain: the new spelling has replaced "a.txt" and does not stand
    // beside it.
    EXPECT_EQ(QDir(at("other")).entryList(QDir::Files, QDir::Name), QStringList({"A.TXT", "b.txt"}));
    EXPECT_TRUE(FileOperation(shell::FO_RENAME, at(QString::fromUtf8("src/Grüße.txt")),
                              at(QString::fromUtf8("src/Grüße 2.txt")), prompts_.prompts()));
    EXPECT_EQ(bytesOf(at(QString::fromUtf8("src/Grüße 2.txt"))), "grüße");
}

TEST_F(ShellFileOperation, DeletesIntoTheHomeTrashAfterAsking)
{
    // Used up one per delete: the first request is declined, the next two are agreed to.
    prompts_.answers = {false, true, true};
    EXPECT_FALSE(FileOperation(shell::FO_DELETE, at("src/a.txt"), QString(), prompts_.prompts()));
    EXPECT_EQ(bytesOf(at("src/a.txt")), "alpha");
    // Declining makes the call return false but leaves no error behind.
    EXPECT_TRUE(prompts_.errors.isEmpty());

    EXPECT_TRUE(FileOperation(shell::FO_DELETE, at("src/a.txt"), QString(), prompts_.prompts()));
    EXPECT_TRUE(FileOperation(shell::FO_DELETE, at("src/sub"), QString(), prompts_.prompts()));
    EXPECT_FALSE(QFileInfo::exists(at("src/a.txt")));
    EXPECT_FALSE(QFileInfo::exists(at("src/sub")));
    ASSERT_EQ(prompts_.questions.size(), 3);
    EXPECT_EQ(prompts_.questions[0], "Are you sure you want to move \"a.txt\" to the Trash?");
    QString trash = shell::HomeTrashDir();
    // The entry keeps its own name on the first try; a number is added only when that name is
    // taken in the trash.
    EXPECT_EQ(bytesOf(trash + "/files/a.txt"), "alpha");
    EXPECT_EQ(bytesOf(trash + "/files/sub/deep.bin"), QByteArray("\0\1\2", 3));
}

TEST_F(ShellFileOperation, RefusesADeleteThatCannotReachATrash)
{
    QByteArray saved = qgetenv("XDG_DATA_HOME");
    write("not-a-folder", "x");
    // The data folder is a plain file on the same device, so the home trash is still the one
    // chosen. Making "Trash" below a file then fails with ENOTDIR, which is the reason given in
    // the message.
    qputenv("XDG_DATA_HOME", vcl::EncodeName(at("not-a-folder")));
    // The result is kept and the variable put back before anything is checked, so a failing
    // assertion cannot leave the changed environment to later tests.
    bool done = FileOperation(shell::FO_DELETE, at("src/a.txt"), QString(), prompts_.prompts());
    qputenv("XDG_DATA_HOME", saved);
    EXPECT_FALSE(done);
    EXPECT_EQ(bytesOf(at("src/a.txt")), "alpha");
    ASSERT_EQ(prompts_.errors.size(), 1);
    // The message names the folder that could not be made.
    EXPECT_EQ(prompts_.errors[0], "ERROR - Can't move \"a.txt\" to the Trash: can't use \"" + at("not-a-folder/Trash") +
                                      "\": Not a directory. Nothing was deleted.");
}

// A folder copy that meets an unreadable subfolder leaves no half copy and names the subfolder.
TEST_F(ShellFileOperation, AFailedFolderCopyLeavesNothingAndNamesTheEntry)
{
    write("target/keep.txt", "kept");
    // Opening "src/sub" fails while the rest of "src" stays readable, so the copy can already have
    // made some entries when it meets the error.
    rtl::ScopedSysCalls inject(testsupport::FailingOpen(vcl::EncodeName(at("src/sub")).toStdString()));
    const auto before = snapshot(at("target"));
    EXPECT_FALSE(FileOperation(shell::FO_COPY, at("src"), at("target/src"), prompts_.prompts()));
    EXPECT_EQ(prompts_.errors,
              QStringList({"ERROR - Can't copy \"src\": \"" + at("src/sub") + "\": Permission denied"}));
    // "target" must hold just what it held before: "keep.txt" is untouched and the started
    // "target/src" is gone.
    EXPECT_EQ(snapshot(at("target")), before);
}

// A fresh home has no ~/.local/share: the trash and the folders above it are made, private.
TEST_F(ShellFileOperation, DeletesOnAFreshHomeByMakingTheTrash)
{
    QByteArray saved = qgetenv("XDG_DATA_HOME");
    // None of these folders exists. ensureParents has to collect "share", ".local" and "fresh
    // home" on the way up, and then make them in the opposite order, since mkdir cannot skip a
    // level.
    qputenv("XDG_DATA_HOME", vcl::EncodeName(at("fresh home/.local/share")));
    bool done = FileOperation(shell::FO_DELETE, at("src/a.txt"), QString(), prompts_.prompts());
    qputenv("XDG_DATA_HOME", saved);
    EXPECT_TRUE(done) << prompts_.errors.join("; ").toStdString();
    EXPECT_EQ(bytesOf(at("fresh home/.local/share/Trash/files/a.txt")), "alpha");
    for (const char* folder :
         {"fresh home", "fresh home/.local", "fresh home/.local/share", "fresh home/.local/share/Trash"}) {
        struct stat st {};
        ASSERT_EQ(::stat(vcl::EncodeName(at(folder)).constData(), &st), 0) << folder;
        // The mask keeps the permission bits only. The check covers the folders above the trash as
        // well as the trash itself.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
}

// Names are handled by their bytes, and names near the 255-byte limit get temporary and trash
// names that fit; messages name the entry readably.
TEST_F(ShellFileOperation, CopiesRenamesAndDeletesAnyNameByItsBytes)
{
    // The lengths are chosen around the limit of 255. The trash adds ".trashinfo", 10 bytes, so
    // 245 remain for the name: 248 is a valid file name but too long there. In the last one the
    // two-byte letter fills bytes 245 and 246, so the cut falls in its middle.
    const QByteArray cases[] = {
        "caf\xe9.txt",  // Latin-1, not UTF-8
        "two\nlines",
        QByteArray(248, 'n'),
        QByteArray(255, 'm'),
        QByteArray(244, 'u') + QByteArray("\xc3\xbc") + QByteArray(9, 'u'),  // a two-byte letter at the trash's cut
    };
    QByteArray rootBytes = vcl::EncodeName(root_);
    ASSERT_EQ(::mkdir(rootBytes + "/copies", 0755), 0);
    for (const QByteArray& name : cases) {
        SCOPED_TRACE(name.left(20).toStdString());
        QByteArray file = rootBytes + "/src/" + name;
        // Made with the plain system call so that the exact bytes reach the disk, without passing
        // through the encoding that is being tested.
        int fd = ::open(file.constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0) << errno;
        ASSERT_EQ(::write(fd, "bytes", 5), 5);
        ::close(fd);
        QString path = vcl::DecodeName(file);
        QString copy = vcl::DecodeName(rootBytes + "/copies/" + name);
        EXPECT_TRUE(FileOperation(shell::FO_COPY, path, copy, prompts_.prompts()))
            << prompts_.errors.join("; ").toStdString();
        struct stat st {};
        // The copy is looked up by its raw bytes. A name changed on the way through QString would
        // not be found.
        EXPECT_EQ(::stat((rootBytes + "/copies/" + name).constData(), &st), 0);
        EXPECT_EQ(st.st_size, 5);
        // Only the last byte changes, so the length stays the same and the 255-byte name is still
        // at the limit after the rename.
        QString renamed = vcl::DecodeName(file.left(file.size() - 1) + "Z");
        EXPECT_TRUE(FileOperation(shell::FO_RENAME, path, renamed, prompts_.prompts()))
            << prompts_.errors.join("; ").toStdString();
        EXPECT_TRUE(FileOperation(shell::FO_DELETE, renamed, QString(), prompts_.prompts()))
            << prompts_.errors.join("; ").toStdString();
        EXPECT_NE(::lstat(vcl::EncodeName(renamed).constData(), &st), 0);
        EXPECT_EQ(prompts_.errors, QStringList());
    }
    // Every copy is whole, and no temporary file is left beside them.
    std::vector<shell::FolderEntry> entries;
    int error = 0;
    ASSERT_TRUE(shell::ReadFolder(at("copies"), entries, error));
    QList<QByteArray> names;
    for (const shell::FolderEntry& entry : entries)
        names << vcl::EncodeName(entry.name);
    // Both lists are sorted as bytes, because the order in which a folder is read says nothing.
    // Equal lists mean that no name was altered and no extra file is there.
    std::sort(names.begin(), names.end());
    QList<QByteArray> expected(std::begin(cases), std::end(cases));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    // The trash entry of the 255-byte name is shorter, its info file keeps the whole name.
    QString trash = shell::HomeTrashDir();
    QByteArray longName = QByteArray(254, 'm') + "Z";
    // 255 - 10 leaves 245 bytes, so the final "Z" of the renamed file is cut off in the trash and
    // survives only in the Path line of the info file.
    QByteArray info = bytesOf(trash + "/info/" + QString::fromLatin1(QByteArray(245, 'm')) + ".trashinfo");
    EXPECT_TRUE(info.contains("Path=" + rootBytes.toPercentEncoding("/") + "/src/" + longName + "\n"))
        << info.toStdString();
    // The cut at 245 would split the two-byte letter, so the whole letter is dropped and 244 bytes
    // remain.
    EXPECT_TRUE(QFileInfo::exists(trash + "/files/" + QString::fromLatin1(QByteArray(244, 'u'))));
    // A failure names the entry in its readable form.
    prompts_.errors.clear();
    EXPECT_FALSE(FileOperation(shell::FO_RENAME, vcl::DecodeName(rootBytes + "/copies/caf\xe9.txt"),
                               vcl::DecodeName(rootBytes + "/copies/two\nlines"), prompts_.prompts()));
    // The byte that is not UTF-8 appears as U+FFFD and the line break as the visible sign U+240A,
    // so the message stays on one line.
    EXPECT_EQ(
        prompts_.errors,
        QStringList({QString::fromUtf8("ERROR - Can't rename \"caf\uFFFD.txt\": \"two\u240Alines\" already exists")}));
}

// Links and other spellings must never make an operation touch an entry it was not asked about.
TEST_F(ShellFileOperation, LinksAndOddNamesTouchNothingElse)
{
    write("target/.loop.link", "a file of the user's whose name looks like a temporary one");
    write("target/.a.txt.link", "another");
    EXPECT_TRUE(FileOperation(shell::FO_COPY, at("src/sub/loop"), at("target/loop"), prompts_.prompts()));
    // The link's text is still ".", which now means the folder it was copied into.
    EXPECT_EQ(QFileInfo(at("target/loop")).symLinkTarget(), at("target"));
    EXPECT_EQ(bytesOf(at("target/.loop.link")), "a file of the user's whose name looks like a temporary one");
    EXPECT_EQ(bytesOf(at("target/.a.txt.link")), "another");

    // A hard link is another name of the same file, not a case-only respelling: renaming onto it
    // must fail, and both names stay.
    ASSERT_EQ(::link(vcl::EncodeName(at("src/a.txt")).constData(), vcl::EncodeName(at("src/hard.txt")).constData()), 0);
    prompts_.errors.clear();
    // Both names lead to the same inode, so comparing device and inode alone would take this for a
    // respelling of one name. If it went ahead, one of the two names would be lost.
    EXPECT_FALSE(FileOperation(shell::FO_RENAME, at("src/a.txt"), at("src/hard.txt"), prompts_.prompts()));
    EXPECT_EQ(prompts_.errors.size(), 1);
    EXPECT_EQ(bytesOf(at("src/a.txt")), "alpha");
    EXPECT_EQ(bytesOf(at("src/hard.txt")), "alpha");

    // A folder copied into a link that leads back into it, and a trailing "/" on a link to a
    // folder: the link is what is meant, never the folder behind it.
    QFile::link(at("src"), at("srclink"));
    const auto before = snapshot(root_);
    prompts_.errors.clear();
    // Through the link these targets are "src/sub/copy" and "src/copy", inside the source itself.
    // The third request names a link that leads back to the source. Comparing the spellings alone
    // would notice none of this.
    EXPECT_FALSE(FileOperation(shell::FO_COPY, at("src"), at("srclink/sub/copy"), prompts_.prompts()));
    EXPECT_FALSE(FileOperation(shell::FO_MOVE, at("src"), at("srclink/copy"), prompts_.prompts()));
    EXPECT_FALSE(FileOperation(shell::FO_COPY, at("src"), at("srclink"), prompts_.prompts()));
    EXPECT_EQ(prompts_.errors.size(), 3);
    EXPECT_EQ(snapshot(root_), before);
    // To the system a path ending in "/" means the folder behind the link. The slash has to go
    // before the entry is examined, or the delete would reach for "src".
    EXPECT_TRUE(FileOperation(shell::FO_DELETE, at("srclink/"), QString(), prompts_.prompts()));
    EXPECT_FALSE(QFileInfo(at("srclink")).isSymLink());
    EXPECT_EQ(bytesOf(at("src/a.txt")), "alpha");
    // The trash holds the link itself, while "src" kept its files.
    EXPECT_TRUE(QFileInfo(shell::HomeTrashDir() + "/files/srclink").isSymLink());
}

}  // namespace
