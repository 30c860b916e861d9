// The system-call seam: real calls by default.
#include "platform/shell/ShellSystemCalls.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace shell {

namespace {

int realRenameNoReplace(const char* from, const char* to)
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

SystemCalls& current()
{
    static SystemCalls calls = ScopedSystemCalls::real();
    return calls;
}

}  // namespace

SystemCalls ScopedSystemCalls::real()
{
    return SystemCalls{[](const char* from, const char* to) { return ::rename(from, to); }, realRenameNoReplace,
                       [](const char* path, struct stat* out) { return ::stat(path, out); }};
}

const SystemCalls& systemCalls() { return current(); }

ScopedSystemCalls::ScopedSystemCalls(SystemCalls replacement) : saved_(current())
{
    current() = std::move(replacement);
}

ScopedSystemCalls::~ScopedSystemCalls() { current() = std::move(saved_); }

}  // namespace shell
