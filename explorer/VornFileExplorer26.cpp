// The explorer's shared shell and file-system routines on platform/shell and the application services.
#include "explorer/VornFileExplorer26.h"

#include "explorer/VornFileExplorer26Failure.h"
#include "platform/rtl/DateTime.h"
#include "platform/shell/ShellAttributes.h"
#include "platform/shell/ShellFileInfo.h"
#include "platform/shell/ShellFileOperation.h"
#include "platform/shell/ShellLauncher.h"
#include "platform/shell/ShellVolumes.h"
#include "platform/vcl/AppServices.h"
#include "platform/vcl/FileNames.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace vorn {

// Answers the explorer controls' questions about paths, volumes, icons and texts, and starts
// programs and file operations through the shell layer. The routines share no changing state, so
// apart from a file operation's later callback each call stands alone. Most that take a path from
// a caller first strip trailing NULs, then query the shell. A failure is shown through
// ReportFailure where it is found, so callers get only a flag or code and need no message of their
// own. The order of the codes below is fixed, because callers index them by operation kind.
const int FileOpCodes[4] = {FO_COPY, FO_DELETE, FO_MOVE, FO_RENAME};

// Characters alone do not make a name valid: an empty name, "." and ".." contain none of these, so
// IsSinglePathComponent is needed as well.
const QString kInvalidFolderNameChars = QStringLiteral("\\*?/=\"<>|:,;+^");

namespace {

// Paths may come with the NUL that DoubleNullTerminate appends.
QString withoutNul(QString path)
{
    // Removes every trailing NUL, however many were appended; one inside the path stays.
    while (path.endsWith(QChar(0)))
        path.chop(1);
    return path;
}

// ExecuteFile tells success from failure only by the limit of 32, so a new failure code must not
// exceed it.
constexpr int kShellSuccess = 42;        // any value above 32
constexpr int kShellFileNotFound = 2;    // ERROR_FILE_NOT_FOUND
constexpr int kShellNoAssociation = 31;  // SE_ERR_NOASSOC

int launch(const QString& operation, const QString& fileName, const QStringList& parameters, const QString& defaultDir)
{
    QString verb = operation.toLower();
    QString file = fileName;
    // A relative document name is taken in the default folder, never in the process's current
    // folder; a relative program name may also be found on the search path.
    bool document = verb == "open" && parameters.isEmpty();
    // With default folder "/home/u", the document "a.txt" becomes "/home/u/a.txt" even if it does
    // not exist. A program name is joined only when that folder holds such an entry; otherwise it
    // stays bare for the path search.
    if (!file.isEmpty() && !file.startsWith(u'/') && !defaultDir.isEmpty() &&
        (document || shell::FileAttributes(JoinPath(defaultDir, file)) >= 0))
        file = JoinPath(defaultDir, file);
    if (verb == "open") {
        if (parameters.isEmpty())
            return shell::launcher().OpenDocument(file) ? kShellSuccess : kShellNoAssociation;
        return shell::launcher().StartProgram(file, parameters, defaultDir) ? kShellSuccess : kShellFileNotFound;
    }
    if (verb == "find")
        return shell::launcher().FindIn(file) ? kShellSuccess : kShellFileNotFound;
    // An unknown verb counts as a failure, so ExecuteFile reports it.
    return kShellNoAssociation;
}

}  // namespace

int FileTypeMask(TFileType fileType)
{
    // An empty set gives 0; read-only with hidden gives 0x01 | 0x02 = 0x03.
    int mask = 0;
    if (fileType.Contains(ftReadOnly))
        mask |= faReadOnly;
    if (fileType.Contains(ftHidden))
        mask |= faHidden;
    if (fileType.Contains(ftSystem))
        mask |= faSystem;
    if (fileType.Contains(ftArchive))
        mask |= faArchive;
    if (fileType.Contains(ftNormal))
        mask |= faNormal;
    return mask;
}

int ExecuteFile(const QString& operation, const QString& fileName, const QStringList& parameters,
                const QString& defaultDir, int /*showCmd*/)
{
    int result = launch(operation, fileName, parameters, defaultDir);
    // The message carries the name as the caller gave it, not the joined path that launch tried.
    if (result <= 32)
        ReportFailure(TFailure::CantStart, fileName, 0, operation);
    return result;
}

