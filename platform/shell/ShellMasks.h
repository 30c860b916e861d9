// File-name masks as the Windows file search understood them: "*" and "?" only, without regard to case.
//
// Replaces the wildcard matching of FindFirstFile. Differences from QDir::match: no "[...]" classes,
// and "*.*" also matches a name without a dot (QDir::match("*.*", "README") is false).
#pragma once

#include <QString>
#include <QStringList>

namespace shell {

// True when the name matches one mask piece.
bool MatchesMask(const QString& name, const QString& piece);

// A mask such as "*.txt; *.doc" split at ";" into trimmed pieces; empty pieces are kept (they match nothing).
QStringList SplitMask(const QString& mask);

}  // namespace shell
