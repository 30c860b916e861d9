// Running part of a test as a user without root's rights.
#include "platform/testsupport/AnotherUser.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

int AsAnotherUser(const std::filesystem::path& folder, const std::function<int()>& f)
{
    namespace fs = std::filesystem;
    // The way down to the folder opens to others while the child runs; the folder itself too.
    std::vector<std::pair<fs::path, fs::perms>> opened;
    const bool root = ::geteuid() == 0;
    if (root) {
        for (fs::path p = fs::absolute(folder); !p.empty(); p = p.parent_path()) {
            std::error_code ec;
            const fs::perms was = fs::status(p, ec).permissions();
            if (!ec) {
                opened.emplace_back(p, was);
                fs::permissions(p, p == fs::absolute(folder) ? fs::perms::all : fs::perms::others_exec,
                                fs::perm_options::add, ec);
            }
            if (p == p.root_path())
                break;
        }
    }
    const pid_t child = ::fork();
    if (child == 0) {
        if (root && (::setresgid(kNobody, kNobody, kNobody) != 0 || ::setresuid(kNobody, kNobody, kNobody) != 0))
            ::_exit(kNoUser);
        int code = kThrew;
        try {
            code = f();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    for (const auto& [p, was] : opened) {
        std::error_code ec;
        fs::permissions(p, was, fs::perm_options::replace, ec);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace testsupport
