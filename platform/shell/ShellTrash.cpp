// The freedesktop.org trash: .trashinfo first, then a rename onto the same device.
#include "platform/shell/ShellTrash.h"

#include "platform/rtl/SysCalls.h"
#include "platform/shell/ShellNames.h"
#include "platform/vcl/FileNames.h"

#include <QDateTime>
#include <QDir>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {

namespace {

bool lstatPath(const QString& path, struct stat& st)
{
    return rtl::Sys().lstat(vcl::EncodeName(path).constData(), &st) == 0;
}

// Device of the nearest folder of `path` that exists (the trash itself may not exist yet).
bool deviceOfNearest(QString path, dev_t& device)
{
    struct stat st {};
    while (!path.isEmpty()) {
        if (rtl::Sys().stat(vcl::EncodeName(path).constData(), &st) == 0) {
            device = st.st_dev;
            return true;
        }
        if (path == "/")
            break;
        path = ParentFolder(path);
    }
    return false;
}

// The mount point holding `path`: the highest folder above it on the same device.
QString topDirOf(const QString& path, dev_t device)
{
    QString top = ParentFolder(path);
    while (top != "/") {
        QString up = ParentFolder(top);
        struct stat st {};
        if (rtl::Sys().stat(vcl::EncodeName(up).constData(), &st) != 0 || st.st_dev != device)
            break;
        top = up;
    }
    return top;
}

// A folder of ours: exists as a real folder (no link) owned by us, or is created with mode 0700.
// On failure `failed` names it.
bool ensurePrivateDir(const QString& dir, int& error, QString& failed)
{
    failed = dir;
    if (rtl::Sys().mkdir(vcl::EncodeName(dir).constData(), 0700) == 0)
        return true;
    if (errno != EEXIST) {
        error = errno;
        return false;
    }
    struct stat st {};
    if (!lstatPath(dir, st) || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        error = ENOTDIR;
        return false;
    }
    failed.clear();
    return true;
}

bool ensureTrashDirs(const QString& trash, int& error, QString& failed)
{
    return ensurePrivateDir(trash, error, failed) && ensurePrivateDir(trash + "/files", error, failed) &&
           ensurePrivateDir(trash + "/info", error, failed);
}

// The folders above the home trash that a fresh home lacks ($XDG_DATA_HOME, ~/.local/share),
// made 0700 from the top down as the XDG base directory rules ask.
bool ensureParents(const QString& trash, int& error, QString& failed)
{
    QStringList missing;
    struct stat st {};
    for (QString up = ParentFolder(trash); up != "/" && !lstatPath(up, st); up = ParentFolder(up))
        missing.prepend(up);
    for (const QString& folder : missing) {
        if (rtl::Sys().mkdir(vcl::EncodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
            error = errno;
            failed = folder;
            return false;
        }
    }
    return true;
}

// The name of the entry in files/ (its info file adds ".trashinfo"): the item's own name, with
// ".2", ".3", ... for the second try on, cut short where name, number and ".trashinfo" would
// not fit in one file name. The cut keeps whole UTF-8 characters; the info file keeps the
// original path.
QString trashEntryName(const QString& base, int attempt)
{
    QByteArray suffix = attempt == 1 ? QByteArray() : "." + QByteArray::number(attempt);
    qsizetype room = NAME_MAX - qsizetype(sizeof ".trashinfo" - 1) - suffix.size();
    return vcl::DecodeName(ShortenedName(vcl::EncodeName(base), room) + suffix);
}

// The trash of a volume other than the home's: $topdir/.Trash/$uid when the administrator made a
// sticky, real .Trash folder, else $topdir/.Trash-$uid.
QString volumeTrash(const QString& topDir, int& error, QString& failed)
{
    QString base = topDir == "/" ? QString() : topDir;
    QString uid = QString::number(::getuid());
    struct stat st {};
    if (lstatPath(base + "/.Trash", st) && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        QString trash = base + "/.Trash/" + uid;
        if (ensureTrashDirs(trash, error, failed))
            return trash;
    }
    QString trash = base + "/.Trash-" + uid;
    if (ensureTrashDirs(trash, error, failed))
        return trash;
    return {};
}

QByteArray trashInfo(const QString& pathInInfo)
{
    QByteArray text = "[Trash Info]\nPath=";
    text += vcl::EncodeName(pathInInfo).toPercentEncoding("/");
    text += "\nDeletionDate=";
    text += QDateTime::currentDateTime().toString("yyyy-MM-ddTHH:mm:ss").toLatin1();
    text += "\n";
    return text;
}

}  // namespace

QString HomeTrashDir()
{
    QString dataHome = vcl::DecodeName(qgetenv("XDG_DATA_HOME"));
    if (dataHome.isEmpty() || !dataHome.startsWith(u'/')) {
        QString home = vcl::DecodeName(qgetenv("HOME"));
        if (home.isEmpty() || !home.startsWith(u'/'))
            return {};
        dataHome = home + "/.local/share";
    }
    return QDir::cleanPath(dataHome) + "/Trash";
}

// Steps: 1. the item must exist; 2. pick the trash of its device (home trash when the home trash
// lives there, else the volume's), creating it and what a fresh home lacks above it; 3. create
// info/<name>.trashinfo exclusively, choosing the first free name that fits; 4. rename the item to files/<name> without
// replacing anything; 5. on failure remove the .trashinfo again, so the trash holds no orphan entry.
bool MoveToTrash(const QString& givenPath, TrashOutcome* outcome)
{
    TrashOutcome local;
    TrashOutcome& out = outcome ? *outcome : local;
    out = TrashOutcome{};
    auto fail = [&](int code) {
        out.error = code ? code : EIO;
        return false;
    };

    QString path = QDir::cleanPath(givenPath);
    if (!path.startsWith(u'/') || path == "/")
        return fail(EINVAL);
    struct stat st {};
    if (!lstatPath(path, st))
        return fail(errno);
    // The item's device is that of the folder holding it (a link is trashed as a link).
    struct stat parentStat {};
    if (rtl::Sys().stat(vcl::EncodeName(ParentFolder(path)).constData(), &parentStat) != 0)
        return fail(errno);
    dev_t device = parentStat.st_dev;

    QString home = HomeTrashDir();
    dev_t homeDevice = 0;
    int error = 0;
    QString trash;
    bool inHomeTrash = !home.isEmpty() && deviceOfNearest(home, homeDevice) && homeDevice == device;
    QString topDir;
    QString realPath = path;
    if (inHomeTrash) {
        trash = home;
        if (!ensureParents(trash, error, out.failedPath) || !ensureTrashDirs(trash, error, out.failedPath))
            return fail(error);
    } else {
        // The volume's top folder is found on the real path: a link in the item's folder path
        // must not make a trash of some folder inside the volume.
        QString realParent = CanonicalPath(ParentFolder(path));
        if (realParent.isEmpty())
            return fail(ENOENT);
        realPath = (realParent == "/" ? QString() : realParent) + u'/' + path.mid(path.lastIndexOf(u'/') + 1);
        topDir = topDirOf(realPath, device);
        trash = volumeTrash(topDir, error, out.failedPath);
        if (trash.isEmpty())
            return fail(error);
    }
    // Never trash the trash, a folder that holds it, or anything in it.
    if (trash == path || trash.startsWith(path + u'/') || realPath.startsWith(trash + u'/') ||
        path.startsWith(trash + u'/'))
        return fail(EINVAL);
    out.trashDir = trash;

    QString pathInInfo = path;
    if (!inHomeTrash && topDir != "/")
        pathInInfo = realPath.mid(topDir.size() + 1);
    else if (!inHomeTrash)
        pathInInfo = realPath;
    QByteArray info = trashInfo(pathInInfo);

    const rtl::SysCalls& sys = rtl::Sys();
    QString base = path.mid(path.lastIndexOf(u'/') + 1);
    for (int attempt = 1; attempt < 10000; ++attempt) {
        QString name = trashEntryName(base, attempt);
        QString infoFile = trash + "/info/" + name + ".trashinfo";
        rtl::UniqueFd fd(sys.open(vcl::EncodeName(infoFile).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600));
        if (!fd.Valid()) {
            if (errno == EEXIST)
                continue;
            return fail(errno);
        }
        QString target = trash + "/files/" + name;
        struct stat taken {};
        if (lstatPath(target, taken)) {  // an entry without its info: leave it alone
            fd.Reset();
            sys.unlink(vcl::EncodeName(infoFile).constData());
            continue;
        }
        bool written = rtl::WriteAll(fd.Get(), info.constData(), std::size_t(info.size()));
        int writeError = errno;
        if (fd.Close() != 0 && written) {
            written = false;
            writeError = errno;
        }
        if (!written) {
            sys.unlink(vcl::EncodeName(infoFile).constData());
            return fail(writeError);
        }
        if (sys.renameNoReplace(vcl::EncodeName(path).constData(), vcl::EncodeName(target).constData()) != 0) {
            int renameError = errno;
            sys.unlink(vcl::EncodeName(infoFile).constData());
            if (renameError == EEXIST)
                continue;
            return fail(renameError);
        }
        out.trashedAs = target;
        out.infoFile = infoFile;
        return true;
    }
    return fail(EEXIST);
}

}  // namespace shell
