// Reading the active sheet of a legacy .xls workbook: the compound file container through Debian's
// libgsf, the BIFF records by our own reader, after Microsoft's published description of the
// Excel binary file format ([MS-XLS]) and its BIFF2-5 predecessors.
//
// Steps of ReadXlsBytes:
//   1. the workbook stream: the "Workbook" (BIFF8) or "Book" (BIFF5) stream of a compound file,
//      or the whole file when it is a bare BIFF2-4 stream;
//   2. the globals (BIFF5/8): sheets with their stream offsets, the active tab (WINDOW1), shared
//      strings (SST with its CONTINUE records), number formats and cell styles (which show dates),
//      the 1904 date system, the code page; a password-protected workbook is refused;
//   3. the active worksheet's records from its offset (a bare BIFF2-4 stream: its first
//      worksheet): labels, shared-string labels, numbers, RK and MULRK, booleans and errors,
//      and formulas through their cached results (a string result in the STRING record after
//      the formula); records of embedded charts and other substreams are stepped over.
// Every length and offset is checked against the record or stream that holds it; a file that
// breaks one is damaged, never read past its end.
#include "platform/office/OfficeFiles.h"

#include "platform/rtl/TextCodec.h"
#include "platform/rtl/TextFile.h"
#include "platform/vcl/FileNames.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>

namespace office::files {

namespace {

// BIFF record identifiers.
enum : std::uint16_t {
    kBof2 = 0x0009,
    kBof3 = 0x0209,
    kBof4 = 0x0409,
    kBof = 0x0809,
    kEof = 0x000A,
    kContinue = 0x003C,
    kBoundSheet = 0x0085,
    kWindow1 = 0x003D,
    kSst = 0x00FC,
    kFilePass = 0x002F,
    kFormat2 = 0x001E,
    kFormat = 0x041E,
    kXf2 = 0x0043,
    kXf3 = 0x0243,
    kXf4 = 0x0443,
    kXf = 0x00E0,
    kDateMode = 0x0022,
    kCodePage = 0x0042,
    kInteger2 = 0x0002,
    kNumber2 = 0x0003,
    kLabel2 = 0x0004,
    kBoolErr2 = 0x0005,
    kFormula2 = 0x0006,
    kString2 = 0x0007,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kFormula3 = 0x0206,
    kFormula4 = 0x0406,
    kString = 0x0207,
    kRk = 0x027E,
    kMulRk = 0x00BD,
    kLabelSst = 0x00FD,
    kRString = 0x00D6,
};

// A record shorter than its fields say; reported as damage with the record's place.
struct TShort {};

// Bytes of a record and of the CONTINUE records after it, read across their boundaries. A BIFF8
// string's characters that go on in the next part start that part with a new flags byte.
class TParts {
public:
    explicit TParts(std::vector<std::string_view> parts) : parts_(std::move(parts)) {}

    std::uint8_t U8()
    {
        settle();
        if (part_ >= parts_.size())
            throw TShort();
        return std::uint8_t(parts_[part_][pos_++]);
    }
    std::uint16_t U16() { return std::uint16_t(U8() | (U8() << 8)); }
    std::uint32_t U32() { return std::uint32_t(U16()) | (std::uint32_t(U16()) << 16); }
    double F64()
    {
        const std::uint64_t bits = std::uint64_t(U32()) | (std::uint64_t(U32()) << 32);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    void Skip(std::uint64_t n)
    {
        while (n > 0) {
            settle();
            if (part_ >= parts_.size())
                throw TShort();
            const std::size_t step = std::size_t(std::min<std::uint64_t>(n, parts_[part_].size() - pos_));
            pos_ += step;
            n -= step;
        }
    }
    bool AtEnd()
    {
        settle();
        return part_ >= parts_.size();
    }
    // Characters of a BIFF8 string: 8-bit (Latin-1) or UTF-16LE, switching at each part.
    QString Chars(std::size_t count, bool wide)
    {
        QString text;
        text.reserve(qsizetype(std::min<std::size_t>(count, 1 << 16)));
        while (count > 0) {
            if (pos_ >= parts_[part_].size()) {
                if (part_ + 1 >= parts_.size())
                    throw TShort();
                ++part_;
                pos_ = 0;
                wide = (U8() & 0x01) != 0;
                continue;
            }
            if (wide) {
                if (parts_[part_].size() - pos_ < 2)
                    throw TShort();  // a character cut in two
                const auto* p = reinterpret_cast<const unsigned char*>(parts_[part_].data() + pos_);
                text += QChar(char16_t(p[0] | (p[1] << 8)));
                pos_ += 2;
            } else {
                text += QChar(char16_t(static_cast<unsigned char>(parts_[part_][pos_])));
                ++pos_;
            }
            --count;
        }
        return text;
    }

private:
    // Moves past exhausted parts (not within Chars, whose next part starts with a flags byte).
    void settle()
    {
        while (part_ < parts_.size() && pos_ >= parts_[part_].size()) {
            ++part_;
            pos_ = 0;
        }
    }
    std::vector<std::string_view> parts_;
    std::size_t part_ = 0, pos_ = 0;
};

// One BIFF record in its stream.
struct TRecord {
    std::uint16_t Id = 0;
    std::size_t Offset = 0;  // of the record's header in the stream
    std::string_view Data;
};

class TBiffReader {
public:
    TBiffReader(const QString& fileName, std::string_view stream) : fileName_(fileName), stream_(stream) {}

