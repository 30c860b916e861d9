// System calls under which opening one path fails, for tests of unreadable files and folders
// (the tests run as any user, root included, so permission bits cannot be relied on).
#pragma once

#include "platform/rtl/SysCalls.h"

#include <cerrno>
#include <string>

namespace testsupport {

// Install with rtl::ScopedSysCalls: open() of exactly `path` fails with `error`.
inline rtl::SysCalls FailingOpen(std::string path, int error = EACCES)
{
    rtl::SysCalls calls;
    calls.open = [path = std::move(path), error](const char* p, int flags, mode_t mode) {
        if (path == p) {
            errno = error;
            return -1;
        }
        return rtl::RealSysCalls().open(p, flags, mode);
    };
    return calls;
}

}  // namespace testsupport
