// Reading a folder: a folder that can be listed but not entered is an error, not an empty folder.
#include "platform/shell/ShellFolder.h"

#include "platform/shell/tests/ShellTestSupport.h"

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
    ASSERT_EQ(::chmod(QFile::encodeName(base + "/listonly").constData(), 0644), 0);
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
    ::chmod(QFile::encodeName(base + "/listonly").constData(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the folder read as empty; 2: an open folder failed";
}

}  // namespace
