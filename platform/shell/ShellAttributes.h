// Windows file attributes read from and written to a Linux file.
//
// Replaces GetFileAttributes/SetFileAttributes. The mapping: ReadOnly = the owner write bit is clear;
// Hidden = the name starts with "."; System = neither a regular file nor a folder (device, FIFO,
// socket, dangling link); Directory = a folder (links to folders count); Archive has no meaning here
// and is never set. Only ReadOnly can be written (see CanWriteAttribute).
#pragma once

#include <QString>

namespace shell {

enum FileAttribute : unsigned {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSystem = 0x04,
    faDirectory = 0x10,
    faArchive = 0x20,
    faNormal = 0x80,
};

// The attribute word of a path; -1 when nothing is there (not even a dangling link).
int FileAttributes(const QString& path);

// The attribute word of an entry from its stat mode (of the link's target, or of the link
// itself when `dangling`) and whether its name starts with ".".
int AttributesFromStatus(unsigned mode, bool dangling, bool dotName);

// Capability query: which bits SetFileAttributes can really change.
bool CanWriteAttribute(unsigned bit);

// Applies the writable bits of `attributes` (ReadOnly on clears the owner's write bit, off sets
// it; the group's and others' bits stay as they are). False with errno-style `error` when the change fails or
// asks for a bit that cannot be written.
bool SetFileAttributes(const QString& path, int attributes, int* error = nullptr);

}  // namespace shell
