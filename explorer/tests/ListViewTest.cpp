// The file list: listing with masks and filters, the row model, sorting, the drives view, properties.
#include "explorer/VornFileExplorer26ListView.h"

#include "explorer/testsupport/ExplorerTestSupport.h"
#include "platform/vcl/FileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QListView>
#include <QTreeView>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace explorertest;
using namespace vorn;

namespace {

// The time is set in whole seconds through the file's encoded byte name. An ASSERT in this void
// helper leaves only the helper, so the calling test goes on and shows a second failure where the
// time matters.
void setModified(const QString& path, const QDateTime& time)
{
    // The first entry is the access time, which UTIME_OMIT leaves alone; the second is the
    // modification time, the one the list shows and sorts by.
    struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(time.toSecsSinceEpoch()), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, vcl::EncodeName(path).constData(), times, 0), 0);
}

// Each column at least its default width, and wide enough for its header and for every text of
// fixed shape it shows (dates, sizes, attribute letters, the volume rows' texts).
void expectFitting(const TVornFileListView26& list, const QList<int>& defaults)
{
    // The tree view exists only as the report style's widget, so the helper is for lists in that
    // style. The assertion also protects the header and font reads below.
    auto* view = qobject_cast<QTreeView*>(list.findChild<QTreeView*>());
    ASSERT_NE(view, nullptr);
    QFontMetrics headerText(view->header()->font());
    QFontMetrics cellText(view->font());
    QList<int> widths = list.ColumnWidths();
    ASSERT_EQ(widths.size(), defaults.size());
    for (int i = 0; i < widths.size(); ++i) {
        EXPECT_GE(widths[i], defaults[i]) << i;
        EXPECT_GT(widths[i], headerText.horizontalAdvance(list.ColumnCaptions()[i])) << i;
        for (int row = 0; row < list.ItemCount(); ++row) {
            // Column 0 has no sub-item, and names may be longer than the column, so it is left
            // out; i - 1 would be -1 there. Column 2 holds the type name in a folder, which may be
            // cut off, but the disk size in the drives view, which must fit.
            if (i > 0 && (i != 2 || list.IsDriveView())) {
                EXPECT_GT(widths[i], cellText.horizontalAdvance(list.Item(row).SubItems[i - 1])) << i << " row " << row;
            }
        }
    }
    // The header's arrow has to follow the list's own sort column, whichever code path changed the
    // sorting.
    EXPECT_EQ(view->header()->sortIndicatorSection(), list.SortColumn());
    EXPECT_TRUE(view->header()->isSortIndicatorShown());
}

// The tree has one entry for each filter: a read-only file, a hidden file and folder, a pipe that
// counts as a system file, mixed-case and non-ASCII names and a name without an extension. SetUp
// doesn't point the list at it, so each test starts in the drives view and chooses its own
// directory.
class ListView : public ListFixture {
protected:
    void SetUp() override
    {
        dir.write("a.txt", "12345");
        dir.write("b.doc", "bb");
        dir.write("C.TXT", "");
        dir.write("README", "readme");
        dir.write(".hidden", "");
        dir.write("ro.txt", "r");
        ::chmod(vcl::EncodeName(t + "ro.txt").constData(), 0444);
        // A named pipe is neither a regular file nor a folder; the list marks it "S" and shows it
        // only when ftSystem is in the filter. A fatal failure here keeps the test body from
        // running.
        ASSERT_EQ(::mkfifo(vcl::EncodeName(t + "pipe").constData(), 0644), 0);
        dir.write("sub/inner.txt", "x");
        dir.write(".hdir/.keep", "");
        dir.write("Ünï.txt", "u");
        env.volumes->list = {volume("/", "", shell::dtFixed, qint64(100) << 30, qint64(40) << 30)};
    }
};

