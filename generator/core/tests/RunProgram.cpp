// Starts an outside program for a test.
#include "generator/core/tests/RunProgram.h"

#include "platform/testsupport/TempDir.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

// Looks a program up on PATH and runs it to its end with its output captured. FindProgram gives
// the directory-qualified path that RunProgram wants as args[0], because posix_spawn itself does
// not search PATH. The child writes to a log in a temporary directory, which is read back after
// waitpid, once the child can add nothing more.
extern char** environ;

namespace tavirexo::testing {

namespace fs = std::filesystem;

fs::path FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        fs::path candidate = fs::path(dir) / name;
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

int RunProgram(const std::vector<std::string>& args, const fs::path& dir, std::string& output)
{
    testsupport::TempDir logDir("log");
    const fs::path log = logDir / "output";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Descriptor 2 becomes a copy of 1, so it must follow the open; sharing one file offset keeps
    // errors and normal output from overwriting each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    output = testsupport::readFile(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tavirexo::testing
