// TZebStringGrid: the cell text file and the fixed-width text.
//
// Cell text file, CR LF lines:
//   columns "," rows                 real columns and display rows, counted from (c0, r0)
//   "cw " column "," width           one per real column, hidden ones included
//   column "," row "," text          one per non-empty cell, by real column; CR as TAB, LF as BS
// Cells are stored by real column on both sides, so hidden columns come back where they were.
#include "grid/ZebGrid.h"

#include "grid/ZebGridText.h"
#include "grid/ZebUtil.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextFile.h"
#include "platform/vcl/AppServices.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zebgrid {

void AppendUtf8(std::string& out, QStringView text)
{
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    // ASCII, the usual case, straight into the string's room.
    std::size_t at = out.size();
    out.resize(at + std::size_t(end - p));
    while (p < end && *p < 0x80)
        out[at++] = char(*p++);
    out.resize(at);
    while (p < end) {
        char32_t cp = *p++;
        if (cp < 0x80) {
            out += char(cp);
            continue;
        }
        if (cp >= 0xD800 && cp < 0xDC00 && p < end && *p >= 0xDC00 && *p < 0xE000)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (*p++ - 0xDC00);
        else if (cp >= 0xD800 && cp < 0xE000)
            cp = 0xFFFD;
        rtl::AppendUtf8(out, cp);
    }
}

std::string ReadGridTextFile(const QString& fileName)
{
    std::string bytes;
    try {
        bytes = rtl::ReadFileBytes(FilePath(fileName));
    } catch (const rtl::EInOutError&) {
        throw EZebGridError("File " + fileName.toStdString() + " not found");
    }
    return rtl::DecodeAnsiText(bytes);
}

void WriteGridTextFile(const QString& fileName, std::string_view utf8)
{
    // ASCII text is the same in both encodings: no second copy of a large file.
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; });
    rtl::WriteFileAtomic(FilePath(fileName), ascii ? utf8 : std::string_view(rtl::EncodeAnsiText(utf8).bytes));
}

TextFileWriter::TextFileWriter(rtl::AtomicFileWriter& file, bool utf8) : file_(file), utf8_(utf8)
{
    buffer_.resize(std::size_t(1) << 18);
}

void TextFileWriter::Write(const QString& fileName, const std::function<void(TextFileWriter&)>& produce, TBytes bytes)
{
    rtl::AtomicFileWriter file(FilePath(fileName));
    bool utf8 = true;
    try {
        TextFileWriter writer(file, false);
        produce(writer);
        writer.flush();
        // Windows-1252 bytes that would read back as UTF-8 ("Ã©") must be UTF-8 themselves;
        // OEM bytes are read as OEM bytes, whatever they look like.
        utf8 = bytes == TBytes::Ansi && writer.lookalike_.ReadsAsUtf8();
    } catch (const Misfit&) {
    }
    if (utf8) {
        file.Restart();
        TextFileWriter writer(file, true);
        produce(writer);
        writer.flush();
    }
    file.Commit();
}

char* TextFileWriter::room(std::size_t bytes)
{
    if (used_ + bytes > buffer_.size()) {
        flush();
        if (bytes > buffer_.size())
            buffer_.resize(bytes);
    }
    return buffer_.data() + used_;
}

void TextFileWriter::flush()
{
    const std::string_view bytes(buffer_.data(), used_);
    if (!utf8_)
        lookalike_.Feed(bytes);
    else if (!started_ && rtl::NeedsUtf8Mark(bytes))
        file_.Write(rtl::kUtf8Mark);  // the reader drops one mark: the text keeps its own
    started_ = true;
    file_.Write(bytes);
    used_ = 0;
}

void TextFileWriter::Append(QLatin1String text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = std::size_t(text.size());
    char* out = room(utf8_ ? 2 * n : n);
    char* const start = out;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char b = p[i];
        if (b < 0x80 || (b >= 0xA0 && !utf8_)) {
            *out++ = char(b);
        } else if (utf8_) {
            *out++ = char(0xC0 | (b >> 6));
            *out++ = char(0x80 | (b & 0x3F));
        } else {
            const int byte = rtl::Windows1252Byte(b);
            if (byte < 0)
                throw Misfit();
            *out++ = char(byte);
        }
    }
    used_ += std::size_t(out - start);
}

