// Type names by extension only, shared icon indexes, attributes.
#include "platform/shell/ShellFileInfo.h"

#include "platform/testsupport/ShellTestSupport.h"
#include "platform/shell/ShellAttributes.h"
#include "platform/vcl/FileNames.h"

#include <QApplication>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace shelltest;

namespace {

// The names are plain strings for which no file is made, so the answer can come only from the
// spelling and the folder flag. The table pins that case is ignored, that an unknown extension is
// shown in capitals before "File", and that the leading dot of ".zzq" starts a name rather than an
// extension.
TEST(ShellFileInfo, TypeNamesComeFromTheNameAlone)
{
    struct Case {
        const char* name;
        bool folder;
        const char* type;
    } cases[] = {
        {"sub", true, "Folder"},
        {"fake.txt", false, "plain text document"},
        {"FAKE.TXT", false, "plain text document"},
        {"data.zzq", false, "ZZQ File"},
        {"noextension", false, "File"},
        {".zzq", false, "File"},
        {"archive.tar.gz", false, "Tar archive (gzip-compressed)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::TypeName(QString::fromUtf8(c.name), c.folder), QString::fromUtf8(c.type)) << c.name;
    // Only a non-empty answer is asked for here; the exact text is left open.
    EXPECT_FALSE(shell::TypeName("x.pas", false).isEmpty());
    // A name holding bytes that are not UTF-8 is typed by its extension all the same.
    EXPECT_EQ(shell::TypeName(vcl::DecodeName(QByteArray("caf\xe9.txt")), false), "plain text document");
}

TEST(ShellFileInfo, IconsAreSharedByIndex)
{
    int a = shell::IconIndex("a.txt", false);
    EXPECT_EQ(a, shell::IconIndex("b.txt", false));
    // The third argument must change the index even though the name and the folder flag are the
    // same.
    EXPECT_NE(shell::IconIndex("d", true), shell::IconIndex("d", true, true));
    EXPECT_FALSE(shell::IconAt(a).isNull());
    EXPECT_FALSE(shell::IconAt(shell::VolumeIconIndex(shell::dtFixed)).isNull());
    // An index that was never handed out gives a null icon rather than some other type's picture.
    EXPECT_TRUE(shell::IconAt(-1).isNull());
}

// Icons by theme name, the first one the theme has; the style's icon when it has none.
TEST(ShellFileInfo, ThemeIconsByTheFirstNameTheThemeHas)
{
    struct Case {
        QStringList names;
        const char* found;  // the theme icon's name; empty for the style's file icon
    } cases[] = {
        {{"edit-cut"}, "edit-cut"},
        {{"no-such-icon-here", "edit-paste"}, "edit-paste"},
        {{"no-such-icon-here"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        QIcon icon = shell::ThemeIcon(c.names, QStyle::SP_FileIcon);
        EXPECT_FALSE(icon.isNull()) << c.names.join(",").toStdString();
        // The fallback is compared by the name of the style's own icon, asked for at run time, so
        // the expectation holds under whichever style the application runs.
        QString expected =
            *c.found ? QString::fromLatin1(c.found) : QApplication::style()->standardIcon(QStyle::SP_FileIcon).name();
        EXPECT_EQ(icon.name(), expected) << c.names.join(",").toStdString();
    }
}

TEST(ShellFileInfo, AttributesMapOntoModeBitsAndNames)
{
    testsupport::TempDir dir("attr");
    QString t = q(dir.path());
    dir.write("plain.txt", "");
    dir.write(".hidden", "");
    dir.write("folder/.keep", "");
    // A pipe and a link to nothing exist as entries without being a regular file or folder, and
    // both must come out as faSystem. The dangling link must not be confused with "/missing",
    // which has no entry at all and gives -1.
    ASSERT_EQ(::mkfifo(vcl::EncodeName(t + "/pipe").constData(), 0644), 0);
    QFile::link(t + "/gone", t + "/dangling");
    EXPECT_EQ(shell::FileAttributes(t + "/plain.txt"), 0);
    EXPECT_EQ(shell::FileAttributes(t + "/.hidden"), shell::faHidden);
    EXPECT_EQ(shell::FileAttributes(t + "/folder"), shell::faDirectory);
    // A trailing slash must not change the answer.
    EXPECT_EQ(shell::FileAttributes(t + "/folder/"), shell::faDirectory);
    EXPECT_EQ(shell::FileAttributes(t + "/pipe"), shell::faSystem);
    EXPECT_EQ(shell::FileAttributes(t + "/dangling"), shell::faSystem);
    EXPECT_EQ(shell::FileAttributes(t + "/missing"), -1);

    // ReadOnly on and off again gives every mode back as it was.
    for (mode_t mode : {0664, 0644, 0666, 0600, 0640}) {
        // The modes differ in their group and other bits, so clearing faReadOnly by setting one
        // fixed mode would fail for some of them. With 0640, for example, the owner's write bit
        // must return while the group's stays off.
        QByteArray native = vcl::EncodeName(t + "/plain.txt");
        ASSERT_EQ(::chmod(native.constData(), mode), 0);
        EXPECT_TRUE(shell::SetFileAttributes(t + "/plain.txt", shell::faReadOnly));
        EXPECT_EQ(shell::FileAttributes(t + "/plain.txt"), shell::faReadOnly);
        EXPECT_TRUE(shell::SetFileAttributes(t + "/plain.txt", 0));
        EXPECT_EQ(shell::FileAttributes(t + "/plain.txt"), 0);
        struct stat st {};
        ASSERT_EQ(::stat(native.constData(), &st), 0);
        // The mask drops the file type bits that stat puts in st_mode and keeps the permission and
        // special bits.
        EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
    }
    int error = 0;
    // An attribute that cannot be stored is refused, not silently ignored, and so is a change to a
    // missing file.
    EXPECT_FALSE(shell::SetFileAttributes(t + "/plain.txt", shell::faArchive, &error));
    EXPECT_FALSE(shell::SetFileAttributes(t + "/missing", 0, &error));
    EXPECT_TRUE(shell::CanWriteAttribute(shell::faReadOnly));
    EXPECT_FALSE(shell::CanWriteAttribute(shell::faHidden));
}

}  // namespace
