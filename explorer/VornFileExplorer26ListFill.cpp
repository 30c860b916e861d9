// TVornFileListView26: columns, the refill of the file and drives views, and sorting.
#include "explorer/VornFileExplorer26ListView.h"

#include "explorer/VornFileExplorer26ListModel.h"
#include "platform/shell/ShellAttributes.h"
#include "platform/shell/ShellFileInfo.h"
#include "platform/shell/ShellMasks.h"
#include "platform/shell/ShellVolumes.h"
#include "platform/vcl/AppServices.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>

namespace {

const char* const kFileCaptions[5] = {"Name", "Size(Bytes)", "Type", "Modified", "Attributes"};
const char* const kDriveCaptions[5] = {"Name", "Type", "Disk Size", "Free Space", "Attributes"};

int sign(qint64 v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Locale upper case, compared by character code.
int compareUpper(const QString& a, const QString& b) { return sign(QString::compare(a.toUpper(), b.toUpper(), Qt::CaseSensitive)); }

int compareText(const QString& a, const QString& b) { return sign(QString::compare(a, b, Qt::CaseInsensitive)); }

// Unknown times sort before every known one.
int compareTimes(const QDateTime& a, const QDateTime& b)
{
    if (a.isValid() != b.isValid())
        return a.isValid() ? 1 : -1;
    if (!a.isValid())
        return 0;
    return sign(b.msecsTo(a));
}

QString subItem(const TVornListItem& item, int index) { return index < item.SubItems.size() ? item.SubItems[index] : QString(); }

// A volume's caption: " (<root>)  <name>", the name being its label, else "File System" for "/",
// else the last folder of its root.
QString driveCaption(const shell::Volume& volume)
{
    QString name = volume.label;
    if (name.isEmpty())
        name = volume.root == "/" ? QStringLiteral("File System") : volume.root.mid(volume.root.lastIndexOf(u'/') + 1);
    int paren = name.indexOf(u'(');
    if (paren >= 0)
        name = name.left(paren);
    return " (" + volume.root + ")  " + name;
}

}  // namespace

void TVornFileListView26::CreateFileColumns()
{
    FModel->captions.clear();
    FModel->alignments.clear();
    for (int i = 0; i < 5; ++i) {
        FModel->captions << QString::fromLatin1(kFileCaptions[i]);
        FModel->alignments << (i == 1 ? Qt::AlignRight : Qt::AlignLeft);
    }
    FModel->driveView = false;
}

void TVornFileListView26::CreateDriveColumns()
{
    FModel->captions.clear();
    FModel->alignments.clear();
    for (int i = 0; i < 5; ++i) {
        FModel->captions << QString::fromLatin1(kDriveCaptions[i]);
        FModel->alignments << (i == 2 || i == 3 ? Qt::AlignRight : Qt::AlignLeft);
    }
    FModel->driveView = true;
}

// The drive columns take the file columns' widths except "Type" (100), as documented.
void TVornFileListView26::ApplyColumns()
{
    static const int driveWidths[5] = {160, 100, 90, 90, 40};
    QHeaderView* header = FReportView->header();
    for (int i = 0; i < FModel->captions.size() && i < 5; ++i) {
        int width = FColumnWidths[i];
        if (FModel->driveView)
            width = driveWidths[i];
        header->resizeSection(i, width);
    }
}

// Steps: 1. one update bracket (a model reset) with the hourglass; 2. drives view, or the folder's
// folders (one pass) and then its files (one pass per mask piece); 3. sort by name, folders
// first; 4. end the bracket and put the focus mark on the first row. Pending events are not
// processed here: a refill may run inside a delete or paste, and must not re-enter them.
void TVornFileListView26::UpdateFileList()
{
    vcl::TWaitCursor wait(vcl::TWaitCursor::Restore::Previous);
    FModel->beginRefill();
    try {
        if (IsDriveView()) {
            CreateDriveColumns();
            AddDrives();
        } else {
            CreateFileColumns();
            int mask = FileTypeMask(FFileType);
            QString folder = AddBackslash(FDirectory);
            if (FShowFolders)
                AddFiles(folder, QStringLiteral("*.*"), mask | faDirectory);
            for (const QString& piece : shell::SplitMask(FMask))
                AddFiles(folder, piece, mask);
        }
    } catch (...) {
        FSortColumn = 0;
        FSortDescending = false;
        SortItems();
        FModel->endRefill();
        ApplyColumns();
        throw;
    }
    FSortColumn = 0;
    FSortDescending = false;
    SortItems();
    FModel->endRefill();
    ApplyColumns();
    if (ItemCount() > 0 && SelCount() == 0)
        FReportView->selectionModel()->setCurrentIndex(FModel->index(0, 0), QItemSelectionModel::NoUpdate);
}

// One pass over the folder. An entry is taken when its folder bit equals the mask's and it has
// none of the read-only, hidden and system bits that the mask lacks; archive and normal never
// exclude. Folders and files alike must match the piece.
void TVornFileListView26::AddFiles(const QString& folder, const QString& pattern, int mask)
{
    if (pattern.isEmpty())
        return;
    QDir dir(folder);
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString& name : names) {
        if (!shell::MatchesMask(name, pattern))
            continue;
        QString path = folder + name;
        int attributes = shell::FileAttributes(path);
        if (attributes < 0)
            continue;
        if ((attributes & faDirectory) != (mask & faDirectory))
            continue;
        bool excluded = false;
        for (int bit : {faReadOnly, faHidden, faSystem}) {
            if ((attributes & bit) && !(mask & bit))
                excluded = true;
        }
        if (excluded)
            continue;
        QFileInfo info(path);
        bool isFolder = attributes & faDirectory;
        TVornListItem item;
        item.Caption = name;
        item.ImageIndex = shell::IconIndex(info);
        item.Size = isFolder ? 0 : info.size();
        item.Modified = info.lastModified();
        item.SubItems = {QString::number(item.Size), shell::TypeName(info), FileTimeToText(item.Modified, FDateTextFormat),
                         AttrText(attributes), path, isFolder ? QStringLiteral("dir") : QStringLiteral("file")};
        FModel->rows.append(item);
    }
}

