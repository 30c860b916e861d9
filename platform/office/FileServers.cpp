// The servers installed by default: a spreadsheet application and a word processor that work on
// files (.xlsx and .xls read, .xlsx and .docx written) inside this process.
//
// Where they differ from the office applications: a new workbook holds no sheet until one is
// added (the first is added when a sheet is asked for); a workbook opened from a file is never
// written back on Close (Close(true) raises); a document holds one table, added at its start.
#include "platform/office/OfficeFiles.h"

#include <algorithm>

namespace office {

namespace {

using files::TSheet;
using files::TStoredCell;

// Turns the parser's false into the exception that callers of a server expect, so the sheet's
// methods work only with valid, ordered corners.
TRangeAddress range(const QString& address)
{
    TRangeAddress r;
    if (!ParseRangeAddress(address, r))
        throw EOleException("Range(" + address.toStdString() + ") is no range");
    return r;
}

class TFileSheet : public TWorksheet {
public:
    // SetRangeValue stores only cells that hold something and keeps them sorted by row, then
    // column.
    TSheet Data;

    QString UsedRangeAddress() override { return Data.UsedRangeAddress(); }
    TValueArray RangeValue(const QString& address) override { return Data.Values(range(address)); }
    void SetRangeValue(const QString& address, const TValueArray& values) override
    {
        const TRangeAddress r = range(address);
        // The product is taken in long long because an accepted address can exceed an int:
        // A1:ZZZ9999999 has about 1.8e11 cells. The check comes before the erase, so a refused
        // call leaves the sheet as it was.
        if (static_cast<long long>(r.Rows()) * r.Columns() > files::kMaxRangeCells)
            throw EOleException("Range(" + address.toStdString() + ") has too many cells");
        auto inside = [&](const TStoredCell& c) {
            return c.Row >= r.FirstRow && c.Row <= r.LastRow && c.Column >= r.FirstColumn && c.Column <= r.LastColumn;
        };
        // Clearing the whole range first prevents two entries for one cell, and also empties the
        // cells that a smaller array does not reach.
        Data.Cells.erase(std::remove_if(Data.Cells.begin(), Data.Cells.end(), inside), Data.Cells.end());
        // Like the office application: the array fills the range; cells beyond the array stay empty.
        for (std::size_t i = 0; i < values.size() && i < std::size_t(r.Rows()); ++i)
            for (std::size_t j = 0; j < values[i].size() && j < std::size_t(r.Columns()); ++j) {
                const TCellValue& v = values[i][j];
                // Empty values and empty text are not stored; since the old cell is already gone,
                // writing one clears the cell.
                if (v.Kind == TCellValue::TKind::Empty || (v.Kind == TCellValue::TKind::Text && v.Text.isEmpty()))
                    continue;
                // The array counts from 0 and the sheet from 1: for B2:C3, values[1][0] lands in
                // row 3, column 2.
                Data.Cells.push_back({r.FirstRow + int(i), r.FirstColumn + int(j), v});
            }
        // New cells were appended at the end, whatever their place, so the order over old and new
        // cells has to be restored.
        std::stable_sort(Data.Cells.begin(), Data.Cells.end(), [](const TStoredCell& a, const TStoredCell& b) {
            return a.Row != b.Row ? a.Row < b.Row : a.Column < b.Column;
        });
    }
};

class TFileWorkbook : public TWorkbook {
public:
    TFileWorkbook() = default;
    // The sheet read from a file becomes the workbook's only sheet, at index 0, where active_
    // already points.
    explicit TFileWorkbook(TSheet sheet)
    {
        sheets_.push_back(std::make_unique<TFileSheet>());
        sheets_.back()->Data = std::move(sheet);
    }
    TWorksheet& ActiveSheet() override
    {
        // Asking for the active sheet can therefore change the workbook: an empty one gains a
        // sheet.
        if (sheets_.empty())
            return WorkSheetsAdd();
        return *sheets_[active_];
    }
    TWorksheet& WorkSheetsAdd() override
    {
        sheets_.push_back(std::make_unique<TFileSheet>());
        active_ = sheets_.size() - 1;
        return *sheets_.back();
    }
    void SaveAs(const QString& fileName) override
    {
        // The pointers are borrowed from sheets_ and serve only for the call below; the sheets go
        // out in the order they were added, with the index of the active one.
        std::vector<const TSheet*> sheets;
        for (const auto& sheet : sheets_)
            sheets.push_back(&sheet->Data);
        files::WriteXlsx(fileName, sheets, active_);
    }
    void Close(bool saveChanges) override
    {
        // Raised before anything is dropped, so after a refused Close(true) the sheets are still
        // there and can be saved with SaveAs.
        if (saveChanges)
            throw EOleException("Close: a workbook is saved with SaveAs");
        // This destroys the sheets, so references from ActiveSheet or WorkSheetsAdd end here. The
        // workbook object itself stays with the server until Quit.
        sheets_.clear();
        active_ = 0;
    }

private:
    // Each sheet is held by pointer so that references handed out stay valid when the vector
    // grows.
    std::vector<std::unique_ptr<TFileSheet>> sheets_;
    std::size_t active_ = 0;
};

class TFileSpreadsheetServer : public TSpreadsheetServer {
public:
    TWorkbook& WorkBooksOpen(const QString& fileName) override
    {
        // The file is read before the list changes: if reading raises, no workbook is added.
        books_.push_back(std::make_unique<TFileWorkbook>(files::ReadWorkbook(fileName)));
        return *books_.back();
    }
    TWorkbook& WorkBooksAdd() override
    {
        books_.push_back(std::make_unique<TFileWorkbook>());
        return *books_.back();
    }
    // Destroys the workbooks, and with them every reference the server has handed out; unsaved
    // content is lost without a message.
    void Quit() override { books_.clear(); }

private:
    std::vector<std::unique_ptr<TFileWorkbook>> books_;
};

class TFileTable : public TWordTable {
public:
    files::TDocxTable Table;

