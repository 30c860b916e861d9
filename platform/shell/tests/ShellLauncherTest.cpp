// Programs started by the launcher, directly and through Send To entries, receive every argument
// and their folder as the exact bytes of the names (a target program writes what it got).
#include "platform/shell/ShellLauncher.h"

#include "platform/vcl/FileNames.h"
#include "platform/shell/ShellSendTo.h"
#include "platform/testsupport/ShellTestSupport.h"

#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace shelltest;

// Readable failure output: the bytes with the ones that are not printable ASCII escaped.
inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"';
    for (char c : bytes) {
        // A plain char can be signed, so 0xE9 would compare as a negative number and give a
        // negative index after the shift. As unsigned it is 233, and its halves 14 and 9 pick the
        // digits printed as \xe9.
        auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F)
            *out << c;
        else
            *out << "\\x"
                 << "0123456789abcdef"[u >> 4] << "0123456789abcdef"[u & 15];
    }
    *out << '"';
}

namespace {

// Gives each test a temporary folder and a file in it where the target program leaves what it
// received. A test makes files with make(), starts a program, then calls received() to wait for
// that file and take it apart.
class ProgramStart : public ::testing::Test {
public:
    testsupport::TempDir dir;
    // The members are initialized in the order they are declared, so dir must stay above root, and
    // root above out. The slash at the end lets names be appended directly; chopped(1) takes it
    // off where the bare folder is needed.
    QByteArray root = vcl::EncodeName(q(dir.path())) + '/';
    QByteArray out = root + "received";

    // Set in this process because the started program inherits its environment.
    void SetUp() override { qputenv("ARGDUMP_OUT", out); }
    void TearDown() override { qunsetenv("ARGDUMP_OUT"); }