// One row per volume; removable and optical volumes are not read (their sizes show "0 Mb").
void TVornFileListView26::AddDrives()
{
    for (const shell::Volume& volume : shell::volumeSource().volumes()) {
        try {
            TVornListItem item;
            item.Caption = driveCaption(volume);
            item.ImageIndex = shell::VolumeIconIndex(volume.driveType);
            qint64 sizeKB = 0, freeKB = 0;
            if (volume.driveType != shell::dtRemovable && volume.driveType != shell::dtCDRom) {
                sizeKB = GetDiskSizeKB(volume.root);
                freeKB = GetDiskFreeKB(volume.root);
                item.Size = volume.bytesTotal;
                item.Free = volume.bytesFree;
            }
            item.SubItems = {DriveTypeText(volume.driveType), MbText(sizeKB), MbText(freeKB), QString(),
                             AddBackslash(volume.root), QStringLiteral("drv")};
            FModel->rows.append(item);
        } catch (...) {
            // A volume whose row cannot be filled is left out.
        }
    }
}

void TVornFileListView26::SortByColumn(int column)
{
    if (column == FSortColumn) {
        FSortDescending = !FSortDescending;
    } else {
        FSortColumn = column;
        FSortDescending = true;
    }
    SortItems();
}

// Folders before everything else; then by the sort column on the rows' own values (sizes and
// times as numbers, never read back from their texts); negated when descending.
int TVornFileListView26::CompareItems(const TVornListItem& item1, const TVornListItem& item2) const
{
    bool dir1 = subItem(item1, 5) == "dir";
    bool dir2 = subItem(item2, 5) == "dir";
    int result = 0;
    if (dir1 && !dir2) {
        result = -1;
    } else if (dir2 && !dir1) {
        result = 1;
    } else if (FModel->driveView) {
        switch (FSortColumn) {
        case 0: result = compareUpper(item1.Caption, item2.Caption); break;
        case 2: result = sign(item1.Size - item2.Size); break;
        case 3: result = sign(item1.Free - item2.Free); break;
        default: result = compareText(subItem(item1, FSortColumn - 1), subItem(item2, FSortColumn - 1)); break;
        }
    } else {
        switch (FSortColumn) {
        case 0: result = compareUpper(item1.Caption, item2.Caption); break;
        case 1: result = sign(item1.Size - item2.Size); break;
        case 3: result = compareTimes(item1.Modified, item2.Modified); break;
        default: result = compareText(subItem(item1, FSortColumn - 1), subItem(item2, FSortColumn - 1)); break;
        }
    }
    return FSortDescending ? -result : result;
}

// One sort through the compare event, so a form's OnCompare decides the order when assigned.
void TVornFileListView26::SortItems()
{
    if (!OnCompare)
        return;
    FModel->sortRows([this](const TVornListItem& a, const TVornListItem& b) {
        int compare = 0;
        OnCompare(*this, a, b, 0, compare);
        return compare < 0;
    });
}
