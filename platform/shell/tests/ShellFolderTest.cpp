// Reading a folder: a folder that can be listed but not entered is an error, not an empty folder.
#include "platform/shell/ShellFolder.h"

#include "platform/testsupport/ShellTestSupport.h"
#include "platform/rtl/SysCalls.h"
#include "platform/vcl/FileNames.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace shelltest;

namespace {

// Root passes every permission check through the capabilities that override them; without
// them, it meets the folder's mode as any user does.
void dropPermissionOverrides()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return;
    data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    ::syscall(SYS_capset, &header, data);
}

TEST(ShellFolder, AFolderThatCanBeListedButNotEnteredIsAnError)
{
    testsupport::TempDir dir{"folder"};
    dir.write("listonly/inside.txt", "x");
    dir.write("open/inside.txt", "x");
    const QString base = q(dir.path());
    ASSERT_EQ(::chmod(vcl::EncodeName(base + "/listonly").constData(), 0644), 0);
    // In a child process, which can give up the overrides for good.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dropPermissionOverrides();
        std::vector<shell::FolderEntry> entries;
        int error = 0;
        bool listed = shell::ReadFolder(base + "/listonly", entries, error);
        if (listed || error != EACCES || !entries.empty())
            ::_exit(1);
        entries.clear();
        listed = shell::ReadFolder(base + "/open", entries, error);
        ::_exit(listed && error == 0 && entries.size() == 1 ? 0 : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(vcl::EncodeName(base + "/listonly").constData(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the folder read as empty; 2: an open folder failed";
}

// The questions the file controls ask of single entries, over files, folders, links to each,
// dangling links and missing names.
TEST(ShellFolder, AnswersForSingleEntries)
{
    testsupport::TempDir dir{"entries"};
    dir.write("Grüße.txt", "12345");
    dir.write("empty/.keep", "");
    dir.write("holder/sub/x", "");
    dir.write("files/a.txt", "");
    const QString t = q(dir.path()) + u'/';
    ASSERT_TRUE(QFile::link(t + "Grüße.txt", t + "to-file"));
    ASSERT_TRUE(QFile::link(t + "holder", t + "to-folder"));
    ASSERT_TRUE(QFile::link(t + "nowhere", t + "dangling"));
    ASSERT_TRUE(QFile::link(t + "holder", t + "files/to-folder"));
    const struct {
        const char* name;
        bool folder, link;
        qint64 size;
        bool subFolder;  // for folders: holds one (a link to a folder counts)
    } cases[] = {
        {"Grüße.txt", false, false, 5, false}, {"empty", true, false, 0, false},    {"holder", true, false, 0, true},
        {"files", true, false, 0, true},       {"to-file", false, true, 5, false},  {"to-folder", true, true, 0, true},
        {"dangling", false, true, 0, false},   {"missing", false, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = t + QString::fromUtf8(c.name);
        EXPECT_EQ(shell::IsFolder(path), c.folder);
        EXPECT_EQ(shell::IsLink(path), c.link);
        EXPECT_EQ(shell::FileSize(path), c.size);
        EXPECT_EQ(shell::SameEntry(path, path), c.folder || c.link || c.size > 0);
        if (c.folder) {
            int error = -1;
            EXPECT_EQ(shell::HasSubFolder(path, error), c.subFolder);
            EXPECT_EQ(error, 0);
        }
    }
    EXPECT_FALSE(shell::SameEntry(t + "to-file", t + "Grüße.txt"));  // a link is an entry of its own
    int error = 0;
    EXPECT_FALSE(shell::HasSubFolder(t + "missing", error));
    EXPECT_EQ(error, ENOENT);

    EXPECT_EQ(shell::MakeFolder(t + "new ç"), 0);
    EXPECT_TRUE(shell::IsFolder(t + "new ç"));
    EXPECT_EQ(shell::MakeFolder(t + "new ç"), EEXIST);
    EXPECT_EQ(shell::MakeFolder(t + "missing/below"), ENOENT);
}

// A folder whose listing breaks off is an error, not a folder without sub-folders.
TEST(ShellFolder, ASubFolderQueryReportsAFailedRead)
{
    testsupport::TempDir dir{"entries"};
    dir.write("holder/a.txt", "");
    rtl::SysCalls calls;
    calls.readdir = [](DIR*) -> dirent* {
        errno = EIO;
        return nullptr;
    };
    rtl::ScopedSysCalls broken(calls);
    int error = 0;
    EXPECT_FALSE(shell::HasSubFolder(q(dir.path()) + "/holder", error));
    EXPECT_EQ(error, EIO);
}

}  // namespace
