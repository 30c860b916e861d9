// The one thin seam between the run-time library and the file system calls that can fail.
//
// Every checked write and every file operation in the suite (open, write, fsync, close,
// ftruncate, rename, rename without replacing, unlink, stat, lstat, futimens, statvfs) goes
// through Sys(), so a test can make one of them fail and see what the code does then:
//
//     rtl::SysCalls calls;                 // calls left empty keep the ones in force
//     calls.write = [](int, const void*, std::size_t) -> long { errno = ENOSPC; return -1; };
//     rtl::ScopedSysCalls inject(calls);   // restored when `inject` dies
//
// Not thread-safe by design: install an override only while no other thread does I/O.
#pragma once

#include <cstddef>
#include <functional>
#include <sys/types.h>

struct stat;
struct statvfs;
struct timespec;

namespace rtl {

struct SysCalls {
    std::function<int(const char* path, int flags, mode_t mode)> open;
    std::function<long(int fd, void* buffer, std::size_t count)> read;
    std::function<long(int fd, const void* buffer, std::size_t count)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(int fd, mode_t mode)> fchmod;
    std::function<int(int fd, off_t length)> ftruncate;
    std::function<int(int fd, const struct timespec* times)> futimens;  // times[2]: access, modification
    std::function<int(const char* from, const char* to)> rename;
    // Fails with EEXIST instead of replacing an existing target.
    std::function<int(const char* from, const char* to)> renameNoReplace;
    std::function<int(const char* path)> unlink;
    std::function<int(const char* path, struct stat* out)> stat;
    std::function<int(const char* path, struct stat* out)> lstat;
    std::function<int(const char* path, struct statvfs* out)> statvfs;
};

// The calls of the operating system.
SysCalls RealSysCalls();

// The calls in force (the real ones unless a test installed others).
const SysCalls& Sys();

// Installs other calls for its lifetime; nests.
class ScopedSysCalls {
public:
    explicit ScopedSysCalls(SysCalls calls);
    ~ScopedSysCalls();
    ScopedSysCalls(const ScopedSysCalls&) = delete;
    ScopedSysCalls& operator=(const ScopedSysCalls&) = delete;

private:
    SysCalls* previous_;
    SysCalls calls_;
};

}  // namespace rtl