    // A failed assertion in here leaves only this helper; the test that called it goes on.
    void make(const QByteArray& path)
    {
        int fd = ::open((root + path).constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << path.toStdString();
        ::close(fd);
    }
    // What the target program wrote: its folder, then each argument, NUL after each.
    QList<QByteArray> received()
    {
        // The program runs on its own after StartProgram returns, so its file is awaited for up to
        // 20 seconds. After that the read goes ahead and the caller's comparison fails, instead of
        // the test hanging.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (::access(out.constData(), F_OK) != 0 && std::chrono::steady_clock::now() < until)
            QThread::msleep(10);
        // The file is removed once it is read, so that the next call waits for the next program's
        // output and does not pick up this one again.
        QByteArray bytes = bytesOf(QString::fromUtf8(out));
        ::unlink(out.constData());
        // Only the NUL that ends the last argument goes. Without this, split would add an empty
        // item that was never passed, while a real empty last argument is kept: "a", NUL, NUL
        // becomes "a", NUL and splits into "a" and "".
        if (bytes.endsWith('\0'))
            bytes.chop(1);
        return bytes.split('\0');
    }
    QString path(const QByteArray& name) { return vcl::DecodeName(root + name); }
};

struct Name {
    const char* what;
    QByteArray bytes;
};

// The last name is 247 letters plus 8 bytes (two that are not UTF-8, a two-byte letter and
// ".txt"), which makes 255, the longest name common Linux file systems take.
const Name kNames[] = {
    {"bytes that are not UTF-8", "bad\xff\xfename.txt"}, {"Latin-1", "caf\xe9 cr\xe8me.txt"},
    {"UTF-8", "caf\xc3\xa9 cr\xc3\xa8me.txt"},           {"newline and tab", "two\nlines\tand tab.txt"},
    {"shell characters", "a'b\"c $(x) `y` ;z*.txt"},     {"255 bytes", QByteArray(247, 'L') + "\xff\xfe\xc3\xa9.txt"},
};

TEST_F(ProgramStart, StartedProgramsGetTheExactBytesOfArgumentsAndFolder)
{
    // Guards the index and the length together: a changed table must not quietly lose the longest
    // name.
    ASSERT_EQ(kNames[5].bytes.size(), 255);
    ::mkdir((root + "dir\xff\n").constData(), 0755);
    for (const Name& name : kNames) {
        SCOPED_TRACE(name.what);
        make(name.bytes);
        // The empty string comes last on purpose: it must arrive as an argument of its own and not
        // be dropped.
        ASSERT_TRUE(shell::Launcher().StartProgram(ARGDUMP, {path(name.bytes), "-", ""}, path("dir\xff\n")));
        EXPECT_EQ(received(), QList<QByteArray>({root + "dir\xff\n", root + name.bytes, "-", ""}));
    }
}

TEST_F(ProgramStart, AProgramIsFoundOnThePathOrReportedMissing)
{
    ASSERT_EQ(::symlink(ARGDUMP, (root + "argdump-on-path").constData()), 0);
    QByteArray saved = qgetenv("PATH");
    // The first folder does not exist, so the search has to go on to the second one, where the
    // link is.
    qputenv("PATH", "/nonexistent:" + root.chopped(1));
    bool started = shell::Launcher().StartProgram("argdump-on-path", {path("caf\xe9")}, QString());
    bool missing = shell::Launcher().StartProgram("no-such-program-here", {}, QString());
    // Put back before the first assertion, since a failing ASSERT returns at once and would leave
    // the changed PATH to later tests.
    qputenv("PATH", saved);
    ASSERT_TRUE(started);
    // Item 0 is the folder, so item 1 is the first argument. value() gives an empty array for a
    // list that is too short, where an index would be out of range.
    EXPECT_EQ(received().value(1), root + "caf\xe9");
    EXPECT_FALSE(missing);
    EXPECT_FALSE(shell::Launcher().StartProgram(path("received"), {}, QString()));  // not a program
    // The program exists here; the missing folder alone must make the start fail.
    EXPECT_FALSE(shell::Launcher().StartProgram(ARGDUMP, {}, path("no such folder")));
}

// A .desktop entry's %f and %u and a link to the program: the file's bytes, and a URL whose
// percent-encoding gives the same bytes back.
TEST_F(ProgramStart, SendToTargetsGetTheFileByItsBytes)
{
    QString desktop = path("viewer.desktop");
    QFile entry(desktop);
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    // ARGDUMP is a string literal that the compiler joins with its neighbours, so the Exec line
    // holds the program's full path.
    entry.write("[Desktop Entry]\nType=Application\nName=Viewer\nExec=" ARGDUMP " --file %f --url %u\n");
    entry.close();
    ASSERT_EQ(::symlink(ARGDUMP, (root + "linked").constData()), 0);
    for (const Name& name : kNames) {
        SCOPED_TRACE(name.what);
        make(name.bytes);
        QByteArray file = root + name.bytes;

        shell::SendToTarget target = shell::ResolveSendTo(desktop, path(name.bytes));
        ASSERT_EQ(target.kind, shell::SendToTarget::Program);
        ASSERT_TRUE(shell::Launcher().StartProgram(target.program, target.arguments, path("")));
        QList<QByteArray> got = received();
        // The folder, "--file", the path, "--url" and the URL, which is why the path is item 2 and
        // the URL item 4.
        ASSERT_EQ(got.size(), 5);
        EXPECT_EQ(got[2], file);
        ASSERT_TRUE(got[4].startsWith("file://"));
        EXPECT_EQ(QByteArray::fromPercentEncoding(got[4].mid(7)), file);
        EXPECT_EQ(QUrl::fromEncoded(got[4], QUrl::StrictMode).isValid(), true);

        // A link has no Exec line to place the file in, so the file is the only argument.
        target = shell::ResolveSendTo(path("linked"), path(name.bytes));
        ASSERT_EQ(target.kind, shell::SendToTarget::Program);
        ASSERT_TRUE(shell::Launcher().StartProgram(target.program, target.arguments, QString()));
        EXPECT_EQ(received().value(1), file);
    }
}

// With no application for folders, xdg-open starts, fails in the background and only writes to
// standard error: FindIn must say it could not show the folder, and start nothing.
TEST_F(ProgramStart, FindInFailsWhenNoApplicationShowsFolders)
{
    auto script = [&](const QByteArray& name, const QByteArray& body) {
        QFile file(QString::fromUtf8(root + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body + "\n");
        // Closed before anything runs it, since Linux refuses to execute a file that is still open
        // for writing.
        file.close();
        ASSERT_EQ(::chmod((root + name).constData(), 0755), 0);
    };
    QByteArray marker = root + "opened";
    script("xdg-open", "echo \"$1\" > '" + marker + "'; echo 'xdg-open: no method available' >&2; exit 3");
    struct Case {
        const char* what;
        QByteArray xdgMime;
    } cases[] = {
        {"no default application", "exit 0"},
        {"the query fails", "echo 'xdg-mime: unknown' >&2; exit 4"},
        {"only blanks", "echo '  '; exit 0"},
    };
    QByteArray saved = qgetenv("PATH");
    // The test's folder comes first, so that its scripts are found before any installed tools of
    // the same names.
    qputenv("PATH", root.chopped(1) + ":/usr/bin:/bin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script("xdg-mime", c.xdgMime);
        EXPECT_FALSE(shell::Launcher().FindIn(path("")));
        // A program started by mistake needs a moment to write the marker; checked at once, its
        // absence would prove nothing.
        QThread::msleep(200);
        EXPECT_NE(::access(marker.constData(), F_OK), 0) << "xdg-open was started";
        ::unlink(marker.constData());
    }
    // With one named, the folder goes to xdg-open by its bytes.
    script("xdg-mime", "echo org.example.Files.desktop");
    ASSERT_EQ(::mkdir((root + "caf\xe9").constData(), 0755), 0);
    bool found = shell::Launcher().FindIn(path("caf\xe9"));
    qputenv("PATH", saved);
    ASSERT_TRUE(found);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (::access(marker.constData(), F_OK) != 0 && std::chrono::steady_clock::now() < until)
        QThread::msleep(10);
    // The newline comes from the script's echo, not from the argument.
    EXPECT_EQ(bytesOf(QString::fromUtf8(marker)), root + "caf\xe9\n");
}

}  // namespace
