// One folder's entries with their status: the stand-in for FindFirstFile and FindNextFile.
//
// Reads the folder once with one stat per entry; names are kept by their bytes (ShellNames.h).
// The folder is opened through the run-time library's system-call seam, so tests can make it
// unreadable.
#pragma once

#include <QString>

#include <vector>

namespace shell {

struct FolderEntry {
    QString name;           // DecodeName of the entry's bytes
    int attributes = 0;     // the attribute word, as FileAttributes gives it
    qint64 size = 0;        // bytes; 0 for folders
    qint64 modifiedMs = 0;  // last write, milliseconds since 1970-01-01 UTC
};

// Every entry but "." and "..". A link counts as what it points to; a dangling link as a
// system entry. An entry that vanishes while the folder is read is left out. False, with an
// errno-style code in `error`, when the folder cannot be opened or read (the entries read
// before a read error are kept).
bool ReadFolder(const QString& folder, std::vector<FolderEntry>& entries, int& error);

}  // namespace shell
