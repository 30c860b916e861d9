// The system-call seam: real calls by default, a test's calls while a ScopedSysCalls lives.
#include "platform/rtl/SysCalls.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rtl {
namespace {

// Holds the table of system calls that the helpers here go through: the real one, built on first
// use, or the one a living ScopedSysCalls has put in force. The helpers add what the bare calls
// lack, such as repeating after EINTR, finishing short transfers and keeping errno across cleanup.
// They report failure by return value and mostly leave the reason in errno, so a caller must read
// it before making another call. The Direct variants and WaitForChild go straight to the system
// whatever table is in force.
SysCalls& realCalls()
{
    static SysCalls calls = RealSysCalls();
    return calls;
}

// Null while no scope lives. It points into a ScopedSysCalls object without owning it, and is
// shared by all threads without a lock, so a scope must not begin or end while another thread uses
// Sys().
SysCalls* current = nullptr;

int renameNoReplace(const char* from, const char* to)
{
#ifdef SYS_renameat2
    constexpr unsigned kNoReplace = 1;  // RENAME_NOREPLACE
    if (::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, kNoReplace) == 0)
        return 0;
    // Only these two errors lead to the fallback. Anything else, such as EEXIST for a taken name,
    // is the answer and goes back to the caller.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
#endif
    // File systems without the flag: a hard link never replaces anything; folders fall back to a
    // checked rename (the gap between the check and the rename is the best such systems allow).
    struct stat st {};
    // lstat looks at a link itself, so a link to a folder takes the hard-link path and not the
    // folder one.
    if (::lstat(from, &st) != 0)
        return -1;
    if (!S_ISDIR(st.st_mode)) {
        if (::link(from, to) != 0)
            return -1;
        // Until this succeeds both names lead to the same file; if it fails, -1 is returned and
        // both remain.
        return ::unlink(from);
    }
    // The check is needed because rename silently replaces an empty folder.
    if (::lstat(to, &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from, to);
}

}  // namespace

SysCalls RealSysCalls()
{
    SysCalls c;
    // O_CLOEXEC is added to every open, so descriptors do not pass into programs started with
    // exec.
    c.open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags | O_CLOEXEC, mode); };
    c.read = [](int fd, void* buffer, std::size_t count) { return long(::read(fd, buffer, count)); };
    c.write = [](int fd, const void* buffer, std::size_t count) { return long(::write(fd, buffer, count)); };
    c.fsync = [](int fd) { return ::fsync(fd); };
    c.syncfs = [](int fd) { return ::syncfs(fd); };
    c.close = [](int fd) { return ::close(fd); };
    c.fchmod = [](int fd, mode_t mode) { return ::fchmod(fd, mode); };
    c.ftruncate = [](int fd, off_t length) { return ::ftruncate(fd, length); };
    c.futimens = [](int fd, const struct timespec* times) { return ::futimens(fd, times); };
    c.rename = [](const char* from, const char* to) { return std::rename(from, to); };
    c.renameNoReplace = renameNoReplace;
    c.unlink = [](const char* path) { return ::unlink(path); };
    c.stat = [](const char* path, struct stat* out) { return ::stat(path, out); };
    c.lstat = [](const char* path, struct stat* out) { return ::lstat(path, out); };
    c.statvfs = [](const char* path, struct statvfs* out) { return ::statvfs(path, out); };
    c.fstat = [](int fd, struct stat* out) { return ::fstat(fd, out); };
    c.fstatat = [](int folderFd, const char* name, struct stat* out, int flags) {
        return ::fstatat(folderFd, name, out, flags);
    };
    c.pread = [](int fd, void* buffer, std::size_t count, off_t offset) {
        return long(::pread(fd, buffer, count, offset));
    };
    c.lseek = [](int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); };
    c.flock = [](int fd, int operation) { return ::flock(fd, operation); };
    c.fchown = [](int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); };
    c.mkdir = [](const char* path, mode_t mode) { return ::mkdir(path, mode); };
    c.rmdir = [](const char* path) { return ::rmdir(path); };
    c.link = [](const char* existing, const char* added) { return ::link(existing, added); };
    c.symlink = [](const char* contents, const char* path) { return ::symlink(contents, path); };
    c.readlink = [](const char* path, char* buffer, std::size_t size) { return long(::readlink(path, buffer, size)); };
    c.chmod = [](const char* path, mode_t mode) { return ::chmod(path, mode); };
    c.access = [](const char* path, int mode) { return ::access(path, mode); };
    c.fdopendir = [](int fd) { return ::fdopendir(fd); };
    c.readdir = [](DIR* folder) { return ::readdir(folder); };
    c.closedir = [](DIR* folder) { return ::closedir(folder); };
    return c;
}

