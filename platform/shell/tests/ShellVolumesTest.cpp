// Volumes: filtering of mounts, drive types, the injectable source, volume roots.
#include "platform/shell/ShellVolumes.h"

#include "platform/testsupport/ShellTestSupport.h"

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

// Checks volume filtering, drive typing and path lookup on hand-built mount lists, so the results
// don't depend on the machine the tests run on. The filter and type tests pass their data straight
// to the function under test. The last test installs a fake list as the process-wide source for
// one block, then reads the real system list.
shell::Volume mount(const QString& root, const QString& fs, const QString& device)
{
    shell::Volume v;
    v.root = root;
    v.fileSystem = fs;
    v.device = device;
    return v;
}

TEST(ShellVolumes, KeepsStorageAndPutsTheRootFirst)
{
    testsupport::TempDir dir("vol");
    QString t = q(dir.path());
    dir.write("usb/.keep", "");
    dir.write("afile", "");
    QList<shell::Volume> mounts = {
        mount(t + "/usb", "vfat", "/dev/sdz1"),
        mount("/proc", "proc", "proc"),
        mount("/sys/fs/cgroup", "tmpfs", "tmpfs"),
        mount("/dev/shm", "tmpfs", "tmpfs"),
        mount("/", "ext4", "/dev/vda"),
        mount(t, "tmpfs", "tmpfs"),
        mount(t + "/afile", "ext4", "/dev/vda"),                    // a bind-mounted file
        mount(t + "/usb/", "vfat", "/dev/sdz1"),                    // the same root again
        mount(t + "/sandbox", "tmpfs", "model_tools_unavailable"),  // a private runtime mount
        mount("/run/user/0", "tmpfs", "tmpfs"),
    };
    QStringList roots;
    for (const shell::Volume& v : shell::FilterVolumes(mounts))
        roots << v.root;
    // The order is checked as well as the content: "/" is fifth in the input but first here, and t
    // + "/usb" moves from first to last, listed once and without its trailing slash.
    EXPECT_EQ(roots, QStringList({"/", t, t + "/usb"}));
}

TEST(ShellVolumes, MapsFileSystemsToDriveTypes)
{
    struct Case {
        const char* fs;
        const char* device;
        const char* root;
        int type;
    } cases[] = {
        {"ext4", "/dev/vda", "/", shell::dtFixed},
        {"tmpfs", "tmpfs", "/tmp", shell::dtRamDisk},
        {"iso9660", "/dev/sr0", "/media/cd", shell::dtCDRom},
        {"udf", "/dev/loop3", "/mnt/dvd", shell::dtCDRom},
        {"nfs4", "server:/export", "/net/x", shell::dtRemote},
        {"cifs", "//server/share", "/mnt/share", shell::dtRemote},
        {"vfat", "/dev/sdz1", "/media/user/STICK", shell::dtRemovable},
        {"exfat", "/dev/sdz1", "/run/media/user/STICK", shell::dtRemovable},
        {"fuse.foo", "foo", "/mnt/foo", shell::dtUnknown},
    };
    // File system and root are printed on a mismatch because the loop gives all rows the same
    // source line.
    for (const Case& c : cases)
        EXPECT_EQ(shell::ClassifyVolume(c.fs, c.device, c.root), c.type) << c.fs << " " << c.root;
}

TEST(ShellVolumes, SourceIsInjectableAndNamesTheVolumeOfAPath)
{
    testsupport::TempDir dir("vol");
    QString t = q(dir.path());
    auto fake = std::make_shared<FakeVolumes>();
    fake->list = {mount("/", "ext4", "/dev/vda"), mount(t + "/b", "vfat", "/dev/sdz1")};
    // The cast comes before the shift because 3 << 40 does not fit a 32-bit int; the value is 3 *
    // 2^40 bytes.
    fake->list[1].bytesTotal = qint64(3) << 40;  // 3 TB
    {
        shell::ScopedVolumeSource scoped(fake);
        EXPECT_EQ(shell::volumeSource().volumes().size(), 2);
        EXPECT_EQ(shell::VolumeOf(t + "/b/x/y")->root, t + "/b");
        // "/bb" begins with the text "/b" but is a sibling folder, so a plain prefix comparison
        // would wrongly pick the stick instead of "/".
        EXPECT_EQ(shell::VolumeOf(t + "/bb")->root, "/");
        EXPECT_EQ(shell::VolumeOf(t + "/b")->bytesTotal, qint64(3) << 40);
        EXPECT_TRUE(shell::IsVolumeRoot(t + "/b"));
        EXPECT_TRUE(shell::IsVolumeRoot(t + "/b/"));
        EXPECT_TRUE(shell::IsVolumeRoot("/"));
        EXPECT_FALSE(shell::IsVolumeRoot(t));
    }
    // The scope has ended, so the fake's mount must no longer be seen.
    EXPECT_FALSE(shell::IsVolumeRoot(t + "/b"));
    // The machine's own list always starts with "/".
    auto system = shell::SystemVolumeSource().volumes();
    ASSERT_FALSE(system.isEmpty());
    EXPECT_EQ(system.first().root, "/");
}

}  // namespace
