// File names as the file system holds them: any bytes but "/" and NUL, not always UTF-8.
//
// Replaces the code-page conversions of file names (Windows' names were always text). A path
// stays a QString in every Qt layer: valid UTF-8 is decoded as usual, and each byte that is not
// part of valid UTF-8 is kept as one lone low surrogate U+DC80 + byte, which no decoded text
// contains. EncodeName gives the exact bytes back, so such a name is listed, opened, written,
// renamed and deleted by its real bytes. QFile::encodeName, toLocal8Bit, toStdString, QFile,
// QFileInfo and QDir would turn these characters into "?": a path handed to the file system
// goes through EncodeName, and a name read from it through DecodeName.
#pragma once

#include <QByteArray>
#include <QString>

namespace vcl {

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

}  // namespace vcl