void DoFileOperation(QWidget* owner, int operation, const QString& source, const QString& target,
                     std::function<void(bool)> then)
{
    // One pair is passed, so a count of 1 means complete success. The callback is moved into the
    // lambda because it must outlive this call.
    DoFileOperations(owner, operation, {{withoutNul(source), withoutNul(target)}}, [then = std::move(then)](int done) {
        if (then)
            then(done == 1);
    });
}

// The NUL counts in the length: "/a" becomes three characters and no longer equals "/a".
QString DoubleNullTerminate(const QString& path) { return path + QChar(0); }

bool ContainsAnyChar(const QString& chars, const QString& text)
{
    for (QChar c : chars) {
        if (text.contains(c))
            return true;
    }
    return false;
}

bool IsSinglePathComponent(const QString& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains(u'/') && !name.contains(QChar(0));
}

bool BrowseForFolder(QWidget* owner, QString& path)
{
    QString chosen =
        shell::folderBrowser().Browse(owner, QStringLiteral("Please specify a directory"), withoutNul(path));
    // An empty or relative answer leaves the caller's path untouched.
    if (chosen.isEmpty() || !QFileInfo(chosen).isAbsolute())
        return false;
    // The slash is added after the cut, so even a shortened path ends with "/".
    path = AddBackslash(QDir::cleanPath(chosen).left(4096));
    return true;
}

qint64 GetDiskSizeKB(const QString& root)
{
    auto volume = shell::VolumeOf(withoutNul(root));
    // Rounds to the nearest KB, halves upwards: 1536 bytes give 2.
    return volume ? qint64(std::llround(double(volume->bytesTotal) / 1024.0)) : 0;
}

qint64 GetDiskFreeKB(const QString& root)
{
    auto volume = shell::VolumeOf(withoutNul(root));
    return volume ? qint64(std::llround(double(volume->bytesFree) / 1024.0)) : 0;
}

// Steps: 1. the path must name a volume ("Not a valid Drive ID" otherwise, and false: a report
// is never followed by success); 2. the volume must be ready and its root a readable folder;
// 3. otherwise, with `report`, the error beep and the two-line message.
bool DiskInDrive(const QString& root, bool report)
{
    QString path = withoutNul(root);
    // A relative path is never looked up and counts as naming no volume.
    auto volume = path.startsWith(u'/') ? shell::VolumeOf(path) : std::nullopt;
    if (!volume) {
        ReportFailure(TFailure::NotAValidDrive);
        return false;
    }
    // The volume's root is tested, not the path itself, so a missing folder on a ready volume
    // still gives true.
    QFileInfo info(volume->root);
    if (volume->ready && info.isDir() && info.isReadable())
        return true;
    if (report)
        ReportFailure(TFailure::NoDiskInDrive, volume->root);
    return false;
}

QString JoinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || name.isEmpty())
        return {};
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString AddBackslash(const QString& path)
{
    // Adding a slash to an empty path would turn it into the root folder.
    if (path.isEmpty() || path.endsWith(u'/'))
        return path;
    return path + u'/';
}

QString RemoveBackslash(const QString& path)
{
    // Takes off one slash only: "/a//" becomes "/a/".
    if (path.size() > 1 && path.endsWith(u'/'))
        return path.left(path.size() - 1);
    return path;
}

// The format settings a list's date format stands for: its short date format and "hh:nn" as the
// long time format, "/" and ":" as separators.
QString FileTimeToText(const QDateTime& fileTime, TDateFormat format)
{
    if (!fileTime.isValid())
        return {};
    rtl::TFormatSettings settings = rtl::TFormatSettings::Classic();
    // Whole sets are compared, so an empty set or one with two orders falls through to the empty
    // result.
    if (format == TDateFormat{dfMDY})
        settings.ShortDateFormat = "mm/dd/yyyy";
    else if (format == TDateFormat{dfDMY})
        settings.ShortDateFormat = "dd/mm/yyyy";
    else if (format == TDateFormat{dfYMD})
        settings.ShortDateFormat = "yyyy/mm/dd";
    else
        return {};
    // Minutes are "nn" because "mm" means the month in these patterns.
    settings.LongTimeFormat = "hh:nn";
    QDateTime local = fileTime.toLocalTime();
    QDate date = local.date();
    QTime time = local.time();
    // The day is a whole number and the clock a fraction of one: 18:00 is 0.75, so day -1 at 18:00
    // becomes -1.75.
    rtl::TDateTime day = 0, clock = 0;
    if (!local.isValid() || !rtl::TryEncodeDate(date.year(), date.month(), date.day(), day) ||
        !rtl::TryEncodeTime(time.hour(), time.minute(), time.second(), time.msec(), clock))
        return {};
    // Dates before 1899-12-30 are negative: the time of day is then subtracted.
    rtl::TDateTime value = day < 0 ? day - clock : day + clock;
    // "ddddd" writes the short date format and "tt" the long time format set above.
    return QString::fromStdString(rtl::FormatDateTime("ddddd tt", value, settings));
}

