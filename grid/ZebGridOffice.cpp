// TZebStringGrid: reading a spreadsheet into the cells, writing the cells to a spreadsheet or to a
// word-processor table, through the office servers (platform/office).
//
// What a load guarantees:
// - the used range is read from where it starts, wherever that is;
// - the grid changes only once everything was read: a failed load leaves it as it was;
// - on any failure the workbook is closed without saving, the server quits and the cursor comes
//   back;
// - a file the server cannot read as a workbook says what is wrong with it and names it ("<file>:
//   not a spreadsheet file", "<file>: damaged: ...", "<file>: this format is not supported: ...")
//   rather than "Excel OLE server not found".
#include "grid/ZebGrid.h"

#include "grid/ZebUtil.h"
#include "platform/office/Automation.h"
#include "platform/vcl/AppServices.h"

#include <utility>

namespace zebgrid {

namespace {

const QString kExcel = QStringLiteral("excel.application");
const QString kWord = QStringLiteral("word.application");

// Closes the workbook without saving and quits the server when the operation leaves early; a
// failure of either then must not hide the one that ended the operation. A call that failed is
// not made again.
class TServerCleanUp {
public:
    TServerCleanUp(office::TSpreadsheetServer* excel, office::TWordServer* word) : excel_(excel), word_(word) {}
    ~TServerCleanUp()
    {
        try {
            if (book_)
                book_->Close(false);
        } catch (const std::exception&) {
        }
        try {
            if (excel_)
                excel_->Quit();
            if (word_)
                word_->Quit();
        } catch (const std::exception&) {
        }
    }
    TServerCleanUp(const TServerCleanUp&) = delete;
    TServerCleanUp& operator=(const TServerCleanUp&) = delete;
    void Opened(office::TWorkbook& book) { book_ = &book; }
    // The operation's own Close and Quit.
    void Close() { std::exchange(book_, nullptr)->Close(false); }
    void Quit()
    {
        if (auto* excel = std::exchange(excel_, nullptr))
            excel->Quit();
        if (auto* word = std::exchange(word_, nullptr))
            word->Quit();
        book_ = nullptr;  // quitting closed it
    }

private:
    office::TSpreadsheetServer* excel_;
    office::TWordServer* word_;
    office::TWorkbook* book_ = nullptr;
};

std::unique_ptr<office::TSpreadsheetServer> excelServer()
{
    auto excel = office::CreateSpreadsheetServer(kExcel);
    if (!excel)
        throw EZebGridError("Excel OLE server not found");
    return excel;
}

// Where the saved cells start: (0, 0) with IncludeFixedCells, else after the fixed cells.
QPoint savedOrigin(const TZebStringGrid& grid)
{
    return grid.IncludeFixedCells() ? QPoint(0, 0) : QPoint(grid.FixedCols(), grid.FixedRows());
}

}  // namespace

// Steps:
//   1. create the server ("Excel OLE server not found" when there is none);
//   2. open the workbook, read its active sheet's used range address; an address of two corners
//      gives the grid's new size (its extent beyond the saved origin c0, r0);
//   3. read the values of that many columns and rows from the range's first cell;
//   4. close the workbook without saving, quit; then size the grid and store the values as text.
void TZebStringGrid::LoadFromXLS(const QString& FileName)
{
    EditorChangeScope editorScope(*this);
    vcl::TWaitCursor wait;
    const auto excel = excelServer();
    TServerCleanUp cleanUp(excel.get(), nullptr);
    const int c0 = savedOrigin(*this).x(), r0 = savedOrigin(*this).y();
    int cols = ColCount(), rows = RowCount();
    office::TValueArray values;
    try {
        office::TWorkbook& book = excel->WorkBooksOpen(FileName);
        cleanUp.Opened(book);
        office::TWorksheet& sheet = book.ActiveSheet();
        const QString address = sheet.UsedRangeAddress();
        office::TRangeAddress used;
        int firstCol = 1, firstRow = 1;
        if (office::ParseRangeAddress(address, used)) {
            firstCol = used.FirstColumn;
            firstRow = used.FirstRow;
            if (address.contains(QLatin1Char(':'))) {
                cols = used.Columns() + c0;
                rows = used.Rows() + r0;
            }
        }
        if (cols > c0 && rows > r0) {
            const QString range = office::ColumnLetters(firstCol) + QString::number(firstRow) + QLatin1Char(':') +
                                  office::ColumnLetters(firstCol + cols - c0 - 1) +
                                  QString::number(firstRow + rows - r0 - 1);
            values = sheet.RangeValue(range);
        }
        cleanUp.Close();
        cleanUp.Quit();
    } catch (const office::EOleException& e) {
        if (e.Reason() == office::EOleException::TReason::NotADocument)
            throw EZebGridError(e.Message());
        throw;
    }

    BeginUpdate();
    try {
        SetColCount(cols);
        SetRowCount(rows);
        for (int i = 0; i < int(values.size()); ++i)
            for (int j = 0; j < int(values[std::size_t(i)].size()); ++j)
                setCellText(c0 + j, r0 + i, office::VarToStr(values[std::size_t(i)][std::size_t(j)]));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Steps:
//   1. create the server ("Excel OLE server not found" when there is none);
//   2. add a workbook and a sheet;
//   3. the shown cells from (c0, r0) on, hidden columns left out, each without its CRs;
//   4. set them as the values of the range from A1, save the workbook under FileName, quit.
void TZebStringGrid::SaveAsXLS(const QString& FileName)
{
    vcl::TWaitCursor wait;
    const auto excel = excelServer();
    TServerCleanUp cleanUp(excel.get(), nullptr);
    const int c0 = savedOrigin(*this).x(), r0 = savedOrigin(*this).y();
    office::TWorkbook& book = excel->WorkBooksAdd();
    cleanUp.Opened(book);
    office::TWorksheet& sheet = book.WorkSheetsAdd();
    const int cols = ColCount() - c0, rows = RowCount() - r0;
    if (cols > 0 && rows > 0) {
        office::TValueArray values(static_cast<std::size_t>(rows),
                                   std::vector<office::TCellValue>(static_cast<std::size_t>(cols)));
        for (int r = r0; r < RowCount(); ++r)
            for (int c = c0; c < ColCount(); ++c)
                values[std::size_t(r - r0)][std::size_t(c - c0)] =
                    office::TCellValue::FromText(RemoveCR(cellText(ColToReal(c), r)));
        sheet.SetRangeValue(QStringLiteral("A1:") + office::ColumnLetters(cols) + QString::number(rows), values);
    }
    book.SaveAs(FileName);
    cleanUp.Quit();
}

// Steps:
//   1. create the server ("Word OLE server not found" when there is none);
//   2. add a document and, at its start, a table of RowCount rows and ColCount columns;
//   3. every shown cell (fixed ones included, hidden columns left out) into its table cell, right
//      and centred cells with their paragraph alignment;
//   4. save the document under FileName, quit.
void TZebStringGrid::SaveToDOC(const QString& FileName)
{
    vcl::TWaitCursor wait;
    const auto word = office::CreateWordServer(kWord);
    if (!word)
        throw EZebGridError("Word OLE server not found");
    TServerCleanUp cleanUp(nullptr, word.get());
    office::TWordDocument& document = word->DocumentsAdd();
    office::TWordTable& table = document.TablesAdd(0, 0, RowCount(), ColCount());
    for (int i = 0; i < RowCount(); ++i) {
        for (int j = 0; j < ColCount(); ++j) {
            const int real = ColToReal(j);
            table.CellInsertAfter(i + 1, j + 1, cellText(real, i));
            switch (GetCellAlignment(real, i)) {
            case vcl::taRightJustify: table.CellSetAlignment(i + 1, j + 1, office::wdAlignParagraphRight); break;
            case vcl::taCenter: table.CellSetAlignment(i + 1, j + 1, office::wdAlignParagraphCenter); break;
            case vcl::taLeftJustify: break;
            }
        }
    }
    document.SaveAs(FileName);
    cleanUp.Quit();
}

}  // namespace zebgrid
