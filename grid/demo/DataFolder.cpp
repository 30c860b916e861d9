// The data folder rule. Folders are made and the samples copied through the run-time library,
// by the paths' bytes.
#include "grid/demo/DataFolder.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysCalls.h"
#include "platform/rtl/TextFile.h"
#include "platform/vcl/FileNames.h"

#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace qeldemo {

namespace {

std::string bytesOf(const QString& path) { return vcl::EncodeName(path).toStdString(); }

}  // namespace

QStringList SampleFiles() { return {QStringLiteral("test.txt"), QStringLiteral("test.csv")}; }

QString DataFolder(const QString& programFolder)
{
    if (rtl::Sys().access(bytesOf(programFolder).c_str(), W_OK) == 0)
        return programFolder;
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return QString();
    const QString folder = base + QStringLiteral("/qeldemo");
    if (!rtl::MakeFolders(bytesOf(folder), 0777))
        return QString();
    // A sample the user changed or removed on purpose is theirs: only missing ones are copied.
    for (const QString& name : SampleFiles()) {
        const std::string target = bytesOf(folder + '/' + name);
        struct stat st {};
        if (rtl::Sys().stat(target.c_str(), &st) == 0)
            continue;
        try {
            rtl::CopyFileAtomic(bytesOf(programFolder + '/' + name), target);
        } catch (const rtl::EInOutError&) {
            // A sample that cannot be copied is missing, as the user may have one missing anyway.
        }
    }
    return folder;
}

}  // namespace qeldemo
