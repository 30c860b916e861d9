// Unit VornFileExplorer26: the explorer controls' shared types and their shell and file-system routines.
//
// The routines wrap platform/shell. Paths are absolute Linux paths; a folder path ends with "/"
// (the routines keep their Windows names: AddBackslash adds a "/"). Volumes stand in for drives and
// are named by their root folder. Failures are reported at once in message boxes through the
// application services; the routines return success flags and raise nothing.
#pragma once

#include "platform/shell/ShellAttributes.h"
#include "platform/shell/ShellFileOperation.h"
#include "platform/vcl/Types.h"

#include <QDateTime>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace shell {
struct Volume;
}

namespace vorn {

enum TFileAttr { ftReadOnly, ftHidden, ftSystem, ftArchive, ftNormal };
using TFileType = vcl::TSet<TFileAttr>;

enum TDTFormat { dfMDY, dfDMY, dfYMD };
using TDateFormat = vcl::TSet<TDTFormat>;

// The attribute bits of the file search and the shell's operation codes, as platform/shell
// defines them.
using shell::faArchive;
using shell::faDirectory;
using shell::faHidden;
using shell::faNormal;
using shell::faReadOnly;
using shell::faSystem;
using shell::FO_COPY;
using shell::FO_DELETE;
using shell::FO_MOVE;
using shell::FO_RENAME;

// The attribute word a file-type filter selects (ftReadOnly 0x01, ftHidden 0x02, ftSystem 0x04,
// ftArchive 0x20, ftNormal 0x80).
int FileTypeMask(TFileType fileType);

// The shell's operation codes by operation kind (0 copy, 1 delete, 2 move, 3 rename).
extern const int FileOpCodes[4];

// Show commands of ExecuteFile (kept for the callers; Linux programs choose their own window state).
enum : int { SW_SHOWNORMAL = 1, SW_SHOW = 5 };

// The 14 characters the folder tree refuses in folder names, in this order.
extern const QString kInvalidFolderNameChars;

// Starts `operation` on a file: "Open" with no parameters opens a document with the desktop's
// application; "Open" with parameters starts the program `fileName` with them as its argument list;
// "Find" lets the user search in the folder `fileName`. A result of 32 or less is a failure,
// reported as "ERROR - Can't <operation> file  <file name>".
int ExecuteFile(const QString& operation, const QString& fileName, const QStringList& parameters,
                const QString& defaultDir, int showCmd);

// One file operation (FO_COPY, FO_MOVE, FO_RENAME, FO_DELETE to the trash); the operation asks
// and reports through message boxes. It returns at once; `then` is called on this thread when the
// operation has ended, with true only when it was done completely (not when `owner` has gone).
void DoFileOperation(QWidget* owner, int operation, const QString& source, const QString& target,
                     std::function<void(bool)> then = {});

// The same for several (source, target) pairs as one operation, run off the GUI thread; a
// progress dialog with Cancel after half a second. `then` gets the number of pairs done
// completely. While it runs the user's input goes only to the operation's own boxes; one asked
// for meanwhile starts when it has ended.
void DoFileOperations(QWidget* owner, int operation, const QList<QPair<QString, QString>>& jobs,
                      std::function<void(int)> then = {});

// True from the start of a file operation to the end of the last one asked for.
bool FileOperationsRunning();

// The path with one NUL appended; the routines above and TargetExists also accept such a path.
QString DoubleNullTerminate(const QString& path);

// True as soon as a character of `chars` occurs in `text`; false when `chars` is empty.
bool ContainsAnyChar(const QString& chars, const QString& text);

// True when `name` can name one entry of a folder: not empty, not "." or "..", no "/" and no NUL.
bool IsSinglePathComponent(const QString& name);

// Asks for a folder ("Please specify a directory"); on success `path` becomes it with a trailing "/".
bool BrowseForFolder(QWidget* owner, QString& path);

// Size and free space, in KB, of the volume holding `root` (0 when there is none); 64-bit counts.
qint64 GetDiskSizeKB(const QString& root);
qint64 GetDiskFreeKB(const QString& root);

// True when the volume at `root` answers. A path that names no volume is reported with "Not a
// valid Drive ID" and gives false; with `report` set a volume that does not answer beeps and shows
// the two-line "ERROR - There is no disk in Drive ..." message.
bool DiskInDrive(const QString& root, bool report);

// folder + name, with exactly one "/" between them; empty when either is empty.
QString JoinPath(const QString& folder, const QString& name);
// The path with a trailing "/" added when missing; empty stays empty.
QString AddBackslash(const QString& path);
// The path without its trailing "/" ("/" itself stays).
QString RemoveBackslash(const QString& path);

// Local date, one blank, local time: "03/27/1999 14:05" in dfMDY, "27/03/1999 14:05" in dfDMY,
// "1999/03/27 14:05" in dfYMD. Empty when the time cannot be written as a date (invalid, or a year
// outside 1 to 9999) or the format is not exactly one of the three.
QString FileTimeToText(const QDateTime& fileTime, TDateFormat format);

// True when a file, folder or link of that path exists; then shows 'ERROR - "<name>" already exists !'.
bool TargetExists(const QString& path);

// Indexes into the shared icon list (platform/shell) of a path's icon and of its open-folder icon.
int GetSmallIconIndex(const QString& path);
int GetOpenIconIndex(const QString& path);

// Attribute letters: "A" (0x20), "R" (0x01), "H" (0x02), "S" (0x04), in that order.
QString AttrText(int attributes);

// Drive type text: 0 "Unknown", 1 "Not exist", 2 "Removable Disk", 3 "Fixed Disk", 4 "Network Disk",
// 5 "CD-ROM Disk", 6 "RAM Disk"; anything else empty.
QString DriveTypeText(int driveType);

// A KB count as the drives view shows it: "0 Mb" below 1 KB, else KB div 1000 with the pattern
// "###,###,###" (thousands separated by ",", nothing for 0) and " Mb".
QString MbText(qint64 kb);

// A volume's caption in the drives view and the folder tree: " (<root>)  <name>", the name being
// its label up to its first "(", else "File System" for "/", else the last folder of its root.
QString DriveCaption(const shell::Volume& volume);

}  // namespace vorn