// SetUp has already supplied one volume, yet the list has no rows, because nothing here asks for a
// refill. With no rows, expectFitting checks just the default widths and the headers.
TEST_F(ListView, StartsInTheDrivesViewWithoutRowsAndWithItsDefaults)
{
    EXPECT_EQ(list.Directory(), "Drives");
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_EQ(list.metaObject()->indexOfProperty("About"), -1);  // only Vorndemo2's build has it
    EXPECT_EQ(list.Mask(), "*.*");
    EXPECT_EQ(list.FileType(), (TFileType{ftReadOnly, ftHidden, ftSystem, ftArchive}));
    EXPECT_EQ(list.DateFormat(), TDateFormat{dfMDY});
    EXPECT_TRUE(list.ShowFolders());
    EXPECT_TRUE(list.DblClickEnabled());
    EXPECT_TRUE(list.PopUpMenuEnabled());
    EXPECT_TRUE(list.MultiSelect());
    EXPECT_FALSE(list.ReadOnly());
    EXPECT_FALSE(list.HideSelection());
    EXPECT_TRUE(list.ShowColumnHeaders());
    EXPECT_EQ(list.ViewStyle(), vsReport);
    EXPECT_EQ(list.SortColumn(), 0);
    // A list that was never filled reports descending order; the first refill turns it to
    // ascending, as the Sorting tests check.
    EXPECT_TRUE(list.SortDescending());
    EXPECT_EQ(list.ColumnCaptions(), QStringList({"Name", "Size(Bytes)", "Type", "Modified", "Attributes"}));
    expectFitting(list, {160, 90, 90, 100, 40});
}

// Folders ignore the mask but obey the hidden filter: "sub" appears under "*.txt;", while ".hdir"
// needs ftHidden. Plain files are listed whatever the filter says, whereas read-only, hidden and
// system entries each need their flag.
TEST_F(ListView, ListsByMaskAttributeFilterAndShowFolders)
{
    struct Case {
        // Masks are split at semicolons, trimmed and matched without regard to case, and an empty
        // one matches nothing. Each mask adds its own matches, so "*.*;*.txt" lists a.txt twice
        // and b.doc once. "*.*" also takes README, which has no dot; "?.*" takes a.txt but not
        // ro.txt, whose stem has two letters.
        const char* mask;
        TFileType fileType;
        bool showFolders;
        QStringList expected;
    } cases[] = {
        {"*.*",
         {ftReadOnly, ftHidden, ftSystem, ftArchive},
         true,
         {".hdir", "sub", ".hidden", "a.txt", "b.doc", "C.TXT", "pipe", "README", "ro.txt", "Ünï.txt"}},
        {"*.txt;*.doc",
         {ftReadOnly, ftHidden, ftSystem, ftArchive},
         true,
         {".hdir", "sub", "a.txt", "b.doc", "C.TXT", "ro.txt", "Ünï.txt"}},
        {"*.*;*.txt", {}, false, {"a.txt", "a.txt", "b.doc", "C.TXT", "C.TXT", "README", "Ünï.txt", "Ünï.txt"}},
        {"*.txt;", {}, true, {"sub", "a.txt", "C.TXT", "Ünï.txt"}},
        {"", {}, true, {"sub"}},
        {" *.TXT ; readme ", {ftArchive}, false, {"a.txt", "C.TXT", "README", "Ünï.txt"}},
        {"*.*", {ftHidden}, true, {".hdir", "sub", ".hidden", "a.txt", "b.doc", "C.TXT", "README", "Ünï.txt"}},
        {"*.*", {ftSystem}, false, {"a.txt", "b.doc", "C.TXT", "pipe", "README", "Ünï.txt"}},
        {"?.*", {ftReadOnly}, true, {"sub", "a.txt", "b.doc", "C.TXT"}},
    };
    list.SetDirectory(t);
    settle(list);
    for (const Case& c : cases) {
        // Every case sets all three properties, so nothing carries over from the case before. One
        // settle after the last setter is enough, since only the final rows are compared.
        list.SetMask(QString::fromUtf8(c.mask));
        list.SetFileType(c.fileType);
        list.SetShowFolders(c.showFolders);
        settle(list);
        // The order counts too: folders come first, then files by name without regard to case, so
        // "pipe" stands before "README".
        EXPECT_EQ(captions(list), c.expected) << c.mask;
    }
}