void TextFileWriter::Append(QStringView text)
{
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    char* out = room(3 * std::size_t(text.size()));
    char* const start = out;
    while (p < end) {
        char32_t cp = *p++;
        if (cp < 0x80) {
            *out++ = char(cp);
            continue;
        }
        if (cp >= 0xD800 && cp < 0xDC00 && p < end && *p >= 0xDC00 && *p < 0xE000)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (*p++ - 0xDC00);
        else if (cp >= 0xD800 && cp < 0xE000)
            cp = 0xFFFD;
        if (!utf8_) {
            const int byte = rtl::Windows1252Byte(cp);
            if (byte < 0)
                throw Misfit();
            *out++ = char(byte);
        } else if (cp < 0x800) {
            *out++ = char(0xC0 | (cp >> 6));
            *out++ = char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *out++ = char(0xE0 | (cp >> 12));
            *out++ = char(0x80 | ((cp >> 6) & 0x3F));
            *out++ = char(0x80 | (cp & 0x3F));
        } else {  // two UTF-16 units in, four bytes out: within the room asked for
            *out++ = char(0xF0 | (cp >> 18));
            *out++ = char(0x80 | ((cp >> 12) & 0x3F));
            *out++ = char(0x80 | ((cp >> 6) & 0x3F));
            *out++ = char(0x80 | (cp & 0x3F));
        }
    }
    used_ += std::size_t(out - start);
}

void TextFileWriter::AppendAscii(std::string_view text)
{
    std::memcpy(room(text.size()), text.data(), text.size());
    used_ += text.size();
}

void TextFileWriter::AppendUtf8(std::string_view text)
{
    if (utf8_) {
        AppendAscii(text);
        return;
    }
    if (!rtl::FitsWindows1252(text))
        throw Misfit();
    AppendAscii(rtl::Utf8ToWindows1252(text));
}

int CharCount(QStringView text)
{
    int n = 0;
    for (QChar c : text)
        if (!c.isLowSurrogate())
            ++n;
    return n;
}

namespace {

using zebgrid::AppendUtf8;

// The number at the start of text, as far as it is one (0 when it does not start with one).
int LeadingNumber(std::string_view text)
{
    std::int32_t value = 0;
    rtl::Val(text, value);
    return value;
}

// Room the header may claim beyond what the file's own lines name: a grid saved with empty
// columns or rows at its end names them only in its counts.
constexpr int kSpareColumns = 1024;
constexpr int kSpareRows = 1 << 20;
// Widths beyond this are no column a window can show.
constexpr int kMaxColumnWidth = 32767;

struct CellLine {
    int col;
    int row;
    std::string_view text;
};

struct WidthLine {
    int col;
    int width;
};

}  // namespace

void TZebStringGrid::SaveToFile(const QString& FileName)
{
    const int c0 = includeFixedCells_ ? 0 : FixedCols();
    const int r0 = includeFixedCells_ ? 0 : FixedRows();
    const int realCols = RealColCount();
    std::string out;
    out += std::to_string(realCols - c0) + "," + std::to_string(RowCount() - r0) + "\r\n";
    for (int c = 0; c < realCols; ++c) {
        const int width = IsColumnHidden(c) ? hiddenCols_.Value(c) : ColWidths(ColToDisplay(c));
        out += "cw " + std::to_string(c) + "," + std::to_string(width) + "\r\n";
    }
    for (int r = r0; r < RowCount(); ++r) {
        for (int c = c0; c < realCols; ++c) {
            const QString text = cellText(c, r);
            if (text.isEmpty())
                continue;
            out += std::to_string(c) + "," + std::to_string(r) + ",";
            AppendUtf8(out, EncodeLineBreaks(text));
            out += "\r\n";
        }
    }
    zebgrid::WriteGridTextFile(FileName, out);
}