    TSheet Read(bool bare);

private:
    static std::string hex(std::size_t v)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "0x%zX", v);
        return buf;
    }

    // The record at pos (false at the stream's end).
    bool recordAt(std::size_t pos, TRecord& record) const
    {
        if (pos >= stream_.size())
            return false;
        if (stream_.size() - pos < 4)
            Damaged(fileName_, "the workbook stream ends inside a record header at offset " + hex(pos));
        const auto* p = reinterpret_cast<const unsigned char*>(stream_.data() + pos);
        record.Id = std::uint16_t(p[0] | (p[1] << 8));
        const std::size_t length = std::size_t(p[2] | (p[3] << 8));
        if (stream_.size() - pos - 4 < length)
            Damaged(fileName_, "record " + hex(record.Id) + " at offset " + hex(pos) +
                                   " runs past the end of the workbook stream");
        record.Offset = pos;
        record.Data = stream_.substr(pos + 4, length);
        return true;
    }
    // The record and its CONTINUE records; pos moves past them all.
    TParts withContinues(const TRecord& record, std::size_t& pos) const
    {
        std::vector<std::string_view> parts{record.Data};
        TRecord next;
        while (recordAt(pos, next) && next.Id == kContinue) {
            parts.push_back(next.Data);
            pos = next.Offset + 4 + next.Data.size();
        }
        return TParts(std::move(parts));
    }

    QString bytesText(std::string_view bytes) const
    {
        std::string utf8;
        if (codePage_ != 1252 && rtl::KnowsCodePage(codePage_)) {
            try {
                utf8 = rtl::CodePageToUtf8(bytes, codePage_);
            } catch (const rtl::Exception&) {
                utf8 = rtl::Windows1252ToUtf8(bytes);
            }
        } else {
            utf8 = rtl::Windows1252ToUtf8(bytes);
        }
        return QString::fromStdString(utf8);
    }
    // A string of the record's own version: BIFF8 16-bit length, flags and characters (with
    // rich runs and phonetic data stepped over when `rich`); earlier ones 8- or 16-bit length
    // and bytes of the code page.
    QString string(TParts& in, bool shortLength, bool rich = false) const
    {
        if (biff_ < 8) {
            const std::size_t length = shortLength ? in.U8() : in.U16();
            std::string bytes;
            bytes.reserve(length);
            for (std::size_t i = 0; i < length; ++i)
                bytes += char(in.U8());
            return bytesText(bytes);
        }
        const std::size_t length = shortLength ? in.U8() : in.U16();
        const std::uint8_t flags = in.U8();
        std::size_t runs = 0;
        std::uint32_t extra = 0;
        if (rich && (flags & 0x08))
            runs = in.U16();
        if (rich && (flags & 0x04))
            extra = in.U32();
        QString text = length == 0 ? QString() : in.Chars(length, (flags & 0x01) != 0);
        in.Skip(std::uint64_t(runs) * 4 + extra);
        return text;
    }

