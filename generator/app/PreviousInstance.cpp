// TPreviousInstance on flock(2).
#include "generator/app/PreviousInstance.h"

#include "platform/rtl/SysCalls.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tavirexo {

TPreviousInstance::TPreviousInstance(const QString& title)
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::tempPath();
    lockFile_ = folder + '/' + title + ".lock";
    const rtl::SysCalls& sys = rtl::Sys();
    const int fd = sys.open(QFile::encodeName(lockFile_).constData(), O_RDWR | O_CREAT, 0600);
    if (fd < 0)
        return;  // no mark possible: the program runs all the same
    if (sys.flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        return;
    }
    alreadyRunning_ = errno == EWOULDBLOCK;
    sys.close(fd);
}

TPreviousInstance::~TPreviousInstance()
{
    if (fd_ >= 0)
        rtl::Sys().close(fd_);  // closing releases the lock
}

}  // namespace tavirexo
