// The one thin seam between the run-time library and the file system calls that can fail.
//
// Every checked write and every file operation in the suite (files, folders, links, modes and
// status, listed below) goes through Sys(), so a test can make one of them fail and see what the
// code does then:
//
//     rtl::SysCalls calls;                 // calls left empty keep the ones in force
//     calls.write = [](int, const void*, std::size_t) -> long { errno = ENOSPC; return -1; };
//     rtl::ScopedSysCalls inject(calls);   // restored when `inject` dies
//
// Not thread-safe by design: install an override only while no other thread does I/O.
//
// What it covers: every file the suite itself opens, reads, writes, creates, renames or deletes,
// folder listings, links, modes and status. Qt code hands it a path's exact bytes
// (vcl::EncodeName). What it does not cover, all through Qt, which passes a name that is not
// UTF-8 on as "?": existence and kind queries where nothing is read or written (a help file, an
// icon); files Qt reads or writes by name itself (images and icons, a printer's PDF); mounted
// volumes and /proc and /sys facts (QStorageInfo); the standard folders (QStandardPaths,
// QDir::homePath, tempPath).
#pragma once

#include <cstddef>
#include <dirent.h>
#include <functional>
#include <string>
#include <vector>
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
    // Writes out everything of the file system holding `fd`: one step of durability for many files.
    std::function<int(int fd)> syncfs;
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
    std::function<int(int fd, struct stat* out)> fstat;
    std::function<int(int folderFd, const char* name, struct stat* out, int flags)> fstatat;
    std::function<long(int fd, void* buffer, std::size_t count, off_t offset)> pread;
    std::function<off_t(int fd, off_t offset, int whence)> lseek;
    std::function<int(int fd, int operation)> flock;
    std::function<int(int fd, uid_t owner, gid_t group)> fchown;
    std::function<int(const char* path, mode_t mode)> mkdir;
    std::function<int(const char* path)> rmdir;
    std::function<int(const char* existing, const char* added)> link;
    std::function<int(const char* contents, const char* path)> symlink;
    std::function<long(const char* path, char* buffer, std::size_t size)> readlink;
    std::function<int(const char* path, mode_t mode)> chmod;
    std::function<int(const char* path, int mode)> access;
    // A folder's entries: fdopendir takes over an fd opened with O_DIRECTORY (closed by closedir).
    std::function<DIR*(int fd)> fdopendir;
    std::function<dirent*(DIR* folder)> readdir;
    std::function<int(DIR* folder)> closedir;
};

// The calls of the operating system.
SysCalls RealSysCalls();

// A folder opened for reading through the calls in force (open, then fdopendir); null with errno
// set when it cannot be.
DIR* OpenFolder(const char* path);

// Creates the folder and the missing ones above it, each with `mode`; true when it exists as a
// folder in the end (errno set otherwise).
bool MakeFolders(const std::string& path, mode_t mode);

// The names of the regular files in a folder (a link counts as what it points to), in the
// folder's order; empty when it cannot be read.
std::vector<std::string> RegularFilesIn(const char* folder);
// The names of a folder's entries other than folders and links to folders (a link that leads
// nowhere is listed), in the folder's order; empty when it cannot be read.
std::vector<std::string> EntriesOtherThanFoldersIn(const char* folder);
// The names of a folder's sub-folders (a link to a folder counts as one), in the folder's order;
// empty when it cannot be read.
std::vector<std::string> FoldersIn(const char* folder);

// Why a folder cannot be listed: 0 when it can, else the system's error number (missing, a
// path too long, no folder, no permission to read or enter it).
int UnusableFolder(const char* path);

// The target of a symbolic link, read through the calls in force; false with errno set.
bool ReadLink(const char* path, std::string& target);

// The calls in force (the real ones unless a test installed others).
const SysCalls& Sys();

// The one owner of an open file descriptor: closed through the calls in force when the owner
// dies or takes another one. Move-only. A writer whose data must reach the file calls Close()
// and checks it; the destructor never throws and ignores the answer (a reader's close cannot
// lose anything).
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) noexcept : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        Reset(other.Release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { Reset(); }

    int Get() const noexcept { return fd_; }
    bool Valid() const noexcept { return fd_ >= 0; }
    // Hands the descriptor over (to closedir, say) without closing it.
    int Release() noexcept
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes the one held, if any, and holds `fd`.
    void Reset(int fd = -1) noexcept;
    // Closes now: 0, or -1 with errno set (the descriptor is gone either way).
    int Close() noexcept;

private:
    int fd_ = -1;
};

// Whole transfers through the calls in force, retried when a signal interrupts them. ReadAll and
// PreadAll stop early only at the end of the file: they answer the bytes read, or -1 with errno
// set. WriteAll answers false with errno set (EIO for a write that took nothing).
long ReadAll(int fd, void* buffer, std::size_t count);
long PreadAll(int fd, void* buffer, std::size_t count, off_t offset);
bool WriteAll(int fd, const void* buffer, std::size_t count);
// flock, retried when a signal interrupts the wait.
int LockFile(int fd, int operation);
// WriteAll and LockFile on the system's own calls, never a test's: for a signal handler or a
// program's last words, which must not depend on what a test made fail.
bool WriteAllDirect(int fd, const void* buffer, std::size_t count);
int LockFileDirect(int fd, int operation);
// waitpid, retried when a signal interrupts the wait: the child's pid, or -1 with errno set.
pid_t WaitForChild(pid_t child, int* status);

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
