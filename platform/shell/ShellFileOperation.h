// One file operation with the contract of the Windows shell's file operation.
//
// Replaces SHFileOperation with FOF_ALLOWUNDO: copy (folders recursively, links copied as links,
// a confirmation before replacing), move (a rename, or copy, verify and remove across devices),
// rename (never replacing anything) and delete (always to the trash, never permanently). The
// shell's own confirmations and error boxes become the caller's prompts. Refused outright, with an
// error shown: copying or moving onto itself or into its own subfolder, and deleting, moving or
// renaming a volume root or "/".
#pragma once

#include <QList>
#include <QPair>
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

// One step of an operation: a file or link about to be copied, moved or trashed (`done` false),
// or done with its size in bytes (`done` true). Folders are no steps of their own, except that a
// source moved or trashed whole in one rename is one step. `job` is the index of the source.
struct OperationStep {
    QString path;
    qint64 bytes = 0;
    bool done = false;
    int job = 0;
};

// How an operation asks and reports: the caller's message boxes, and its progress, called on the
// thread that runs the operation; `progress` answering false cancels the operation between two
// files (a file is never left half copied). Unset members mean "Yes", "say nothing" and "go on".
struct OperationPrompts {
    std::function<bool(const QString& question)> confirm;
    std::function<void(const QString& message)> error;
    std::function<bool(const OperationStep& step)> progress;
};

// What an operation really did, counted from the disk once it ended: files (and links) that were
// copied and are in place, that were moved (the copy in place and the original gone), or that
// went to the trash. A move that could not remove its originals keeps whole copies beside them.
struct OperationOutcome {
    int jobsDone = 0;  // sources whose whole operation was done
    qint64 files = 0;
    qint64 bytes = 0;
    qint64 copiesKept = 0;  // a move: files in place at the target whose original is still there too
    bool failed = false;    // a failure was reported
    bool cancelled = false;
};

// What an operation on `path` goes through: its files and links, and their bytes (links are not
// followed).
void MeasureTree(const QString& path, qint64& files, qint64& bytes);

// Runs one operation on one source. The target is the full new path (copy, move, rename) and is
// ignored by delete. True only when the whole operation was done; false when it was refused,
// answered No, cancelled or failed (a failure is then reported through `prompts.error`; a
// cancel is not). A cancelled copy keeps the files it finished; a cancelled move keeps the
// source whole and removes what it had copied to another device.
bool FileOperation(int code, const QString& source, const QString& target, const OperationPrompts& prompts);

// The same operation on several (source, target) pairs, one after the other, until the caller
// cancels; a failure or a No ends only its own source. What it wrote is durable when it returns:
// one syncfs of each file system written to at the end, and only then are the originals of moves
// across devices removed.
OperationOutcome FileOperations(int code, const QList<QPair<QString, QString>>& jobs, const OperationPrompts& prompts);

}  // namespace shell