    void globalRecord(const TRecord& record, std::size_t& next);
    void cellRecord(const TRecord& record, std::size_t& next, TSheet& sheet);
    // A cell beyond the sheet of the file's version (256 columns; 16 384 rows before BIFF8,
    // 65 536 in it) is damage, not a reason for a grid of thousands of columns.
    void put(TSheet& sheet, int row, int column, TCellValue value) const
    {
        const int rows = biff_ >= 8 ? 65536 : 16384;
        if (row >= rows || column >= 256)
            Damaged(fileName_, "cell " + ColumnLetters(column + 1).toStdString() + std::to_string(row + 1) +
                                   " lies outside the sheet of 256 columns and " + std::to_string(rows) + " rows");
        if (value.Kind == TCellValue::TKind::Text && value.Text.isEmpty())
            return;
        sheet.Cells.push_back({row + 1, column + 1, std::move(value)});
    }
    TCellValue number(double value, int xf) const
    {
        const bool date = xf >= 0 && std::size_t(xf) < xfDates_.size() && xfDates_[std::size_t(xf)];
        return date ? DateOrNumber(value, date1904_) : TCellValue::FromNumber(value);
    }
    // BIFF2 cells carry their number format in their attributes instead of a style.
    TCellValue number2(double value, std::uint8_t formatAttribute) const
    {
        const std::size_t format = formatAttribute & 0x3F;
        const bool date = format < formats2_.size() && IsDateFormat(-1, formats2_[format]);
        return date ? DateOrNumber(value, date1904_) : TCellValue::FromNumber(value);
    }
    static double rk(std::uint32_t v)
    {
        double value = 0;
        if (v & 0x02) {
            value = double(std::int32_t(v) >> 2);
        } else {
            const std::uint64_t bits = std::uint64_t(v & 0xFFFFFFFCu) << 32;
            std::memcpy(&value, &bits, sizeof value);
        }
        return (v & 0x01) ? value / 100 : value;
    }

