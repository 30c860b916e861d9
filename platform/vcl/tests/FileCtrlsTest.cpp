// The class library's file controls: the mask, the directory list with its file list and label,
// the drive box.
#include "platform/vcl/AppServices.h"
#include "platform/vcl/FileCtrls.h"
#include "platform/vcl/FileNames.h"
#include "platform/rtl/Exceptions.h"
#include "platform/testsupport/CurrentFolder.h"
#include "platform/testsupport/TempDir.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QTest>
#include <filesystem>
#include <sys/stat.h>
#include <gtest/gtest.h>

using namespace vcl;

// Checks the file controls against real temporary folders, so the results depend on the file
// system and not on stubs. TDirectoryListBox leads: when it enters a folder it moves the attached
// TFileListBox and label, then a failed move leaves them where they were. TFileListBox filters by
// mask and keeps its own snapshot of the folder, which goes out of date until Update reads it
// again. Paths are held as QString but must turn back into the exact bytes on disk, which
// EncodeName makes visible.
TEST(FileCtrls, MaskIgnoresCase)
{
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    };
    // Matching covers the whole name, so "a.dbf" does not pass as "*.db", and one matching pattern
    // of a list is enough.
    const Case cases[] = {{"ORDERS.DB", "*.db", true}, {"notas.db", "*.db", true}, {"x.Db", "*.db", true},
                          {"a.dbf", "*.db", false},    {"db", "*.db", false},      {"a.px", "*.db;*.px", true},
                          {"README", "*.*", true}};
    for (const auto& c : cases)
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

TEST(FileCtrls, DirectoryListMovesItsFileListAndLabel)
{
    testsupport::TempDir dir;
    dir.write("Tabelas/B.DB", "");
    dir.write("Tabelas/a.db", "");
    dir.write("Tabelas/c.txt", "");
    dir.write("Tabelas/Sub/x.db", "");
    TDirectoryListBox dirs;
    TFileListBox files;
    QLabel label;
    // The mask is set before the list is attached and must survive the change of folder.
    files.SetMask("*.db");
    dirs.SetFileList(&files);
    dirs.SetDirLabel(&label);
    int changes = 0;
    dirs.OnChange = [&](QObject*) { ++changes; };

    const QString tables = QString::fromStdString((dir / "Tabelas").string());
    dirs.SetDirectory(tables);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(label.text(), tables);
    EXPECT_EQ(files.Directory(), tables);
    EXPECT_EQ(files.Items(), QStringList({"a.db", "B.DB"}));
    // The chain down to the folder, then its sub-folder.
    EXPECT_EQ(dirs.ItemDirectory(dirs.count() - 1), tables + "/Sub");
    EXPECT_EQ(dirs.ItemDirectory(0), "/");
    dirs.OpenItem(dirs.count() - 1);
    EXPECT_EQ(files.Items(), QStringList({"x.db"}));

    // A missing folder raises and changes nothing.
    EXPECT_THROW(dirs.SetDirectory(tables + "/none"), rtl::EInOutError);
    EXPECT_EQ(dirs.Directory(), tables + "/Sub");
    EXPECT_EQ(files.Items(), QStringList({"x.db"}));
    // One change for SetDirectory and one for OpenItem; the failed move must not call the handler.
    EXPECT_EQ(changes, 2);
}

