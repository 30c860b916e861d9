// TVornFileListView26: columns, the refill of the file and drives views, and sorting.
#include "explorer/VornFileExplorer26ListView.h"

#include "explorer/VornFileExplorer26Failure.h"
#include "explorer/VornFileExplorer26ListModel.h"
#include "explorer/VornFileExplorer26Responsive.h"
#include "platform/shell/ShellAttributes.h"
#include "platform/shell/ShellFileInfo.h"
#include "platform/shell/ShellFolder.h"
#include "platform/shell/ShellMasks.h"
#include "platform/vcl/FileNames.h"
#include "platform/shell/ShellVolumes.h"
#include "platform/vcl/AppServices.h"

#include <QHeaderView>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <memory>

namespace vorn {

namespace {

const char* const kFileCaptions[5] = {"Name", "Size(Bytes)", "Type", "Modified", "Attributes"};
const char* const kDriveCaptions[5] = {"Name", "Type", "Disk Size", "Free Space", "Attributes"};

int sign(qint64 v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Locale upper case, compared by character code; the upper-case form is made once per row.
int compareKeys(const TVornListItem& a, const TVornListItem& b)
{
    if (a.NameKey.isEmpty() != a.Caption.isEmpty() || b.NameKey.isEmpty() != b.Caption.isEmpty())
        return sign(QString::compare(a.Caption.toUpper(), b.Caption.toUpper(), Qt::CaseSensitive));
    return sign(QString::compare(a.NameKey, b.NameKey, Qt::CaseSensitive));
}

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

QString subItem(const TVornListItem& item, int index)
{
    return index < item.SubItems.size() ? item.SubItems[index] : QString();
}

// Folders before everything else; then by the sort column on the rows' own values (sizes and
// times as numbers, never read back from their texts); negated when descending.
int compareRows(const TVornListItem& item1, const TVornListItem& item2, int column, bool descending, bool driveView)
{
    int result = 0;
    if (item1.Folder && !item2.Folder) {
        result = -1;
    } else if (item2.Folder && !item1.Folder) {
        result = 1;
    } else if (driveView) {
        switch (column) {
        case 0: result = compareKeys(item1, item2); break;
        case 2: result = sign(item1.Size - item2.Size); break;
        case 3: result = sign(item1.Free - item2.Free); break;
        default: result = compareText(subItem(item1, column - 1), subItem(item2, column - 1)); break;
        }
    } else {
        switch (column) {
        case 0: result = compareKeys(item1, item2); break;
        case 1: result = sign(item1.Size - item2.Size); break;
        case 3: result = compareTimes(item1.Modified, item2.Modified); break;
        default: result = compareText(subItem(item1, column - 1), subItem(item2, column - 1)); break;
        }
    }
    return descending ? -result : result;
}

// One pass over the entries read. An entry is taken when its folder bit equals the mask's and
// it has none of the read-only, hidden and system bits that the mask lacks; archive and normal
// never exclude. Folders and files alike must match the piece. Type name, icon and date text
// wait until the row is shown or read (CompleteItem).
void addRows(const QString& folder, const std::vector<shell::FolderEntry>& entries, const QString& pattern, int mask,
             QVector<TVornListItem>& rows)
{
    if (pattern.isEmpty())
        return;
    const QString fileKind = QStringLiteral("file"), dirKind = QStringLiteral("dir");
    const int excluding = (faReadOnly | faHidden | faSystem) & ~mask;
    for (const shell::FolderEntry& entry : entries) {
        int attributes = entry.attributes;
        if ((attributes & faDirectory) != (mask & faDirectory) || (attributes & excluding))
            continue;
        if (!shell::MatchesMask(entry.name, pattern))
            continue;
        bool isFolder = attributes & faDirectory;
        TVornListItem item;
        item.Caption = entry.name;
        item.NameKey = entry.name.toUpper();
        item.Folder = isFolder;
        item.Size = isFolder ? 0 : entry.size;
        item.Modified = QDateTime::fromMSecsSinceEpoch(entry.modifiedMs, Qt::UTC);
        item.SubItems = {QString::number(item.Size), QString(),           QString(),
                         AttrText(attributes),       folder + entry.name, isFolder ? dirKind : fileKind};
        item.Completed = false;
        rows.append(std::move(item));
    }
}

}  // namespace

// Runs on a worker thread: reads the folder once, makes the rows (the folders pass, then one
// pass per mask piece) and, in the list's own order, sorts them, so the window's thread only
// swaps them in.
TVornFileListView26::FolderRows TVornFileListView26::MakeFolderRows(const FillRequest& request)
{
    FolderRows result;
    std::vector<shell::FolderEntry> entries;
    result.read = shell::ReadFolder(request.folder, entries, result.error);
    if (request.showFolders)
        addRows(request.folder, entries, QStringLiteral("*.*"), request.mask | faDirectory, result.rows);
    for (const QString& piece : request.pieces)
        addRows(request.folder, entries, piece, request.mask, result.rows);
    if (request.sortByName) {
        std::stable_sort(result.rows.begin(), result.rows.end(), [](const TVornListItem& a, const TVornListItem& b) {
            return compareRows(a, b, 0, false, false) < 0;
        });
        result.sortedByName = true;
    }
    return result;
}

void TVornFileListView26::CreateFileColumns()
{
    model_->captions.clear();
    model_->alignments.clear();
    for (int i = 0; i < 5; ++i) {
        model_->captions << QString::fromLatin1(kFileCaptions[i]);
        model_->alignments << (i == 1 ? Qt::AlignRight : Qt::AlignLeft);
    }
    model_->driveView = false;
}

void TVornFileListView26::CreateDriveColumns()
{
    model_->captions.clear();
    model_->alignments.clear();
    for (int i = 0; i < 5; ++i) {
        model_->captions << QString::fromLatin1(kDriveCaptions[i]);
        model_->alignments << (i == 2 || i == 3 ? Qt::AlignRight : Qt::AlignLeft);
    }
    model_->driveView = true;
}

// The default widths, widened where a header with its sort mark, or a text of fixed shape (dates,
// sizes, attribute letters, and every text of the few volume rows), would not fit at the list's
// font. Texts of free shape (names, types) keep the default widths.
void TVornFileListView26::ApplyColumns()
{
    static const int driveWidths[5] = {160, 100, 90, 90, 40};
    QHeaderView* header = reportView_->header();
    QStyle* style = reportView_->style();
    QFontMetrics headerText(header->font());
    QFontMetrics cellText(reportView_->font());
    int headerRoom = 4 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) +
                     style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    int cellRoom = 2 * style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, reportView_) + 8;
    QStringList samples(5);
    if (model_->driveView) {
        for (const TVornListItem& item : model_->rows) {
            for (int i = 1; i < 5; ++i) {
                if (cellText.horizontalAdvance(item.SubItems[i - 1]) > cellText.horizontalAdvance(samples[i]))
                    samples[i] = item.SubItems[i - 1];
            }
        }
    } else {
        qint64 largest = 0;
        for (const TVornListItem& item : model_->rows)
            largest = std::max(largest, item.Size);
        samples[1] = QString(QString::number(largest).size(), u'0');
        samples[3] = FileTimeToText(QDateTime(QDate(2000, 10, 20), QTime(20, 0)), dateTextFormat_);
        samples[4] = QStringLiteral("ARHS");
    }
    for (int i = 0; i < model_->captions.size() && i < 5; ++i) {
        int width = model_->driveView ? driveWidths[i] : FColumnWidths[i];
        width = std::max(width, headerText.horizontalAdvance(model_->captions[i]) + headerRoom);
        if (!samples[i].isEmpty())
            width = std::max(width, cellText.horizontalAdvance(samples[i]) + cellRoom);
        header->resizeSection(i, width);
    }
    ShowSortIndicator();
}

