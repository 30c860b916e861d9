// File-name masks: "*" and "?" only, without regard to case.
#include "platform/shell/ShellMasks.h"

namespace shell {

namespace {

// Iterative matcher with one back-track point for the last "*": linear in practice, no recursion.
bool matchFolded(const QString& name, const QString& pattern)
{
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

}  // namespace

bool MatchesMask(const QString& name, const QString& piece)
{
    if (piece.isEmpty() || name.isEmpty())
        return false;
    QString pattern = piece.toCaseFolded();
    // "*.*" stands for every name, with or without an extension.
    if (pattern == "*.*")
        return true;
    // A trailing ".*" also accepts a name without a dot ("abc.*" matches "abc").
    QString folded = name.toCaseFolded();
    if (pattern.endsWith(".*") && matchFolded(folded, pattern.left(pattern.size() - 2)))
        return true;
    return matchFolded(folded, pattern);
}

QStringList SplitMask(const QString& mask)
{
    QStringList pieces = mask.split(u';');
    for (QString& piece : pieces)
        piece = piece.trimmed();
    return pieces;
}

}  // namespace shell
