// TZebStringGrid: delimited text (CSV), written and read by RFC 4180.
//
// A field holding the delimiter, a double quote or a line break is quoted and its quotes
// doubled; an empty cell is written "" (or ^ in the tilde form, where line breaks become ~).
// The reader takes quoted fields across line breaks and ends records at CR LF, CR or LF.
// Fields go to display columns from c0 on both sides, so hidden columns keep their cells.
#include "grid/ZebGrid.h"

#include "grid/ZebGridText.h"
#include "grid/ZebUtil.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextCodec.h"
#include "platform/rtl/TextFile.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zebgrid {

namespace {

using zebgrid::AppendUtf8;

template <class Text>  // QLatin1String or QStringView
bool NeedsQuotes(Text text, QChar delimiter)
{
    for (auto c : text)
        if (c == delimiter || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return true;
    return false;
}

// One cell as a field of the quoting form or of the tilde form. Most cells go out as they
// stand, straight from the grid's store.
template <class Text>
void AppendField(TextFileWriter& out, Text view, QChar delimiter, bool tilde)
{
    if (view.isEmpty()) {
        out.AppendAscii(tilde ? "^" : "\"\"");
        return;
    }
    if (!NeedsQuotes(view, delimiter)) {
        out.Append(view);
        return;
    }
    QString text = view.toString();
    if (tilde) {
        if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
            CRToTilde(text);
        if (!NeedsQuotes(QStringView(text), delimiter)) {
            out.Append(QStringView(text));
            return;
        }
        text.replace(QLatin1Char('"'), QLatin1String("\"\""));
        text = QLatin1Char('"') + text + QLatin1Char('"');
    } else {
        QuoteText(text);
    }
    out.Append(QStringView(text));
}

// The extent of the next record, quotes taken into account, for counting delimiters.
std::string_view NextRawRecord(std::string_view text, std::size_t& pos)
{
    const std::size_t start = pos;
    bool quoted = false;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\r' || c == '\n'))
            break;
        ++pos;
    }
    const std::string_view record = text.substr(start, pos - start);
    if (pos < text.size() && text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n')
        ++pos;
    if (pos < text.size())
        ++pos;
    return record;
}

std::size_t CountOutsideQuotes(std::string_view record, char c)
{
    std::size_t count = 0;
    bool quoted = false;
    for (char ch : record) {
        if (ch == '"')
            quoted = !quoted;
        else if (ch == c && !quoted)
            ++count;
    }
    return count;
}

// The first candidate found as often in the first record as in the second (or in the first
// alone when there is one), and more often than any earlier candidate; 0 when none is.
char DetectDelimiter(std::string_view text)
{
    std::size_t pos = 0;
    const std::string_view first = NextRawRecord(text, pos);
    const bool hasSecond = pos < text.size();
    const std::string_view second = hasSecond ? NextRawRecord(text, pos) : std::string_view();
    constexpr std::array<char, 5> kCandidates = {',', ';', '#', '\t', '|'};
    char found = 0;
    std::size_t best = 0;
    for (char c : kCandidates) {
        const std::size_t count = CountOutsideQuotes(first, c);
        if (count > best && (!hasSecond || CountOutsideQuotes(second, c) == count)) {
            found = c;
            best = count;
        }
    }
    return found;
}

// A field as a cell text: ~ and ^ of the tilde form, line breaks of a quoted field as CR LF.
QString CellFromField(const zebgrid::CsvScanner::Field& field, bool tilde)
{
    QString text = zebgrid::FromUtf8(field.text);
    if (tilde) {
        if (text == QLatin1String("^"))
            return {};
        TildeToCRLF(text);
    } else if (field.lineBreak) {
        QString out;
        out.reserve(text.size() + 8);
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == QLatin1Char('\n') && (i == 0 || text[i - 1] != QLatin1Char('\r')))
                out += QLatin1Char('\r');
            out += text[i];
        }
        return out;
    }
    return text;
}

}  // namespace

void TZebStringGrid::SaveToCSV(const QString& FileName) { WriteCSV(FileName, false); }

void TZebStringGrid::LoadFromCSV(const QString& FileName) { ReadCSV(FileName, false); }

