// TZebStringGrid: copying, cutting and pasting blocks of cells, and the smart fill.
//
// Block text: a row's cells separated by TAB, rows by CR LF, no line end after the last row.
// Columns are display columns, mapped to real ones, so a block holds what the user sees and a
// paste lands where the user sees it. Pasted text may end its lines with CR LF, CR or LF (the
// other programs on Linux write LF), and a line end after the last row adds no row.
//
// With QuoteMultilineClipboard a copy quotes every cell a paste would not take back as it is
// (not only the multi-line ones), so copy then paste, and a drag between grids, give back the
// cells; the one change is a lone LF, which arrives as the grid's line break, CR LF.
#include "grid/ZebGrid.h"

#include "grid/ZebGridText.h"
#include "grid/ZebRichEdit.h"
#include "grid/ZebUtil.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/TextCodec.h"
#include "platform/vcl/Clipbrd.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace zebgrid {

namespace {

bool IsRichText(const QString& text) { return text.contains(QLatin1String("{\\")); }

// Exactly the cells a paste would otherwise not take back as they are: one that starts with a
// double quote (a paste unquotes it) or holds a TAB, CR or LF (a paste splits there).
bool NeedsClipboardQuotes(const QString& text)
{
    if (text.startsWith(QLatin1Char('"')))
        return true;
    for (const QChar c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return true;
    return false;
}

// The digits after the decimal separator.
int Decimals(const QString& text, const QString& separator)
{
    const qsizetype p = text.indexOf(separator);
    if (p < 0)
        return 0;
    int n = 0;
    for (qsizetype i = p + separator.size(); i < text.size() && text[i].isDigit(); ++i)
        ++n;
    return n;
}

}  // namespace

QByteArray RtfToBytes(const QString& rtf)
{
    return QByteArray::fromStdString(rtl::EncodeAnsiText(rtf.toStdString()).bytes);
}

QString RtfFromBytes(const QByteArray& bytes)
{
    return QString::fromStdString(rtl::DecodeAnsiText(bytes.toStdString()));
}

void TZebStringGrid::PasteDone(QPoint, vcl::TGridRect) {}

void TZebStringGrid::CopySelectionToClipboard()
{
    const vcl::TGridRect s = Selection();
    CopyRangeToClipboard(s.Left, s.Top, s.Right, s.Bottom);
}

void TZebStringGrid::CopyAllToClipboard() { CopyRangeToClipboard(0, 0, ColCount() - 1, RowCount() - 1); }

void TZebStringGrid::CutSelectionToClipboard()
{
    CopySelectionToClipboard();
    const vcl::TGridRect s = Selection();
    UpdateGuard update(*this);
    for (int r = s.Top; r <= s.Bottom; ++r)
        for (int c = s.Left; c <= s.Right; ++c)
            if (CanChangeCell(c, r))
                setCellText(ColToReal(c), r, QString());
}

QString TZebStringGrid::rangeAsText(int Left, int Top, int Right, int Bottom)
{
    QString text;
    for (int r = Top; r <= Bottom; ++r) {
        if (r > Top)
            text += QLatin1String("\r\n");
        for (int c = Left; c <= Right; ++c) {
            if (c > Left)
                text += QLatin1Char('\t');
            QString cell = cellText(ColToReal(c), r);
            if (IsRichText(cell)) {
                // The plain text, without the line break that ends its last paragraph.
                CellToRichEdit(ColToReal(c), r, cellRichEdit_);
                cell = cellRichEdit_->Text();
                while (cell.endsWith(QLatin1Char('\n')) || cell.endsWith(QLatin1Char('\r')))
                    cell.chop(1);
            }
            if (quoteMultilineClipboard_ && NeedsClipboardQuotes(cell))
                QuoteText(cell);
            text += cell;
        }
    }
    return text;
}

void TZebStringGrid::CopyRangeToClipboard(int Left, int Top, int Right, int Bottom)
{
    clipboardOrigin_ = QPoint(Left, Top);
    const QString text = rangeAsText(Left, Top, Right, Bottom);
    vcl::TClipboard& clipboard = vcl::Clipboard();
    clipboard.Open();
    clipboard.SetAsText(text);
    const QString first = cellText(ColToReal(Left), Top);
    if (navigation_->AllowRTFClipboard() && IsRichText(first))
        clipboard.SetAsBytes(vcl::CF_RTF(), RtfToBytes(first));
    clipboard.Close();
}

int TZebStringGrid::PasteFromClipboard(int ACol, int ARow)
{
    vcl::TClipboard& clipboard = vcl::Clipboard();
    if (navigation_->AllowRTFClipboard() && clipboard.HasFormat(vcl::CF_RTF())) {
        QByteArray rtf = clipboard.GetAsBytes(vcl::CF_RTF());
        const qsizetype nul = rtf.indexOf('\0');
        if (nul >= 0)
            rtf.truncate(nul);
        if (CanChangeCell(ACol, ARow))
            setCellText(ColToReal(ACol), ARow, RtfFromBytes(rtf));
        return 0;
    }
    if (clipboard.HasFormat(vcl::CF_TEXT))
        return PasteText(ACol, ARow, clipboard.AsText());
    return 0;
}

int TZebStringGrid::PasteText(int ACol, int ARow, const QString& Text)
{
    // With QuoteMultilineClipboard a field in double quotes may hold line breaks and ""
    // stands for one quote, as the copy writes it; its line breaks become CR LF.
    std::string utf8;
    zebgrid::AppendUtf8(utf8, Text);
    zebgrid::CsvScanner scanner(utf8, "\t", quoteMultilineClipboard_);
    UpdateGuard update(*this);
    int count = 0;
    int r = ARow;
    int c = ACol;
    int lastCol = ACol;
    const auto place = [&](const zebgrid::CsvScanner::Field& field) {
        if (ColCount() <= c)
            SetColCount(c + 1);
        QString value = zebgrid::FromUtf8(field.text);
        if (field.lineBreak) {
            value.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            LFToCRLF(value);
        }
        if (CanChangeCell(c, r))
            setCellText(ColToReal(c), r, value);
        ++count;
        lastCol = std::max(lastCol, c);
        ++c;
    };
    for (bool firstLine = true; !scanner.AtEnd(); firstLine = false) {
        if (!firstLine) {
            ++r;
            c = ACol;
        }
        if (RowCount() <= r)
            SetRowCount(r + 1);
        scanner.ReadRecord(place);
    }
    PasteDone(clipboardOrigin_, vcl::TGridRect{ACol, ARow, lastCol, r});
    return count;
}

void TZebStringGrid::PasteAllFromClipboard() { PasteFromClipboard(0, 0); }

void TZebStringGrid::PasteSelectionFromClipboard()
{
    // Steps: 1. paste at the selection's top-left cell; 2. with the smart clipboard, one value
    // fills the selection, and two values in a one-column or one-row selection start a series
    // of dates or times, decimals or whole numbers that steps on over every cell, changeable
    // or not.
    const vcl::TGridRect s = Selection();
    const int n = PasteFromClipboard(s.Left, s.Top);
    if (!navigation_->AllowSmartClipboard())
        return;
    UpdateGuard update(*this);
    const bool oneCell = s.Left == s.Right && s.Top == s.Bottom;
    if (n == 1 && !oneCell) {
        const QString value = cellText(ColToReal(s.Left), s.Top);
        for (int c = s.Left; c <= s.Right; ++c)
            for (int r = s.Top; r <= s.Bottom; ++r)
                if (CanChangeCell(c, r))
                    setCellText(ColToReal(c), r, value);
        return;
    }
    const bool oneRow = s.Top == s.Bottom;
    if (n != 2 || !(oneRow || s.Left == s.Right))
        return;
    const QString a = cellText(ColToReal(s.Left), s.Top);
    const QString b = oneRow ? cellText(ColToReal(s.Left + 1), s.Top) : cellText(ColToReal(s.Left), s.Top + 1);

    const rtl::TFormatSettings& fs = rtl::FormatSettings();
    const QString dateSep = QString::fromStdString(fs.DateSeparator);
    const QString timeSep = QString::fromStdString(fs.TimeSeparator);
    const QString decimalSep = QString::fromStdString(fs.DecimalSeparator);
    const auto holdsDateOrTime = [&](const QString& t) { return t.contains(dateSep) || t.contains(timeSep); };

    std::function<QString(int)> value;  // the k-th value of the series
    if (holdsDateOrTime(a) && holdsDateOrTime(b)) {
        const double da = rtl::StrToDateTime(a.toStdString(), fs);
        const double db = rtl::StrToDateTime(b.toStdString(), fs);
        int ya, ma, dda, yb, mb, ddb;
        rtl::DecodeDate(da, ya, ma, dda);
        rtl::DecodeDate(db, yb, mb, ddb);
        // Whole months (or years) step from the first date, so 31 January, 29 February,
        // 31 March keep to the month ends instead of drifting.
        const int months = (yb - ya) * 12 + (mb - ma);
        const bool byMonths = ddb == dda && months != 0;
        const bool asDate = a.contains(dateSep);
        value = [=](int k) {
            const double v = byMonths ? IncDate(da, 0, 0, k * months, 0) : da + k * (db - da);
            return QString::fromStdString(asDate ? rtl::DateToStr(v, fs) : rtl::TimeToStr(v, fs));
        };
    } else if (a.contains(decimalSep) || b.contains(decimalSep)) {
        const double da = rtl::StrToFloat(a.toStdString(), fs);
        const double db = rtl::StrToFloat(b.toStdString(), fs);
        // As many decimals as the two values show, so 0.1, 0.2 goes on 0.3, not 0.30000000000000004.
        const int decimals = std::max(Decimals(a, decimalSep), Decimals(b, decimalSep));
        value = [=](int k) {
            return QString::fromStdString(rtl::FloatToStrF(da + k * (db - da), rtl::ffFixed, 18, decimals, fs));
        };
    } else {
        // An empty field starts no series.
        const std::optional<std::int64_t> ia = CellInteger64(a), ib = CellInteger64(b);
        if (a.isEmpty() || b.isEmpty() || !ia || !ib)
            return;
        value = [=](int k) { return QString::number(*ia + k * (*ib - *ia)); };
    }
    int k = 0;
    for (int c = s.Left; c <= s.Right; ++c)
        for (int r = s.Top; r <= s.Bottom; ++r, ++k)
            if (CanChangeCell(c, r))
                setCellText(ColToReal(c), r, value(k));
}

}  // namespace zebgrid