void TZebStringGrid::LoadFromFile(const QString& FileName)
{
    EditorChangeScope editorScope(*this);
    // Read and check everything first: the grid changes only once the file is known good.
    const std::string text = zebgrid::ReadGridTextFile(FileName);
    // Lines end at CR (a lone LF belongs to its line); a file that holds no CR at all had its
    // line ends turned into LF by some tool, and would otherwise load as one line and no cells.
    const std::vector<std::string> lines =
        rtl::SplitLines(text, text.find('\r') == std::string::npos ? rtl::LineBreaks::Any : rtl::LineBreaks::CrLf);
    const auto corrupt = [&] {
        return EZebGridError("File contains no data or corrupt file " + FileName.toStdString());
    };

    bool haveCounts = false;
    int realCols = RealColCount();
    int rows = RowCount();
    if (!lines.empty() && !lines[0].empty()) {
        const std::string_view head = lines[0];
        const std::size_t comma = head.find(',');
        const int cols = LeadingNumber(head.substr(0, comma));
        const int fileRows = comma == std::string_view::npos ? 0 : LeadingNumber(head.substr(comma + 1));
        realCols = cols + (includeFixedCells_ ? 0 : FixedCols());
        rows = fileRows + (includeFixedCells_ ? 0 : FixedRows());
        haveCounts = true;
    }
    if (realCols < 1 || rows < 1)
        throw corrupt();

    std::vector<WidthLine> widths;
    std::vector<CellLine> cells;
    int lastCol = -1, lastRow = -1;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.substr(0, 2) == "cw") {
            const std::string_view rest = line.size() > 3 ? line.substr(3) : std::string_view();
            const std::size_t comma = rest.find(',');
            if (comma == std::string_view::npos)
                continue;
            const int col = LeadingNumber(rest.substr(0, comma));
            const int width = LeadingNumber(rest.substr(comma + 1, 255));
            widths.push_back({col, width});
            lastCol = std::max(lastCol, col);
            continue;
        }
        const std::size_t first = line.find(',');
        if (first == std::string_view::npos)
            continue;
        const std::size_t second = line.find(',', first + 1);
        if (second == std::string_view::npos)
            continue;
        const int col = LeadingNumber(line.substr(0, first));
        const int row = LeadingNumber(line.substr(first + 1, second - first - 1));
        cells.push_back({col, row, line.substr(second + 1)});
        lastCol = std::max(lastCol, col);
        lastRow = std::max(lastRow, row);
    }
    // The counts must fit what the file names, so a damaged header cannot make the grid
    // allocate millions of lines.
    if (haveCounts &&
        (realCols > std::max(lastCol + 1, 0) + kSpareColumns || rows > std::max(lastRow + 1, 0) + kSpareRows))
        throw corrupt();

    UpdateGuard update(*this);
    StretchHold hold(*this);
    if (haveCounts) {
        SetColCount(std::max(realCols - HiddenColumnCount(), 1));
        SetRowCount(rows);
    }
    const int nowRealCols = RealColCount();
    for (const WidthLine& w : widths) {
        if (w.col < 0 || w.col >= nowRealCols || w.width < 0 || w.width > kMaxColumnWidth)
            continue;
        if (IsColumnHidden(w.col)) {
            hiddenCols_.Remove(w.col);
            hiddenCols_.Add(w.col, w.width);
        } else {
            SetColWidths(ColToDisplay(w.col), w.width);
        }
    }
    for (const CellLine& cell : cells) {
        if (cell.col < 0 || cell.col >= nowRealCols || cell.row < 0 || cell.row >= RowCount())
            continue;
        setCellText(cell.col, cell.row, DecodeLineBreaks(zebgrid::FromUtf8(cell.text), multilinecells_));
    }
}

int TZebStringGrid::MaxColumnTextLength(int ACol)
{
    const int real = ColToReal(ACol);
    int longest = 0;
    for (int r = 0; r < RowCount(); ++r) {
        QString text = cellText(real, r);
        do {
            longest = std::max(longest, zebgrid::CharCount(NextLine(text, multilinecells_)));
        } while (!text.isEmpty());
    }
    return longest;
}

namespace {

// A line piece aligned within w characters (longer pieces stay as they are).
QString AlignPiece(const QString& piece, int w, vcl::TAlignment alignment)
{
    QString s = piece;
    int n = zebgrid::CharCount(s);
    if (alignment == vcl::taRightJustify) {
        if (n < w)
            s.prepend(QString(w - n, QLatin1Char(' ')));
    } else if (alignment == vcl::taCenter) {
        while (n < w) {
            s = QLatin1Char(' ') + s + QLatin1Char(' ');
            n += 2;
        }
    }
    return s;
}

void PadTo(QString& s, int width)
{
    const int n = zebgrid::CharCount(s);
    if (n < width)
        s.append(QString(width - n, QLatin1Char(' ')));
}

}  // namespace

void TZebStringGrid::SaveToASCII(const QString& FileName)
{
    vcl::TWaitCursor wait;
    // Steps: 1. every display column's width w (no cut: a column is as wide as its longest
    // line); 2. per row one line of the first lines, each column w + 1 characters; 3. the
    // continuation lines of the row's multi-line cells, each piece at its column's place.
    const int cols = ColCount();
    std::vector<int> w(cols), start(cols);
    for (int c = 0, x = 0; c < cols; ++c) {
        w[c] = MaxColumnTextLength(c);
        start[c] = x;
        x += w[c] + 1;
    }
    std::string out;
    for (int r = 0; r < RowCount(); ++r) {
        QString line;
        std::vector<QString> more;
        for (int c = 0; c < cols; ++c) {
            const int real = ColToReal(c);
            QString s = cellText(real, r);
            const vcl::TAlignment alignment = GetCellAlignment(real, r);
            if (multilinecells_ && s.contains(QLatin1String("\r\n"))) {
                QString rest = s;
                NextLine(rest, true);
                for (std::size_t i = 0; !rest.isEmpty(); ++i) {
                    if (more.size() <= i)
                        more.emplace_back();
                    PadTo(more[i], start[c]);
                    more[i] += AlignPiece(NextLine(rest, true), w[c], alignment);
                }
            }
            QString first = AlignPiece(NextLine(s, false), w[c], alignment);
            PadTo(first, w[c] + 1);
            line += first;
        }
        AppendUtf8(out, line);
        out += "\r\n";
        for (const QString& m : more) {
            AppendUtf8(out, m);
            out += "\r\n";
        }
    }
    zebgrid::WriteGridTextFile(FileName, out);
}

}  // namespace zebgrid
