// The data folder rule.
#include "grid/demo/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace qeldemo {

QStringList SampleFiles() { return {QStringLiteral("test.txt"), QStringLiteral("test.csv")}; }

QString DataFolder(const QString& programFolder)
{
    if (QFileInfo(programFolder).isWritable())
        return programFolder;
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return QString();
    const QString folder = QDir(base).filePath(QStringLiteral("qeldemo"));
    if (!QDir().mkpath(folder))
        return QString();
    // A sample the user changed or removed on purpose is theirs: only missing ones are copied.
    for (const QString& name : SampleFiles()) {
        const QString target = QDir(folder).filePath(name);
        if (!QFileInfo::exists(target))
            QFile::copy(QDir(programFolder).filePath(name), target);
    }
    return folder;
}

}  // namespace qeldemo