    QString fileName_;
    std::string_view stream_;
    int biff_ = 8;
    int codePage_ = 1252;
    bool date1904_ = false;
    std::vector<QString> sst_;
    std::map<int, QString> formats_;  // BIFF4-8: by format index
    std::vector<QString> formats2_;   // BIFF2-3: by order
    std::vector<bool> xfDates_;       // by cell style
    struct TPendingString {
        bool waiting = false;
        int row = 0, column = 0;
    } pending_;
};

void TBiffReader::globalRecord(const TRecord& record, std::size_t& next)
{
    TParts in({record.Data});
    switch (record.Id) {
    case kFilePass: FileProblem(fileName_, TFileProblem::Unsupported, "a workbook protected by a password");
    case kDateMode: date1904_ = in.U16() == 1; break;
    case kCodePage: {
        const int page = in.U16();
        codePage_ = page == 1200 || page == 367 || page == 32768 || page == 32769 ? 1252 : page;
        break;
    }
    case kFormat2: formats2_.push_back(string(in, true)); break;
    case kFormat:
        if (biff_ == 4) {
            in.Skip(2);
            formats2_.push_back(string(in, true));
        } else {
            const int id = in.U16();
            formats_[id] = string(in, biff_ < 8);
        }
        break;
    case kXf2: break;  // BIFF2 cells name their format themselves
    case kXf3:
    case kXf4: {
        in.Skip(1);
        const std::size_t format = in.U8();
        xfDates_.push_back(format < formats2_.size() && IsDateFormat(-1, formats2_[format]));
        break;
    }
    case kXf: {
        in.Skip(2);
        const int format = in.U16();
        const auto code = formats_.find(format);
        xfDates_.push_back(IsDateFormat(format, code == formats_.end() ? QString() : code->second));
        break;
    }
    case kSst: {
        TParts strings = withContinues(record, next);
        strings.U32();  // total uses
        const std::uint32_t unique = strings.U32();
        sst_.reserve(std::min<std::size_t>(unique, record.Data.size()));
        // Some writers count wrong: the strings end where the records end, but never inside one.
        for (std::uint32_t i = 0; i < unique && !strings.AtEnd(); ++i)
            sst_.push_back(string(strings, false, true));
        break;
    }
    default: break;
    }
}

void TBiffReader::cellRecord(const TRecord& record, std::size_t& next, TSheet& sheet)
{
    TParts in({record.Data});
    const bool cell = record.Id == kInteger2 || record.Id == kNumber2 || record.Id == kLabel2 ||
                      record.Id == kBoolErr2 || record.Id == kFormula2 || record.Id == kNumber || record.Id == kLabel ||
                      record.Id == kBoolErr || record.Id == kFormula3 || record.Id == kFormula4 || record.Id == kRk ||
                      record.Id == kLabelSst || record.Id == kRString;
    if (record.Id == kMulRk) {
        pending_.waiting = false;
        const int row = in.U16(), first = in.U16();
        if (record.Data.size() < 6 || (record.Data.size() - 6) % 6 != 0)
            Damaged(fileName_, "MULRK record at offset " + hex(record.Offset) + " has a length of " +
                                   std::to_string(record.Data.size()));
        const std::size_t count = (record.Data.size() - 6) / 6;
        for (std::size_t i = 0; i < count; ++i) {
            const int xf = in.U16();
            put(sheet, row, first + int(i), number(rk(in.U32()), xf));
        }
        if (in.U16() != first + int(count) - 1)
            Damaged(fileName_, "MULRK record at offset " + hex(record.Offset) + " names the wrong last column");
        return;
    }
    if (record.Id == kString || record.Id == kString2) {
        // A formula's string result: BIFF8 strings may go on in CONTINUE records.
        TParts text = biff_ >= 8 ? withContinues(record, next) : std::move(in);
        const QString value = string(text, record.Id == kString2);
        if (pending_.waiting)
            put(sheet, pending_.row, pending_.column, TCellValue::FromText(value));
        pending_.waiting = false;
        return;
    }
    if (!cell)
        return;
    pending_.waiting = false;
    const bool biff2 = record.Id == kInteger2 || record.Id == kNumber2 || record.Id == kLabel2 ||
                       record.Id == kBoolErr2 || (record.Id == kFormula2 && biff_ == 2);
    const int row = in.U16(), column = in.U16();
    int xf = 0;
    std::uint8_t format2 = 0;
    if (biff2) {
        in.U8();
        format2 = in.U8();
        in.U8();
    } else {
        xf = in.U16();
    }
    const auto numberValue = [&](double v) { return biff2 ? number2(v, format2) : number(v, xf); };
    switch (record.Id) {
    case kInteger2: put(sheet, row, column, numberValue(in.U16())); break;
    case kNumber2:
    case kNumber: put(sheet, row, column, numberValue(in.F64())); break;
    case kRk: put(sheet, row, column, number(rk(in.U32()), xf)); break;
    case kLabel2: put(sheet, row, column, TCellValue::FromText(string(in, true))); break;
    case kLabel:
    case kRString: put(sheet, row, column, TCellValue::FromText(string(in, false))); break;
    case kLabelSst: {
        const std::uint32_t index = in.U32();
        if (index >= sst_.size())
            Damaged(fileName_, "cell " + ColumnLetters(column + 1).toStdString() + std::to_string(row + 1) +
                                   " names shared string " + std::to_string(index) + " of " +
                                   std::to_string(sst_.size()));
        put(sheet, row, column, TCellValue::FromText(sst_[index]));
        break;
    }
    case kBoolErr2:
    case kBoolErr: {
        const std::uint8_t value = in.U8(), isError = in.U8();
        put(sheet, row, column,
            isError ? TCellValue::FromError(ErrorCodeText(value)) : TCellValue::FromBoolean(value != 0));
        break;
    }
    default: {  // a formula: its cached result
        const std::string_view result = record.Data.substr(std::min<std::size_t>(record.Data.size(), biff2 ? 7 : 6));
        if (result.size() < 8)
            throw TShort();
        const auto* r = reinterpret_cast<const unsigned char*>(result.data());
        if (r[6] != 0xFF || r[7] != 0xFF) {
            put(sheet, row, column, numberValue(in.F64()));
            break;
        }
        switch (r[0]) {
        case 0: pending_ = {true, row, column}; break;  // the STRING record follows
        case 1: put(sheet, row, column, TCellValue::FromBoolean(r[2] != 0)); break;
        case 2: put(sheet, row, column, TCellValue::FromError(ErrorCodeText(r[2]))); break;
        default: break;  // an empty string
        }
        break;
    }
    }
}

TSheet TBiffReader::Read(bool bare)
{
    TRecord record;
    if (!recordAt(0, record) || (record.Id != kBof && record.Id != kBof2 && record.Id != kBof3 && record.Id != kBof4))
        FileProblem(fileName_, TFileProblem::NotASpreadsheet, "the workbook stream does not start with a BOF record");
    std::size_t sheetStart = 0;
    try {
        TParts bof({record.Data});
        if (record.Id == kBof2) {
            biff_ = 2;
        } else if (record.Id == kBof3) {
            biff_ = 3;
        } else if (record.Id == kBof4) {
            biff_ = 4;
        } else {
            biff_ = bof.U16() == 0x0600 ? 8 : 5;
        }
        if (bare && biff_ >= 5)
            FileProblem(fileName_, TFileProblem::NotASpreadsheet, "a BIFF5 stream outside a compound file");
        if (!bare && biff_ < 5)
            FileProblem(fileName_, TFileProblem::Unsupported, "a BIFF2-4 stream inside a compound file");

        if (biff_ >= 5) {
            // 2. The globals, up to their EOF.
            struct TSheetEntry {
                std::uint32_t offset;
                int type;
            };
            std::vector<TSheetEntry> sheets;
            int activeTab = 0;
            bool window = false;
            std::size_t pos = record.Data.size() + 4;
            for (;;) {
                if (!recordAt(pos, record))
                    Damaged(fileName_, "the workbook's global records end without their EOF record");
                pos = record.Offset + 4 + record.Data.size();
                if (record.Id == kEof)
                    break;
                if (record.Id == kBoundSheet) {
                    TParts in({record.Data});
                    const std::uint32_t offset = in.U32();
                    in.U8();
                    sheets.push_back({offset, in.U8()});
                } else if (record.Id == kWindow1 && !window) {
                    TParts in({record.Data});
                    in.Skip(10);
                    activeTab = in.U16();
                    window = true;
                } else {
                    globalRecord(record, pos);
                }
            }
            if (sheets.empty())
                Damaged(fileName_, "the workbook lists no sheet");
            // The active tab when it is a worksheet, else the first worksheet.
            std::size_t chosen = std::size_t(activeTab) < sheets.size() ? std::size_t(activeTab) : 0;
            if (sheets[chosen].type != 0) {
                const auto first =
                    std::find_if(sheets.begin(), sheets.end(), [](const TSheetEntry& s) { return s.type == 0; });
                if (first == sheets.end())
                    FileProblem(fileName_, TFileProblem::Unsupported, "a workbook without a worksheet");
                chosen = std::size_t(first - sheets.begin());
            }
            sheetStart = sheets[chosen].offset;
            if (!recordAt(sheetStart, record) || record.Id != kBof)
                Damaged(fileName_, "the active sheet's records do not start at offset " + hex(sheetStart));
        } else {
            // A bare stream: its first worksheet (a BIFF4 workbook's globals come first).
            std::size_t pos = 0;
            for (;;) {
                if (!recordAt(pos, record))
                    Damaged(fileName_, "the stream holds no worksheet");
                if (record.Id == kBof2 || record.Id == kBof3 || record.Id == kBof4) {
                    TParts in({record.Data});
                    in.U16();
                    const std::uint16_t type = record.Data.size() >= 4 ? in.U16() : 0x0010;
                    if (type == 0x0010)
                        break;
                }
                pos = record.Offset + 4 + record.Data.size();
                if (record.Id != kEof && record.Id != kBof2 && record.Id != kBof3 && record.Id != kBof4)
                    globalRecord(record, pos);
            }
            sheetStart = record.Offset;
        }

        // 3. The sheet's cells, up to its own EOF; substreams within it (charts) are stepped over.
        TSheet sheet;
        std::size_t pos = sheetStart;
        int depth = 0;
        for (;;) {
            if (!recordAt(pos, record))
                Damaged(fileName_, "the sheet's records end without their EOF record");
            pos = record.Offset + 4 + record.Data.size();
            if (record.Id == kBof || record.Id == kBof2 || record.Id == kBof3 || record.Id == kBof4) {
                ++depth;
                continue;
            }
            if (record.Id == kEof) {
                if (--depth == 0)
                    break;
                continue;
            }
            if (depth != 1)
                continue;
            if (biff_ < 5)
                globalRecord(record, pos);
            cellRecord(record, pos, sheet);
        }
        // Later records of a cell win; the sheet is kept in row, then column order.
        std::stable_sort(sheet.Cells.begin(), sheet.Cells.end(), [](const TStoredCell& a, const TStoredCell& b) {
            return a.Row != b.Row ? a.Row < b.Row : a.Column < b.Column;
        });
        std::vector<TStoredCell> kept;
        kept.reserve(sheet.Cells.size());
        for (TStoredCell& c : sheet.Cells) {
            if (!kept.empty() && kept.back().Row == c.Row && kept.back().Column == c.Column)
                kept.back() = std::move(c);
            else
                kept.push_back(std::move(c));
        }
        sheet.Cells = std::move(kept);
        return sheet;
    } catch (const TShort&) {
        Damaged(fileName_,
                "record " + hex(record.Id) + " at offset " + hex(record.Offset) + " is shorter than its fields");
    }
}

struct TGObjectUnref {
    void operator()(void* object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <typename T>
using TGPtr = std::unique_ptr<T, TGObjectUnref>;

// libgsf reports a damaged container on standard error as well as by its answers; the answers
// become our message, so its own lines are left out while it reads (its domains, and the default
// one some of its files log under).
class TQuietGsf {
public:
    TQuietGsf()
    {
        for (std::size_t i = 0; i < std::size(kDomains); ++i)
            ids_[i] = g_log_set_handler(
                kDomains[i], GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE),
                [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    }
    ~TQuietGsf()
    {
        for (std::size_t i = 0; i < std::size(kDomains); ++i)
            g_log_remove_handler(kDomains[i], ids_[i]);
    }
    TQuietGsf(const TQuietGsf&) = delete;
    TQuietGsf& operator=(const TQuietGsf&) = delete;

private:
    static constexpr const char* kDomains[] = {"libgsf:msole", "libgsf", nullptr};
    guint ids_[std::size(kDomains)] = {};
};

// 1. The workbook stream of a compound file.
std::string workbookStream(const QString& fileName, const std::string& bytes)
{
    static const bool initialised = [] {
        gsf_init();
        return true;
    }();
    (void)initialised;
    const TQuietGsf quiet;
    TGPtr<GsfInput> input(
        gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()), gsf_off_t(bytes.size()), FALSE));
    if (!input)
        Damaged(fileName, "the compound file cannot be read");
    GError* error = nullptr;
    TGPtr<GsfInfile> container(gsf_infile_msole_new(input.get(), &error));
    if (!container) {
        std::string why = error && error->message ? error->message : "no reason given";
        if (error)
            g_error_free(error);
        Damaged(fileName, "the compound file container cannot be read (" + why + ")");
    }
    TGPtr<GsfInput> stream(gsf_infile_child_by_name(container.get(), "Workbook"));
    if (!stream)
        stream.reset(gsf_infile_child_by_name(container.get(), "Book"));
    if (!stream) {
        TGPtr<GsfInput> encrypted(gsf_infile_child_by_name(container.get(), "EncryptedPackage"));
        if (encrypted)
            FileProblem(fileName, TFileProblem::Unsupported, "an encrypted workbook");
        FileProblem(fileName, TFileProblem::NotASpreadsheet, "a compound file without a workbook stream");
    }
    const gsf_off_t size = gsf_input_size(stream.get());
    if (size < 0 || std::uint64_t(size) > bytes.size())
        Damaged(fileName, "the workbook stream is larger than the file");
    std::string data(std::size_t(size), '\0');
    if (size > 0 && !gsf_input_read(stream.get(), std::size_t(size), reinterpret_cast<guint8*>(data.data())))
        Damaged(fileName, "the workbook stream cannot be read whole");
    return data;
}

const char kCompoundMagic[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

}  // namespace

bool IsBareBiff(const QByteArray& start)
{
    if (start.size() < 4)
        return false;
    const int id = std::uint8_t(start[0]) | (std::uint8_t(start[1]) << 8);
    const int length = std::uint8_t(start[2]) | (std::uint8_t(start[3]) << 8);
    return (id == kBof2 || id == kBof3 || id == kBof4) && length >= 4 && length <= 16;
}

TSheet ReadXlsBytes(const QString& fileName, const std::string& bytes)
{
    if (bytes.size() >= 8 && bytes.compare(0, 8, kCompoundMagic, 8) == 0) {
        const std::string stream = workbookStream(fileName, bytes);
        return TBiffReader(fileName, stream).Read(false);
    }
    if (!IsBareBiff(QByteArray::fromRawData(bytes.data(), qsizetype(std::min<std::size_t>(bytes.size(), 4)))))
        FileProblem(fileName, TFileProblem::NotASpreadsheet);
    return TBiffReader(fileName, bytes).Read(true);
}

TSheet ReadXls(const QString& fileName)
{
    CheckReadable(fileName);
    // The compound file's streams are read from memory: a workbook is small beside the memory
    // the grid then needs for its cells.
    std::string bytes;
    try {
        bytes = rtl::ReadFileBytes(vcl::EncodeName(fileName).toStdString());
    } catch (const rtl::EInOutError& e) {
        throw EOleException(rtl::IoErrorText("Cannot read", fileName.toStdString(), e.ErrorCode()),
                            EOleException::TReason::FileNotFound);
    }
    return ReadXlsBytes(fileName, bytes);
}

}  // namespace office::files
