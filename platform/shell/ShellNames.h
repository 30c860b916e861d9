// File names as the file system holds them: any bytes but "/" and NUL, not always UTF-8.
//
// Replaces the code-page conversions of file names (the Windows shell's names were always text).
// A path stays a QString everywhere above this layer: valid UTF-8 is decoded as usual, and each
// byte that is not part of valid UTF-8 is kept as one lone low surrogate U+DC80 + byte, which no
// decoded text contains. EncodeName gives the exact bytes back, so such a name is listed,
// opened, renamed, copied and deleted by its real bytes. QFile::encodeName, QFileInfo and QDir
// would turn these characters into "?": paths that may hold them go through EncodeName.
#pragma once

#include <QByteArray>
#include <QString>

class QUrl;

namespace shell {

// The bytes of a name or path as text (see above).
QString DecodeName(const char* bytes, qsizetype size);
inline QString DecodeName(const QByteArray& bytes) { return DecodeName(bytes.constData(), bytes.size()); }

// The bytes a DecodeName result came from; other text as UTF-8.
QByteArray EncodeName(const QString& name);

// True when the text holds a byte that is not UTF-8 (DecodeName kept it as U+DC80 + byte).
bool HasUndecodedBytes(const QString& name);

// The name as a person reads it on one line: each byte that is not UTF-8 shows as U+FFFD and
// each control character as its picture (a newline as U+240A). For captions and messages only,
// never for paths.
QString DisplayName(const QString& name);

// The name's bytes cut to at most `maxBytes`, at the start of a UTF-8 character where there is
// one: for names made from another name plus a suffix, which must still fit in NAME_MAX.
QByteArray ShortenedName(const QByteArray& name, qsizetype maxBytes);

// The file: URL of an absolute path, built from its bytes (each byte outside the unreserved
// characters and "/" percent-encoded), so a name that is not UTF-8 keeps its bytes.
QUrl FileUrl(const QString& path);

// The folder holding an absolute path ("/" for a name at the root).
QString ParentFolder(const QString& path);

// The canonical path (links and "..") of an existing path; empty when it cannot be resolved.
QString CanonicalPath(const QString& path);

}  // namespace shell