TEST_F(ListView, RowsCarryTheirTextsFullPathAndKind)
{
    QDateTime when(QDate(1999, 3, 27), QTime(14, 5));
    setModified(t + "a.txt", when);
    list.SetDirectory(t);
    settle(list);
    // The lambda returns a value, so it can't use ASSERT; it records the failure and returns an
    // empty item. The size check on the a.txt row below stops the test before an empty item's
    // sub-items are indexed.
    auto row = [&](const QString& caption) {
        for (int i = 0; i < list.ItemCount(); ++i)
            if (list.Item(i).Caption == caption)
                return list.Item(i);
        ADD_FAILURE() << "no row " << caption.toStdString();
        return TVornListItem{};
    };
    TVornListItem a = row("a.txt");
    // The first four sub-items fill the columns after the name. The last two, the full path and
    // the kind, have no column.
    ASSERT_EQ(a.SubItems.size(), 6);
    EXPECT_EQ(a.SubItems[0], "5");
    EXPECT_EQ(a.SubItems[1], "plain text document");
    EXPECT_EQ(a.SubItems[2], "03/27/1999 14:05");
    EXPECT_EQ(a.SubItems[3], "");
    EXPECT_EQ(a.SubItems[4], t + "a.txt");
    EXPECT_EQ(a.SubItems[5], "file");
    EXPECT_GE(a.ImageIndex, 0);
    TVornListItem sub = row("sub");
    // A folder's size text is "0", not the size the file system gives for it, which is why folders
    // tie when sorted by size.
    EXPECT_EQ(sub.SubItems[0], "0");
    EXPECT_EQ(sub.SubItems[1], "Folder");
    EXPECT_EQ(sub.SubItems[4], t + "sub");
    EXPECT_EQ(sub.SubItems[5], "dir");
    EXPECT_EQ(row("ro.txt").SubItems[3], "R");
    EXPECT_EQ(row(".hidden").SubItems[3], "H");
    EXPECT_EQ(row(".hdir").SubItems[3], "H");
    EXPECT_EQ(row("pipe").SubItems[3], "S");
    EXPECT_EQ(row("Ünï.txt").SubItems[4], t + "Ünï.txt");
    expectFitting(list, {160, 90, 90, 100, 40});
}

