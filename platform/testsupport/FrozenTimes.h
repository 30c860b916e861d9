// System calls under which one file or folder keeps, whatever changes it, the status it had when
// they were made, its times set to that moment: every later change looks like one made within the
// same tick of the file system's coarse clock.
#pragma once

#include "platform/rtl/SysCalls.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace testsupport {

// Install with rtl::ScopedSysCalls: stat() of exactly `path`, and fstat() of any descriptor on
// the same inode, answer the frozen status.
inline rtl::SysCalls FrozenTimes(const std::filesystem::path& path)
{
    struct stat frozen {};
    ::stat(path.c_str(), &frozen);
    ::clock_gettime(CLOCK_REALTIME, &frozen.st_mtim);
    frozen.st_ctim = frozen.st_mtim;
    rtl::SysCalls calls;
    calls.stat = [name = path.string(), frozen](const char* p, struct stat* out) {
        const int result = rtl::RealSysCalls().stat(p, out);
        if (result == 0 && name == p)
            *out = frozen;
        return result;
    };
    calls.fstat = [frozen](int fd, struct stat* out) {
        const int result = rtl::RealSysCalls().fstat(fd, out);
        if (result == 0 && out->st_dev == frozen.st_dev && out->st_ino == frozen.st_ino)
            *out = frozen;
        return result;
    };
    return calls;
}

}  // namespace testsupport
