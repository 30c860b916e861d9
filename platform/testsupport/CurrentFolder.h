// Puts the test process in a folder that cannot be used as its current folder, and back.
//
// For tests of start-up: a program started from a folder that was removed meanwhile, or from
// one whose path is longer than the system allows. Each test runs in a process of its own, so
// moving the process's current folder here disturbs no other test.
#pragma once

#include <filesystem>

namespace testsupport {

class ScopedCurrentFolder {
public:
    enum class Kind {
        Removed,  // the current folder is removed after the process entered it
        TooLong,  // the current folder's path is longer than PATH_MAX
    };
    // Makes the folder below `parent` and enters it.
    ScopedCurrentFolder(Kind kind, const std::filesystem::path& parent);
    // Returns to the folder the process was in and removes what it made.
    ~ScopedCurrentFolder();
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    int previous_ = -1;  // descriptor of the folder to return to
    int depth_ = 0;      // folders made below the parent, each entered by a relative name
};

}  // namespace testsupport
