// Directory list, drive box and file list: folders read through the system-call seam by their
// bytes, volumes from QStorageInfo.
#include "platform/vcl/FileCtrls.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysCalls.h"
#include "platform/vcl/AppServices.h"
#include "platform/vcl/FileNames.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QStyle>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace vcl {

namespace {

constexpr int kPathRole = Qt::UserRole + 1;

[[noreturn]] void cannotChangeTo(const QString& directory, int error)
{
    throw rtl::EInOutError(rtl::IoErrorText("Cannot change directory", directory.toStdString(), error), error);
}

// 0 when the folder can be listed, else the system's error number.
int unusableFolder(const QString& directory) { return rtl::UnusableFolder(EncodeName(directory).constData()); }

// The folder as an absolute, clean path; raises when it is not a readable folder.
QString checkedDirectory(const QString& directory)
{
    if (const int error = unusableFolder(directory))
        cannotChangeTo(directory, error);
    return QDir::cleanPath(QFileInfo(directory).absoluteFilePath());
}

}  // namespace

QString StartDirectory(QString* why, int* errorNumber)
{
    // The current folder through a buffer of the system's path limit: a longer path could be
    // read, but no file call would take it afterwards.
    char buffer[PATH_MAX];
    const QString current =
        ::getcwd(buffer, sizeof buffer) ? DecodeName(buffer, qsizetype(std::strlen(buffer))) : QString();
    int error = current.isEmpty() ? errno : unusableFolder(current);
    if (why)
        why->clear();
    if (errorNumber)
        *errorNumber = error;
    if (error == 0)
        return QDir::cleanPath(current);
    QString home = QDir::homePath();
    if (unusableFolder(home) != 0)
        home = QStringLiteral("/");
    if (why) {
        if (error == ENOENT)
            *why = QStringLiteral("The current folder no longer exists; starting in %1.").arg(home);
        else if (error == ERANGE || error == ENAMETOOLONG)
            *why = QStringLiteral("The path of the current folder is longer than the system allows; starting in %1.")
                       .arg(home);
        else
            *why = QStringLiteral("The current folder cannot be read (%1); starting in %2.")
                       .arg(QString::fromLocal8Bit(std::strerror(error)), home);
    }
    return QDir::cleanPath(home);
}

namespace {

// A mask's wildcards, compiled once for a whole folder: compiling them for every name took
// longer than listing a folder of 40 000 files.
std::vector<QRegularExpression> compileMask(const QString& mask)
{
    std::vector<QRegularExpression> patterns;
    for (const QString& part : mask.split(';', Qt::SkipEmptyParts)) {
        QString pattern = part.trimmed();
        if (pattern == "*.*")
            pattern = "*";
        patterns.emplace_back(QRegularExpression::wildcardToRegularExpression(pattern),
                              QRegularExpression::CaseInsensitiveOption);
    }
    return patterns;
}

void sortWithoutCase(QStringList& names)
{
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
}

bool matchesAny(const QString& name, const std::vector<QRegularExpression>& patterns)
{
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const QRegularExpression& re) { return re.match(name).hasMatch(); });
}

// The names of the folder's files that match the mask, sorted without regard to case: every
// entry but folders and links to folders, as QDir lists files with hidden and system ones. Read
// from the folder itself: QDir made a file information object of every entry, most of the time
// a folder of 40 000 files took.
QStringList matchingNames(const QString& directory, const QString& mask)
{
    QStringList names;
    const auto patterns = compileMask(mask);
    for (const std::string& entry : rtl::EntriesOtherThanFoldersIn(EncodeName(directory).constData()))
        // A byte that is not UTF-8 is matched as U+FFFD: the patterns take valid text only.
        if (const QString name = DecodeName(entry.data(), qsizetype(entry.size()));
            matchesAny(DisplayName(name), patterns))
            names << name;
    sortWithoutCase(names);
    return names;
}

// The folder's sub-folders but hidden ones (a link to a folder counts), by their bytes.
QStringList subFolders(const QString& directory)
{
    QStringList names;
    for (const std::string& entry : rtl::FoldersIn(EncodeName(directory).constData()))
        if (entry[0] != '.')
            names << DecodeName(entry.data(), qsizetype(entry.size()));
    sortWithoutCase(names);
    return names;
}

}  // namespace

bool MatchesMask(const QString& name, const QString& mask) { return matchesAny(name, compileMask(mask)); }

// --- TDirectoryListBox ---

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : QListWidget(parent)
{
    QObject::connect(this, &QListWidget::itemDoubleClicked, this,
                     [this](QListWidgetItem* item) { GuardEvent([&] { OpenItem(row(item)); }); });
    directory_ = StartDirectory();
    fill();
}

void TDirectoryListBox::SetDirectory(const QString& directory)
{
    const QString target = checkedDirectory(directory);
    if (fileList_)
        fileList_->SetDirectory(target);
    const bool changed = target != directory_;
    directory_ = target;
    fill();
    if (changed && OnChange)
        OnChange(this);
}

void TDirectoryListBox::Update() { fill(); }

void TDirectoryListBox::SetDirLabel(QLabel* label)
{
    if (dirLabelAlive_)
        dirLabelAlive_->removeEventFilter(this);
    dirLabel_ = label;
    dirLabelAlive_ = label;
    if (label)
        label->installEventFilter(this);
    showInLabel();
}

