// Starts an outside program for a test through posix_spawn, its output into temporary files.
#include "platform/testsupport/RunProgram.h"

#include "platform/rtl/SysCalls.h"
#include "platform/testsupport/TempDir.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// Looks up executables on PATH and runs a child process to its end, collecting how it ended and
// what it wrote. The child writes to files in a temporary folder instead of pipes, so a large
// output cannot fill a pipe and block it while the parent waits. The files are read after the wait
// and before the folder goes at the end of the call.
extern char** environ;

namespace testsupport {

namespace fs = std::filesystem;

fs::path FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path candidate = fs::path(dir) / name;
        // An empty entry, as in "/bin::/usr/bin", is skipped, not taken as the current folder.
        if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

RunResult RunProgram(const std::vector<std::string>& args, const fs::path& dir, ErrorStream errors)
{
    RunResult result;
    if (args.empty())
        return result;
    TempDir logs("run");
    const fs::path out = logs / "out", err = logs / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!dir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child performs the actions in the order added, so descriptor 1 is already the output
    // file here. The copy shares its file offset, and the two streams interleave instead of
    // overwriting each other.
    if (errors == ErrorStream::Merged)
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return result;
    int status = 0;
    rtl::WaitForChild(pid, &status);
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    result.out = readFile(out);
    // When merged, the err file was never created and readFile would throw.
    if (errors == ErrorStream::Apart)
        result.err = readFile(err);
    return result;
}

}  // namespace testsupport