bool TargetExists(const QString& path)
{
    QString clean = withoutNul(path);
    if (clean.isEmpty() || shell::FileAttributes(clean) < 0)
        return false;
    // The trailing slash must go first, or the name after the last "/" would be empty: "/a/b/"
    // gives "b".
    QString name = RemoveBackslash(clean);
    name = name.mid(name.lastIndexOf(u'/') + 1);
    ReportFailure(TFailure::AlreadyExists, name);
    return true;
}

int GetSmallIconIndex(const QString& path)
{
    QString clean = withoutNul(path);
    for (const shell::Volume& v : shell::volumeSource().volumes()) {
        // Cleaning drops a trailing slash, so "/media/x/" matches the root "/media/x".
        if (v.root == QDir::cleanPath(clean))
            return shell::VolumeIconIndex(v.driveType);
    }
    int attributes = shell::FileAttributes(clean);
    // The sign is tested first because a negative result, meaning no entry, may also have the
    // directory bit set.
    return shell::IconIndex(clean.mid(clean.lastIndexOf(u'/') + 1), attributes >= 0 && (attributes & faDirectory));
}

int GetOpenIconIndex(const QString& path)
{
    QString clean = withoutNul(path);
    for (const shell::Volume& v : shell::volumeSource().volumes()) {
        // A volume has the same icon open or closed; only the folder lookup below asks for the
        // open one.
        if (v.root == QDir::cleanPath(clean))
            return shell::VolumeIconIndex(v.driveType);
    }
    int attributes = shell::FileAttributes(clean);
    return shell::IconIndex(clean.mid(clean.lastIndexOf(u'/') + 1), attributes >= 0 && (attributes & faDirectory),
                            true);
}

QString AttrText(int attributes)
{
    QString text;
    if (attributes & faArchive)
        text += 'A';
    if (attributes & faReadOnly)
        text += 'R';
    if (attributes & faHidden)
        text += 'H';
    if (attributes & faSystem)
        text += 'S';
    return text;
}

QString DriveTypeText(int driveType)
{
    static const char* const texts[] = {"Unknown",      "Not exist",   "Removable Disk", "Fixed Disk",
                                        "Network Disk", "CD-ROM Disk", "RAM Disk"};
    // The upper limit must follow the length of the table.
    if (driveType < 0 || driveType > 6)
        return {};
    return QString::fromLatin1(texts[driveType]);
}

QString MbText(qint64 kb)
{
    // Also catches negative counts.
    if (kb < 1)
        return QStringLiteral("0 Mb");
    qint64 mb = kb / 1000;
    // From 1 to 999 KB the digits are empty and the text is just " Mb".
    QString digits = mb == 0 ? QString() : QString::number(mb);
    // Works from the right so earlier positions stay valid: "1234567" gets commas at 4 and then 1,
    // giving "1,234,567". Stopping at 0 keeps "123" free of a leading comma.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return digits + " Mb";
}

QString DriveCaption(const shell::Volume& volume)
{
    QString name = volume.label;
    if (name.isEmpty())
        name = volume.root == "/" ? QStringLiteral("File System") : volume.root.mid(volume.root.lastIndexOf(u'/') + 1);
    // The cut applies to a name taken from the root too, and keeps a blank before the bracket:
    // "Data (old)" becomes "Data ".
    int paren = name.indexOf(u'(');
    if (paren >= 0)
        name = name.left(paren);
    return " (" + volume.root + ")  " + name;
}

}  // namespace vorn
