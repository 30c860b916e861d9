// The thin seam through which the shell layer makes the system calls that tests must be able to fail.
#pragma once

#include <functional>

#include <sys/stat.h>

namespace shell {

struct SystemCalls {
    // rename(2): 0, or -1 with errno set.
    std::function<int(const char* from, const char* to)> rename;
    // renameat2(2) with RENAME_NOREPLACE: 0, or -1 with errno set (EEXIST when the target exists).
    std::function<int(const char* from, const char* to)> renameNoReplace;
    // stat(2) where the device of a path decides something (which trash a file goes to).
    std::function<int(const char* path, struct stat* out)> stat;
};

// The calls in use; the real ones unless a test replaced them.
const SystemCalls& systemCalls();

// Replaces the calls for its lifetime (tests only); the old ones come back when it dies.
class ScopedSystemCalls {
public:
    explicit ScopedSystemCalls(SystemCalls replacement);
    ~ScopedSystemCalls();
    ScopedSystemCalls(const ScopedSystemCalls&) = delete;
    ScopedSystemCalls& operator=(const ScopedSystemCalls&) = delete;

    // The real calls, for a replacement that fails only some of the time.
    static SystemCalls real();

private:
    SystemCalls saved_;
};

}  // namespace shell
