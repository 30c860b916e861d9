// One folder's entries with their status: the stand-in for FindFirstFile and FindNextFile.
//
// Reads the folder once with one stat per entry; names are kept by their bytes
// (platform/vcl/FileNames.h). The folder is opened through the run-time library's system-call
// seam, so tests can make it unreadable.
#pragma once

#include <QString>

#include <vector>

namespace shell {

struct FolderEntry {
    QString name;           // vcl::DecodeName of the entry's bytes
    int attributes = 0;     // the attribute word, as FileAttributes gives it
    qint64 size = 0;        // bytes; 0 for folders
    qint64 modifiedMs = 0;  // last write, milliseconds since 1970-01-01 UTC
};

// Every entry but "." and "..". A link counts as what it points to; a dangling link as a
// system entry. An entry that vanishes while the folder is read is left out. False, with an
// errno-style code in `error`, when the folder cannot be opened or read (the entries read
// before a read error are kept).
bool ReadFolder(const QString& folder, std::vector<FolderEntry>& entries, int& error);

// Whether the folder holds a sub-folder (a link to a folder counts); reads no further than the
// first one. False, with an errno-style code in `error`, when the folder cannot be read.
bool HasSubFolder(const QString& folder, int& error);

// An existing folder (a link to one counts).
bool IsFolder(const QString& path);

// A symbolic link, dangling or not.
bool IsLink(const QString& path);

// True when both paths name the same entry (another spelling on a case-blind volume, a hard
// link); links are not followed.
bool SameEntry(const QString& a, const QString& b);

// The bytes of a file (a link counts as what it points to); 0 for a folder or what cannot be read.
qint64 FileSize(const QString& path);

// Makes one folder (mode 0777 less the umask); 0, or the errno-style code of the failure.
int MakeFolder(const QString& path);

}  // namespace shell