void TDirectoryListBox::showInLabel()
{
    if (!dirLabelAlive_)
        return;
    // As the class library's label does: the path shortened to the label's width, here in the
    // middle so that both the root and the folder's own name stay readable.
    const QString shown = dirLabel_->fontMetrics().elidedText(directory_, Qt::ElideMiddle, dirLabel_->width());
    dirLabel_->setText(shown);
    dirLabel_->setToolTip(shown == directory_ ? QString() : directory_);
}

bool TDirectoryListBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dirLabelAlive_.data() && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        showInLabel();
    return QListWidget::eventFilter(watched, event);
}

void TDirectoryListBox::SetFileList(TFileListBox* list)
{
    fileList_ = list;
    if (fileList_)
        fileList_->SetDirectory(directory_);
}

QString TDirectoryListBox::ItemDirectory(int row) const
{
    QListWidgetItem* it = item(row);
    return it ? it->data(kPathRole).toString() : QString();
}

void TDirectoryListBox::OpenItem(int row)
{
    const QString target = ItemDirectory(row);
    if (!target.isEmpty())
        SetDirectory(target);
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
        GuardEvent([this] { OpenItem(currentRow()); });
        return;
    }
    QListWidget::keyPressEvent(event);
}

void TDirectoryListBox::fill()
{
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    // The chain from the root down to the folder (an absolute, clean path).
    QStringList chain{QStringLiteral("/")};
    for (qsizetype slash = directory_.indexOf(u'/', 1); slash > 0; slash = directory_.indexOf(u'/', slash + 1))
        chain << directory_.left(slash);
    if (directory_ != chain.front())
        chain << directory_;
    int depth = 0;
    for (const QString& path : chain) {
        const QString name = depth == 0 ? path : path.mid(path.lastIndexOf(u'/') + 1);
        auto* it = new QListWidgetItem(open, QString(depth * 2, ' ') + name, this);
        it->setData(kPathRole, path);
        ++depth;
    }
    const int current = count() - 1;
    const QString parent = directory_.endsWith(u'/') ? directory_ : directory_ + u'/';
    for (const QString& sub : subFolders(directory_)) {
        auto* it = new QListWidgetItem(closed, QString(depth * 2, ' ') + sub, this);
        it->setData(kPathRole, parent + sub);
    }
    setCurrentRow(current);
    showInLabel();
}

// --- TDriveComboBox ---

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent)
{
    Update();
    // A volume that went away meanwhile is reported, not thrown out of the event.
    QObject::connect(this, &QComboBox::activated, this, Guarded([this](int) {
                         if (dirList_)
                             dirList_->SetDirectory(Drive());
                         if (OnChange)
                             OnChange(this);
                     }));
}

void TDriveComboBox::Update()
{
    filling_ = true;
    const QString keep = Drive();
    clear();
    QStringList roots{"/"};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    }
    std::sort(roots.begin() + 1, roots.end());
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const QString& root : roots)
        addItem(icon, root, root);
    if (int i = findData(keep); i >= 0)
        setCurrentIndex(i);
    filling_ = false;
}

QString TDriveComboBox::Drive() const { return currentData().toString(); }

void TDriveComboBox::SetDriveOf(const QString& directory)
{
    int best = 0, bestLength = -1;
    const QString path = QDir::cleanPath(directory) + '/';
    for (int i = 0; i < count(); ++i) {
        QString root = itemData(i).toString();
        if (!root.endsWith('/'))
            root += '/';
        if (path.startsWith(root) && root.size() > bestLength) {
            best = i;
            bestLength = static_cast<int>(root.size());
        }
    }
    setCurrentIndex(best);
}

void TDriveComboBox::SetDirList(TDirectoryListBox* list)
{
    dirList_ = list;
    if (dirList_)
        SetDriveOf(dirList_->Directory());
}

// --- TFileListBox ---

TFileListBox::TFileListBox(QWidget* parent) : QListWidget(parent)
{
    directory_ = StartDirectory();
    QObject::connect(this, &QListWidget::currentRowChanged, this, [this](int) {
        if (OnChange)
            OnChange(this);
    });
}

void TFileListBox::SetDirectory(const QString& directory)
{
    directory_ = checkedDirectory(directory);
    fill();
}

void TFileListBox::SetMask(const QString& mask)
{
    mask_ = mask;
    fill();
}

void TFileListBox::SetShowGlyphs(bool show)
{
    showGlyphs_ = show;
    fill();
}

// Writing files beside the tables (the generator does) leaves the names listed as they were: the
// items are kept then, as making 10 000 of them again took longer than reading the folder.
void TFileListBox::Update() { fill(true); }

void TFileListBox::Clear()
{
    clear();
    if (OnChange)
        OnChange(this);
}

QStringList TFileListBox::Items() const
{
    QStringList names;
    for (int i = 0; i < count(); ++i)
        names << item(i)->text();
    return names;
}

QString TFileListBox::FileName() const
{
    QListWidgetItem* it = currentItem();
    return it ? QDir(directory_).filePath(it->text()) : QString();
}

void TFileListBox::fill(bool keepSameItems)
{
    const QStringList names = matchingNames(directory_, mask_);
    if (keepSameItems && names == Items()) {
        // The same names: a refill would only have dropped the current item and the selection.
        selectionModel()->clear();
    } else {
        clear();
        const QIcon glyph = style()->standardIcon(QStyle::SP_FileIcon);
        for (const QString& name : names) {
            if (showGlyphs_)
                new QListWidgetItem(glyph, name, this);
            else
                new QListWidgetItem(name, this);
        }
    }
    if (OnChange)
        OnChange(this);
}

}  // namespace vcl
