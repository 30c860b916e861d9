// Windows file attributes on Linux mode bits and names.
#include "platform/shell/ShellAttributes.h"

#include "platform/rtl/SysCalls.h"
#include "platform/vcl/FileNames.h"

#include <cerrno>
#include <sys/stat.h>

namespace shell {

namespace {

QString baseName(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p.mid(p.lastIndexOf(u'/') + 1);
}

}  // namespace

int AttributesFromStatus(unsigned mode, bool dangling, bool dotName)
{
    int attributes = 0;
    if (!dangling && S_ISDIR(mode))
        attributes |= faDirectory;
    else if (dangling || !S_ISREG(mode))
        attributes |= faSystem;
    if (!(mode & S_IWUSR))
        attributes |= faReadOnly;
    if (dotName)
        attributes |= faHidden;
    return attributes;
}

int FileAttributes(const QString& path)
{
    QByteArray native = vcl::EncodeName(path);
    struct stat st {};
    bool dangling = false;
    if (rtl::Sys().stat(native.constData(), &st) != 0) {
        if (rtl::Sys().lstat(native.constData(), &st) != 0)
            return -1;
        dangling = true;
    }
    QString name = baseName(path);
    return AttributesFromStatus(st.st_mode, dangling, name.startsWith(u'.') && name != "." && name != "..");
}

bool CanWriteAttribute(unsigned bit) { return bit == faReadOnly; }

bool SetFileAttributes(const QString& path, int attributes, int* error)
{
    auto fail = [&](int code) {
        if (error)
            *error = code;
        return false;
    };
    int old = FileAttributes(path);
    if (old < 0)
        return fail(ENOENT);
    // Only the read-only bit maps onto something real; a request to change another one is refused.
    const int fixed = faHidden | faSystem | faArchive;
    if ((old & fixed) != (attributes & fixed))
        return fail(ENOTSUP);
    QByteArray native = vcl::EncodeName(path);
    struct stat st {};
    if (rtl::Sys().stat(native.constData(), &st) != 0)
        return fail(errno);
    // ReadOnly is the owner's write bit alone, so turning it on and off again gives the mode
    // back as it was (0664 stays 0664).
    mode_t mode = st.st_mode & 07777;
    if (attributes & faReadOnly)
        mode &= ~mode_t(S_IWUSR);
    else
        mode |= S_IWUSR;
    if (mode != (st.st_mode & 07777) && rtl::Sys().chmod(native.constData(), mode) != 0)
        return fail(errno);
    if (error)
        *error = 0;
    return true;
}

}  // namespace shell
