// The office automation servers a component remote-controls: a spreadsheet application and a
// word processor, reached by name as `CreateOleObject("excel.application")` /
// `CreateOleObject("word.application")` reached them on Windows.
//
// Replaces late-bound OLE automation (IDispatch calls by member name). Each automation member a
// caller uses is one virtual call here, named after the member, so a call sequence reads as a
// sequence of automation calls. The servers installed by default work on files (FileServers.cpp): .xlsx read and
// written, legacy .xls read, .docx written; nothing runs in another process. Tests install
// TRecordingServers (RecordingServers.h) to see the calls and make any of them fail.
//
//   auto excel = office::CreateSpreadsheetServer("excel.application");   // nullptr: none
//   office::TWorkbook& book = excel->WorkBooksOpen(file);
//   office::TWorksheet& sheet = book.ActiveSheet();
//   QString used = sheet.UsedRangeAddress();               // "$A$1:$D$10"
//   office::TValueArray values = sheet.RangeValue("A1:D10");
//   book.Close(false);
//   excel->Quit();
//
// A server reports a failure by raising EOleException (the automation exception).
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <QString>
#include <memory>
#include <vector>

namespace office {

// A failure the server reports during a call. Reason tells a caller what the server could not do.
class EOleException : public rtl::Exception {
public:
    enum class TReason {
        Failed,        // the call failed (a file that cannot be written, a value too long, ...)
        FileNotFound,  // the file to open is not there or cannot be read
        NotADocument,  // the file is no document this server can open at all
    };
    explicit EOleException(std::string message, TReason reason = TReason::Failed)
        : Exception(std::move(message)), reason_(reason)
    {}
    TReason Reason() const noexcept { return reason_; }

private:
    TReason reason_;
};

// One value of a spreadsheet range, as the automation variant carries it.
struct TCellValue {
    enum class TKind { Empty, Number, Boolean, Text, Date, Error };
    TKind Kind = TKind::Empty;
    double Number = 0;  // Number; Date as days since 30 Dec 1899 (the class library's TDateTime)
    bool Boolean = false;
    QString Text;  // Text; Error holds its code ("#DIV/0!")

    static TCellValue FromText(const QString& text) { return {TKind::Text, 0, false, text}; }
    static TCellValue FromNumber(double number) { return {TKind::Number, number, false, {}}; }
    static TCellValue FromDate(double days) { return {TKind::Date, days, false, {}}; }
    static TCellValue FromBoolean(bool value) { return {TKind::Boolean, 0, value, {}}; }
    static TCellValue FromError(const QString& code) { return {TKind::Error, 0, false, code}; }
    bool operator==(const TCellValue& other) const = default;
};

// Values of a range by row, then column (the automation array's (1, 1) is [0][0]).
using TValueArray = std::vector<std::vector<TCellValue>>;

// The platform's variant-to-text conversion: numbers and dates through the format settings
// ("1,5", "17/12/2026 10:30"), booleans as "True"/"False", empty as "".
QString VarToStr(const TCellValue& value, const rtl::TFormatSettings& settings = rtl::FormatSettings());

class TWorksheet {
public:
    virtual ~TWorksheet() = default;
    // UsedRange.Address: the absolute address of the used cells ("$A$1:$C$4", "$B$2" for one).
    virtual QString UsedRangeAddress() = 0;
    // Range(address).Value: the values of a range in A1 notation ("A1:C4").
    virtual TValueArray RangeValue(const QString& address) = 0;
    // Range(address).Value := values (as many rows and columns as the range has).
    virtual void SetRangeValue(const QString& address, const TValueArray& values) = 0;
};

class TWorkbook {
public:
    virtual ~TWorkbook() = default;
    virtual TWorksheet& ActiveSheet() = 0;
    // WorkSheets.Add: a new sheet, which becomes the active one.
    virtual TWorksheet& WorkSheetsAdd() = 0;
    virtual void SaveAs(const QString& fileName) = 0;
    virtual void Close(bool saveChanges) = 0;
};

class TSpreadsheetServer {
public:
    virtual ~TSpreadsheetServer() = default;
    // WorkBooks.Open(file) and WorkBooks.Add; the workbook lives as long as the server.
    virtual TWorkbook& WorkBooksOpen(const QString& fileName) = 0;
    virtual TWorkbook& WorkBooksAdd() = 0;
    virtual void Quit() = 0;
};

// Paragraph alignments of the word processor.
enum TParagraphAlignment { wdAlignParagraphLeft = 0, wdAlignParagraphCenter = 1, wdAlignParagraphRight = 2 };

class TWordTable {
public:
    virtual ~TWordTable() = default;
    // Cell(row, column).Range.InsertAfter(text); rows and columns from 1.
    virtual void CellInsertAfter(int row, int column, const QString& text) = 0;
    // Cell(row, column).Range.ParagraphFormat.Alignment := alignment.
    virtual void CellSetAlignment(int row, int column, TParagraphAlignment alignment) = 0;
};

class TWordDocument {
public:
    virtual ~TWordDocument() = default;
    // Tables.Add(Range(start, end), numrows, numcolumns); the table lives as long as the document.
    virtual TWordTable& TablesAdd(int start, int end, int numRows, int numColumns) = 0;
    virtual void SaveAs(const QString& fileName) = 0;
};

class TWordServer {
public:
    virtual ~TWordServer() = default;
    // Documents.Add; the document lives as long as the server.
    virtual TWordDocument& DocumentsAdd() = 0;
    virtual void Quit() = 0;
};

// Creates servers by their class name; nullptr when no server of that name is installed.
class TServerFactory {
public:
    virtual ~TServerFactory() = default;
    virtual std::unique_ptr<TSpreadsheetServer> CreateSpreadsheetServer(const QString& className) = 0;
    virtual std::unique_ptr<TWordServer> CreateWordServer(const QString& className) = 0;
};

// CreateOleObject for the two kinds of server, through the installed factory.
std::unique_ptr<TSpreadsheetServer> CreateSpreadsheetServer(const QString& className);
std::unique_ptr<TWordServer> CreateWordServer(const QString& className);

// The factory of the file servers ("excel.application", "word.application").
TServerFactory& FileServers();

// Installs a factory for the life of this object (tests), then puts the previous one back.
class ScopedServers {
public:
    explicit ScopedServers(TServerFactory& factory);
    ~ScopedServers();
    ScopedServers(const ScopedServers&) = delete;
    ScopedServers& operator=(const ScopedServers&) = delete;

private:
    TServerFactory* previous_;
};

// A1 notation: column letters of a column number (1 = A, 26 = Z, 27 = AA, 703 = AAA) and back
// (0 for text that is no column letters).
QString ColumnLetters(int column);
int ColumnNumber(const QString& letters);

// A cell or range address in A1 notation ("B3", "$A$1:$D$10"): 1-based corners; false when the
// text is no address.
struct TRangeAddress {
    int FirstColumn = 0, FirstRow = 0, LastColumn = 0, LastRow = 0;
    int Columns() const { return LastColumn - FirstColumn + 1; }
    int Rows() const { return LastRow - FirstRow + 1; }
};
bool ParseRangeAddress(const QString& text, TRangeAddress& address);

}  // namespace office
