// Isolated environment for a test run.
#include "platform/testsupport/TestEnvironment.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testsupport {

namespace {
// Creates one folder per test process, points the environment at subfolders of it and deletes it
// at exit. The setup must run before code that reads these variables, and the path kept here
// serves both the cleanup and the accessor.
std::filesystem::path root;

void removeRoot()
{
    std::error_code ec;
    // The variable's presence alone keeps the folder, even with an empty value.
    if (!root.empty() && !std::getenv("SUITE_KEEP_TEST_HOME"))
        std::filesystem::remove_all(root, ec);
}
}  // namespace

void setUpIsolatedEnvironment(const char* argv0)
{
    std::string name = std::filesystem::path(argv0 ? argv0 : "test").filename().string();
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create the test run's folder");
    // mkdtemp has replaced the X's in place, so pattern now holds the real name.
    root = pattern;
    const char* dirs[][2] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "home/.config"},
        {"XDG_DATA_HOME", "home/.local/share"},
        {"XDG_CACHE_HOME", "home/.cache"},
        {"XDG_STATE_HOME", "home/.local/state"},
        {"XDG_RUNTIME_DIR", "runtime"},
        {"TMPDIR", "tmp"},
    };
    for (auto& d : dirs) {
        auto p = root / d[1];
        std::filesystem::create_directories(p);
        setenv(d[0], p.c_str(), 1);
    }
    std::filesystem::permissions(root / "runtime", std::filesystem::perms::owner_all);
    // The last argument 0 keeps a platform the caller has already chosen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    unsetenv("TAVIREXO_ALIASES");
    std::atexit(removeRoot);
}

const std::filesystem::path& isolatedRoot() { return root; }

}  // namespace testsupport
