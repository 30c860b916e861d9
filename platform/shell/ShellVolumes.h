// Mounted volumes, the stand-in for Windows drives.
//
// Replaces GetLogicalDrives, GetDriveType and GetDiskFreeSpace. A volume is named by its root
// folder ("/" comes first) instead of a drive letter; pseudo file systems and private sandbox mounts
// are left out; sizes are 64-bit byte counts. The volume source is injectable so tests list fake
// volumes rooted in their temporary folder.
#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace shell {

// Windows drive types, with their numbers.
enum DriveType {
    dtUnknown = 0,
    dtNoRootDir = 1,
    dtRemovable = 2,
    dtFixed = 3,
    dtRemote = 4,
    dtCDRom = 5,
    dtRamDisk = 6,
};

struct Volume {
    QString root;        // absolute folder, no trailing "/" except for "/" itself
    QString label;       // file-system label; may be empty
    QString fileSystem;  // "ext4", "vfat", "nfs4", ...
    QString device;      // "/dev/sda1", "tmpfs", "server:/share", ...
    int driveType = dtUnknown;
    qint64 bytesTotal = 0;
    qint64 bytesFree = 0;
    bool ready = true;
};

class VolumeSource {
public:
    virtual ~VolumeSource();
    // Every volume to show, "/" first, then by root.
    virtual QList<Volume> volumes() const = 0;
};

// The machine's mounts through QStorageInfo, filtered by FilterVolumes.
class SystemVolumeSource : public VolumeSource {
public:
    QList<Volume> volumes() const override;
};

// The source in use: the system's unless a test installed another.
const VolumeSource& volumeSource();

// Installs a source for the lifetime of the object (tests).
class ScopedVolumeSource {
public:
    explicit ScopedVolumeSource(std::shared_ptr<VolumeSource> source);
    ~ScopedVolumeSource();
    ScopedVolumeSource(const ScopedVolumeSource&) = delete;
    ScopedVolumeSource& operator=(const ScopedVolumeSource&) = delete;

private:
    std::shared_ptr<VolumeSource> saved_;
};

// Keeps the volumes a user can store files on: drops pseudo file systems, kernel and runtime
// folders, private tmpfs mounts of containers and sandboxes, roots that are not folders and
// repeated roots; sorts "/" first, then by root.
QList<Volume> FilterVolumes(const QList<Volume>& mounts);

// The drive type of a mount from its file system, device and root.
int ClassifyVolume(const QString& fileSystem, const QString& device, const QString& root);

// The volume holding `path` (the one with the longest root that is a prefix of it).
std::optional<Volume> VolumeOf(const QString& path);

// True for "/" and every mount root: the roots no operation may delete, move or rename.
bool IsVolumeRoot(const QString& path);

}  // namespace shell
