// Entering unusable current folders by relative steps, and leaving them the same way.
#include "platform/testsupport/CurrentFolder.h"

#include <climits>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

namespace testsupport {

namespace {

// A folder name of 200 characters: PATH_MAX is passed after a few dozen.
const std::string& longName()
{
    static const std::string name(200, 'p');
    return name;
}

void check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("ScopedCurrentFolder: ") + what);
}

}  // namespace

ScopedCurrentFolder::ScopedCurrentFolder(Kind kind, const std::filesystem::path& parent)
{
    previous_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    check(previous_ >= 0, "cannot open the current folder");
    check(::chdir(parent.c_str()) == 0, "cannot enter the parent");
    const int levels = kind == Kind::Removed ? 1 : PATH_MAX / 200 + 2;
    for (int i = 0; i < levels; ++i) {
        check(::mkdir(longName().c_str(), 0700) == 0 && ::chdir(longName().c_str()) == 0, "cannot make a folder");
        ++depth_;
    }
    if (kind == Kind::Removed) {
        check(::rmdir((std::string("../") + longName()).c_str()) == 0, "cannot remove the folder");
        depth_ = 0;
    }
}

ScopedCurrentFolder::~ScopedCurrentFolder()
{
    // Up one step at a time: the whole path is too long for any call that takes it.
    for (; depth_ > 0; --depth_)
        if (::chdir("..") != 0 || ::rmdir(longName().c_str()) != 0)
            break;
    if (previous_ >= 0) {
        [[maybe_unused]] const int ignored = ::fchdir(previous_);
        ::close(previous_);
    }
}

}  // namespace testsupport
