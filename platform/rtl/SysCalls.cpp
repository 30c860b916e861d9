// The system-call seam: real calls by default, a test's calls while a ScopedSysCalls lives.
#include "platform/rtl/SysCalls.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace rtl {
namespace {

SysCalls& realCalls()
{
    static SysCalls calls = RealSysCalls();
    return calls;
}

SysCalls* current = nullptr;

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
    c.rename = [](const char* from, const char* to) { return std::rename(from, to); };
    c.unlink = [](const char* path) { return ::unlink(path); };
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
    if (!calls_.rename) calls_.rename = base.rename;
    if (!calls_.unlink) calls_.unlink = base.unlink;
    if (!calls_.statvfs) calls_.statvfs = base.statvfs;
    current = &calls_;
}

ScopedSysCalls::~ScopedSysCalls()
{
    current = previous_;
}

}  // namespace rtl
