// The user's Send To targets: the stand-in for the shell's SendTo folder of shortcuts.
//
// Replaces CSIDL_SENDTO, the .LNK files in it and IShellLink's Resolve/GetPath. The folder is
// $XDG_DATA_HOME/vornfileexplorer/sendto (else ~/.local/share/vornfileexplorer/sendto), made
// when missing. Its entries, listed by caption:
// - freedesktop .desktop files: Type=Link with a file: URL (a folder, possibly a volume's root),
//   or Type=Application, whose Exec line is split and its field codes expanded by the Desktop
//   Entry rules into an argument list (never run through a command shell);
// - symbolic links to a folder or to a program.
// Anything else in the folder is left out. A target that no longer resolves gives kind None.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace shell {

struct SendToEntry {
    QString path;     // the entry in the Send To folder
    QString caption;  // a .desktop file's Name, else the entry's file name
    QString icon;     // a .desktop file's Icon (a theme name or a path), else empty
};

struct SendToTarget {
    enum Kind { None, Folder, Program } kind = None;
    QString folder;         // Folder: the folder, with a trailing "/"
    QString program;        // Program: what to start ...
    QStringList arguments;  // ... with these arguments
    QString workingFolder;  // a .desktop file's Path, else empty
};

// The Send To folder (made when missing, 0700 like the folders above it); empty when it cannot be made.
QString SendToFolder();

// The entries of a Send To folder, by caption.
std::vector<SendToEntry> SendToEntries(const QString& folder);

// What an entry sends `file` to.
SendToTarget ResolveSendTo(const QString& entryPath, const QString& file);

// Splits a Desktop Entry Exec value (already unescaped as a string value) into arguments and
// expands its field codes for one file: %f and %F the file, %u and %U its file: URL, %i
// "--icon" and the icon, %c the name, %k the .desktop file, %% a "%"; the deprecated codes
// vanish. A line without a file code gets the file as its last argument. False for a line the
// rules forbid (an open quote, an unknown field code, nothing to run).
bool ExpandExec(const QString& exec, const QString& file, const QString& name, const QString& icon,
                const QString& desktopFile, QStringList& argv);

}  // namespace shell