    // Text is added after what the cell already holds, so repeated calls build it up. Line breaks
    // in it become separate paragraphs when WriteDocx writes the cell.
    void CellInsertAfter(int row, int column, const QString& text) override { cell(row, column).Text += text; }
    void CellSetAlignment(int row, int column, TParagraphAlignment alignment) override
    {
        cell(row, column).Alignment = alignment;
    }

private:
    // Both cell methods go through this check, so a row or column of 0, or one past the end,
    // raises instead of reaching outside Cells.
    files::TDocxTable::TCell& cell(int row, int column)
    {
        if (row < 1 || row > Table.Rows || column < 1 || column > Table.Columns)
            throw EOleException("Cell(" + std::to_string(row) + ", " + std::to_string(column) +
                                ") is outside the table");
        return Table.At(row, column);
    }
};

class TFileDocument : public TWordDocument {
public:
    TWordTable& TablesAdd(int start, int end, int numRows, int numColumns) override
    {
        // The checks run before table_ is set, so a refused call leaves the document without a
        // table and a corrected call can follow.
        if (table_)
            throw EOleException("Tables.Add: this document holds one table");
        if (start != 0 || end != 0)
            throw EOleException("Tables.Add: a table is added at the start of the document");
        // The product is taken in long long, since a large row count times the columns can exceed
        // an int. The lower bounds also keep the width division in WriteDocx away from zero
        // columns.
        if (numRows < 1 || numColumns < 1 || numColumns > 63 ||
            static_cast<long long>(numRows) * numColumns > files::kMaxRangeCells)
            throw EOleException("Tables.Add: a table of " + std::to_string(numRows) + " rows and " +
                                std::to_string(numColumns) + " columns cannot be made");
        table_ = std::make_unique<TFileTable>();
        table_->Table.Rows = numRows;
        table_->Table.Columns = numColumns;
        // One default cell for each position, row after row, as WriteDocx indexes them: with 3
        // columns, row 2, column 1 is element 3.
        table_->Table.Cells.resize(std::size_t(numRows) * std::size_t(numColumns));
        return *table_;
    }
    void SaveAs(const QString& fileName) override
    {
        // Until TablesAdd has succeeded there is nothing to write. Saving does not change the
        // table, so a document can be filled further and saved again.
        if (!table_)
            throw EOleException("SaveAs: the document holds no table");
        files::WriteDocx(fileName, table_->Table);
    }

private:
    std::unique_ptr<TFileTable> table_;
};

class TFileWordServer : public TWordServer {
public:
    TWordDocument& DocumentsAdd() override
    {
        documents_.push_back(std::make_unique<TFileDocument>());
        return *documents_.back();
    }
    // Ends the life of the documents and their tables; as with the spreadsheet server, save before
    // calling it.
    void Quit() override { documents_.clear(); }

private:
    std::vector<std::unique_ptr<TFileDocument>> documents_;
};

class TFileServers : public TServerFactory {
public:
    std::unique_ptr<TSpreadsheetServer> CreateSpreadsheetServer(const QString& className) override
    {
        // Case does not matter, so "Excel.Application" works too. Another name gives nullptr
        // rather than an exception, and the caller has to test for it.
        if (className.compare(QLatin1String("excel.application"), Qt::CaseInsensitive) != 0)
            return nullptr;
        // Each call makes an independent server with its own workbooks.
        return std::make_unique<TFileSpreadsheetServer>();
    }
    std::unique_ptr<TWordServer> CreateWordServer(const QString& className) override
    {
        if (className.compare(QLatin1String("word.application"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return std::make_unique<TFileWordServer>();
    }
};

}  // namespace

TServerFactory& FileServers()
{
    // Built on first use and kept until the program ends, so the returned reference can be held;
    // the factory has no state of its own to share between callers.
    static TFileServers servers;
    return servers;
}

}  // namespace office
