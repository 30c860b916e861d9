// Where Qeldemo reads and writes its files ("test.txt" and the menu's other fixed names).
//
// The sample files lie beside the program. The program's folder is used when the user can write
// there; otherwise $XDG_DATA_HOME/qeldemo (~/.local/share/qeldemo), made on first use and given
// the sample files it lacks. The current folder is never used.
#pragma once

#include <QString>
#include <QStringList>

namespace qeldemo {

// The sample files the build places beside the program.
QStringList SampleFiles();

// The data folder for a program folder; empty when no writable folder could be made.
QString DataFolder(const QString& programFolder);

}  // namespace qeldemo
