// TRichEdit over QTextEdit with our own RTF.
#include "platform/vcl/RichEdit.h"

#include "platform/rtl/TextCodec.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Rtf.h"
#include "platform/vcl/StdCtrls.h"

#include <QAbstractTextDocumentLayout>
#include <QIODevice>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <memory>

namespace vcl {

// Offers a rich edit's text, selection, formatting, line list and page output on a QTextEdit
// document. TTextAttributes reads from the text cursor and sends its changes through
// applyToSelection; TRichEditStrings works on the document's blocks and chooses plain text or RTF
// for streams. Positions count document characters, where a line break is one, though Text returns
// it as two. The edit's font supplies the document's default, and the colour, name and size
// getters fall back on it where the text sets none of its own.
TRichEdit::TRichEdit(QWidget* parent) : QTextEdit(parent)
{
    // Pasted or dropped content comes in as plain text, without its formatting.
    setAcceptRichText(false);
    font_.OnChange = [this] {
        QFont f = font_.ToQFont(96);
        // Replaces the size from ToQFont with points; at least 1, because Qt refuses a point size
        // of zero or less.
        f.setPointSize(std::max(1, font_.Size()));
        document()->setDefaultFont(f);
    };
    // Run once by hand so the document has the default font before the first change.
    font_.OnChange();
}

TRichEdit::~TRichEdit() = default;

QString TRichEdit::Text() const
{
    QString t = DocumentText(*document());
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

void TRichEdit::SetText(const QString& text)
{
    QString t = text;
    // The pairs must go first: replacing lone carriage returns first would turn "a\r\nb" into two
    // line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(t);
}

void TRichEdit::Clear() { clear(); }

QByteArray TRichEdit::RtfText() const { return DocumentToRtf(*document(), font_.Name(), font_.Size()); }

void TRichEdit::SetRtfText(const QByteArray& rtf) { RtfToDocument(rtf, *document()); }

int TRichEdit::SelStart() const { return textCursor().selectionStart(); }

// Drops any selection, so set the start before the length. characterCount includes the final
// paragraph separator, hence the last valid position is one less.
void TRichEdit::SetSelStart(int pos)
{
    QTextCursor c = textCursor();
    c.setPosition(std::clamp(pos, 0, document()->characterCount() - 1));
    setTextCursor(c);
}

int TRichEdit::SelLength() const
{
    QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

// The first setPosition puts the anchor at the start, the second stretches the selection from
// there. In a text of 6 characters, start 5 and length 3 are cut to position 6, selecting one.
void TRichEdit::SetSelLength(int length)
{
    QTextCursor c = textCursor();
    int start = c.selectionStart();
    c.setPosition(start);
    c.setPosition(std::clamp(start + length, 0, document()->characterCount() - 1), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

// Qt separates paragraphs here with U+2029, not with the "\r\n" that Text gives.
QString TRichEdit::SelText() const { return textCursor().selectedText(); }

void TRichEdit::SelectAll() { selectAll(); }

void TRichEdit::applyToSelection(const std::function<void(QTextCharFormat&)>& change)
{
    QTextCursor c = textCursor();
    // With nothing selected the change applies to what is typed next; existing text keeps its
    // format.
    if (!c.hasSelection()) {
        QTextCharFormat f = currentCharFormat();
        change(f);
        setCurrentCharFormat(f);
        return;
    }
    // Fragment by fragment, so each keeps the attributes this change does not touch.
    const int start = c.selectionStart(), end = c.selectionEnd();
    for (int pos = start; pos < end;) {
        QTextCursor probe(document());
        // A cursor's charFormat describes the character before it, so pos + 1 reads the one at
        // pos. With 2 and 3 bold and 4 and 5 plain, a selection from 2 to 6 is handled as the runs
        // 2 to 4 and 4 to 6.
        probe.setPosition(pos + 1);
        QTextCharFormat f = probe.charFormat();
        int runEnd = pos + 1;
        while (runEnd < end) {
            QTextCursor next(document());
            next.setPosition(runEnd + 1);
            if (next.charFormat() != f)
                break;
            ++runEnd;
        }
        change(f);
        // A separate cursor leaves the user's selection as it is; formatting does not move
        // positions, so start and end stay valid.
        QTextCursor apply(document());
        apply.setPosition(pos);
        apply.setPosition(runEnd, QTextCursor::KeepAnchor);
        apply.setCharFormat(f);
        pos = runEnd;
    }
}

bool TRichEdit::SetSelOffset(int twips)
{
    applyToSelection([twips](QTextCharFormat& f) { SetRtfOffset(f, twips); });
    return true;
}

// Returns the position where the next page should begin, or the end of the range when everything
// fits. Twips are 1/1440 inch, so 1440 of them are 600 pixels at 600 per inch. A negative to means
// the end of the text.
int TRichEdit::FormatRange(TCanvas& canvas, const TRect& twipsRect, int from, int to, bool measureOnly)
{
    const int dpi = canvas.PixelsPerInch();
    auto px = [dpi](int twips) { return int(std::lround(double(twips) * dpi / 1440.0)); };
    TRect dest{px(twipsRect.Left), px(twipsRect.Top), px(twipsRect.Right), px(twipsRect.Bottom)};
    // The range is cut out of a clone, which leaves the edited document untouched.
    std::unique_ptr<QTextDocument> doc(document()->clone());
    const int length = doc->characterCount() - 1;
    from = std::clamp(from, 0, length);
    int stop = to < 0 ? length : std::clamp(to, from, length);
    {
        QTextCursor c(doc.get());
        // The tail is removed before the head; the other way round, stop would no longer point at
        // the same character.
        c.setPosition(stop);
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        c.setPosition(0);
        c.setPosition(from, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    // Laid out at the screen's resolution, then scaled to the device.
    const double scale = dpi / 96.0;
    doc->setDocumentMargin(0);
    // The width goes back to layout pixels: 3000 device pixels at 600 per inch, scale 6.25, wrap
    // at 480.
    doc->setTextWidth(dest.Width() / scale);
    const double height = dest.Height() / scale;
    int fitted = stop;
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    // Pages break between whole paragraphs: the first block whose bottom passes the height starts
    // the next page, with half a pixel allowed for rounding. Its position counts from the start of
    // the cut clone, so from is added back.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        QRectF r = layout->blockBoundingRect(b);
        if (r.bottom() > height + 0.5) {
            fitted = from + b.position();
            break;
        }
    }
    if (!measureOnly)
        canvas.DrawDocument(*doc, dest, scale);
    return fitted;
}

// --- TTextAttributes ------------------------------------------------------------------------

TColor TTextAttributes::Color() const
{
    QTextCharFormat f = edit_->textCursor().charFormat();
    if (!f.hasProperty(QTextFormat::ForegroundBrush))
        return edit_->Font().Color();
    return QColorToColor(f.foreground().color());
}

void TTextAttributes::SetColor(TColor color)
{
    edit_->applyToSelection([color](QTextCharFormat& f) { f.setForeground(ColorToQColor(color)); });
}

QString TTextAttributes::Name() const
{
    QStringList fam = edit_->textCursor().charFormat().fontFamilies().toStringList();
    return fam.isEmpty() ? edit_->Font().Name() : fam.first();
}

void TTextAttributes::SetName(const QString& name)
{
    edit_->applyToSelection([name](QTextCharFormat& f) { f.setFontFamilies({name}); });
}

// Qt reports 0 when the text has no point size of its own.
int TTextAttributes::Size() const
{
    double p = edit_->textCursor().charFormat().fontPointSize();
    return p > 0 ? int(std::lround(p)) : edit_->Font().Size();
}

void TTextAttributes::SetSize(int points)
{
    edit_->applyToSelection([points](QTextCharFormat& f) {
        // The offset is read before the size changes and set again after it, so resizing keeps
        // raised or lowered text at the same offset.
        int off = RtfOffset(f);
        f.setFontPointSize(points);
        SetRtfOffset(f, off);
    });
}

TFontStyles TTextAttributes::Style() const
{
    QTextCharFormat f = edit_->textCursor().charFormat();
    TFontStyles s;
    // Weights from DemiBold up count as bold, while SetStyle writes only Bold or Normal.
    if (f.fontWeight() >= QFont::DemiBold)
        s.Include(fsBold);
    if (f.fontItalic())
        s.Include(fsItalic);
    if (f.fontUnderline())
        s.Include(fsUnderline);
    if (f.fontStrikeOut())
        s.Include(fsStrikeOut);
    return s;
}

// All four attributes are written, so a style missing from the set is switched off across the
// selection.
void TTextAttributes::SetStyle(TFontStyles style)
{
    edit_->applyToSelection([style](QTextCharFormat& f) {
        f.setFontWeight(style.Contains(fsBold) ? QFont::Bold : QFont::Normal);
        f.setFontItalic(style.Contains(fsItalic));
        f.setFontUnderline(style.Contains(fsUnderline));
        f.setFontStrikeOut(style.Contains(fsStrikeOut));
    });
}

void TTextAttributes::Assign(const TFont& font)
{
    SetName(font.Name());
    SetSize(font.Size());
    SetColor(font.Color());
    SetStyle(font.Style());
}

// --- TRichEditStrings -------------------------------------------------------------------------

int TRichEditStrings::Count() const
{
    // Qt keeps one block even in an empty document, which would otherwise count as a line.
    if (edit_->document()->isEmpty())
        return 0;
    return edit_->document()->blockCount();
}

QString TRichEditStrings::Strings(int index) const
{
    QTextBlock b = edit_->document()->findBlockByNumber(index);
    return b.isValid() ? b.text() : QString();
}

// A non-empty text ends with a line break, unlike the edit's own Text: "a" becomes "a\r\n".
QString TRichEditStrings::Text() const
{
    QString t = edit_->Text();
    if (!t.isEmpty())
        t += QStringLiteral("\r\n");
    return t;
}

void TRichEditStrings::SetText(const QString& text) { edit_->SetText(text); }

void TRichEditStrings::Clear() { edit_->Clear(); }

void TRichEditStrings::Add(const QString& line)
{
    QTextCursor c(edit_->document());
    c.movePosition(QTextCursor::End);
    // The first line goes into the block an empty document already has; a new block there would
    // leave a blank line on top.
    if (!edit_->document()->isEmpty())
        c.insertBlock();
    c.insertText(line);
}

void TRichEditStrings::LoadFromStream(QIODevice& stream)
{
    QByteArray bytes = stream.readAll();
    // PlainText wins over the content: RTF source is then shown as the characters it consists of.
    if (edit_->PlainText() || !IsRtf(bytes))
        edit_->SetText(QString::fromStdString(rtl::Windows1252ToUtf8(bytes.toStdString())));
    else
        edit_->SetRtfText(bytes);
}

void TRichEditStrings::SaveToStream(QIODevice& stream) const
{
    if (edit_->PlainText()) {
        std::string utf8 = Text().toStdString();
        QByteArray bytes = rtl::FitsWindows1252(utf8) ? QByteArray::fromStdString(rtl::Utf8ToWindows1252(utf8))
                                                      : QByteArray::fromStdString(utf8);
        stream.write(bytes);
    } else {
        stream.write(edit_->RtfText());
    }
}

}  // namespace vcl
