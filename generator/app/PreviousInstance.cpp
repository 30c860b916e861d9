// TPreviousInstance on flock(2).
#include "generator/app/PreviousInstance.h"

#include "platform/rtl/SysCalls.h"
#include "platform/vcl/FileNames.h"

#include <QDir>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavirexo {

TPreviousInstance::TPreviousInstance(const QString& title)
{
    QString folder = vcl::DecodeName(qgetenv("XDG_RUNTIME_DIR"));
    struct stat st {};
    if (folder.isEmpty() || rtl::Sys().stat(vcl::EncodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        folder = QDir::tempPath();
    lockFile_ = folder + '/' + title + ".lock";
    const rtl::SysCalls& sys = rtl::Sys();
    rtl::UniqueFd fd(sys.open(vcl::EncodeName(lockFile_).constData(), O_RDWR | O_CREAT, 0600));
    if (!fd.Valid())
        return;  // no mark possible: the program runs all the same
    if (sys.flock(fd.Get(), LOCK_EX | LOCK_NB) == 0)
        fd_ = std::move(fd);  // held until the program ends: closing releases the lock
    else
        alreadyRunning_ = errno == EWOULDBLOCK;
}

TPreviousInstance::~TPreviousInstance() = default;

}  // namespace tavirexo
