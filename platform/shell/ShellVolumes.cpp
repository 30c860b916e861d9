// Mounted volumes through QStorageInfo, filtered and typed as Windows drives.
#include "platform/shell/ShellVolumes.h"

#include "platform/rtl/SysCalls.h"
#include "platform/shell/ShellNames.h"
#include "platform/vcl/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <sys/stat.h>

namespace shell {

namespace {

// volumeSource and ScopedVolumeSource share this one pointer. It is made on first use and handed
// out by reference, because the scoped class swaps the pointer itself.
std::shared_ptr<VolumeSource>& installed()
{
    static std::shared_ptr<VolumeSource> source = std::make_shared<SystemVolumeSource>();
    return source;
}

// Compares whole path components: the "/" added to the root keeps "/media/usb2" from counting as
// under "/media/usb". The root "/" needs its own branch, since adding a slash to it would look for
// "//".
bool underRoot(const QString& path, const QString& root)
{
    if (root == "/")
        return path.startsWith(u'/');
    return path == root || path.startsWith(root + u'/');
}

QString cleanRoot(const QString& root)
{
    QString r = QDir::cleanPath(root);
    return r.isEmpty() ? QStringLiteral("/") : r;
}

bool isRemovableDevice(const QString& device)
{
    if (!device.startsWith("/dev/"))
        return false;
    // /dev/sdb1 -> /sys/block/sdb/removable; partitions share their disk's flag.
    QString name = QFileInfo(device).canonicalFilePath().mid(5);
    // Chops one character at a time until a block device of that name exists: "sdb1" becomes
    // "sdb", and "nvme0n1p2" becomes "nvme0n1" in two steps. A device node that does not exist
    // gives an empty name at once, which ends the loop and answers false.
    while (!name.isEmpty() && !QFile::exists("/sys/block/" + name))
        name.chop(1);
    if (name.isEmpty())
        return false;
    QFile flag("/sys/block/" + name + "/removable");
    return flag.open(QIODevice::ReadOnly) && flag.readAll().trimmed() == "1";
}

}  // namespace

VolumeSource::~VolumeSource() = default;

// The first match wins, so the order matters: an ISO image under "/media/" is dtCDRom and an NFS
// mount there dtRemote, because the mount folder is looked at only after the file system. A
// "/dev/" disk becomes dtFixed only once the removable test has failed.
int ClassifyVolume(const QString& fileSystem, const QString& device, const QString& root)
{
    static const QStringList ram = {"tmpfs", "ramfs"};
    static const QStringList optical = {"iso9660", "udf"};
    static const QStringList remote = {"nfs", "nfs4",  "cifs",       "smb3", "smbfs", "fuse.sshfs",
                                       "9p",  "davfs", "fuse.davfs", "afs",  "ncpfs"};
    if (ram.contains(fileSystem))
        return dtRamDisk;
    if (optical.contains(fileSystem) || device.startsWith("/dev/sr"))
        return dtCDRom;
    if (remote.contains(fileSystem) || device.startsWith("//"))
        return dtRemote;
    if (root.startsWith("/media/") || root.startsWith("/run/media/") || isRemovableDevice(device))
        return dtRemovable;
    if (device.startsWith("/dev/") || fileSystem == "overlay" || fileSystem == "btrfs" || fileSystem == "zfs")
        return dtFixed;
    return dtUnknown;
}

QList<Volume> FilterVolumes(const QList<Volume>& mounts)
{
    static const QStringList pseudo = {
        "proc",        "sysfs",    "devtmpfs", "devpts",     "cgroup",    "cgroup2",  "securityfs",  "pstore",
        "bpf",         "debugfs",  "tracefs",  "configfs",   "fusectl",   "mqueue",   "hugetlbfs",   "autofs",
        "binfmt_misc", "efivarfs", "nsfs",     "rpc_pipefs", "selinuxfs", "squashfs", "fuse.portal", "fuse.gvfsd-fuse"};
    static const QStringList systemFolders = {"/proc", "/sys", "/dev", "/run", "/snap", "/boot/efi"};
    // A tmpfs mounted under a device name of its own is a private mount of a container runtime or
    // sandbox, not a RAM disk the user made.
    static const QStringList plainRamDevices = {"tmpfs", "ramfs", "none", "shm"};
    QList<Volume> kept;
    for (Volume v : mounts) {
        v.root = cleanRoot(v.root);
        if (pseudo.contains(v.fileSystem))
            continue;
        bool system = std::any_of(systemFolders.begin(), systemFolders.end(),
                                  [&](const QString& f) { return underRoot(v.root, f); });
        // "/run/media/user/stick" lies under "/run" but is kept through this exception, while
        // "/run/user/1000" is dropped.
        if (system && !underRoot(v.root, QStringLiteral("/run/media")))
            continue;
        if ((v.fileSystem == "tmpfs" || v.fileSystem == "ramfs") && !plainRamDevices.contains(v.device))
            continue;
        if (!QFileInfo(v.root).isDir())
            continue;
        // Roots were cleaned above, so "/data/" and "/data" count as the same root. The mount
        // listed first is the one kept.
        if (std::any_of(kept.begin(), kept.end(), [&](const Volume& k) { return k.root == v.root; }))
            continue;
        kept.append(v);
    }
    std::sort(kept.begin(), kept.end(), [](const Volume& a, const Volume& b) {
        if ((a.root == "/") != (b.root == "/"))
            return a.root == "/";
        return a.root < b.root;
    });
    return kept;
}

QList<Volume> SystemVolumeSource::volumes() const
{
    QList<Volume> mounts;
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        Volume v;
        v.root = info.rootPath();
        v.label = info.name();
        v.fileSystem = QString::fromLatin1(info.fileSystemType());
        v.device = QString::fromLocal8Bit(info.device());
        v.driveType = ClassifyVolume(v.fileSystem, v.device, v.root);
        v.ready = info.isValid() && info.isReady();
        v.bytesTotal = info.bytesTotal();
        // The space the current user may still fill, which can be less than all free blocks.
        v.bytesFree = info.bytesAvailable();
        mounts.append(v);
    }
    return FilterVolumes(mounts);
}

