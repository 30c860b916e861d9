// Folder reading on openat/fdopendir/fstatat.
#include "platform/shell/ShellFolder.h"

#include "platform/rtl/SysCalls.h"
#include "platform/shell/ShellAttributes.h"
#include "platform/shell/ShellNames.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {

bool ReadFolder(const QString& folder, std::vector<FolderEntry>& entries, int& error)
{
    error = 0;
    int fd = rtl::Sys().open(EncodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        error = errno;
        return false;
    }
    const rtl::SysCalls& sys = rtl::Sys();
    DIR* dir = sys.fdopendir(fd);
    if (!dir) {
        error = errno;
        sys.close(fd);
        return false;
    }
    // A folder that can be listed but not entered (read without search permission) gives its
    // names but no entry's status: that is an error, not an empty folder.
    int unreachable = 0;
    for (;;) {
        errno = 0;
        dirent* entry = sys.readdir(dir);
        if (!entry) {
            error = errno;
            break;
        }
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        struct stat st {};
        bool dangling = false;
        if (sys.fstatat(fd, name, &st, 0) != 0) {
            if (sys.fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == EACCES)
                    unreachable = EACCES;
                continue;
            }
            dangling = true;
        }
        FolderEntry e;
        e.name = DecodeName(name, qsizetype(std::strlen(name)));
        e.attributes = AttributesFromStatus(st.st_mode, dangling, name[0] == '.');
        e.size = S_ISDIR(st.st_mode) && !dangling ? 0 : qint64(st.st_size);
        e.modifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
        entries.push_back(std::move(e));
    }
    sys.closedir(dir);
    if (error == 0)
        error = unreachable;
    return error == 0;
}

}  // namespace shell