void UniqueFd::Reset(int fd) noexcept
{
    // Resetting to the descriptor already held must not close it, or fd_ would name a closed file.
    if (fd_ >= 0 && fd_ != fd)
        (void)Sys().close(fd_);
    fd_ = fd;
}

// Hands back the result of close, which Reset drops; with nothing held it gives 0.
int UniqueFd::Close() noexcept
{
    const int fd = Release();
    return fd < 0 ? 0 : Sys().close(fd);
}

namespace {

// Calls transfer with the bytes done so far until count is reached. For count 10 and answers 4,
// EINTR, 6 the offsets are 0, 4, 4 and the result is 10. An error after some progress still gives
// -1, so the partial count is lost.
template <class Transfer>
long transferAll(std::size_t count, Transfer transfer)
{
    std::size_t done = 0;
    while (done < count) {
        const long n = transfer(done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        // Zero is the end of the file for a read; for a write, going on could loop forever.
        if (n == 0)
            break;
        done += std::size_t(n);
    }
    return long(done);
}

}  // namespace

long ReadAll(int fd, void* buffer, std::size_t count)
{
    const SysCalls& sys = Sys();
    return transferAll(count,
                       [&](std::size_t done) { return sys.read(fd, static_cast<char*>(buffer) + done, count - done); });
}

// The offset moves on with each part, while the descriptor's own position stays where it was.
long PreadAll(int fd, void* buffer, std::size_t count, off_t offset)
{
    const SysCalls& sys = Sys();
    return transferAll(count, [&](std::size_t done) {
        return sys.pread(fd, static_cast<char*>(buffer) + done, count - done, offset + off_t(done));
    });
}

namespace {

template <class Write>
bool writeAll(std::size_t count, Write write)
{
    const long done = transferAll(count, write);
    if (done < 0)
        return false;
    if (std::size_t(done) < count) {
        // A transfer that stops short sets no errno, so one is supplied for callers that build
        // their message from it.
        errno = EIO;
        return false;
    }
    return true;
}

// errno is looked at only after a negative answer, since a successful call may leave an old EINTR
// there. The whole call is repeated, so it must be one that can start afresh.
template <class Call>
auto retried(Call call)
{
    decltype(call()) answer;
    while ((answer = call()) < 0 && errno == EINTR) {
    }
    return answer;
}

}  // namespace

bool WriteAll(int fd, const void* buffer, std::size_t count)
{
    const SysCalls& sys = Sys();
    return writeAll(
        count, [&](std::size_t done) { return sys.write(fd, static_cast<const char*>(buffer) + done, count - done); });
}

bool WriteAllDirect(int fd, const void* buffer, std::size_t count)
{
    return writeAll(count, [&](std::size_t done) {
        return long(::write(fd, static_cast<const char*>(buffer) + done, count - done));
    });
}

// With LOCK_NB a lock held elsewhere fails with EWOULDBLOCK, which is not retried, so the caller
// learns of it at once.
int LockFile(int fd, int operation)
{
    const SysCalls& sys = Sys();
    return retried([&] { return sys.flock(fd, operation); });
}

int LockFileDirect(int fd, int operation)
{
    return retried([&] { return ::flock(fd, operation); });
}

pid_t WaitForChild(pid_t child, int* status)
{
    return retried([&] { return ::waitpid(child, status, 0); });
}

DIR* OpenFolder(const char* path)
{
    const SysCalls& sys = Sys();
    // O_DIRECTORY makes the open fail with ENOTDIR for anything but a folder.
    const int fd = sys.open(path, O_RDONLY | O_DIRECTORY, 0);
    if (fd < 0)
        return nullptr;
    DIR* folder = sys.fdopendir(fd);
    if (!folder) {
        // On success the DIR owns the descriptor and closedir closes it. On failure it is closed
        // here, with errno saved because close may overwrite it.
        const int error = errno;
        sys.close(fd);
        errno = error;
    }
    return folder;
}

// Works upwards until it meets an existing folder, then creates on the way back. For "/a/b/c" with
// only "/a" present, it makes "/a/b" and then "/a/b/c".
bool MakeFolders(const std::string& path, mode_t mode)
{
    std::string folder = path;
    // With a trailing slash left on, the last name would be empty and the parent would be the same
    // folder. A lone "/" is kept.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const SysCalls& sys = Sys();
    struct stat st {};
    if (sys.stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        errno = ENOTDIR;
        return false;
    }
    if (errno != ENOENT)
        return false;
    const std::size_t slash = folder.rfind('/');
    // No slash means the parent is the current folder, and a slash at 0 means it is the root;
    // neither needs creating.
    if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash), mode))
        return false;
    // EEXIST counts as success because another process may have made the folder since the stat
    // above.
    return sys.mkdir(folder.c_str(), mode) == 0 || errno == EEXIST;
}

