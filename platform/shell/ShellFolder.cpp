// Folder reading on openat/fdopendir/fstatat.
#include "platform/shell/ShellFolder.h"

#include "platform/rtl/SysCalls.h"
#include "platform/shell/ShellAttributes.h"
#include "platform/vcl/FileNames.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {

namespace {

// Calls `each(folderFd, entry)` for the folder's entries but "." and ".." until it returns false;
// 0, or the errno-style code of a failed open or read.
template <typename Each>
int eachEntry(const QString& folder, Each each)
{
    // The table is fetched once and serves both the reading and the closing of the stream.
    const rtl::SysCalls& sys = rtl::Sys();
    DIR* dir = rtl::OpenFolder(vcl::EncodeName(folder).constData());
    if (!dir)
        return errno;
    // The descriptor belongs to the stream and is closed with it by closedir, so a callback may
    // use it only during its call and must not close it.
    const int fd = ::dirfd(dir);
    int error = 0;
    for (;;) {
        // A null from readdir means either the end or a failure, and only errno tells them apart.
        // It is cleared on each pass because a failed fstatat in the callback may have left it
        // set.
        errno = 0;
        const dirent* entry = sys.readdir(dir);
        if (!entry) {
            error = errno;
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        // Stopping early leaves `error` at 0, so a callback that has seen enough still reports
        // success.
        if (!each(fd, *entry))
            break;
    }
    sys.closedir(dir);
    return error;
}

}  // namespace

// Appends to `entries` without clearing it.
bool ReadFolder(const QString& folder, std::vector<FolderEntry>& entries, int& error)
{
    const rtl::SysCalls& sys = rtl::Sys();
    // A folder that can be listed but not entered (read without search permission) gives its
    // names but no entry's status: that is an error, not an empty folder.
    int unreachable = 0;
    error = eachEntry(folder, [&](int fd, const dirent& entry) {
        const char* name = entry.d_name;
        struct stat st {};
        bool dangling = false;
        // The first call follows a link. If that fails, the second looks at the entry itself:
        // success means a link whose target can't be reached, failure means that the entry has no
        // status at all.
        if (sys.fstatat(fd, name, &st, 0) != 0) {
            if (sys.fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                // Any other code, such as ENOENT for an entry deleted since it was listed, drops
                // just this entry and the reading goes on.
                if (errno == EACCES)
                    unreachable = EACCES;
                return true;
            }
            dangling = true;
        }
        FolderEntry e;
        e.name = vcl::DecodeName(name, qsizetype(std::strlen(name)));
        e.attributes = AttributesFromStatus(st.st_mode, dangling, name[0] == '.');
        // For a dangling link the status is the link's own, so the size is the length of its
        // target text.
        e.size = S_ISDIR(st.st_mode) && !dangling ? 0 : qint64(st.st_size);
        // For example, 12 s and 345678901 ns give 12000 + 345 = 12345.
        e.modifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
        entries.push_back(std::move(e));
        return true;
    });
    // A failure of the listing itself takes precedence over the entries' missing status.
    if (error == 0)
        error = unreachable;
    return error == 0;
}

bool HasSubFolder(const QString& folder, int& error)
{
    bool found = false;
    error = eachEntry(folder, [&found](int fd, const dirent& entry) {
        struct stat st {};
        // The type from readdir spares a stat for most entries. Links need one to see their
        // target, and so do entries of file systems that report no type.
        found = entry.d_type == DT_DIR || ((entry.d_type == DT_LNK || entry.d_type == DT_UNKNOWN) &&
                                           rtl::Sys().fstatat(fd, entry.d_name, &st, 0) == 0 && S_ISDIR(st.st_mode));
        return !found;
    });
    return found;
}

bool IsFolder(const QString& path)
{
    struct stat st {};
    return rtl::Sys().stat(vcl::EncodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsLink(const QString& path)
{
    struct stat st {};
    return rtl::Sys().lstat(vcl::EncodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool SameEntry(const QString& a, const QString& b)
{
    struct stat sa {
    }, sb{};
    // An inode number is unique only within its device, so both must match.
    return rtl::Sys().lstat(vcl::EncodeName(a).constData(), &sa) == 0 &&
           rtl::Sys().lstat(vcl::EncodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

qint64 FileSize(const QString& path)
{
    struct stat st {};
    if (rtl::Sys().stat(vcl::EncodeName(path).constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return 0;
    return qint64(st.st_size);
}

int MakeFolder(const QString& path)
{
    // Parents are not made, and an existing path gives EEXIST.
    return rtl::Sys().mkdir(vcl::EncodeName(path).constData(), 0777) == 0 ? 0 : errno;
}

}  // namespace shell
