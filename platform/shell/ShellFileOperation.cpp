// File operations on POSIX calls: copy, move, rename and delete to the trash.
#include "platform/shell/ShellFileOperation.h"

#include "platform/shell/ShellFolder.h"
#include "platform/shell/ShellNames.h"
#include "platform/shell/ShellTrash.h"
#include "platform/shell/ShellVolumes.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysCalls.h"
#include "platform/rtl/TextFile.h"
#include "platform/vcl/FileNames.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <map>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace shell {

namespace {

enum class Failure {
    Missing,
    SameFile,
    IntoItself,
    VolumeRoot,
    TargetExists,
    TypeClash,
    SpecialFile,
    System,
    NoTrash,
    Verify,
    BadRequest
};

QString nameOf(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

QString verbOf(int code)
{
    switch (code) {
    case FO_MOVE: return QStringLiteral("move");
    case FO_COPY: return QStringLiteral("copy");
    case FO_DELETE: return QStringLiteral("delete");
    case FO_RENAME: return QStringLiteral("rename");
    }
    return QStringLiteral("handle");
}

// The one place where a failure becomes user text.
QString failureText(int code, Failure failure, const QString& givenPath, const QString& givenOther, int error)
{
    QString path = vcl::DisplayName(givenPath);
    QString other = vcl::DisplayName(givenOther);
    QString head = "ERROR - Can't " + verbOf(code) + " \"" + nameOf(path) + "\"";
    QString reason = QString::fromLocal8Bit(std::strerror(error));
    switch (failure) {
    case Failure::Missing: return head + ": \"" + other + "\" does not exist";
    case Failure::SameFile: return head + ": the source and the target are the same";
    case Failure::IntoItself: return head + ": the target folder is inside the source folder";
    case Failure::VolumeRoot: return "ERROR - Can't " + verbOf(code) + " \"" + path + "\": it is the root of a volume";
    case Failure::TargetExists: return head + ": \"" + other + "\" already exists";
    case Failure::TypeClash: return head + ": a file can't replace a folder, nor a folder a file";
    case Failure::SpecialFile: return head + ": \"" + other + "\" is not a file, a folder or a link";
    case Failure::System: return head + (other.isEmpty() ? QString() : ": \"" + other + "\"") + ": " + reason;
    case Failure::NoTrash:
        return "ERROR - Can't move \"" + nameOf(path) +
               "\" to the Trash: " + (other.isEmpty() ? reason : "can't use \"" + other + "\": " + reason) +
               ". Nothing was deleted.";
    case Failure::Verify: return head + ": the copy differs from the original, which was kept";
    case Failure::BadRequest: return head + ": no valid target";
    }
    return head;
}

// A file or link the operation put in place, and where it came from.
struct Made {
    QString source;
    QString target;
    qint64 bytes;
};

// The file systems an operation wrote to, each with a folder on it that the operation did not
// make (so it is still there at the end) and the source whose copy went there first.
struct WrittenTo {
    QString folder;
    int job;
};
using Written = std::map<dev_t, WrittenTo>;

struct Context {
    int code;
    QString source;
    QString target;
    const OperationPrompts& prompts;
    int job = 0;
    mutable bool cancelled = false;
    mutable bool failed = false;
    mutable std::vector<Made> made{};
    // Where the whole source went in one rename (a move within a device, the trash).
    mutable QString wholeAt{};
    Written* written = nullptr;
    mutable std::vector<char> buffer{};
    // A move across devices whose copy was verified: its original goes once the copy is durable.
    mutable bool removeOriginal = false;
    mutable bool done = false;

    void wrote(dev_t device, const QString& folder) const { written->emplace(device, WrittenTo{folder, job}); }

    bool fail(Failure failure, const QString& other = QString(), int error = 0) const
    {
        if (prompts.error && !cancelled) {
            failed = true;
            prompts.error(failureText(code, failure, source, other, error));
        }
        return false;
    }
    bool ask(const QString& question) const { return !prompts.confirm || prompts.confirm(question); }
    // False once the caller has cancelled.
    bool step(const QString& path, qint64 bytes, bool done) const
    {
        if (!cancelled && prompts.progress && !prompts.progress(OperationStep{path, bytes, done, job}))
            cancelled = true;
        return !cancelled;
    }
};

// The entry whose operation failed, and why.
struct CopyFailure {
    QString path;
    int error = 0;
    bool special = false;  // the source is no file, folder or link

    bool on(const QString& failedPath, int failedError)
    {
        path = failedPath;
        error = failedError ? failedError : EIO;
        return false;
    }
};

bool lstatOf(const QString& path, struct stat& st)
{
    return rtl::Sys().lstat(vcl::EncodeName(path).constData(), &st) == 0;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Canonical form of a path whose last component may not exist yet.
QString canonicalTarget(const QString& path)
{
    QString parent = CanonicalPath(ParentFolder(path));
    if (parent.isEmpty())
        return {};
    return parent == "/" ? "/" + nameOf(path) : parent + u'/' + nameOf(path);
}

bool insideFolder(const QString& folder, const QString& path)
{
    QString canonicalFolder = CanonicalPath(folder);
    QString canonicalPath = canonicalTarget(path);
    if (canonicalFolder.isEmpty() || canonicalPath.isEmpty())
        return false;
    return canonicalPath == canonicalFolder || canonicalPath.startsWith(canonicalFolder + u'/');
}

// The names in a folder, by their bytes; opened through the run-time library's seam.
std::vector<QString> entriesOf(const QString& folder, int& error)
{
    std::vector<FolderEntry> entries;
    std::vector<QString> names;
    ReadFolder(folder, entries, error);
    if (error)
        return names;
    for (FolderEntry& entry : entries)
        names.push_back(std::move(entry.name));
    return names;
}

// A temporary file beside the target while it is written: closed and removed unless it was put
// in place. A second descriptor holds a lock until then, so a writer of the same name that
// clears temporary files left by dead writers leaves this one alone.
struct TempFile {
    std::string path;
    rtl::UniqueFd fd;
    rtl::UniqueFd lockFd;  // held until the destructor has removed the file or it was placed
    bool placed = false;

    ~TempFile()
    {
        fd.Reset();
        if (!placed && !path.empty())
            rtl::Sys().unlink(path.c_str());
    }
    // Creates it under a fresh name beside `target`; false with errno set.
    bool Create(const QByteArray& target)
    {
        const rtl::SysCalls& sys = rtl::Sys();
        for (int attempt = 0; attempt < 100; ++attempt) {
            path = rtl::TemporaryNameBeside(target.constData()).string();
            fd.Reset(sys.open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600));
            if (fd.Valid())
                break;
            path.clear();
            if (errno != EEXIST)
                return false;
        }
        if (!fd.Valid())
            return false;
        lockFd.Reset(::dup(fd.Get()));
        if (lockFd.Valid())
            sys.flock(lockFd.Get(), LOCK_EX);
        return true;
    }
};

constexpr std::size_t kCopyBuffer = std::size_t(1) << 17;

// Copies a regular file through a temporary file beside `target`, renamed into place with the
// source's mode and times, so a failure never leaves half a file nor destroys the file it
// replaces. A failure names the source when opening or reading it failed, else the target.
// Nothing waits for the disk here: the operation makes its files durable once, at its end.
bool copyRegularFile(const QString& source, const QString& target, const struct stat& st, std::vector<char>& buffer,
                     CopyFailure& failure)
{
    const rtl::SysCalls& sys = rtl::Sys();
    const QByteArray to = vcl::EncodeName(target);
    const rtl::UniqueFd in(sys.open(vcl::EncodeName(source).constData(), O_RDONLY, 0));
    if (!in.Valid())
        return failure.on(source, errno);
    TempFile temp;
    if (!temp.Create(to))
        return failure.on(target, errno);
    buffer.resize(kCopyBuffer);
    for (;;) {
        const long n = rtl::ReadAll(in.Get(), buffer.data(), buffer.size());
        if (n < 0)
            return failure.on(source, errno);
        if (n == 0)
            break;
        if (!rtl::WriteAll(temp.fd.Get(), buffer.data(), std::size_t(n)))
            return failure.on(target, errno);
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (sys.fchmod(temp.fd.Get(), st.st_mode & 07777) != 0 || sys.futimens(temp.fd.Get(), times) != 0)
        return failure.on(target, errno);
    if (temp.fd.Close() != 0 || sys.rename(temp.path.c_str(), to.constData()) != 0)
        return failure.on(target, errno);
    temp.placed = true;
    return true;
}

bool copyLink(const QString& source, const QString& target, CopyFailure& failure)
{
    const rtl::SysCalls& sys = rtl::Sys();
    std::string link;
    if (!rtl::ReadLink(vcl::EncodeName(source).constData(), link))
        return failure.on(source, errno);
    // Made under a fresh temporary name and renamed, so it can replace an old entry in one step.
    // symlink() never replaces anything, so an entry that happens to carry the name is left alone.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = rtl::TemporaryNameBeside(vcl::EncodeName(target).constData());
        if (sys.symlink(link.c_str(), temp.c_str()) != 0) {
            if (errno == EEXIST)
                continue;
            return failure.on(target, errno);
        }
        if (sys.rename(temp.c_str(), vcl::EncodeName(target).constData()) != 0) {
            const int error = errno;
            sys.unlink(temp.c_str());
            return failure.on(target, error);
        }
        return true;
    }
    return failure.on(target, EEXIST);
}

// Copies one entry; folders with everything in them, links as links, never following a link.
// `device` is that of the folder the target goes into.
bool copyTree(const Context& c, const QString& source, const QString& target, dev_t device, CopyFailure& failure)
{
    struct stat st {};
    if (!lstatOf(source, st))
        return failure.on(source, errno);
    if (S_ISLNK(st.st_mode) || S_ISREG(st.st_mode)) {
        if (!c.step(source, 0, false))
            return false;
        if (S_ISLNK(st.st_mode) ? !copyLink(source, target, failure)
                                : !copyRegularFile(source, target, st, c.buffer, failure))
            return false;
        const qint64 bytes = S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;
        c.made.push_back({source, target, bytes});
        c.step(source, bytes, true);
        return true;
    }
    if (!S_ISDIR(st.st_mode)) {
        failure.special = true;
        return failure.on(source, 0);
    }
    struct stat existing {};
    if (!lstatOf(target, existing)) {
        if (rtl::Sys().mkdir(vcl::EncodeName(target).constData(), (st.st_mode & 07777) | S_IRWXU) != 0)
            return failure.on(target, errno);
    } else if (!S_ISDIR(existing.st_mode)) {
        return failure.on(target, ENOTDIR);
    } else if (existing.st_dev != device) {
        // A file system mounted inside the folder copied into.
        device = existing.st_dev;
        c.wrote(device, target);
    }
    int error = 0;
    std::vector<QString> names = entriesOf(source, error);
    if (error)
        return failure.on(source, error);
    for (const QString& name : names) {
        if (!copyTree(c, source + u'/' + name, target + u'/' + name, device, failure))
            return false;
    }
    rtl::Sys().chmod(vcl::EncodeName(target).constData(), st.st_mode & 07777);
    return true;
}

// Empty when the link cannot be read: a copy is the same only where both read alike.
std::string linkText(const QString& path)
{
    std::string text;
    rtl::ReadLink(vcl::EncodeName(path).constData(), text);
    return text;
}

// Both files opened by their bytes and read side by side.
bool sameBytes(const QString& a, const QString& b)
{
    const rtl::SysCalls& sys = rtl::Sys();
    const rtl::UniqueFd fa(sys.open(vcl::EncodeName(a).constData(), O_RDONLY, 0));
    const rtl::UniqueFd fb(sys.open(vcl::EncodeName(b).constData(), O_RDONLY, 0));
    bool same = fa.Valid() && fb.Valid();
    std::vector<char> left(1 << 16), right(1 << 16);
    while (same) {
        const long n = rtl::ReadAll(fa.Get(), left.data(), left.size());
        const long m = rtl::ReadAll(fb.Get(), right.data(), right.size());
        same = n >= 0 && n == m && std::memcmp(left.data(), right.data(), size_t(std::max<long>(n, 0))) == 0;
        if (n <= 0)
            break;
    }
    return same;
}

// True when `copy` holds the same entries, links and bytes as `original`.
bool sameTree(const QString& original, const QString& copy)
{
    struct stat a {
    }, b{};
    if (!lstatOf(original, a) || !lstatOf(copy, b) || (a.st_mode & S_IFMT) != (b.st_mode & S_IFMT))
        return false;
    if (S_ISREG(a.st_mode))
        return sameBytes(original, copy);
    if (S_ISLNK(a.st_mode))
        return linkText(original) == linkText(copy);
    if (!S_ISDIR(a.st_mode))
        return false;
    int error = 0;
    std::vector<QString> left = entriesOf(original, error);
    if (error)
        return false;
    std::vector<QString> right = entriesOf(copy, error);
    if (error || left.size() != right.size())
        return false;
    for (const QString& name : left) {
        if (!sameTree(original + u'/' + name, copy + u'/' + name))
            return false;
    }
    return true;
}

// Removes as much of the tree as it can; false with the first error when something stays.
bool removeTree(const QString& path, int& error)
{
    struct stat st {};
    if (!lstatOf(path, st)) {
        error = errno;
        return false;
    }
    const rtl::SysCalls& sys = rtl::Sys();
    if (!S_ISDIR(st.st_mode)) {
        if (sys.unlink(vcl::EncodeName(path).constData()) == 0)
            return true;
        error = errno;
        return false;
    }
    int listError = 0;
    std::vector<QString> names = entriesOf(path, listError);
    bool whole = listError == 0;
    if (!whole)
        error = listError;
    for (const QString& name : names) {
        int entryError = 0;
        if (!removeTree(path + u'/' + name, entryError) && whole) {
            whole = false;
            error = entryError;
        }
    }
    if (sys.rmdir(vcl::EncodeName(path).constData()) == 0)
        return true;
    if (whole)
        error = errno;
    return false;
}

// Checks shared by copy and move: the target folder exists, the target is not the source nor
// inside it, and an existing target may be replaced (after asking). `merge` is set when a folder
// is copied onto an existing folder.
bool checkTarget(const Context& c, const struct stat& src, bool& merge)
{
    merge = false;
    struct stat folder {};
    QString targetFolder = ParentFolder(c.target);
    if (rtl::Sys().stat(vcl::EncodeName(targetFolder).constData(), &folder) != 0 || !S_ISDIR(folder.st_mode))
        return c.fail(Failure::Missing, targetFolder);
    struct stat dst {};
    bool exists = lstatOf(c.target, dst);
    if (exists && sameFile(src, dst))
        return c.fail(Failure::SameFile);
    if (S_ISDIR(src.st_mode) && insideFolder(c.source, c.target))
        return c.fail(Failure::IntoItself);
    if (!exists)
        return true;
    if (S_ISDIR(src.st_mode) != S_ISDIR(dst.st_mode))
        return c.fail(Failure::TypeClash);
    if (S_ISDIR(src.st_mode)) {
        if (c.code == FO_MOVE)
            return c.fail(Failure::TargetExists, nameOf(c.target));
        merge = true;
        return c.ask("The folder \"" + vcl::DisplayName(nameOf(c.target)) + "\" already exists in \"" +
                     vcl::DisplayName(targetFolder) + "\".\n\nCopy into it, replacing files of the same name?");
    }
    return c.ask("The file \"" + vcl::DisplayName(nameOf(c.target)) + "\" already exists in \"" +
                 vcl::DisplayName(targetFolder) + "\".\n\nReplace it?");
}

// Copies the source tree onto the target. A new copy that could not be made whole goes again,
// and the message names the entry that failed; an entry that was there before stays. A
// cancelled copy keeps the files it finished, a cancelled move's copy goes again.
bool copyWhole(const Context& c)
{
    CopyFailure failure;
    struct stat before {};
    bool targetExisted = lstatOf(c.target, before);
    struct stat folder {};
    const QString targetFolder = ParentFolder(c.target);
    if (rtl::Sys().stat(vcl::EncodeName(targetFolder).constData(), &folder) != 0)
        return c.fail(Failure::System, targetFolder, errno);
    c.wrote(folder.st_dev, targetFolder);
    if (copyTree(c, c.source, c.target, folder.st_dev, failure))
        return true;
    if (c.cancelled && c.code == FO_COPY)
        return false;
    if (!targetExisted) {
        int ignored = 0;
        removeTree(c.target, ignored);
    }
    return failure.special ? c.fail(Failure::SpecialFile, failure.path)
                           : c.fail(Failure::System, failure.path, failure.error);
}

// Copy steps: 1. the source exists; 2. checkTarget (same, inside itself, replace question);
// 3. copy the tree, each file through a temporary file renamed into place.
bool doCopy(const Context& c)
{
    struct stat src {};
    if (!lstatOf(c.source, src))
        return c.fail(Failure::Missing, c.source);
    bool merge = false;
    if (!checkTarget(c, src, merge))
        return false;
    return copyWhole(c);
}

// Move steps: 1. the source exists and is no volume root; 2. checkTarget; 3. rename; 4. across
// devices: copy, compare the copy with the original (a copy that differs, the original changed
// meanwhile, is removed again); 5. the operation removes the original once the copy is durable.
bool doMove(const Context& c)
{
    struct stat src {};
    if (!lstatOf(c.source, src))
        return c.fail(Failure::Missing, c.source);
    if (IsVolumeRoot(c.source))
        return c.fail(Failure::VolumeRoot);
    bool merge = false;
    if (!checkTarget(c, src, merge))
        return false;
    if (!c.step(c.source, 0, false))
        return false;
    if (rtl::Sys().rename(vcl::EncodeName(c.source).constData(), vcl::EncodeName(c.target).constData()) == 0) {
        c.wholeAt = c.target;
        c.step(c.source, 0, true);
        return true;
    }
    if (errno != EXDEV)
        return c.fail(Failure::System, c.target, errno);
    if (!copyWhole(c))
        return false;
    int error = 0;
    if (!sameTree(c.source, c.target)) {
        removeTree(c.target, error);
        return c.fail(Failure::Verify);
    }
    c.removeOriginal = true;
    return true;
}

bool doRename(const Context& c)
{
    struct stat src {};
    if (!lstatOf(c.source, src))
        return c.fail(Failure::Missing, c.source);
    if (IsVolumeRoot(c.source))
        return c.fail(Failure::VolumeRoot);
    if (nameOf(c.target).isEmpty())
        return c.fail(Failure::BadRequest);
    struct stat dst {};
    if (lstatOf(c.target, dst)) {
        // The same file under another spelling (a case-only rename on a case-blind volume); a hard
        // link of the same file under another name is an existing target like any other.
        if (sameFile(src, dst) && c.source != c.target && c.source.compare(c.target, Qt::CaseInsensitive) == 0) {
            if (rtl::Sys().rename(vcl::EncodeName(c.source).constData(), vcl::EncodeName(c.target).constData()) != 0)
                return c.fail(Failure::System, c.target, errno);
            return true;
        }
        return c.fail(Failure::TargetExists, nameOf(c.target));
    }
    if (S_ISDIR(src.st_mode) && insideFolder(c.source, c.target))
        return c.fail(Failure::IntoItself);
    if (rtl::Sys().renameNoReplace(vcl::EncodeName(c.source).constData(), vcl::EncodeName(c.target).constData()) != 0) {
        if (errno == EEXIST)
            return c.fail(Failure::TargetExists, nameOf(c.target));
        return c.fail(Failure::System, c.target, errno);
    }
    return true;
}

bool doDelete(const Context& c)
{
    struct stat src {};
    if (!lstatOf(c.source, src))
        return c.fail(Failure::Missing, c.source);
    if (IsVolumeRoot(c.source))
        return c.fail(Failure::VolumeRoot);
    if (!c.ask("Are you sure you want to move \"" + vcl::DisplayName(nameOf(c.source)) + "\" to the Trash?"))
        return false;
    if (!c.step(c.source, 0, false))
        return false;
    TrashOutcome outcome;
    if (!MoveToTrash(c.source, &outcome))
        return c.fail(Failure::NoTrash, outcome.failedPath, outcome.error);
    c.wholeAt = outcome.trashedAs;
    c.step(c.source, 0, true);
    return true;
}

QString cleanAbsolute(const QString& path)
{
    if (path.isEmpty() || !path.startsWith(u'/'))
        return {};
    return QDir::cleanPath(path);
}

}  // namespace

void MeasureTree(const QString& path, qint64& files, qint64& bytes)
{
    struct stat st {};
    if (!lstatOf(path, st))
        return;
    if (!S_ISDIR(st.st_mode)) {
        ++files;
        bytes += S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;
        return;
    }
    int error = 0;
    for (const QString& name : entriesOf(path, error))
        MeasureTree(path + u'/' + name, files, bytes);
}

namespace {

bool runOne(const Context& c)
{
    if (c.source.isEmpty())
        return c.fail(Failure::BadRequest);
    switch (c.code) {
    case FO_COPY: return c.target.isEmpty() ? c.fail(Failure::BadRequest) : doCopy(c);
    case FO_MOVE: return c.target.isEmpty() ? c.fail(Failure::BadRequest) : doMove(c);
    case FO_RENAME: return c.target.isEmpty() ? c.fail(Failure::BadRequest) : doRename(c);
    case FO_DELETE: return doDelete(c);
    }
    return c.fail(Failure::BadRequest);
}

// What the source's operation left on the disk: a whole source where it went, else each file put
// in place that is still there (for a move, whose original is gone; else a copy kept beside it).
void countDone(const Context& c, OperationOutcome& outcome)
{
    if (!c.wholeAt.isEmpty()) {
        MeasureTree(c.wholeAt, outcome.files, outcome.bytes);
        return;
    }
    for (const Made& made : c.made) {
        struct stat st {};
        if (!lstatOf(made.target, st))
            continue;
        if (c.code == FO_MOVE && lstatOf(made.source, st)) {
            ++outcome.copiesKept;
            continue;
        }
        ++outcome.files;
        outcome.bytes += made.bytes;
    }
}

// Durability once per operation: one syncfs of each file system written to. A failure is
// reported on the folder of the file system that could not be written out.
bool syncWritten(int code, const Written& written, const std::vector<Context>& contexts,
                 const OperationPrompts& prompts)
{
    const rtl::SysCalls& sys = rtl::Sys();
    bool durable = true;
    for (const auto& [device, to] : written) {
        const rtl::UniqueFd fd(sys.open(vcl::EncodeName(to.folder).constData(), O_RDONLY | O_DIRECTORY, 0));
        int error = fd.Valid() ? 0 : errno;
        if (fd.Valid() && sys.syncfs(fd.Get()) != 0)
            error = errno;
        if (error == 0)
            continue;
        durable = false;
        if (prompts.error)
            prompts.error(failureText(code, Failure::System, contexts[size_t(to.job)].source, to.folder, error));
    }
    return durable;
}

}  // namespace

// Steps: 1. each source in turn, until the caller cancels: copies are put in place without
// waiting for the disk, a move across devices stops once its copy is verified; 2. one syncfs
// of each file system written to; 3. only when that succeeded, the originals of the verified
// moves are removed; 4. what each source left on the disk is counted.
OperationOutcome FileOperations(int code, const QList<QPair<QString, QString>>& jobs, const OperationPrompts& prompts)
{
    OperationOutcome outcome;
    Written written;
    std::vector<Context> contexts;
    contexts.reserve(size_t(jobs.size()));
    std::vector<char> buffer;
    for (qsizetype i = 0; i < jobs.size() && !outcome.cancelled; ++i) {
        contexts.push_back(Context{code, cleanAbsolute(jobs[i].first), cleanAbsolute(jobs[i].second), prompts, int(i)});
        Context& c = contexts.back();
        c.written = &written;
        c.buffer.swap(buffer);
        c.done = runOne(c);
        c.buffer.swap(buffer);
        outcome.cancelled = c.cancelled;
    }
    const bool durable = syncWritten(code, written, contexts, prompts);
    outcome.failed = !durable;
    for (Context& c : contexts) {
        if (c.removeOriginal) {
            int error = 0;
            // Unsynced copies keep their originals: the copy may not be on the disk yet.
            if (!durable)
                c.done = false;
            else if (!removeTree(c.source, error))
                c.done = c.fail(Failure::System, c.source, error);
        }
        outcome.jobsDone += c.done;
        countDone(c, outcome);
        outcome.failed = outcome.failed || c.failed;
    }
    return outcome;
}

bool FileOperation(int code, const QString& source, const QString& target, const OperationPrompts& prompts)
{
    return FileOperations(code, {{source, target}}, prompts).jobsDone == 1;
}

}  // namespace shell