// Names that are not UTF-8 (Latin-1 bytes from another system) are listed, entered and handed
// on by their bytes.
TEST(FileCtrls, FoldersAndFilesWhoseNamesAreNotUtf8AreListedAndEnteredByTheirBytes)
{
    testsupport::TempDir dir;
    // In Latin-1 \xe9 and \xe3 are single bytes, which are not valid UTF-8 in these places. Plain
    // decoding would replace them, and the path could no longer be opened.
    dir.write("Dados/caf\xe9/n\xe3o.db", "");
    dir.write("Dados/caf\xe9/Sub/x.db", "");
    dir.write("Dados/.oculta/y.db", "");
    // The literal is split because a hex escape takes in all hex digits that follow: the c of
    // "cher" would otherwise become part of \xbc.
    dir.write("Dados/B\xc3\xbc"
              "cher/z.db",
              "");
    TDirectoryListBox dirs;
    TFileListBox files;
    files.SetMask("*.db");
    dirs.SetFileList(&files);

    const QString data = QString::fromStdString((dir / "Dados").string());
    dirs.SetDirectory(data);
    // The sub-folders without the hidden one, by their bytes.
    QList<QByteArray> subs;
    // The last two rows are the sub-folders; were the hidden one listed, it would push one of the
    // others out of this range or take its place.
    for (int row = dirs.count() - 2; row < dirs.count(); ++row)
        subs << EncodeName(dirs.ItemDirectory(row));
    EXPECT_EQ(subs, QList<QByteArray>({EncodeName(data) + "/B\xc3\xbc"
                                                          "cher",
                                       EncodeName(data) + "/caf\xe9"}));

    dirs.OpenItem(dirs.count() - 1);
    const QByteArray cafe = EncodeName(data) + "/caf\xe9";
    EXPECT_EQ(EncodeName(dirs.Directory()), cafe);
    EXPECT_EQ(EncodeName(files.Directory()), cafe);
    ASSERT_EQ(files.Items().size(), 1);
    // FileName needs a current item, and none is selected after the list has been read.
    files.setCurrentRow(0);
    EXPECT_EQ(EncodeName(files.FileName()), cafe + "/n\xe3o.db");
    // The chain down to it holds the same bytes, and its own sub-folder opens below it.
    EXPECT_EQ(EncodeName(dirs.ItemDirectory(dirs.count() - 2)), cafe);
    dirs.OpenItem(dirs.count() - 1);
    EXPECT_EQ(EncodeName(dirs.Directory()), cafe + "/Sub");
    EXPECT_EQ(files.Items(), QStringList({"x.db"}));
}

TEST(FileCtrls, UpdateReadsTheFolderAgain)
{
    testsupport::TempDir dir;
    // The last entry makes a folder whose own name fits the mask, to show that folders are left
    // out for what they are and not for their name.
    for (const char* file : {"B.DB", "a.db", ".oculta.db", "c.txt", "Pasta.db/x.db"})
        dir.write(file, "");
    std::filesystem::create_symlink(dir / "a.db", dir / "ligada.db");
    std::filesystem::create_directory_symlink(dir / "Pasta.db", dir / "atalho.db");
    // A named pipe is neither a regular file nor a folder. It must be listed from its type alone,
    // as opening it for reading could block.
    ASSERT_EQ(::mkfifo((dir / "fila.db").c_str(), 0600), 0);
    TFileListBox files;
    files.SetMask("*.db");
    files.SetDirectory(QString::fromStdString(dir.path().string()));
    // Hidden files, links to files and other entries that are not folders are listed; folders
    // and links to them are not.
    const QStringList listed({".oculta.db", "a.db", "B.DB", "fila.db", "ligada.db"});
    ASSERT_EQ(files.Items(), listed);
    int changes = 0;
    files.OnChange = [&](QObject*) { ++changes; };

    // Other files written beside the tables: the same names, but no current item nor selection
    // afterwards, as after any re-read.
    files.setCurrentRow(2);
    ASSERT_EQ(files.selectedItems().size(), 1);
    dir.write("Indexar.Pas", "unit Indexar;");
    // Choosing a row has already called OnChange, so the count starts again just before Update.
    changes = 0;
    files.Update();
    EXPECT_EQ(files.Items(), listed);
    EXPECT_EQ(files.currentRow(), -1);
    EXPECT_TRUE(files.selectedItems().isEmpty());
    EXPECT_EQ(changes, 2);  // the current item gone, the list read

    // A table added and one removed (the link to it, left leading nowhere, is still listed).
    dir.write("D.db", "");
    std::filesystem::remove(dir / "a.db");
    // Row 1 is still "a.db": the file is gone from the disk, but the list has not been read again.
    // Afterwards the selection must not slip to "B.DB", which moves into that row.
    files.setCurrentRow(1);
    changes = 0;
    files.Update();
    EXPECT_EQ(files.Items(), QStringList({".oculta.db", "B.DB", "D.db", "fila.db", "ligada.db"}));
    EXPECT_EQ(files.currentRow(), -1);
    EXPECT_TRUE(files.selectedItems().isEmpty());
    EXPECT_EQ(changes, 2);
}

