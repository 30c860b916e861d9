// Type names by extension only, shared icon indexes, attributes.
#include "platform/shell/ShellFileInfo.h"

#include "ShellTestSupport.h"
#include "platform/shell/ShellAttributes.h"

#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace shelltest;

namespace {

TEST(ShellFileInfo, TypeNamesComeFromTheNameNotTheContent)
{
    testsupport::TempDir dir("info");
    QString t = q(dir.path());
    dir.write("sub/.keep", "");
    dir.write("fake.txt", "%PDF-1.4 looks like a PDF inside");
    dir.write("data.zzq", "");
    dir.write("noextension", "");
    EXPECT_EQ(shell::TypeName(QFileInfo(t + "/sub")), "Folder");
    EXPECT_EQ(shell::TypeName(QFileInfo(t + "/fake.txt")), "plain text document");
    EXPECT_EQ(shell::TypeName(QFileInfo(t + "/data.zzq")), "ZZQ File");
    EXPECT_EQ(shell::TypeName(QFileInfo(t + "/noextension")), "File");
    EXPECT_FALSE(shell::TypeName(QFileInfo(t + "/x.pas")).isEmpty());
}

TEST(ShellFileInfo, IconsAreSharedByIndex)
{
    testsupport::TempDir dir("info");
    QString t = q(dir.path());
    dir.write("a.txt", "");
    dir.write("b.txt", "");
    dir.write("d/.keep", "");
    int a = shell::IconIndex(QFileInfo(t + "/a.txt"));
    EXPECT_EQ(a, shell::IconIndex(QFileInfo(t + "/b.txt")));
    EXPECT_NE(shell::IconIndex(QFileInfo(t + "/d")), shell::IconIndex(QFileInfo(t + "/d"), true));
    EXPECT_FALSE(shell::IconAt(a).isNull());
    EXPECT_FALSE(shell::IconAt(shell::VolumeIconIndex(shell::dtFixed)).isNull());
    EXPECT_TRUE(shell::IconAt(-1).isNull());
}

TEST(ShellFileInfo, AttributesMapOntoModeBitsAndNames)
{
    testsupport::TempDir dir("attr");
    QString t = q(dir.path());
    dir.write("plain.txt", "");
    dir.write(".hidden", "");
    dir.write("folder/.keep", "");
    ASSERT_EQ(::mkfifo((t + "/pipe").toLocal8Bit().constData(), 0644), 0);
    QFile::link(t + "/gone", t + "/dangling");
    EXPECT_EQ(shell::FileAttributes(t + "/plain.txt"), 0);
    EXPECT_EQ(shell::FileAttributes(t + "/.hidden"), shell::faHidden);
    EXPECT_EQ(shell::FileAttributes(t + "/folder"), shell::faDirectory);
    EXPECT_EQ(shell::FileAttributes(t + "/folder/"), shell::faDirectory);
    EXPECT_EQ(shell::FileAttributes(t + "/pipe"), shell::faSystem);
    EXPECT_EQ(shell::FileAttributes(t + "/dangling"), shell::faSystem);
    EXPECT_EQ(shell::FileAttributes(t + "/missing"), -1);

    EXPECT_TRUE(shell::SetFileAttributes(t + "/plain.txt", shell::faReadOnly));
    EXPECT_EQ(shell::FileAttributes(t + "/plain.txt"), shell::faReadOnly);
    EXPECT_TRUE(shell::SetFileAttributes(t + "/plain.txt", 0));
    EXPECT_EQ(shell::FileAttributes(t + "/plain.txt"), 0);
    int error = 0;
    EXPECT_FALSE(shell::SetFileAttributes(t + "/plain.txt", shell::faArchive, &error));
    EXPECT_FALSE(shell::SetFileAttributes(t + "/missing", 0, &error));
    EXPECT_TRUE(shell::CanWriteAttribute(shell::faReadOnly));
    EXPECT_FALSE(shell::CanWriteAttribute(shell::faHidden));
}

}  // namespace
