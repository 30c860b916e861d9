// Our own reader and writer for the part of the Rich Text Format the components exchange.
//
// Qt reads and writes no RTF and Debian offers no library for it, so the rich edit stand-in
// carries this small one. Reader: groups, \fonttbl, \colortbl, \b \i \ul \ulnone \strike,
// \f, \fs, \cf, \highlight/\cb, \up \dn \super \sub \nosupersub, \plain, \pard with \ql \qc
// \qr \qj, \par, \line, \tab, \'hh (Windows-1252), \uN with \ucN, the named punctuation
// (\bullet, \emdash, quotes), and every other destination skipped (\* groups, \stylesheet,
// \info, \pict, headers and footers, field instructions). Writer: the same subset, on one line
// (no CR or LF in the output), with a font and a colour table.
//
// Vertical offsets are kept exactly in twips as the character format's property
// RtfOffsetProperty; the baseline is moved to match for drawing.
#pragma once

#include <QByteArray>
#include <QTextFormat>

class QTextDocument;
class QTextCursor;

namespace vcl {

// The character format's property holding an \up/\dn offset in twips (positive: raised).
constexpr int kRtfOffsetProperty = QTextFormat::UserProperty + 0x5254;

// True when the bytes start (after blanks) with "{\rtf".
bool IsRtf(const QByteArray& bytes);

// Replaces the document's content with the RTF. Bytes that are not RTF are taken as plain
// Windows-1252 text, as the rich edit control takes them.
void RtfToDocument(const QByteArray& rtf, QTextDocument& document);

// Inserts RTF at a cursor (the document's other content stays).
void InsertRtf(const QByteArray& rtf, QTextCursor& cursor);

// The document as RTF, on one line. defaultFamily/defaultPoints stand for characters whose
// format names no font family or size.
QByteArray DocumentToRtf(const QTextDocument& document, const QString& defaultFamily = QString(),
                         double defaultPoints = 0);

// Sets a character format's vertical offset in twips (0 clears it).
void SetRtfOffset(QTextCharFormat& format, int twips);
int RtfOffset(const QTextCharFormat& format);

}  // namespace vcl
