// TClipboard over QClipboard.
#include "platform/vcl/Clipbrd.h"

#include "platform/rtl/TextCodec.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <map>

namespace vcl {

namespace {
// Translates numbered clipboard formats to MIME data and holds the program's clipboard state. The
// free functions work on any QMimeData, and TClipboard applies them to current() for reading and
// pending() for writing. Outside Open and Close a setter starts a fresh pending_ object, fills it
// and commits at once, replacing the whole clipboard; between them the setters add to one object,
// which the outermost Close hands over. Registered names live in one static map shared by
// registration and lookup.
std::map<QString, unsigned>& registry()
{
    static std::map<QString, unsigned> formats;
    return formats;
}

// Plain text goes up both as text and under the name that states UTF-8, for readers that ask
// for that one by name.
void setPlainText(QMimeData& data, const QString& text)
{
    data.setText(text);
    data.setData(QStringLiteral("text/plain;charset=utf-8"), text.toUtf8());
}

QString mimeFor(unsigned format)
{
    // Tested before the registry search, because the RTF name is registered too and would
    // otherwise get the private MIME name.
    if (format == CF_RTF())
        return QStringLiteral("text/rtf");
    for (const auto& [name, id] : registry())
        if (id == format)
            return QStringLiteral("application/x-vcl-format;name=") + name;
    return {};
}
}  // namespace

bool MimeHasFormat(const QMimeData& data, unsigned format)
{
    switch (format) {
    case CF_TEXT:
    case CF_UNICODETEXT: return data.hasText();
    case CF_BITMAP: return data.hasImage();
    // URLs that are not local files do not count, so a dragged web link alone does not offer this
    // format.
    case CF_HDROP: return !MimeFiles(data).isEmpty();
    default: break;
    }
    if (format == CF_RTF())
        return data.hasFormat(QStringLiteral("text/rtf")) || data.hasFormat(QStringLiteral("application/rtf")) ||
               data.hasFormat(QStringLiteral("text/richtext"));
    QString mime = mimeFor(format);
    return !mime.isEmpty() && data.hasFormat(mime);
}

QString TextFromUtf8(std::string_view utf8)
{
    qsizetype marks = 0;
    // Leading marks are removed and counted, then put back as characters, because fromUtf8 would
    // swallow the first. Two marks followed by A give two U+FEFF and then A.
    while (utf8.substr(0, 3) == rtl::kUtf8Mark) {
        utf8.remove_prefix(3);
        ++marks;
    }
    QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    if (marks > 0)
        text.prepend(QString(marks, QChar(0xFEFF)));
    return text;
}

QString MimeText(const QMimeData& data)
{
    // Qt's own decoding of the text would drop a U+FEFF the text starts with.
    for (const QString& mime : {QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("text/plain")})
        if (data.hasFormat(mime)) {
            // Held in a local so that the view passed on points at living bytes.
            const QByteArray bytes = data.data(mime);
            return TextFromUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        }
    return data.hasText() ? data.text() : QString();
}

QByteArray MimeBytes(const QMimeData& data, unsigned format)
{
    if (format == CF_TEXT) {
        std::string utf8 = MimeText(data).toStdString();
        // Text that does not fit Windows-1252 is returned whole as UTF-8, not converted in part.
        return rtl::FitsWindows1252(utf8) ? QByteArray::fromStdString(rtl::Utf8ToWindows1252(utf8))
                                          : QByteArray::fromStdString(utf8);
    }
    if (format == CF_UNICODETEXT)
        return MimeText(data).toUtf8();
    if (format == CF_RTF()) {
        for (const char* m : {"text/rtf", "application/rtf", "text/richtext"})
            if (data.hasFormat(QLatin1String(m)))
                return data.data(QLatin1String(m));
        return {};
    }
    QString mime = mimeFor(format);
    return mime.isEmpty() ? QByteArray() : data.data(mime);
}

void SetMimeText(QMimeData& data, const QString& text) { setPlainText(data, text); }

// A format without a MIME name is ignored. That includes CF_BITMAP and CF_HDROP, which TClipboard
// sets through Assign and SetFiles instead.
void SetMimeBytes(QMimeData& data, unsigned format, const QByteArray& bytes)
{
    if (format == CF_TEXT)
        setPlainText(data, QString::fromStdString(rtl::Windows1252ToUtf8(bytes.toStdString())));
    else if (format == CF_UNICODETEXT)
        setPlainText(data, TextFromUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
    else if (!mimeFor(format).isEmpty())
        data.setData(mimeFor(format), bytes);
}

QStringList MimeFiles(const QMimeData& data)
{
    QStringList out;
    for (const QUrl& u : data.urls())
        if (u.isLocalFile())
            out << u.toLocalFile();
    return out;
}

unsigned RegisterClipboardFormat(const QString& name)
{
    const QString key = name.toLower();
    auto it = registry().find(key);
    if (it != registry().end())
        return it->second;
    // Entries are not removed, so the map size gives the next free number: the first name gets
    // 0xC000, the third 0xC002.
    unsigned id = 0xC000 + unsigned(registry().size());
    registry()[key] = id;
    return id;
}

unsigned CF_RTF()
{
    static const unsigned id = RegisterClipboardFormat(QStringLiteral("Rich Text Format"));
    return id;
}

TClipboard::TClipboard() = default;
// Defined here, where QMimeData is a complete type, since the unique_ptr must be able to delete
// it.
TClipboard::~TClipboard() = default;

const QMimeData* TClipboard::current() const
{
    // Data set but not yet committed hides the system clipboard, so a caller between Open and
    // Close reads back its own changes.
    if (pending_)
        return pending_.get();
    return QGuiApplication::clipboard()->mimeData();
}

QMimeData& TClipboard::pending()
{
    if (!pending_)
        pending_ = std::make_unique<QMimeData>();
    return *pending_;
}

void TClipboard::commit()
{
    if (openCount_ > 0 || !pending_)
        return;
    // The system clipboard takes ownership, hence release; pending_ is then null and reads go to
    // the system clipboard again.
    QGuiApplication::clipboard()->setMimeData(pending_.release());
}

void TClipboard::Open() { ++openCount_; }

void TClipboard::Close()
{
    // An unmatched Close leaves the count at zero, and with nothing pending the commit does
    // nothing.
    if (openCount_ > 0)
        --openCount_;
    commit();
}

void TClipboard::Clear()
{
    // Drops what the current batch has gathered so far; outside a batch the empty object goes out
    // at once and empties the clipboard.
    pending_ = std::make_unique<QMimeData>();
    commit();
}

bool TClipboard::HasFormat(unsigned format) const
{
    const QMimeData* d = current();
    return d && MimeHasFormat(*d, format);
}

QString TClipboard::AsText() const
{
    const QMimeData* d = current();
    return d ? MimeText(*d) : QString();
}

void TClipboard::SetAsText(const QString& text)
{
    if (openCount_ == 0)
        pending_ = std::make_unique<QMimeData>();
    SetMimeText(pending(), text);
    commit();
}

QByteArray TClipboard::GetAsBytes(unsigned format) const
{
    const QMimeData* d = current();
    return d ? MimeBytes(*d, format) : QByteArray();
}

void TClipboard::SetAsBytes(unsigned format, const QByteArray& bytes)
{
    if (openCount_ == 0)
        pending_ = std::make_unique<QMimeData>();
    SetMimeBytes(pending(), format, bytes);
    commit();
}

QStringList TClipboard::Files() const
{
    const QMimeData* d = current();
    return d ? MimeFiles(*d) : QStringList();
}

void TClipboard::SetFiles(const QStringList& files)
{
    QList<QUrl> urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(f);
    SetFileUrls(urls);
}

void TClipboard::SetFileUrls(const QList<QUrl>& urls)
{
    if (openCount_ == 0)
        pending_ = std::make_unique<QMimeData>();
    pending().setUrls(urls);
    commit();
}

TBitmap TClipboard::Bitmap() const
{
    const QMimeData* d = current();
    if (!d || !d->hasImage())
        return {};
    return TBitmap(qvariant_cast<QImage>(d->imageData()));
}

void TClipboard::Assign(const TGraphic& graphic)
{
    if (openCount_ == 0)
        pending_ = std::make_unique<QMimeData>();
    pending().setImageData(graphic.Image());
    commit();
}

TClipboard& Clipboard()
{
    static TClipboard clipboard;
    return clipboard;
}

}  // namespace vcl
