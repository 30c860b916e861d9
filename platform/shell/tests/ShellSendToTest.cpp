// Send To targets: the folder, its .desktop files and links, and the Exec lines' expansion.
#include "platform/shell/ShellSendTo.h"

#include "platform/testsupport/ShellTestSupport.h"
#include "platform/vcl/FileNames.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace shelltest;

namespace {

TEST(ShellSendTo, ExecLinesBecomeArgumentListsForOneFile)
{
    // Blanks, double quotes, a dollar sign and an apostrophe: the path must still end up as a
    // single argument, with nothing in it expanded or split.
    const QString file = "/tmp/a \"quoted\" $name's.txt";
    const QString url = "file:///tmp/a%20%22quoted%22%20%24name%27s.txt";
    // The rules the table pins down: a line without a file code gets the file added at its end, so
    // "gedit" becomes "gedit" and the file. %i turns into two arguments, %d, %D, %n, %N, %v and %m
    // vanish, and %% is a percent sign. An open quote, the unknown %x, a lone % and an empty line
    // are refused.
    struct Case {
        const char* exec;
        QStringList argv;  // empty: refused
    } cases[] = {
        {"gedit %f", {"gedit", file}},
        {"gedit %F", {"gedit", file}},
        {"viewer --open=%u", {"viewer", "--open=" + url}},
        {"viewer %U", {"viewer", url}},
        {"app %i %c %k", {"app", "--icon", "text-editor", "My Editor", "/s/e.desktop", file}},
        {"app %d %D %n %N %v %m %f", {"app", file}},
        {"app 100%% %f", {"app", "100%", file}},
        {"\"/opt/my app/run\" \"a \\\"b\\\" \\$HOME \\\\ \\`x\\`\" %f",
         {"/opt/my app/run", "a \"b\" $HOME \\ `x`", file}},
        {"sh -c 'rm -rf ~' %f", {"sh", "-c", "'rm", "-rf", "~'", file}},  // no shell: quotes are text
        {"  spaced   out  ", {"spaced", "out", file}},
        {"gedit", {"gedit", file}},
        {"app \"open", {}},
        {"app %x", {}},
        {"app %", {}},
        {"", {}},
        {"%f", {file}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exec);
        QStringList argv;
        // The values after the file are the ones that %c, %i and %k stand for.
        bool ok = shell::ExpandExec(QString::fromUtf8(c.exec), file, "My Editor", "text-editor", "/s/e.desktop", argv);
        // No accepted line gives an empty list, so an empty expected list can stand for a refusal.
        // What argv holds after a refusal is not checked.
        EXPECT_EQ(ok, !c.argv.isEmpty());
        if (ok) {
            EXPECT_EQ(argv, c.argv) << argv.join("|").toStdString();
        }
    }
}

// Points XDG_DATA_HOME at a temporary folder, so the tests neither read nor change the user's own
// entries.
class SendToFolder : public ::testing::Test {
protected:
    testsupport::TempDir dir_{"sendto"};
    QString root_ = q(dir_.path());
    // Read while the fixture is constructed, which comes before SetUp replaces the variable.
    QByteArray savedData_ = qgetenv("XDG_DATA_HOME");
    void SetUp() override { qputenv("XDG_DATA_HOME", vcl::EncodeName(root_ + "/data")); }
    void TearDown() override { qputenv("XDG_DATA_HOME", savedData_); }
};

TEST_F(SendToFolder, IsMadeAndListsDesktopFilesAndLinksByName)
{
    // Asking for the path also creates the folder, as the stat below shows; the entries written
    // later rely on it.
    QString folder = shell::SendToFolder();
    ASSERT_EQ(folder, root_ + "/data/vornfileexplorer/sendto");
    struct stat st {};
    ASSERT_EQ(::stat(vcl::EncodeName(folder).constData(), &st), 0);
    // Open to the owner alone: entries in here name programs that will be run.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    dir_.write("backup/.keep", "");
    dir_.write("bin/tool", "#!/bin/sh\n");
    ::chmod(vcl::EncodeName(root_ + "/bin/tool").constData(), 0755);
    // Has several names and two Exec lines on purpose. Only the plain keys of the first group may
    // count, so the caption is "Text Editor" and the program "gedit", not "other".
    dir_.write("data/vornfileexplorer/sendto/editor.desktop",
               "[Desktop Entry]\nType=Application\nName=Text Editor\nName[de]=Editor\nIcon=accessories-text-editor\n"
               "Exec=gedit --new-window %F\nPath=/tmp\n[Desktop Action new]\nName=Other\nExec=other\n");
    dir_.write("data/vornfileexplorer/sendto/usb.desktop",
               "[Desktop Entry]\nType=Link\nName=USB stick\nURL=file://" + (root_ + "/backup").toStdString() + "\n");
    // Listed like the other links, but its URL is not a local file, so it resolves to no target
    // further down.
    dir_.write("data/vornfileexplorer/sendto/web.desktop",
               "[Desktop Entry]\nType=Link\nName=Web\nURL=https://example.org\n");
    // Hidden=true keeps this entry out of the list although its type is a valid one.
    dir_.write("data/vornfileexplorer/sendto/gone.desktop",
               "[Desktop Entry]\nType=Application\nName=Gone\nHidden=true\nExec=x\n");
    dir_.write("data/vornfileexplorer/sendto/dir.desktop", "[Desktop Entry]\nType=Directory\nName=A dir\n");
    dir_.write("data/vornfileexplorer/sendto/notes.txt", "not a target");
    // Not entries: one far larger than any entry is, and a FIFO, which must not stop the reader.
    dir_.write("data/vornfileexplorer/sendto/huge.desktop",
               "[Desktop Entry]\nType=Application\nName=Huge\nExec=x\n#" + std::string(1 << 20, 'x') + "\n");
    // Opening a FIFO for reading normally blocks until someone opens it for writing, which nobody
    // does here.
    ASSERT_EQ(::mkfifo(vcl::EncodeName(folder + "/pipe.desktop").constData(), 0600), 0);
    QFile::link(root_ + "/backup", folder + "/Backup folder");
    QFile::link(root_ + "/bin/tool", folder + "/a tool");
    // Its target does not exist. The link is listed all the same and only resolving it gives None.
    QFile::link(root_ + "/nowhere", folder + "/Broken");

    QStringList captions;
    for (const shell::SendToEntry& entry : shell::SendToEntries(folder))
        captions << entry.caption;
    // Desktop files appear under their Name and links under their file name. The order ignores
    // case: by bytes, "Backup folder" would come before "a tool".
    EXPECT_EQ(captions, QStringList({"a tool", "Backup folder", "Broken", "Text Editor", "USB stick", "Web"}));

    const QString file = root_ + "/my file.txt";
    auto resolve = [&](const QString& name) { return shell::ResolveSendTo(folder + "/" + name, file); };
    shell::SendToTarget editor = resolve("editor.desktop");
    EXPECT_EQ(editor.kind, shell::SendToTarget::Program);
    EXPECT_EQ(editor.program, "gedit");
    // %F is replaced by the one file, which stays a single argument despite the blank in its name.
    EXPECT_EQ(editor.arguments, QStringList({"--new-window", file}));
    // Comes from the entry's Path key.
    EXPECT_EQ(editor.workingFolder, "/tmp");
    shell::SendToTarget usb = resolve("usb.desktop");
    EXPECT_EQ(usb.kind, shell::SendToTarget::Folder);
    // Folder targets end in a slash, whether they come from a URL or from a link.
    EXPECT_EQ(usb.folder, root_ + "/backup/");
    EXPECT_EQ(resolve("Backup folder").folder, root_ + "/backup/");
    shell::SendToTarget tool = resolve("a tool");
    EXPECT_EQ(tool.kind, shell::SendToTarget::Program);
    // The program is the file the link leads to, not the link in the Send To folder.
    EXPECT_EQ(tool.program, root_ + "/bin/tool");
    EXPECT_EQ(tool.arguments, QStringList({file}));
    EXPECT_EQ(resolve("web.desktop").kind, shell::SendToTarget::None);
    EXPECT_EQ(resolve("Broken").kind, shell::SendToTarget::None);
    EXPECT_EQ(resolve("missing.desktop").kind, shell::SendToTarget::None);
    // Resolving does its own checks and does not rely on the entry having been left out of the
    // list.
    EXPECT_EQ(resolve("huge.desktop").kind, shell::SendToTarget::None);
    EXPECT_EQ(resolve("pipe.desktop").kind, shell::SendToTarget::None);
}

}  // namespace
