// Peak memory of a piece of work, measured in a child process so the test's own heap and the
// other tests do not count: the growth of the resident set above where it stood at the start.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace testdata {

// True in a build whose allocator or shadow memory makes resident-set figures meaningless.
constexpr bool kSanitizedMemory =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

inline std::int64_t statusKiB(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) == 0)
            return std::stoll(line.substr(key.size()));
    }
    return -1;
}

// Runs work in a child and returns its peak resident-set growth in bytes; nothing when the
// child failed or the figures cannot be read.
inline std::optional<std::int64_t> peakGrowth(const std::function<void()>& work)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::ofstream("/proc/self/clear_refs") << "5";  // resets the peak to the current size
        const std::int64_t before = statusKiB("VmRSS");
        std::int64_t growth = -1;
        try {
            work();
            const std::int64_t peak = statusKiB("VmHWM");
            if (before >= 0 && peak >= 0)
                growth = (peak - before) * 1024;
        } catch (...) {
        }
        (void)!::write(fds[1], &growth, sizeof growth);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::int64_t growth = -1;
    const bool read = child > 0 && ::read(fds[0], &growth, sizeof growth) == sizeof growth;
    ::close(fds[0]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    if (!read || growth < 0)
        return std::nullopt;
    return growth;
}

}  // namespace testdata