void TZebStringGrid::WriteCSV(const QString& FileName, bool Append)
{
    // With OEM conversion every character, the delimiter too, stands for the OEM byte it is
    // written as, and the text already in the file is kept as its bytes.
    QString delimiterText(delimiter_.isNull() ? QLatin1Char(',') : delimiter_);
    if (oemConvert_)
        AnsiToOemText(delimiterText);
    const QChar delimiter = delimiterText.at(0);
    const bool tilde = !tildeQuoting_.isNull();
    const int c0 = includeFixedCells_ ? 0 : FixedCols();
    const int r0 = includeFixedCells_ ? 0 : FixedRows();
    std::string before;
    if (Append) {
        std::error_code ec;
        if (std::filesystem::exists(zebgrid::FilePath(FileName), ec)) {
            const std::string bytes = rtl::ReadFileBytes(zebgrid::FilePath(FileName));
            before = oemConvert_ ? rtl::Windows1252ToUtf8(bytes) : rtl::DecodeAnsiText(bytes);
        }
        if (!before.empty() && before.back() != '\n' && before.back() != '\r')
            before += "\r\n";
    }
    std::vector<int> reals;
    for (int c = c0; c < ColCount(); ++c)
        reals.push_back(ColToReal(c));
    TextFileWriter::Write(
        FileName,
        [&](TextFileWriter& out) {
            out.AppendUtf8(before);
            for (int r = r0; r < RowCount(); ++r) {
                const vcl::TStringGridRow& row = StoredRow(r);
                bool firstField = true;
                for (int real : reals) {
                    if (!firstField)
                        out.Append(QStringView(&delimiter, 1));
                    firstField = false;
                    if (oemConvert_) {
                        QString text = row.Text(real);
                        AnsiToOemText(text);
                        AppendField(out, QStringView(text), delimiter, tilde);
                    } else {
                        row.ViewText(real, [&](auto text) { AppendField(out, text, delimiter, tilde); });
                    }
                }
                out.AppendAscii("\r\n");
            }
        },
        oemConvert_ ? TextFileWriter::TBytes::Oem : TextFileWriter::TBytes::Ansi);
}

void TZebStringGrid::ReadCSV(const QString& FileName, bool Insert)
{
    EditorChangeScope editorScope(*this);
    // Steps: 1. read the whole file (a failure leaves the grid as it was); 2. the delimiter,
    // detected unless one is set; 3. count records and fields; 4. size the grid; 5. the cells.
    std::string bytes;
    try {
        bytes = rtl::ReadFileBytes(zebgrid::FilePath(FileName));
    } catch (const rtl::EInOutError&) {
        throw EZebGridError("File " + FileName.toStdString() + " not found");
    }
    const std::string text = oemConvert_ ? rtl::OemToChar(bytes) : rtl::DecodeAnsiText(bytes);
    bytes = std::string();

    std::string delimiter;
    if (!delimiter_.isNull()) {
        AppendUtf8(delimiter, QStringView(&delimiter_, 1));
    } else if (const char detected = DetectDelimiter(text)) {
        delimiter = detected;
    }
    const bool tilde = !tildeQuoting_.isNull();
    const int c0 = Insert || includeFixedCells_ ? 0 : FixedCols();
    const int r0 = Insert || includeFixedCells_ ? 0 : FixedRows();

    int records = 0;
    int fieldsMax = 0;
    {
        zebgrid::CsvScanner scanner(text, delimiter);
        int fields = 0;
        const auto countField = [&](const zebgrid::CsvScanner::Field&) { ++fields; };
        while (scanner.ReadRecord(countField)) {
            ++records;
            fieldsMax = std::max(fieldsMax, fields);
            fields = 0;
        }
    }
    if (records == 0) {
        if (!Insert)
            SetRowCount(r0);
        return;
    }

    UpdateGuard update(*this);
    StretchHold hold(*this);
    const int firstRow = Insert ? RowCount() : r0;
    if (ColCount() < c0 + fieldsMax)
        SetColCount(c0 + fieldsMax);
    SetRowCount(firstRow + records);
    std::vector<int> reals;
    for (int n = 0; n < fieldsMax; ++n)
        reals.push_back(ColToReal(c0 + n));

    // A record's cells are stored from its last column on, so that a row's cells take one
    // allocation instead of growing column by column.
    zebgrid::CsvScanner scanner(text, delimiter);
    std::vector<QString> fields;
    const auto takeField = [&](const zebgrid::CsvScanner::Field& field) {
        fields.push_back(CellFromField(field, tilde));
    };
    for (int row = firstRow; scanner.ReadRecord(takeField); ++row) {
        for (std::size_t n = fields.size(); n-- > 0;)
            setCellText(reals[n], row, fields[n]);
        fields.clear();
    }
}

}  // namespace zebgrid
