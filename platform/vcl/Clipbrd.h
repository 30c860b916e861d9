// TClipboard, the class library's clipboard, over QClipboard.
//
// Replaces Clipbrd.Clipboard and the Win32 calls around it (OpenClipboard, SetClipboardData,
// GetClipboardData, RegisterClipboardFormat). Formats are numbers as on Windows: CF_TEXT,
// CF_BITMAP, CF_UNICODETEXT, CF_HDROP, and registered names, of which "Rich Text Format" maps
// to the MIME type text/rtf (application/rtf and text/richtext are read too). Data set between
// Open and Close reaches the system clipboard together, as one entry.
//
// Linux differences: CF_TEXT and CF_UNICODETEXT are both the clipboard's Unicode text, offered
// as text/plain and text/plain;charset=utf-8; raw CF_TEXT bytes are Windows-1252 (converted at
// this boundary).
#pragma once

#include "platform/vcl/Graphics.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <string_view>

class QMimeData;
class QUrl;

namespace vcl {

enum : unsigned { CF_TEXT = 1, CF_BITMAP = 2, CF_UNICODETEXT = 13, CF_HDROP = 15 };

// RegisterClipboardFormat: the same number for the same name (names compared without case).
unsigned RegisterClipboardFormat(const QString& name);
// The registered number of "Rich Text Format".
unsigned CF_RTF();

// UTF-8 bytes as text, a U+FEFF at the start kept: QString::fromUtf8 drops it as a byte-order
// mark, but the clipboard's text and a cell's text are text, not the start of a file.
QString TextFromUtf8(std::string_view utf8);

// The formats on any MIME data, a drag's as well as the clipboard's (the one data object of
// OLE): what TClipboard's HasFormat, AsText, GetAsBytes, SetAsText, SetAsBytes and Files do.
bool MimeHasFormat(const QMimeData& data, unsigned format);
QString MimeText(const QMimeData& data);
QByteArray MimeBytes(const QMimeData& data, unsigned format);
void SetMimeText(QMimeData& data, const QString& text);
void SetMimeBytes(QMimeData& data, unsigned format, const QByteArray& bytes);
QStringList MimeFiles(const QMimeData& data);  // local files only

class TClipboard {
public:
    TClipboard();
    ~TClipboard();

    // Batches what is set until the matching Close; Open/Close nest.
    void Open();
    void Close();
    void Clear();

    bool HasFormat(unsigned format) const;
    QString AsText() const;
    void SetAsText(const QString& text);
    // The bytes of a format (CF_TEXT: Windows-1252; registered formats: as stored).
    QByteArray GetAsBytes(unsigned format) const;
    void SetAsBytes(unsigned format, const QByteArray& bytes);
    // File names of CF_HDROP.
    QStringList Files() const;
    void SetFiles(const QStringList& files);
    // CF_HDROP as file URLs the caller built (names whose bytes are not UTF-8 stay exact).
    void SetFileUrls(const QList<QUrl>& urls);
    TBitmap Bitmap() const;
    void Assign(const TGraphic& graphic);

private:
    const QMimeData* current() const;
    QMimeData& pending();
    void commit();
    int openCount_ = 0;
    std::unique_ptr<QMimeData> pending_;
};

// The program's clipboard.
TClipboard& Clipboard();

}  // namespace vcl