namespace {

// The names of a folder's entries whose kind `keep` takes: the S_IFMT bits of what the entry
// is, a link followed (0 for one that leads nowhere).
template <class Keep>
std::vector<std::string> entriesOfKind(const char* folder, Keep keep)
{
    std::vector<std::string> names;
    const SysCalls& sys = Sys();
    DIR* dir = OpenFolder(folder);
    // A folder that cannot be opened gives an empty list, just as an empty one does.
    if (!dir)
        return names;
    // The descriptor still belongs to dir. It lets fstatat look names up relative to the folder
    // without joining paths.
    const int fd = ::dirfd(dir);
    while (const dirent* entry = sys.readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        mode_t kind = DTTOIF(entry->d_type);
        // The type from readdir saves a stat for most entries. Links need one to learn what they
        // lead to, and some file systems report DT_UNKNOWN.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            kind = sys.fstatat(fd, entry->d_name, &st, 0) == 0 ? (st.st_mode & S_IFMT) : 0;
        }
        if (keep(kind))
            names.emplace_back(entry->d_name);
    }
    sys.closedir(dir);
    return names;
}

}  // namespace

std::vector<std::string> RegularFilesIn(const char* folder)
{
    return entriesOfKind(folder, [](mode_t kind) { return S_ISREG(kind); });
}

// Kind 0 passes this test, so links that lead nowhere are listed here but not by the other two.
std::vector<std::string> EntriesOtherThanFoldersIn(const char* folder)
{
    return entriesOfKind(folder, [](mode_t kind) { return !S_ISDIR(kind); });
}

std::vector<std::string> FoldersIn(const char* folder)
{
    return entriesOfKind(folder, [](mode_t kind) { return S_ISDIR(kind); });
}

// The reason comes back as the result, with 0 for a usable folder; errno is not the channel here.
int UnusableFolder(const char* path)
{
    if (!*path)
        return ENOENT;
    struct stat st {};
    if (Sys().stat(path, &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    // Listing the names needs read permission, and reaching the entries needs execute permission.
    return Sys().access(path, R_OK | X_OK) == 0 ? 0 : errno;
}

bool ReadLink(const char* path, std::string& target)
{
    // Grown until the text fits: readlink cuts a longer target short without saying so.
    for (std::size_t size = 256;; size *= 2) {
        target.resize(size);
        const long n = Sys().readlink(path, target.data(), size);
        if (n < 0) {
            target.clear();
            return false;
        }
        // A full buffer may mean a cut, so only a shorter answer is accepted. A target of exactly
        // 256 bytes is read again with 512.
        if (std::size_t(n) < size) {
            target.resize(std::size_t(n));
            return true;
        }
    }
}

const SysCalls& Sys() { return current ? *current : realCalls(); }

ScopedSysCalls::ScopedSysCalls(SysCalls calls) : previous_(current), calls_(std::move(calls))
{
    // Calls left empty keep the ones in force.
    const SysCalls& base = Sys();
    auto keep = [](auto& call, const auto& inForce) {
        if (!call)
            call = inForce;
    };
    // A call added to SysCalls needs a line here and in RealSysCalls, or it stays empty whenever a
    // scope does not supply it.
    keep(calls_.open, base.open);
    keep(calls_.read, base.read);
    keep(calls_.write, base.write);
    keep(calls_.fsync, base.fsync);
    keep(calls_.syncfs, base.syncfs);
    keep(calls_.close, base.close);
    keep(calls_.fchmod, base.fchmod);
    keep(calls_.ftruncate, base.ftruncate);
    keep(calls_.futimens, base.futimens);
    keep(calls_.rename, base.rename);
    keep(calls_.renameNoReplace, base.renameNoReplace);
    keep(calls_.unlink, base.unlink);
    keep(calls_.stat, base.stat);
    keep(calls_.lstat, base.lstat);
    keep(calls_.statvfs, base.statvfs);
    keep(calls_.fstat, base.fstat);
    keep(calls_.fstatat, base.fstatat);
    keep(calls_.pread, base.pread);
    keep(calls_.lseek, base.lseek);
    keep(calls_.flock, base.flock);
    keep(calls_.fchown, base.fchown);
    keep(calls_.mkdir, base.mkdir);
    keep(calls_.rmdir, base.rmdir);
    keep(calls_.link, base.link);
    keep(calls_.symlink, base.symlink);
    keep(calls_.readlink, base.readlink);
    keep(calls_.chmod, base.chmod);
    keep(calls_.access, base.access);
    keep(calls_.fdopendir, base.fdopendir);
    keep(calls_.readdir, base.readdir);
    keep(calls_.closedir, base.closedir);
    // Set last, once every call is filled in. The object must stay at this address while it is in
    // force.
    current = &calls_;
}

// Scopes must end in the reverse order of their creation, or current would point to one already
// destroyed.
ScopedSysCalls::~ScopedSysCalls() { current = previous_; }

}  // namespace rtl
