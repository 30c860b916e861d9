// A temporary folder for one test, removed with everything in it when the object dies.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

class TempDir {
public:
    // Creates a fresh folder below the test run's temporary root.
    explicit TempDir(const std::string& prefix = "t");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Path of a child entry (not created).
    std::filesystem::path operator/(const std::filesystem::path& child) const { return path_ / child; }
    // Writes bytes to a child file, creating parent folders.
    std::filesystem::path write(const std::filesystem::path& child, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

// Whole contents of a file as bytes; throws std::runtime_error when it cannot be read.
std::string readFile(const std::filesystem::path& file);

// Folder of the shared material beside the checkout (Paradox samples).
std::filesystem::path sharedDir();

// The real Paradox sample tables beside the checkout (read them, never open them as tables).
std::filesystem::path sharedSamples();

// A private copy of the sample tables, made once per test program. Opening a table locks it for
// every process, so tests that open tables use this copy: programs running side by side would
// otherwise find each other's tables busy. Empty when the samples are missing.
std::filesystem::path privateSamples();

}  // namespace testsupport
