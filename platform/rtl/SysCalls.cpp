// The system-call seam: real calls by default, a test's calls while a ScopedSysCalls lives.
#include "platform/rtl/SysCalls.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace rtl {
namespace {

SysCalls& realCalls()
{
    static SysCalls calls = RealSysCalls();
    return calls;
}

SysCalls* current = nullptr;

int renameNoReplace(const char* from, const char* to)
{
#ifdef SYS_renameat2
    constexpr unsigned kNoReplace = 1;  // RENAME_NOREPLACE
    if (::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, kNoReplace) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
#endif
    // File systems without the flag: a hard link never replaces anything; folders fall back to a
    // checked rename (the gap between the check and the rename is the best such systems allow).
    struct stat st {};
    if (::lstat(from, &st) != 0)
        return -1;
    if (!S_ISDIR(st.st_mode)) {
        if (::link(from, to) != 0)
            return -1;
        return ::unlink(from);
    }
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
    c.open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags | O_CLOEXEC, mode); };
    c.read = [](int fd, void* buffer, std::size_t count) { return long(::read(fd, buffer, count)); };
    c.write = [](int fd, const void* buffer, std::size_t count) { return long(::write(fd, buffer, count)); };
    c.fsync = [](int fd) { return ::fsync(fd); };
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
    return c;
}

const SysCalls& Sys()
{
    return current ? *current : realCalls();
}

ScopedSysCalls::ScopedSysCalls(SysCalls calls) : previous_(current), calls_(std::move(calls))
{
    // Calls left empty keep the ones in force.
    const SysCalls& base = Sys();
    if (!calls_.open) calls_.open = base.open;
    if (!calls_.read) calls_.read = base.read;
    if (!calls_.write) calls_.write = base.write;
    if (!calls_.fsync) calls_.fsync = base.fsync;
    if (!calls_.close) calls_.close = base.close;
    if (!calls_.fchmod) calls_.fchmod = base.fchmod;
    if (!calls_.ftruncate) calls_.ftruncate = base.ftruncate;
    if (!calls_.futimens) calls_.futimens = base.futimens;
    if (!calls_.rename) calls_.rename = base.rename;
    if (!calls_.renameNoReplace) calls_.renameNoReplace = base.renameNoReplace;
    if (!calls_.unlink) calls_.unlink = base.unlink;
    if (!calls_.stat) calls_.stat = base.stat;
    if (!calls_.lstat) calls_.lstat = base.lstat;
    if (!calls_.statvfs) calls_.statvfs = base.statvfs;
    current = &calls_;
}

ScopedSysCalls::~ScopedSysCalls()
{
    current = previous_;
}

}  // namespace rtl