TEST(FileCtrls, ErrorsSayWhyAFolderCannotBeEntered)
{
    testsupport::TempDir dir;
    dir.write("Tabelas/A.DB", "");
    const QString tables = QString::fromStdString((dir / "Tabelas").string());
    struct Case {
        QString folder;
        const char* reason;
    };
    // The expected reasons are the system's own error texts. The third path has 25 parts of 201
    // characters, 5025 in all, so it fails as a whole though no single name is too long.
    const Case cases[] = {
        {tables + "/sumiu", "No such file or directory"},
        {tables + "/" + QString(300, 'x'), "File name too long"},
        {tables + QString("/" + QString(200, 'y')).repeated(25), "File name too long"},
        {tables + "/A.DB", "Not a directory"},
    };
    TDirectoryListBox dirs;
    TFileListBox files;
    dirs.SetFileList(&files);
    // Gives the list a valid folder first, so that each failure has a known state to fall back to.
    dirs.SetDirectory(tables);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        try {
            dirs.SetDirectory(c.folder);
            ADD_FAILURE() << "no error";
        } catch (const rtl::EInOutError& e) {
            // The message names the folder that was asked for, not the current one, followed by
            // the reason.
            EXPECT_EQ(QString::fromStdString(e.Message()), "Cannot change directory: " + c.folder + ": " + c.reason);
        }
        EXPECT_EQ(dirs.Directory(), tables);
        EXPECT_EQ(files.Items(), QStringList{"A.DB"});
    }
}

TEST(FileCtrls, StartInTheHomeFolderWhenTheCurrentOneCannotBeUsed)
{
    using Kind = testsupport::ScopedCurrentFolder::Kind;
    const QString home = QDir::homePath();
    struct Case {
        Kind kind;
        QString why;
    };
    const Case cases[] = {
        {Kind::Removed, "The current folder no longer exists; starting in " + home + "."},
        {Kind::TooLong, "The path of the current folder is longer than the system allows; starting in " + home + "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why.toStdString());
        testsupport::TempDir dir;
        testsupport::ScopedCurrentFolder current(c.kind, dir.path());
        QString why;
        // StartDirectory returns the folder to use and gives the reason through its argument, so a
        // caller can tell a fallback from a normal start.
        EXPECT_EQ(StartDirectory(&why), home);
        EXPECT_EQ(why, c.why);
        TDirectoryListBox dirs;
        TFileListBox files;
        QLabel label;
        dirs.SetFileList(&files);
        dirs.SetDirLabel(&label);
        EXPECT_EQ(dirs.Directory(), home);
        // The folder comes from attaching alone, since files were never given one.
        EXPECT_EQ(files.Directory(), home);
    }
    // A usable current folder is taken as it is, with nothing to say.
    QString why = "stale";
    EXPECT_EQ(StartDirectory(&why), QDir::currentPath());
    EXPECT_TRUE(why.isEmpty());
}

TEST(FileCtrls, ALongPathIsElidedInTheMiddleOfTheLabelWithTheWholePathAsItsHint)
{
    testsupport::TempDir dir;
    const std::string deep = "Clientes de São Paulo/Pedidos do primeiro semestre/Tabelas antigas/Última cópia";
    std::filesystem::create_directories(dir / deep);
    // The names hold accented letters, so the width must be measured on decoded text; counting
    // UTF-8 bytes would give a wrong length.
    const QString path = QString::fromStdString((dir / deep).string());
    TDirectoryListBox dirs;
    QLabel label;
    label.resize(200, 16);
    label.show();
    dirs.SetDirLabel(&label);
    dirs.SetDirectory(path);
    EXPECT_NE(label.text(), path);
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), 200);
    EXPECT_TRUE(label.text().contains(QChar(0x2026)));
    EXPECT_TRUE(label.text().startsWith(path.left(3)));
    EXPECT_TRUE(label.text().endsWith(QString::fromUtf8("cópia")));
    // The hint keeps the full path within reach while the label shows only part of it, and goes
    // away once the whole path fits.
    EXPECT_EQ(label.toolTip(), path);
    // Wide enough again: the whole path and no hint.
    label.resize(label.fontMetrics().horizontalAdvance(path) + 10, 16);
    EXPECT_EQ(label.text(), path);
    EXPECT_TRUE(label.toolTip().isEmpty());
}

TEST(FileCtrls, DriveBoxListsTheRootFirstAndFollowsItsDirectoryList)
{
    TDriveComboBox drives;
    ASSERT_GE(drives.count(), 1);
    EXPECT_EQ(drives.itemData(0).toString(), "/");
    TDirectoryListBox dirs;
    dirs.SetDirectory("/");
    // The box reads the folder of the list on attaching; here the list was moved to the root
    // beforehand.
    drives.SetDirList(&dirs);
    EXPECT_EQ(drives.Drive(), "/");
}
