// Our own implementation of the freedesktop.org trash, the stand-in for the Windows recycle bin.
//
// Replaces SHFileOperation(FO_DELETE) with FOF_ALLOWUNDO. QFile::moveToTrash (Qt 6.4) is not used:
// when the home trash is missing it can move the file into the process's current folder and still
// report success. Here a file goes only to the trash of its own device (the home trash, or the
// volume's .Trash/$uid or .Trash-$uid), always by rename; when neither can be used the call fails
// and the file stays where it was. See DESIGN.md for the layout.
#pragma once

#include <QString>

namespace shell {

struct TrashOutcome {
    QString trashDir;    // the trash used (holding files/ and info/)
    QString trashedAs;   // the entry under files/
    QString infoFile;    // the .trashinfo written
    int error = 0;       // errno-style code when the call failed
    QString failedPath;  // the trash folder that could not be made or used, when that failed
};

// Moves a file, link or folder (with its contents) into the trash. False, with the code in
// `outcome`, when it cannot be done; nothing is then removed.
bool MoveToTrash(const QString& path, TrashOutcome* outcome = nullptr);

// $XDG_DATA_HOME/Trash, else ~/.local/share/Trash; empty when neither variable gives a path.
QString HomeTrashDir();

}  // namespace shell
