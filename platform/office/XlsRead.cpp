// Reading the first sheet of a legacy .xls workbook (BIFF in a compound file) through Debian's
// libfreexl. The library does not report which sheet was active when the file was saved, so the
// first worksheet is read.
#include "platform/office/OfficeFiles.h"

#include "platform/rtl/DateTime.h"

#include <cerrno>
#include <freexl.h>

namespace office::files {

namespace {

[[noreturn]] void damaged(const QString& file, const std::string& why)
{
    throw EOleException(file.toStdString() + ": " + why, EOleException::TReason::NotADocument);
}

class TFreeXl {
public:
    TFreeXl(const QString& fileName, const QByteArray& path) : fileName_(fileName)
    {
        const int result = freexl_open(path.constData(), &handle_);
        if (result != FREEXL_OK) {
            handle_ = nullptr;
            damaged(fileName_, "not a readable .xls workbook (error " + std::to_string(result) + ")");
        }
    }
    ~TFreeXl()
    {
        if (handle_)
            freexl_close(handle_);
    }
    TFreeXl(const TFreeXl&) = delete;
    TFreeXl& operator=(const TFreeXl&) = delete;
    const void* Get() const { return handle_; }
    void Check(int result, const char* what) const
    {
        if (result != FREEXL_OK)
            damaged(fileName_, std::string(what) + " (error " + std::to_string(result) + ")");
    }

private:
    QString fileName_;
    const void* handle_ = nullptr;
};

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS" as days since 30 Dec 1899.
double dateValue(const char* text, int type)
{
    int y = 1899, mo = 12, d = 30, h = 0, mi = 0, s = 0;
    if (type == FREEXL_CELL_TIME)
        std::sscanf(text, "%d:%d:%d", &h, &mi, &s);
    else
        std::sscanf(text, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    rtl::TDateTime date = 0;
    if (!rtl::TryEncodeDate(y, mo, d, date))
        date = 0;
    return date + (h * 3600.0 + mi * 60.0 + s) / 86400.0;
}

}  // namespace

TSheet ReadXls(const QString& fileName)
{
    CheckReadable(fileName);
    const QByteArray path = fileName.toLocal8Bit();

    const TFreeXl xls(fileName, path);
    unsigned int info = 0;
    xls.Check(freexl_get_info(xls.Get(), FREEXL_BIFF_PASSWORD, &info), "cannot read the workbook");
    if (info == FREEXL_BIFF_OBFUSCATED)
        damaged(fileName, "the workbook is protected by a password");
    xls.Check(freexl_get_info(xls.Get(), FREEXL_BIFF_SHEET_COUNT, &info), "cannot count the sheets");
    if (info == 0)
        damaged(fileName, "the workbook has no sheet");
    xls.Check(freexl_select_active_worksheet(xls.Get(), 0), "cannot select the first sheet");
    unsigned int rows = 0;
    unsigned short columns = 0;
    xls.Check(freexl_worksheet_dimensions(xls.Get(), &rows, &columns), "cannot read the sheet's size");

    TSheet sheet;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            xls.Check(freexl_get_cell_value(xls.Get(), r, c, &cell), "cannot read a cell");
            TCellValue value;
            switch (cell.type) {
            case FREEXL_CELL_INT: value = TCellValue::FromNumber(cell.value.int_value); break;
            case FREEXL_CELL_DOUBLE: value = TCellValue::FromNumber(cell.value.double_value); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                if (!cell.value.text_value || !*cell.value.text_value)
                    continue;
                value = TCellValue::FromText(QString::fromUtf8(cell.value.text_value));
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                value = TCellValue::FromDate(dateValue(cell.value.text_value ? cell.value.text_value : "", cell.type));
                break;
            default: continue;
            }
            sheet.Cells.push_back({int(r) + 1, int(c) + 1, std::move(value)});
        }
    }
    return sheet;
}

}  // namespace office::files
