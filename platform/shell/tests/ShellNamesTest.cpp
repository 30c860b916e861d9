// Names by bytes: decoding, encoding back, the readable form, and reading folders by bytes.
#include "platform/shell/ShellNames.h"

#include "platform/shell/tests/ShellTestSupport.h"
#include "platform/testsupport/FailingOpen.h"
#include "platform/shell/ShellAttributes.h"
#include "platform/shell/ShellFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace shelltest;

namespace {

TEST(ShellNames, EveryByteSequenceComesBackAndReadsOnOneLine)
{
    struct Case {
        QByteArray bytes;
        QString display;
        bool undecoded;
    } cases[] = {
        {"plain.txt", "plain.txt", false},
        {"B\xc3\xbc"
         "cher",
         QString::fromUtf8("Bücher"), false},
        {"caf\xe9.txt", QString::fromUtf8("caf\uFFFD.txt"), true},  // Latin-1
        {"\xff\xfe", QString::fromUtf8("\uFFFD\uFFFD"), true},
        {"a\xc3", QString::fromUtf8("a\uFFFD"), true},                          // cut short
        {"\xc0\xaf", QString::fromUtf8("\uFFFD\uFFFD"), true},                  // overlong "/"
        {"\xed\xb2\x80", QString::fromUtf8("\uFFFD\uFFFD\uFFFD"), true},        // an encoded surrogate
        {"\xf0\x90\x82\x80\xe9", QString::fromUtf8("\U00010080\uFFFD"), true},  // a pair ending in DC80
        {"two\nlines", QString::fromUtf8("two\u240Alines"), false},
        {"tab\there\x7f", QString::fromUtf8("tab\u2409here\u2421"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        QString name = shell::DecodeName(c.bytes);
        EXPECT_EQ(shell::EncodeName(name), c.bytes);
        EXPECT_EQ(shell::HasUndecodedBytes(name), c.undecoded);
        EXPECT_EQ(shell::DisplayName(name), c.display);
    }
    // Two names that differ only in their undecoded bytes stay two names.
    EXPECT_NE(shell::DecodeName(QByteArray("x\xe9")), shell::DecodeName(QByteArray("x\xe8")));
}

class Folder : public ::testing::Test {
protected:
    testsupport::TempDir dir_{"folder"};
    QString t_ = q(dir_.path());

    std::vector<shell::FolderEntry> read(int& error)
    {
        std::vector<shell::FolderEntry> entries;
        shell::ReadFolder(t_, entries, error);
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        return entries;
    }
};

TEST_F(Folder, ListsEveryEntryByItsBytesWithItsStatus)
{
    dir_.write("plain.txt", "12345");
    dir_.write("sub/.keep", "");
    QByteArray latin = QFile::encodeName(t_) + "/caf\xe9.txt";
    int fd = ::open(latin.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "abc", 3), 3);
    ::close(fd);
    struct timespec epoch[2] = {{0, 0}, {0, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, latin.constData(), epoch, 0), 0);
    ASSERT_EQ(::symlink("nowhere", (QFile::encodeName(t_) + "/dangling").constData()), 0);

    int error = -1;
    auto entries = read(error);
    EXPECT_EQ(error, 0);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(shell::EncodeName(entries[0].name), QByteArray("caf\xe9.txt"));
    EXPECT_EQ(entries[0].size, 3);
    EXPECT_EQ(entries[0].modifiedMs, 0);
    EXPECT_EQ(entries[0].attributes, 0);
    EXPECT_EQ(entries[1].name, "dangling");
    EXPECT_EQ(entries[1].attributes, shell::faSystem);
    EXPECT_EQ(entries[2].name, "plain.txt");
    EXPECT_EQ(entries[2].size, 5);
    EXPECT_EQ(entries[3].name, "sub");
    EXPECT_EQ(entries[3].attributes, shell::faDirectory);
    EXPECT_EQ(entries[3].size, 0);
    // The name found opens the same file again.
    EXPECT_EQ(shell::FileAttributes(t_ + "/" + entries[0].name), 0);
    EXPECT_EQ(shell::CanonicalPath(t_ + "/sub/../" + entries[0].name),
              shell::CanonicalPath(t_) + "/" + entries[0].name);
}

TEST_F(Folder, AFolderThatCannotBeOpenedGivesItsError)
{
    dir_.write("locked/inner.txt", "");
    rtl::ScopedSysCalls inject(testsupport::FailingOpen(QFile::encodeName(t_ + "/locked").toStdString()));
    std::vector<shell::FolderEntry> entries;
    int error = 0;
    EXPECT_FALSE(shell::ReadFolder(t_ + "/locked", entries, error));
    EXPECT_EQ(error, EACCES);
    EXPECT_TRUE(entries.empty());
    EXPECT_FALSE(shell::ReadFolder(t_ + "/missing", entries, error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_TRUE(shell::ReadFolder(t_, entries, error));
}

}  // namespace