// Each column orders the three files differently or leaves a tie, so a sort by the wrong column
// shows up. It derives from ListFixture directly to keep the other fixture's entries out of the
// expected orders.
class Sorting : public ListFixture {
protected:
    void SetUp() override
    {
        // Sizes 9 and 10 sort differently as text; times 70 years apart overflow a scaled 32-bit difference.
        // Unknown extensions give the type names "QQ1 File" and so on.
        dir.write("nine.qq1", "123456789");
        dir.write("ten.qq2", "1234567890");
        dir.write("old.qq3", "");
        dir.write("Beta/.keep", "");
        dir.write("alpha/.keep", "");
        ::chmod(vcl::EncodeName(t + "ten.qq2").constData(), 0444);
        // Times are set once all files are written, because creating .keep changes its folder's
        // modification time. This one lies before 1970, so its count of seconds is negative.
        setModified(t + "old.qq3", QDateTime(QDate(1950, 1, 1), QTime(12, 0)));
        setModified(t + "nine.qq1", QDateTime(QDate(2020, 6, 1), QTime(8, 0)));
        setModified(t + "ten.qq2", QDateTime(QDate(2021, 6, 1), QTime(8, 0)));
        setModified(t + "alpha", QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
        setModified(t + "Beta", QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
        // The directory is listed last, so the rows are read with the final times and permissions.
        list.SetDirectory(t);
        settle(list);
    }
};

TEST_F(Sorting, EachColumnAscendingAndDescendingWithFoldersFirst)
{
    // Names compare without regard to case: by character code "Beta" would come before "alpha".
    const QStringList byName = {"alpha", "Beta", "nine.qq1", "old.qq3", "ten.qq2"};
    EXPECT_EQ(captions(list), byName);
    EXPECT_EQ(list.SortColumn(), 0);
    EXPECT_FALSE(list.SortDescending());
    // Rows that tie keep their order (folders tie on size, type and attributes).
    struct Case {
        int column;
        // Descending order turns the folder rule round as well, but tied rows are not reversed: by
        // size, alpha still stands before Beta at the end.
        QStringList descending;  // the first click: folders last
        QStringList ascending;   // the second click: folders first
    } cases[] = {
        {0, {"ten.qq2", "old.qq3", "nine.qq1", "Beta", "alpha"}, byName},
        {1, {"ten.qq2", "nine.qq1", "old.qq3", "alpha", "Beta"}, {"alpha", "Beta", "old.qq3", "nine.qq1", "ten.qq2"}},
        {2, {"old.qq3", "ten.qq2", "nine.qq1", "alpha", "Beta"}, {"alpha", "Beta", "nine.qq1", "ten.qq2", "old.qq3"}},
        {3, {"ten.qq2", "nine.qq1", "old.qq3", "Beta", "alpha"}, {"alpha", "Beta", "old.qq3", "nine.qq1", "ten.qq2"}},
        {4, {"ten.qq2", "nine.qq1", "old.qq3", "alpha", "Beta"}, {"alpha", "Beta", "nine.qq1", "old.qq3", "ten.qq2"}},
    };
    for (const Case& c : cases) {
        // The refill puts every case back to name order, on which the ties depend. Without it,
        // column 4 would start from the date order, with old.qq3 before nine.qq1, and as both have
        // no attributes they would stay that way round.
        list.UpdateFileList();
        settle(list);
        // After a refill column 0 is ascending, so a click on it reverses; any other column's
        // first click sorts descending.
        list.OnColumnClick(list, c.column);
        EXPECT_TRUE(list.SortDescending()) << c.column;
        EXPECT_EQ(captions(list), c.descending) << "descending by column " << c.column;
        list.OnColumnClick(list, c.column);
        EXPECT_FALSE(list.SortDescending());
        EXPECT_EQ(captions(list), c.ascending) << "ascending by column " << c.column;
    }
    // A sort chosen by a click lasts only until the next refill, which goes back to names
    // ascending.
    list.OnColumnClick(list, 1);
    list.UpdateFileList();
    settle(list);
    EXPECT_EQ(captions(list), byName);
}

TEST_F(Sorting, KeepsTheSelectionOnItsRowsAndYieldsToAFormsCompare)
{
    list.SetItemSelected(2, true);  // nine.qq1
    // By size, old.qq3 takes row 2 in either direction: after ten and nine when descending, after
    // the two folders when ascending. A selection kept by row number would therefore land on the
    // wrong file.
    list.SortByColumn(1);
    EXPECT_EQ(list.Item(list.Selected()).Caption, "nine.qq1");
    EXPECT_EQ(list.SelCount(), 1);
    // A form's own compare replaces the list's (here: names by code, descending, folders mixed in).
    list.OnCompare = [](TVornFileListView26&, const TVornListItem& a, const TVornListItem& b, int, int& compare) {
        // 'B' has a lower code than 'a', so the negated result puts alpha before Beta, and the
        // folders no longer come first.
        compare = -QString::compare(a.Caption, b.Caption);
    };
    list.UpdateFileList();
    settle(list);
    EXPECT_EQ(captions(list), QStringList({"ten.qq2", "old.qq3", "nine.qq1", "alpha", "Beta"}));
}

TEST_F(ListView, DirectorySetterStoresFoldersWithSlashAndIgnoresMissingOnes)
{
    dir.write("Docs/x", "");
    dir.write("docs/y", "");
    list.SetDirectory(t + "Docs");
    settle(list);
    EXPECT_EQ(list.Directory(), t + "Docs/");
    EXPECT_EQ(captions(list), QStringList({"x"}));
    list.SetDirectory(t + "docs");  // another folder on a case-sensitive file system
    settle(list);
    EXPECT_EQ(captions(list), QStringList({"y"}));
    // A missing path and, further down, the path of a file leave both the stored directory and the
    // rows as they were.
    list.SetDirectory(t + "missing");
    settle(list);
    EXPECT_EQ(list.Directory(), t + "docs/");
    EXPECT_EQ(captions(list), QStringList({"y"}));
    list.SetDirectory(t + "a.txt");
    settle(list);
    EXPECT_EQ(list.Directory(), t + "docs/");

    // The drives view is recognised in any case and the text is stored as given. Setting "Drives"
    // afterwards names the same place, so the stored spelling stays "drives".
    list.SetDirectory("drives");
    settle(list);
    EXPECT_EQ(list.Directory(), "drives");
    EXPECT_TRUE(list.IsDriveView());
    list.SetDirectory("Drives");
    settle(list);
    EXPECT_EQ(list.Directory(), "drives");
}

TEST_F(ListView, SelectedNumberAndSizeUseTheRowsFullPaths)
{
    dir.write("big/small.txt", "1234");
    QFile huge(t + "big/huge.bin");
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(qint64(3) << 30));  // sparse: 3 GB
    huge.close();
    list.SetDirectory(t + "big");
    settle(list);
    // With nothing selected the count covers all rows, but the size stays 0; after SelectAll both
    // describe the selection.
    EXPECT_EQ(list.SelectedNumber(), 2);
    EXPECT_EQ(list.SelectedSize(), 0);
    list.SelectAll();
    EXPECT_EQ(list.SelectedNumber(), 2);
    // The sum is 3221225472 + 4 = 3221225476 bytes, more than a signed 32-bit number holds, so the
    // total has to stay 64 bits wide throughout.
    EXPECT_EQ(list.SelectedSize(), (qint64(3) << 30) + 4);
    EXPECT_EQ(list.Item(0).SubItems[0], "3221225472");
    // Another list elsewhere changes nothing of this one's sums.
    TVornFileListView26 other;
    other.SetDirectory(t);
    settle(other);
    EXPECT_EQ(list.SelectedSize(), (qint64(3) << 30) + 4);
}

TEST_F(ListView, DrivesViewListsTheVolumeSource)
{
    dir.write("usb/.keep", "");
    dir.write("tiny/.keep", "");
    // The volumes cover three ways of showing a size: a large fixed disk, a disk too small for one
    // unit, and a removable disk whose figures are not shown.
    env.volumes->list = {volume("/", "", shell::dtFixed, qint64(100) << 30, qint64(40) << 30),
                         volume(t + "tiny", "", shell::dtRamDisk, 500 * 1024, 100 * 1024),
                         volume(t + "usb", "STICK (1)", shell::dtRemovable, qint64(8) << 30, qint64(1) << 30)};
    list.SetDirectory("Drives");  // already the directory of a new list: no refill
    settle(list);
    EXPECT_EQ(list.ItemCount(), 0);
    list.UpdateFileList();
    settle(list);
    EXPECT_EQ(list.ColumnCaptions(), QStringList({"Name", "Type", "Disk Size", "Free Space", "Attributes"}));
    expectFitting(list, {160, 100, 90, 90, 40});
    ASSERT_EQ(list.ItemCount(), 3);
    // Sorted by caption: " (/)", " (<t>tiny)", " (<t>usb)".
    const TVornListItem& root = list.Item(0);
    EXPECT_EQ(root.Caption, " (/)  File System");
    // The size is divided by 1024 and then by 1000 with the remainder dropped: 100 << 30 bytes
    // give 104857600, then 104,857. The free space gives 41,943 the same way.
    EXPECT_EQ(root.SubItems, QStringList({"Fixed Disk", "104,857 Mb", "41,943 Mb", "", "/", "drv"}));
    const TVornListItem& tiny = list.Item(1);
    EXPECT_EQ(tiny.Caption, " (" + t + "tiny)  tiny");
    // 500 * 1024 bytes come to 500 after the first division and to zero after the second, and a
    // zero from this calculation is written with no digit at all.
    EXPECT_EQ(tiny.SubItems.mid(0, 3), QStringList({"RAM Disk", " Mb", " Mb"}));
    const TVornListItem& usb = list.Item(2);
    // The label is cut at its opening parenthesis, so "STICK (1)" keeps the space before it.
    // Volumes without a label show "File System" for the root or the last part of their path.
    EXPECT_EQ(usb.Caption, " (" + t + "usb)  STICK ");
    // A removable disk shows "0 Mb" although the source reports 8 << 30 bytes. Its path gets a
    // closing slash, as a stored directory does.
    EXPECT_EQ(usb.SubItems, QStringList({"Removable Disk", "0 Mb", "0 Mb", "", t + "usb/", "drv"}));

    for (int column = 0; column < 5; ++column)
        list.OnColumnClick(list, column);  // every column sorts without a conversion failure
    // The loop ended on column 4, so this counts as a first click on column 2 and sorts
    // descending. The removable disk counts as 0 and comes after the 500 KB disk, although its
    // reported size is larger.
    list.OnColumnClick(list, 2);           // "Disk Size": descending by the byte counts
    EXPECT_EQ(captions(list), QStringList({" (/)  File System", " (" + t + "tiny)  tiny", " (" + t + "usb)  STICK "}));
    list.OnColumnClick(list, 2);
    EXPECT_EQ(captions(list), QStringList({" (" + t + "usb)  STICK ", " (" + t + "tiny)  tiny", " (/)  File System"}));
    EXPECT_EQ(list.DriveFreeSpace(), 0);
    list.SetDirectory(t);
    settle(list);
    // Free space is given in units of 1024 bytes: 40 << 30 bytes become 40 << 20. The two other
    // volumes are mounted below t, so t itself belongs to "/".
    EXPECT_EQ(list.DriveFreeSpace(), qint64(40) << 20);
    expectFitting(list, {160, 90, 90, 100, 40});
}

// The two lists' settings are interleaved on purpose, so that a format shared between lists would
// show in the wrong one.
TEST_F(ListView, DateFormatIsPerList)
{
    setModified(t + "a.txt", QDateTime(QDate(1999, 3, 27), QTime(14, 5)));
    TVornFileListView26 second;
    list.SetMask("a.txt");
    settle(list);
    second.SetMask("a.txt");
    settle(second);
    list.SetShowFolders(false);
    settle(list);
    second.SetShowFolders(false);
    settle(second);
    list.SetDirectory(t);
    settle(list);
    second.SetDirectory(t);
    second.SetDateFormat(TDateFormat{dfDMY});
    settle(second);
    list.SetDateFormat(TDateFormat{dfYMD});
    settle(list);
    // The second list is read again after the first has switched to year first; its dates must
    // still come out day first.
    second.UpdateFileList();
    settle(second);
    ASSERT_EQ(list.ItemCount(), 1);
    ASSERT_EQ(second.ItemCount(), 1);
    EXPECT_EQ(list.Item(0).SubItems[2], "1999/03/27 14:05");
    EXPECT_EQ(second.Item(0).SubItems[2], "27/03/1999 14:05");
    // A set that names no single format is kept as the value; the list goes on writing its dates
    // in the format it had.
    for (TDateFormat unclear : {TDateFormat{}, TDateFormat{dfMDY, dfYMD}}) {
        second.SetDateFormat(unclear);
        settle(second);
        EXPECT_EQ(second.DateFormat(), unclear);
        ASSERT_EQ(second.ItemCount(), 1);
        EXPECT_EQ(second.Item(0).SubItems[2], "27/03/1999 14:05");
    }
    TVornFileListView26 third;
    third.SetDirectory(t);
    third.SetMask("a.txt");
    settle(third);
    // This list still shows folders, so a.txt is the last row, after .hdir and sub. Its
    // month-first date shows that a new list starts with the default whatever the others use.
    EXPECT_EQ(third.Item(third.ItemCount() - 1).SubItems[2], "03/27/1999 14:05");
}

TEST_F(ListView, RefillPutsTheFocusMarkOnTheFirstRowWithoutSelecting)
{
    list.SetDirectory(t);
    settle(list);
    // Focus and selection are separate: the keys have a row to start from, but an action on the
    // selection finds nothing chosen.
    EXPECT_EQ(list.ItemFocused(), 0);
    EXPECT_EQ(list.SelCount(), 0);
}

// The list and its linked control point at each other, so a change on one side has to reach the
// other. The links under test are held by unique_ptr so that they can be destroyed while the list
// lives on.
TEST_F(ListView, LinksBothWaysAndForgetsADestroyedControl)
{
    auto tree = std::make_unique<FakeLink>("tree");
    FakeLink second("tree2");
    list.SetDirTree(tree.get());
    EXPECT_EQ(tree->list, &list);
    EXPECT_EQ(list.DirTree(), tree.get());
    list.SetDirTree(tree.get());
    // Setting the same link again makes no second call. As each side may call the other's setter,
    // this also ends the exchange.
    EXPECT_EQ(tree->calls, QStringList({"tree.SetFileList(list)"}));
    list.SetDirTree(&second);
    // Replacing a link first has to release the old control, or two trees would hold the same
    // list.
    EXPECT_EQ(tree->list, nullptr);
    EXPECT_EQ(second.list, &list);
    // The tree is linked again so that it is the current link when it is destroyed; the list must
    // then drop its pointer by itself.
    list.SetDirTree(tree.get());
    tree.reset();
    EXPECT_EQ(list.DirTree(), nullptr);
    list.SetDirectory(t + "sub");
    settle(list);
    list.OneLevelUp();  // must not reach the destroyed tree
    settle(list);
    EXPECT_EQ(list.Directory(), t);

    auto picker = std::make_unique<FakeLink>("picker");
    list.SetDirTreeCombo(picker.get());
    EXPECT_EQ(picker->list, &list);
    picker.reset();
    EXPECT_EQ(list.DirTreeCombo(), nullptr);
}

TEST_F(ListView, FourViewStylesShowTheSameRowsAndSelection)
{
    list.SetDirectory(t);
    settle(list);
    list.SetItemSelected(1, true);
    for (TViewStyle style : {vsIcon, vsSmallIcon, vsList, vsReport}) {
        list.SetViewStyle(style);
        // The view is fetched again after each change of style, since the report style uses a tree
        // view and the others a list view. Rows and selection must carry over between them.
        QAbstractItemView* view = list.View();
        EXPECT_EQ(view->model()->rowCount(), list.ItemCount());
        EXPECT_TRUE(view->selectionModel()->isRowSelected(1, {}));
        if (style == vsReport) {
            EXPECT_NE(qobject_cast<QTreeView*>(view), nullptr);
        } else {
            auto* listView = qobject_cast<QListView*>(view);
            ASSERT_NE(listView, nullptr);
            EXPECT_EQ(listView->viewMode(), style == vsIcon ? QListView::IconMode : QListView::ListMode);
            EXPECT_EQ(listView->iconSize(), style == vsIcon ? QSize(32, 32) : QSize(16, 16));
            // The small-icon and list styles share the view mode and the icon size; only the flow
            // tells them apart.
            EXPECT_EQ(listView->flow(), style == vsList ? QListView::TopToBottom : QListView::LeftToRight);
        }
    }
}

// In the small-icon and list styles a long name stays inside its column: no item's rectangle
// runs into another's, and each is at most the column's width.
TEST_F(ListView, LongNamesStayInTheirColumnsInTheSmallIconAndListStyles)
{
    for (int i = 0; i < 12; ++i)
        dir.write(QString("%1 a rather long file name that does not fit in one column.txt").arg(i).toStdString(), "x");
    // The list is shown first so that the views have a real size to lay their items out in; the
    // rectangles below depend on it.
    showList();
    list.SetDirectory(t);
    settle(list);
    for (TViewStyle style : {vsSmallIcon, vsList}) {
        SCOPED_TRACE(int(style));
        list.SetViewStyle(style);
        auto* view = qobject_cast<QListView*>(list.View());
        ASSERT_NE(view, nullptr);
        QList<QRect> rects;
        for (int row = 0; row < list.ItemCount(); ++row) {
            QRect rect = view->visualRect(view->model()->index(row, 0));
            // The grid's width is the column width, so a long name has to be shortened to fit
            // instead of widening its item.
            EXPECT_LE(rect.width(), view->gridSize().width());
            // Each rectangle is compared with those of the rows before it, so every pair is
            // checked once, and the collection starts empty for each style.
            for (const QRect& other : rects)
                EXPECT_FALSE(rect.intersects(other)) << row;
            rects << rect;
        }
    }
}

}  // namespace
