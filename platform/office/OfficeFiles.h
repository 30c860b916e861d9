// The file formats behind the file servers: spreadsheets read from .xlsx and legacy .xls, written
// as .xlsx; word-processor tables written as .docx. Internal to platform/office (and its tests).
//
// Readers keep a sheet sparse (only the cells that hold a value), so a file naming a far cell
// costs nothing until a range is asked for. Every failure raises EOleException: FileNotFound for
// a file that is not there or cannot be read, NotADocument for one that is no workbook at all
// (not a zip or BIFF file, a zip without a workbook, damaged XML or records), Failed otherwise.
#pragma once

#include "platform/office/Automation.h"

#include <string>
#include <vector>

struct zip;  // libzip's archive

namespace office::files {

// A sheet's cells in row, then column order (1-based).
struct TStoredCell {
    int Row = 0, Column = 0;
    TCellValue Value;
};

struct TSheet {
    std::vector<TStoredCell> Cells;
    // "$A$1:$C$4": from the first to the last row and column that hold a value ("$A$1" when none).
    QString UsedRangeAddress() const;
    // The values of a range (empty where the sheet holds nothing). Raises EOleException for a
    // range of more cells than kMaxRangeCells.
    TValueArray Values(const TRangeAddress& range) const;
};

// The most cells one range read or write may hold (a grid of 16 million cells).
inline constexpr long long kMaxRangeCells = 1LL << 24;

// Number format `id` (with its code, when the file gives one) shows a date or a time.
bool IsDateFormat(int id, const QString& code);
// A number in a date format: a date (TDateTime) of a spreadsheet's day number in the 1900 or
// 1904 system, or the number itself when it names no day of years 1 to 9999 (a negative
// number, one far out of range, NaN).
TCellValue DateOrNumber(double serial, bool date1904);
// "#DIV/0!" for a spreadsheet error code (0x07).
QString ErrorCodeText(int code);

// What is wrong with a file that holds no readable workbook. FileProblem raises EOleException
// (NotADocument) whose text names the file and says it: "<file>: not a spreadsheet file",
// "<file>: damaged: <detail>", "<file>: this format is not supported: <detail>".
enum class TFileProblem { NotASpreadsheet, Damaged, Unsupported };
[[noreturn]] void FileProblem(const QString& fileName, TFileProblem problem, const std::string& detail = {});
// FileProblem(fileName, TFileProblem::Damaged, detail), which every reader raises on bad content.
[[noreturn]] void Damaged(const QString& fileName, const std::string& detail);

// Raises EOleException (FileNotFound) when the file cannot be opened for reading.
void CheckReadable(const QString& fileName);

// The active sheet of a workbook: .xlsx (zip) or .xls (BIFF in a compound file), told apart by
// their first bytes, not by the name.
TSheet ReadWorkbook(const QString& fileName);
TSheet ReadXlsx(const QString& fileName);
TSheet ReadXls(const QString& fileName);
// The active worksheet of .xls bytes: a compound file holding a BIFF5/BIFF8 workbook, or a bare
// BIFF2-4 worksheet or BIFF4 workbook; fileName only names the file in messages.
TSheet ReadXlsBytes(const QString& fileName, const std::string& bytes);
// The file starts as a bare BIFF2-4 stream does (its first record a BOF).
bool IsBareBiff(const QByteArray& start);

// Sheets of values as an .xlsx file (the one at `active` selected), replacing the file only once
// it is complete.
void WriteXlsx(const QString& fileName, const std::vector<const TSheet*>& sheets, std::size_t active);

// A document holding one table; each cell's lines become paragraphs of its alignment.
struct TDocxTable {
    int Rows = 0, Columns = 0;
    struct TCell {
        QString Text;
        TParagraphAlignment Alignment = wdAlignParagraphLeft;
    };
    std::vector<TCell> Cells;  // Rows x Columns, by row
    TCell& At(int row, int column)
    {
        return Cells[std::size_t(row - 1) * std::size_t(Columns) + std::size_t(column - 1)];
    }
};
void WriteDocx(const QString& fileName, const TDocxTable& table);

// A zip archive open for reading (libzip). Entries are found by exact name.
class TZipReader {
public:
    // Raises EOleException: FileNotFound when the file cannot be read, NotADocument when it is
    // no zip archive.
    explicit TZipReader(const QString& fileName);
    ~TZipReader();
    TZipReader(const TZipReader&) = delete;
    TZipReader& operator=(const TZipReader&) = delete;
    bool Has(const std::string& entry) const;
    // The entry's bytes; raises EOleException (NotADocument) when it is missing, damaged or
    // larger than `limit`.
    std::string Read(const std::string& entry, std::size_t limit) const;

private:
    ::zip* zip_;
    QString fileName_;
};

// The bytes of a zip archive holding the entries in order (deflated).
std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace office::files