const VolumeSource& volumeSource() { return *installed(); }

// Holds on to the old source before the body replaces it. Nested objects must die in the reverse
// order of their creation, or the wrong source is put back.
ScopedVolumeSource::ScopedVolumeSource(std::shared_ptr<VolumeSource> source) : saved_(installed())
{
    installed() = std::move(source);
}

ScopedVolumeSource::~ScopedVolumeSource() { installed() = std::move(saved_); }

// Goes by the spelling of the path, with no links resolved. With volumes "/" and "/home",
// "/home/a/b" matches both and gets "/home", the longer root. A relative path lies under no root
// and gives an empty result.
std::optional<Volume> VolumeOf(const QString& path)
{
    QString clean = QDir::cleanPath(path);
    std::optional<Volume> best;
    for (const Volume& v : volumeSource().volumes()) {
        if (underRoot(clean, v.root) && (!best || v.root.size() > best->root.size()))
            best = v;
    }
    return best;
}

bool IsVolumeRoot(const QString& path)
{
    QString clean = QDir::cleanPath(path);
    // An empty path counts as a root too.
    if (clean.isEmpty() || clean == "/")
        return true;
    for (const Volume& v : volumeSource().volumes()) {
        if (v.root == clean)
            return true;
    }
    // Also mounts the source leaves out: a folder on another device than its parent.
    struct stat self {
    }, parent{};
    QByteArray native = vcl::EncodeName(clean);
    QByteArray parentNative = vcl::EncodeName(ParentFolder(clean));
    // lstat keeps a link to a mounted folder from passing for the mount itself. A path that cannot
    // be examined is reported as no root.
    if (rtl::Sys().lstat(native.constData(), &self) != 0 || !S_ISDIR(self.st_mode))
        return false;
    if (rtl::Sys().stat(parentNative.constData(), &parent) != 0)
        return false;
    // The same inode on the same device means the folder is its own parent, as at the top of a
    // tree.
    return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}

}  // namespace shell
