// One file operation with the contract of the Windows shell's file operation.
//
// Replaces SHFileOperation with FOF_ALLOWUNDO: copy (folders recursively, links copied as links,
// a confirmation before replacing), move (a rename, or copy, verify and remove across devices),
// rename (never replacing anything) and delete (always to the trash, never permanently). The
// shell's own confirmations and error boxes become the caller's prompts. Refused outright, with an
// error shown: copying or moving onto itself or into its own subfolder, and deleting, moving or
// renaming a volume root or "/".
#pragma once

#include <QString>

#include <functional>

namespace shell {

// The shell's operation codes.
enum FileOperationCode {
    FO_MOVE = 1,
    FO_COPY = 2,
    FO_DELETE = 3,
    FO_RENAME = 4,
};

// How an operation asks and reports: the caller's message boxes. Unset members mean "Yes" and
// "say nothing".
struct OperationPrompts {
    std::function<bool(const QString& question)> confirm;
    std::function<void(const QString& message)> error;
};

// Runs one operation on one source. The target is the full new path (copy, move, rename) and is
// ignored by delete. True only when the whole operation was done; false when it was refused,
// answered No, or failed (the failure is then reported through `prompts.error`).
bool FileOperation(int code, const QString& source, const QString& target, const OperationPrompts& prompts);

}  // namespace shell
