// Icons and type names of files and volumes: the stand-in for SHGetFileInfo and the system image list.
//
// Type names come from the MIME database by the name's extension only, never by reading the file
// (reading could block on a FIFO or a slow mount). Icons come from the icon theme by MIME icon
// name, with Qt's standard icons as the fallback; they are kept once in a process-wide list and
// named by index, as the shared system image list was, so rows hold an index and no icon of their own.
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QStyle>

namespace shell {

// "Folder" for folders, else the MIME type's description by the name's extension, else
// "<EXT> File" or "File". Only the name is read, so it costs no file-system call.
QString TypeName(const QString& fileName, bool folder);

// Index of the icon of a file or folder by its name (open: the open-folder icon for folders).
int IconIndex(const QString& fileName, bool folder, bool open = false);

// Index of the icon of a volume of the given drive type, and of the computer (the drives view).
int VolumeIconIndex(int driveType);
int ComputerIconIndex();

// The icon at an index of the process-wide list; a null icon for an index out of range.
QIcon IconAt(int index);

// The icon theme's icon of the first of these names that it has, else the style's standard icon.
QIcon ThemeIcon(const QStringList& names, QStyle::StandardPixmap fallback);

// The icon a .desktop file names by `Icon=`: a file by its absolute path, a theme icon by its
// name (some entries add the file's extension), or a file in a "pixmaps" data folder; a null
// icon when none is found.
QIcon DesktopEntryIcon(const QString& icon);

}  // namespace shell
