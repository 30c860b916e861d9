// Reading folders by bytes: every entry by its exact name, and the error of one that cannot be read.
#include "platform/shell/ShellNames.h"

#include "platform/testsupport/ShellTestSupport.h"
#include "platform/testsupport/FailingOpen.h"
#include "platform/shell/ShellAttributes.h"
#include "platform/shell/ShellFolder.h"
#include "platform/vcl/FileNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace shelltest;

namespace {

// Reads one temporary folder. dir_ must stay declared above t_, which is made from its path.
class Folder : public ::testing::Test {
protected:
    testsupport::TempDir dir_{"folder"};
    QString t_ = q(dir_.path());

    std::vector<shell::FolderEntry> read(int& error)
    {
        std::vector<shell::FolderEntry> entries;
        shell::ReadFolder(t_, entries, error);
        // Folders are read in no fixed order; sorting by name lets the tests address entries by
        // index. ReadFolder's result is dropped here, so callers have to check error.
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        return entries;
    }
};

TEST_F(Folder, ListsEveryEntryByItsBytesWithItsStatus)
{
    dir_.write("plain.txt", "12345");
    dir_.write("sub/.keep", "");
    // The lone byte 0xE9 is not valid UTF-8, so the file is made through its raw bytes.
    QByteArray latin = vcl::EncodeName(t_) + "/caf\xe9.txt";
    int fd = ::open(latin.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "abc", 3), 3);
    ::close(fd);
    // Access time, then modification time. With both at the epoch, modifiedMs has a known value,
    // 0.
    struct timespec epoch[2] = {{0, 0}, {0, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, latin.constData(), epoch, 0), 0);
    ASSERT_EQ(::symlink("nowhere", (vcl::EncodeName(t_) + "/dangling").constData()), 0);

    // Starts at a value that is not success, so the 0 below must come from ReadFolder.
    int error = -1;
    auto entries = read(error);
    EXPECT_EQ(error, 0);
    // The file inside "sub" is not counted: only the folder's own entries are listed.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(vcl::EncodeName(entries[0].name), QByteArray("caf\xe9.txt"));
    EXPECT_EQ(entries[0].size, 3);
    EXPECT_EQ(entries[0].modifiedMs, 0);
    EXPECT_EQ(entries[0].attributes, 0);
    EXPECT_EQ(entries[1].name, "dangling");
    // A link that leads nowhere is still listed, marked by its attribute.
    EXPECT_EQ(entries[1].attributes, shell::faSystem);
    EXPECT_EQ(entries[2].name, "plain.txt");
    EXPECT_EQ(entries[2].size, 5);
    EXPECT_EQ(entries[3].name, "sub");
    EXPECT_EQ(entries[3].attributes, shell::faDirectory);
    EXPECT_EQ(entries[3].size, 0);
    // The name found opens the same file again.
    EXPECT_EQ(shell::FileAttributes(t_ + "/" + entries[0].name), 0);
    // The folder's own path is made canonical on the expected side too, since the temporary folder
    // may itself be reached through a link.
    EXPECT_EQ(shell::CanonicalPath(t_ + "/sub/../" + entries[0].name),
              shell::CanonicalPath(t_) + "/" + entries[0].name);
}

TEST_F(Folder, AFolderThatCannotBeOpenedGivesItsError)
{
    dir_.write("locked/inner.txt", "");
    // The failure is injected rather than set by file mode, which root would pass. It lasts to the
    // end of the test.
    rtl::ScopedSysCalls inject(testsupport::FailingOpen(vcl::EncodeName(t_ + "/locked").toStdString()));
    std::vector<shell::FolderEntry> entries;
    int error = 0;
    EXPECT_FALSE(shell::ReadFolder(t_ + "/locked", entries, error));
    EXPECT_EQ(error, EACCES);
    EXPECT_TRUE(entries.empty());
    EXPECT_FALSE(shell::ReadFolder(t_ + "/missing", entries, error));
    EXPECT_EQ(error, ENOENT);
    // The folder above still reads while the failure is in place, so one locked sub-folder does
    // not spoil its parent's listing.
    EXPECT_TRUE(shell::ReadFolder(t_, entries, error));
}

}  // namespace
