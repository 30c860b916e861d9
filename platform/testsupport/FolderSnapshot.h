// A folder's contents as bytes, for tests that check what an operation changed on disk and what
// it left in place: the shell's file operations and the file list's menu compare snapshots.
#pragma once

#include "platform/vcl/FileNames.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>

#include <unistd.h>

namespace testsupport {

// A file's bytes, or "<missing>" when it cannot be read.
inline QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every entry below a folder: relative path -> the file's bytes, "-> target" for a symbolic link
// (never followed), or "<dir>".
inline QMap<QString, QByteArray> snapshot(const QString& root)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString key = path.mid(root.size());
        if (info.isSymLink()) {
            char target[4096];
            const ssize_t n = ::readlink(vcl::EncodeName(path).constData(), target, sizeof target);
            entries[key] = "-> " + QByteArray(target, n < 0 ? 0 : int(n));
        } else if (info.isDir()) {
            entries[key] = "<dir>";
        } else {
            entries[key] = bytesOf(path);
        }
    }
    return entries;
}

}  // namespace testsupport
