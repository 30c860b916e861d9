// The explorer's shared routines: paths, names, texts, dates, collisions, volumes and launching.
#include "explorer/VornFileExplorer26.h"

#include "explorer/testsupport/ExplorerTestSupport.h"
#include "platform/shell/ShellTrash.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace explorertest;
using namespace vorn;
using Event = vcl::RecordingAppServices::Event;

namespace {

TEST(Routines, PathHelpers)
{
    // A slash goes in only where the folder lacks one, so "/" and "a.txt" give "/a.txt", not
    // "//a.txt". If either half is empty the result is empty, not the other half.
    struct Case {
        const char *folder, *name, *joined;
    } joins[] = {{"/", "a.txt", "/a.txt"},
                 {"/dir", "a.txt", "/dir/a.txt"},
                 {"/dir/", "a.txt", "/dir/a.txt"},
                 {"", "a.txt", ""},
                 {"/dir", "", ""}};
    for (const Case& c : joins)
        EXPECT_EQ(JoinPath(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
    // Both helpers work on "/" whatever their names say. The root keeps its slash even when one is
    // to be removed, and an empty path stays empty, since a slash added to it would turn it into
    // the root.
    struct Pair {
        const char *in, *out;
    } adds[] = {{"/dir", "/dir/"}, {"/dir/", "/dir/"}, {"/", "/"}, {"", ""}},
      removes[] = {{"/dir/", "/dir"}, {"/dir", "/dir"}, {"/", "/"}, {"", ""}};
    for (const Pair& p : adds)
        EXPECT_EQ(AddBackslash(p.in), p.out) << p.in;
    for (const Pair& p : removes)
        EXPECT_EQ(RemoveBackslash(p.in), p.out) << p.in;
}

TEST(Routines, NamesAndCharacterSets)
{
    EXPECT_EQ(kInvalidFolderNameChars, "\\*?/=\"<>|:,;+^");
    // The backslash and the double quote are escaped in the literal above and count once each.
    EXPECT_EQ(kInvalidFolderNameChars.size(), 14);
    EXPECT_TRUE(ContainsAnyChar(kInvalidFolderNameChars, "New:Folder"));
    EXPECT_FALSE(ContainsAnyChar(kInvalidFolderNameChars, "New Folder"));
    EXPECT_FALSE(ContainsAnyChar("", "New:Folder"));
    // The name is a QString because the last case ends in a NUL, which a plain C string could not
    // carry. Only the whole names "." and ".." are refused: "..a" passes.
    struct Case {
        QString name;
        bool single;
    } cases[] = {{"a.txt", true}, {"Grüße", true}, {"..a", true},
                 {"", false},     {".", false},    {"..", false},
                 {"a/b", false},  {"../x", false}, {QString("a") + QChar(0), false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsSinglePathComponent(c.name), c.single) << c.name.toStdString();
}

TEST(Routines, TextsOfAttributesDriveTypesAndSizes)
{
    // The letters come in the fixed order A, R, H, S, not by bit value: 0x27 is 0x20 + 0x04 + 0x02
    // + 0x01 and reads "ARHS". Bit 0x10 has no letter.
    EXPECT_EQ(AttrText(0x21), "AR");
    EXPECT_EQ(AttrText(0x27), "ARHS");
    EXPECT_EQ(AttrText(0x10), "");
    EXPECT_EQ(AttrText(0x06), "HS");
    const char* types[] = {"Unknown",      "Not exist",   "Removable Disk", "Fixed Disk",
                           "Network Disk", "CD-ROM Disk", "RAM Disk"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(DriveTypeText(i), types[i]);
    // One past each end of the table: a number outside 0 to 6 gives an empty text.
    EXPECT_EQ(DriveTypeText(7), "");
    EXPECT_EQ(DriveTypeText(-1), "");
    // The size in KB is divided by 1000, not 1024, and cut, not rounded: 1234567 gives 1,234 where
    // rounding would give 1,235. The last two sizes do not fit in 32 bits signed, so the sum must
    // be done in 64.
    struct Case {
        qint64 kb;
        const char* text;
    } sizes[] = {{0, "0 Mb"},
                 {999, " Mb"},
                 {1000, "1 Mb"},
                 {1234567, "1,234 Mb"},
                 {qint64(3) << 30, "3,221,225 Mb"},
                 {qint64(5) << 40, "5,497,558,138 Mb"}};
    for (const Case& c : sizes)
        EXPECT_EQ(MbText(c.kb), c.text) << c.kb;
}

TEST(Routines, FileTimeToTextInTheThreeFormats)
{
    // The time is built as local and handed over as UTC, so the expected texts hold in whatever
    // zone the test runs. Day 27 cannot pass for a month, and the 59 seconds are dropped without
    // rounding the minute up.
    QDateTime local(QDate(1999, 3, 27), QTime(14, 5, 59));
    QDateTime utc = local.toUTC();
    EXPECT_EQ(FileTimeToText(utc, TDateFormat{dfMDY}), "03/27/1999 14:05");
    EXPECT_EQ(FileTimeToText(utc, TDateFormat{dfDMY}), "27/03/1999 14:05");
    EXPECT_EQ(FileTimeToText(utc, TDateFormat{dfYMD}), "1999/03/27 14:05");
    // An invalid time gives an empty text, and so does a year that needs more than four digits.
    EXPECT_EQ(FileTimeToText(QDateTime(), TDateFormat{dfMDY}), "");
    EXPECT_EQ(FileTimeToText(QDateTime(QDate(10000, 1, 2), QTime(0, 0), Qt::UTC), TDateFormat{dfMDY}), "");
    // The format set must hold exactly one order; with none or two of them there is no text.
    EXPECT_EQ(FileTimeToText(utc, TDateFormat{}), "");
    EXPECT_EQ(FileTimeToText(utc, TDateFormat{dfMDY, dfDMY}), "");
    QDateTime old = QDateTime(QDate(1850, 7, 4), QTime(9, 30));
    EXPECT_EQ(FileTimeToText(old.toUTC(), TDateFormat{dfDMY}), "04/07/1850 09:30");
    // The local date and hour of the epoch depend on the zone (west of Greenwich it is still
    // 1969), so Qt works out the expected text.
    QDateTime epoch = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    EXPECT_EQ(FileTimeToText(epoch, TDateFormat{dfYMD}), epoch.toLocalTime().toString("yyyy/MM/dd HH:mm"));
}

TEST(Routines, TargetExistsReportsTheNameWithoutNulOrSlash)
{
    ExplorerEnvironment env;
    testsupport::TempDir dir("routines");
    QString t = q(dir.path());
    dir.write("a.txt", "a");
    dir.write("folder/.keep", "");
    // The link's target does not exist, yet its name is taken: a check that followed the link
    // would miss the collision.
    QFile::link(t + "/nowhere", t + "/dangling");
    EXPECT_TRUE(TargetExists(DoubleNullTerminate(t + "/a.txt")));
    EXPECT_TRUE(TargetExists(t + "/folder/"));
    EXPECT_TRUE(TargetExists(t + "/dangling"));
    EXPECT_FALSE(TargetExists(DoubleNullTerminate(t + "/b.txt")));
    EXPECT_FALSE(TargetExists(""));
    // One message for each name found and none for the two misses. The NULs and the trailing slash
    // must be off before the last part of the path is quoted.
    EXPECT_EQ(env.messages(), QStringList({"ERROR - \"a.txt\" already exists !", "ERROR - \"folder\" already exists !",
                                           "ERROR - \"dangling\" already exists !"}));
}

TEST(Routines, VolumeSizesAndReadiness)
{
    ExplorerEnvironment env;
    testsupport::TempDir dir("routines");
    QString t = q(dir.path());
    dir.write("big/.keep", "");
    dir.write("gone/.keep", "");
    // Sizes are in bytes here and asked for in KB below: 1024 * 1000 gives 1000. The root also
    // contains the other two paths, so the answers for "big" show that the deepest volume holding
    // a path is the one used.
    env.volumes->list = {volume("/", "", shell::dtFixed, 1024 * 1000, 1024 * 10),
                         volume(t + "/big", "Big", shell::dtFixed, qint64(3) << 40, (qint64(3) << 40) - 1536),
                         volume(t + "/gone", "Stick", shell::dtRemovable, 0, 0, false)};
    EXPECT_EQ(GetDiskSizeKB(t + "/big/"), qint64(3) << 30);
    EXPECT_EQ(GetDiskFreeKB(t + "/big/x"), (qint64(3) << 30) - 1);  // 1.5 KB less: rounded to the nearest KB
    EXPECT_EQ(GetDiskSizeKB("/"), 1000);

    // The second argument decides whether a volume that is not ready is reported; the result is
    // the same either way. When reported, the beep comes before the box.
    EXPECT_TRUE(DiskInDrive(t + "/big/", true));
    EXPECT_TRUE(env.boxes.events.empty());
    EXPECT_FALSE(DiskInDrive(t + "/gone/", false));
    EXPECT_TRUE(env.boxes.events.empty());
    EXPECT_FALSE(DiskInDrive(t + "/gone/", true));
    ASSERT_EQ(env.boxes.events.size(), 2u);
    EXPECT_EQ(env.boxes.events[0].kind, Event::Beep);
    EXPECT_EQ(env.boxes.events[0].beep, vcl::MB_ICONERROR);
    EXPECT_EQ(env.boxes.events[1].text,
              "ERROR - There is no disk in Drive " + t + "/gone\n                or Drive " + t + "/gone is not ready");
    env.boxes.events.clear();
    // Neither text is a path within a listed volume. This is told as information, and the first
    // event is the box itself, not a beep.
    EXPECT_FALSE(DiskInDrive("C", true));
    EXPECT_FALSE(DiskInDrive("", false));
    ASSERT_EQ(env.boxes.events.size(), 2u);
    EXPECT_EQ(env.boxes.events[0].text, "Not a valid Drive ID");
    EXPECT_EQ(env.boxes.events[0].type, vcl::mtInformation);
}

TEST(Routines, ExecuteFileStartsWithArgumentListsAndReportsFailures)
{
    ExplorerEnvironment env;
    // As with ShellExecute, a result above 32 means success. The blank, the semicolon and "$(x)"
    // must reach the launcher untouched as part of one name, which a command line put together for
    // a shell would break.
    EXPECT_GT(ExecuteFile("Open", "/data/a b;$(x).txt", {}, "/data/", SW_SHOW), 32);
    EXPECT_GT(ExecuteFile("Open", "/usr/bin/viewer", {"/data/a b;$(x).txt"}, "/data/", SW_SHOW), 32);
    EXPECT_GT(ExecuteFile("Find", "/data/", {}, "", SW_SHOWNORMAL), 32);
    EXPECT_EQ(env.launcher->calls,
              QStringList(
                  {"open /data/a b;$(x).txt", "start /usr/bin/viewer [/data/a b;$(x).txt] in /data/", "find /data/"}));
    EXPECT_TRUE(env.boxes.events.empty());
    // From here the launcher refuses, and the verb passed in becomes part of the message.
    env.launcher->result = false;
    EXPECT_LE(ExecuteFile("Open", "/data/x.unknown", {}, "/data/", SW_SHOW), 32);
    EXPECT_LE(ExecuteFile("Print", "/data/x.txt", {}, "/data/", SW_SHOW), 32);
    ASSERT_EQ(env.messages().size(), 2);
    EXPECT_EQ(env.messages()[0], "ERROR - Can't Open file  /data/x.unknown");
    EXPECT_EQ(env.messages()[1], "ERROR - Can't Print file  /data/x.txt");
    EXPECT_EQ(env.boxes.events[0].type, vcl::mtError);
}

TEST(Routines, DoFileOperationAsksAndReportsThroughTheBoxes)
{
    ExplorerEnvironment env;
    testsupport::TempDir dir("routines");
    QString t = q(dir.path());
    dir.write("a.txt", "alpha");
    dir.write("b.txt", "bravo");
    // The answers are used up in order: the first delete is declined and leaves the file, the
    // second is confirmed and moves it to the home trash with its content.
    env.boxes.dialogAnswers = {vcl::mrNo, vcl::mrYes};
    EXPECT_FALSE(resultOf(
        [&](auto then) { DoFileOperation(nullptr, FileOpCodes[1], DoubleNullTerminate(t + "/a.txt"), "", then); }));
    EXPECT_TRUE(QFileInfo::exists(t + "/a.txt"));
    EXPECT_TRUE(resultOf(
        [&](auto then) { DoFileOperation(nullptr, FileOpCodes[1], DoubleNullTerminate(t + "/a.txt"), "", then); }));
    EXPECT_FALSE(QFileInfo::exists(t + "/a.txt"));
    EXPECT_EQ(bytesOf(shell::HomeTrashDir() + "/files/a.txt"), "alpha");
    EXPECT_EQ(env.questions().size(), 2);

    // Both operations must fail: "b.txt" is a file, so nothing can be put below it, and a file
    // cannot be copied onto itself.
    EXPECT_FALSE(
        resultOf([&](auto then) { DoFileOperation(nullptr, FileOpCodes[3], t + "/b.txt", t + "/b.txt/x", then); }));
    EXPECT_FALSE(
        resultOf([&](auto then) { DoFileOperation(nullptr, FileOpCodes[0], t + "/b.txt", t + "/b.txt", then); }));
    // A copy that opened its target for writing before comparing the two paths would have emptied
    // the file.
    EXPECT_EQ(bytesOf(t + "/b.txt"), "bravo");
    auto errors = env.boxes.Of(Event::MessageDlg);
    EXPECT_EQ(errors.back().type, vcl::mtError);
    EXPECT_TRUE(errors.back().text.startsWith("ERROR - Can't copy \"b.txt\""));
    // Callers pick an operation by its index in this table, as the calls above do with 0, 1 and 3,
    // so its order must not change.
    EXPECT_EQ((std::vector<int>(FileOpCodes, FileOpCodes + 4)),
              (std::vector<int>{FO_COPY, FO_DELETE, FO_MOVE, FO_RENAME}));
}

// Plays the folder dialog: it returns the scripted answer and keeps the title and start folder it
// was given for the test to check. An empty answer counts as cancelled.
struct ScriptedBrowser : shell::FolderBrowser {
    QString answer;
    QString askedTitle, askedStart;
    QString Browse(QWidget*, const QString& title, const QString& start) override
    {
        askedTitle = title;
        askedStart = start;
        return answer;
    }
};

TEST(Routines, BrowseForFolderAddsTheSlashOrLeavesThePath)
{
    auto browser = std::make_shared<ScriptedBrowser>();
    shell::ScopedFolderBrowser scope(browser);
    // The path is both input and output: the dialog starts there, and the choice replaces it with
    // a slash added. After a cancel it keeps its earlier value.
    QString path = "/start/";
    browser->answer = "/chosen/folder";
    EXPECT_TRUE(BrowseForFolder(nullptr, path));
    EXPECT_EQ(path, "/chosen/folder/");
    EXPECT_EQ(browser->askedTitle, "Please specify a directory");
    EXPECT_EQ(browser->askedStart, "/start/");
    browser->answer = "";
    EXPECT_FALSE(BrowseForFolder(nullptr, path));
    EXPECT_EQ(path, "/chosen/folder/");
}

TEST(Routines, IconIndexesOfFilesFoldersAndVolumes)
{
    ExplorerEnvironment env;
    testsupport::TempDir dir("routines");
    QString t = q(dir.path());
    dir.write("d/.keep", "");
    env.volumes->list = {volume("/", "", shell::dtFixed, 1, 1), volume(t + "/d", "", shell::dtCDRom, 1, 1)};
    // A plain folder has separate closed and open icons, while a volume's root shows the same icon
    // in both states.
    EXPECT_NE(GetSmallIconIndex(t), GetOpenIconIndex(t));
    EXPECT_EQ(GetSmallIconIndex(t + "/d"), GetOpenIconIndex(t + "/d"));
    EXPECT_NE(GetSmallIconIndex(t + "/d"), GetSmallIconIndex(t));
    // The bits add up as 0x01 + 0x02 + 0x04 + 0x20 + 0x80 = 0xA7, so ftNormal adds a bit of its
    // own and differs from an empty set.
    EXPECT_EQ(FileTypeMask(TFileType{ftReadOnly, ftHidden, ftSystem, ftArchive, ftNormal}), 0xA7);
    EXPECT_EQ(FileTypeMask(TFileType{}), 0);
}

}  // namespace