void TVornFileListView26::ShowSortIndicator()
{
    reportView_->header()->setSortIndicatorShown(true);
    reportView_->header()->setSortIndicator(FSortColumn, FSortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Steps: 1. on a worker thread, read the folder once and make its rows: the folder's folders
// (one pass) and then its files (one pass per mask piece), sorted by name, folders first, when
// the list's own compare sorts; meanwhile the window goes on painting and taking input (the rows
// shown so far stay as they are), and this call has returned; 2. when the worker is done (a
// refill asked for meanwhile reads again first), one update bracket (a model reset) swaps the
// rows in (the drives view makes its few rows here, at once); 3. a form's own compare sorts them
// here; 4. end the bracket, size the columns and put the focus mark on the first row;
// 5. Refilled tells the forms; 6. a folder that could not be read is reported, and so is an
// exception that escaped the worker (the list is then empty).
void TVornFileListView26::UpdateFileList()
{
    if (reading_) {
        refillAgain_ = true;
        return;
    }
    refillAgain_ = false;
    if (IsDriveView()) {
        vcl::TWaitCursor wait(vcl::TWaitCursor::Restore::Previous);
        FolderRows none;
        none.read = true;
        ShowRows(none, QString(), nullptr);
        return;
    }
    ReadListedFolder();
}

bool TVornFileListView26::Filling() const { return reading_ != nullptr; }

// Starts the worker for the listed folder; FolderRead takes its rows.
void TVornFileListView26::ReadListedFolder()
{
    FillRequest request;
    request.folder = AddBackslash(directory_);
    request.mask = FileTypeMask(fileType_);
    request.showFolders = showFolders_;
    request.pieces = shell::SplitMask(mask_);
    request.sortByName = OnCompare && OnCompare.target<OwnCompare>();
    reading_ = std::make_unique<Reading>();
    reading_->folder = request.folder;
    reading_->made = std::make_shared<FolderRows>();
    reading_->watcher = new QFutureWatcher<void>(this);
    connect(reading_->watcher, &QFutureWatcherBase::finished, this, vcl::Guarded([this] { FolderRead(); }));
    auto made = reading_->made;
    reading_->watcher->setFuture(QtConcurrent::run([made, request] { *made = MakeFolderRows(request); }));
}

void TVornFileListView26::FolderRead()
{
    std::unique_ptr<Reading> reading = std::move(reading_);
    reading->watcher->deleteLater();
    if (refillAgain_) {
        reading.reset();
        UpdateFileList();
        return;
    }
    std::exception_ptr failed;  // escaped the worker: reported once the list is whole again
    try {
        QFuture<void> done = reading->watcher->future();
        WaitForWork(done);
    } catch (...) {
        failed = std::current_exception();
        *reading->made = FolderRows();
        reading->made->read = true;
    }
    ShowRows(*reading->made, reading->folder, failed);
}

void TVornFileListView26::ShowRows(FolderRows& made, const QString& folder, const std::exception_ptr& failed)
{
    if (OnDeletion) {
        for (int row = 0; row < ItemCount(); ++row)
            OnDeletion(*this, row);
    }
    model_->beginRefill();
    FSortColumn = 0;
    FSortDescending = false;
    auto finish = [this, &made] {
        if (made.sortedByName && OnCompare && OnCompare.target<OwnCompare>())
            ShowSortIndicator();
        else
            SortItems();
        model_->endRefill();
        ApplyColumns();
    };
    try {
        if (IsDriveView()) {
            CreateDriveColumns();
            made.sortedByName = false;
            AddDrives();
        } else {
            CreateFileColumns();
            model_->rows = std::move(made.rows);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    if (OnInsert) {
        for (int row = 0; row < ItemCount(); ++row)
            OnInsert(*this, row);
    }
    if (ItemCount() > 0 && SelCount() == 0)
        reportView_->selectionModel()->setCurrentIndex(model_->index(0, 0), QItemSelectionModel::NoUpdate);
    emit Refilled();
    if (failed)
        vcl::HandleException(failed);
    else if (!made.read)
        ReportFailure(TFailure::CantReadFolder, folder, made.error);
}

void TVornFileListView26::CompleteItem(TVornListItem& item) const
{
    if (item.Completed)
        return;
    item.Completed = true;
    item.SubItems[1] = shell::TypeName(item.Caption, item.Folder);
    item.SubItems[2] = FileTimeToText(item.Modified, dateTextFormat_);
    item.ImageIndex = shell::IconIndex(item.Caption, item.Folder);
}

void TVornFileListView26::CompleteAllItems()
{
    for (TVornListItem& item : model_->rows)
        CompleteItem(item);
}

// One row per volume; removable and optical volumes are not read (their sizes show "0 Mb").
void TVornFileListView26::AddDrives()
{
    for (const shell::Volume& volume : shell::volumeSource().volumes()) {
        try {
            TVornListItem item;
            item.Caption = DriveCaption(volume);
            item.ImageIndex = shell::VolumeIconIndex(volume.driveType);
            qint64 sizeKB = 0, freeKB = 0;
            if (volume.driveType != shell::dtRemovable && volume.driveType != shell::dtCDRom) {
                sizeKB = GetDiskSizeKB(volume.root);
                freeKB = GetDiskFreeKB(volume.root);
                item.Size = volume.bytesTotal;
                item.Free = volume.bytesFree;
            }
            item.SubItems = {DriveTypeText(volume.driveType), MbText(sizeKB),       MbText(freeKB), QString(),
                             AddBackslash(volume.root),       QStringLiteral("drv")};
            model_->rows.append(item);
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

int TVornFileListView26::CompareItems(const TVornListItem& item1, const TVornListItem& item2) const
{
    return compareRows(item1, item2, FSortColumn, FSortDescending, model_->driveView);
}

// One sort through the compare event, so a form's OnCompare decides the order when assigned.
void TVornFileListView26::SortItems()
{
    if (!OnCompare)
        return;
    // Only names, kinds, sizes and times are there before completion; a type sort and a form's
    // own compare may read any text.
    if ((FSortColumn == 2 && !model_->driveView) || !OnCompare.target<OwnCompare>())
        CompleteAllItems();
    model_->sortRows([this](const TVornListItem& a, const TVornListItem& b) {
        int compare = 0;
        OnCompare(*this, a, b, 0, compare);
        return compare < 0;
    });
    ShowSortIndicator();
}

}  // namespace vorn
