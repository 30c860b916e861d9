// Temporary folders and file helpers for tests.
#include "platform/testsupport/TempDir.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace testsupport {

namespace {
// Gives tests folders of their own, which vanish with their TempDir object, and helpers to write,
// read and locate files. New folders go below TMPDIR and take their number from a counter shared
// by the whole process. The sample tables are found through the shared folder and copied once into
// such a temporary folder.
std::filesystem::path runRoot()
{
    // The test main points TMPDIR into the run's own folder.
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? std::filesystem::path(tmp) : std::filesystem::temp_directory_path();
}
std::atomic<unsigned> counter{0};
}  // namespace

TempDir::TempDir(const std::string& prefix)
{
    // create_directories returns false without an error when the folder is already there, so the
    // loop goes on to the next number: if "run-3" exists, "run-4" is tried. A real error throws,
    // which keeps the loop from running forever.
    for (;;) {
        auto candidate = runRoot() / (prefix + "-" + std::to_string(counter++));
        std::error_code ec;
        if (std::filesystem::create_directories(candidate, ec)) {
            path_ = candidate;
            return;
        }
        if (ec)
            throw std::runtime_error("cannot create temporary folder " + candidate.string() + ": " + ec.message());
    }
}

TempDir::~TempDir()
{
    std::error_code ec;
    // Folders a test made unwritable must still go.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // The iterator enters a folder only when it is incremented, so the permission must be
        // granted before that step. A failure here is ignored and the walk goes on.
        std::error_code ignored;
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
    }
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(const std::filesystem::path& child, const std::string& bytes) const
{
    auto file = path_ / child;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
    return file;
}

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::ostringstream s;
    // An empty file inserts nothing and sets the fail bit on s, but str() still returns the empty
    // string.
    s << in.rdbuf();
    return s.str();
}

std::filesystem::path sharedDir()
{
#ifdef SUITE_SHARED_DIR
    return SUITE_SHARED_DIR;
#else
    const char* dir = std::getenv("SUITE_SHARED_DIR");
    return dir ? dir : "../shared";
#endif
}

std::filesystem::path sharedSamples() { return sharedDir() / "paradox" / "samples"; }

std::filesystem::path privateSamples()
{
    static const std::filesystem::path copy = [] {
        // Static, so the folder outlives this lambda and is removed at process exit.
        static TempDir dir("samples");
        // Without samples the copy is skipped and the path names an empty folder.
        if (std::filesystem::is_directory(sharedSamples()))
            std::filesystem::copy(sharedSamples(), dir.path(), std::filesystem::copy_options::recursive);
        return dir.path();
    }();
    return copy;
}

}  // namespace testsupport
