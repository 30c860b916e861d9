// Writing a workbook's sheets as an .xlsx file through Debian's libxlsxwriter.
//
// libxlsxwriter writes to a file by name, so the workbook goes to the run-time library's
// temporary file beside the target, which it then puts in place as every replace does (mode,
// links, write protection, clean-up): a failure leaves the old file.
#include "platform/office/OfficeFiles.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextFile.h"
#include "platform/vcl/FileNames.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>
#include <xlsxwriter.h>

namespace office::files {

namespace {

[[noreturn]] void failed(const QString& file, const std::string& why)
{
    throw EOleException("Cannot save " + file.toStdString() + ": " + why);
}

// A text as the workbook holds it: the library writes control characters as "_xHHHH_", so a
// text that itself reads like such an escape has its underscore escaped ("_x005F_"), or it would
// come back as the character.
std::string stored(const QString& text)
{
    static const QRegularExpression escape(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    QString out = text;
    out.replace(escape, QStringLiteral("_x005F_\\1"));
    return out.toUtf8().toStdString();
}

// A text that reads back exactly as it stands when written as a number ("42", "-1.5" in the
// format settings' own notation), so a spreadsheet can sum it; "0012", "1,234" with a thousands
// separator, "3.10" or "1e5" would come back changed and stay texts.
bool asNumber(const QString& text, double& value)
{
    if (text.isEmpty() || text.size() > 32)
        return false;
    const std::string s = text.toStdString();
    const rtl::TFormatSettings& fs = rtl::FormatSettings();
    return rtl::TryStrToFloat(s, value, fs) && std::isfinite(value) && rtl::FloatToStr(value, fs) == s;
}

}  // namespace

void WriteXlsx(const QString& fileName, const std::vector<const TSheet*>& sheets, std::size_t active)
{
    std::optional<rtl::AtomicFileWriter> temporary;
    try {
        temporary.emplace(vcl::EncodeName(fileName).toStdString());
    } catch (const rtl::Exception& e) {
        failed(fileName, e.Message());
    }
    lxw_workbook* book = workbook_new(temporary->TemporaryPath().c_str());
    if (!book)
        failed(fileName, "cannot start the workbook");
    lxw_format* dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "dd/mm/yyyy hh:mm:ss");
    auto check = [&](lxw_error error, const TStoredCell* cell) {
        if (error == LXW_NO_ERROR)
            return;
        const std::string where =
            cell ? "cell " + (ColumnLetters(cell->Column) + QString::number(cell->Row)).toStdString() + ": " : "";
        workbook_close(book);  // frees it; its file is the temporary one
        failed(fileName, where + lxw_strerror(error));
    };
    std::vector<lxw_worksheet*> written;
    for (const TSheet* sheet : sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(book, nullptr);
        if (!ws)
            check(LXW_ERROR_MEMORY_MALLOC_FAILED, nullptr);
        written.push_back(ws);
        for (const auto& cell : sheet->Cells) {
            const lxw_row_t row = lxw_row_t(cell.Row - 1);
            const lxw_col_t column = lxw_col_t(cell.Column - 1);
            const TCellValue& v = cell.Value;
            switch (v.Kind) {
            case TCellValue::TKind::Empty: break;
            case TCellValue::TKind::Number:
                check(worksheet_write_number(ws, row, column, v.Number, nullptr), &cell);
                break;
            case TCellValue::TKind::Date:
                check(worksheet_write_number(ws, row, column, v.Number, dateFormat), &cell);
                break;
            case TCellValue::TKind::Boolean:
                check(worksheet_write_boolean(ws, row, column, v.Boolean, nullptr), &cell);
                break;
            case TCellValue::TKind::Text: {
                double number = 0;
                if (asNumber(v.Text, number))
                    check(worksheet_write_number(ws, row, column, number, nullptr), &cell);
                else
                    check(worksheet_write_string(ws, row, column, stored(v.Text).c_str(), nullptr), &cell);
                break;
            }
            case TCellValue::TKind::Error:
                check(worksheet_write_string(ws, row, column, stored(v.Text).c_str(), nullptr), &cell);
                break;
            }
        }
    }
    if (written.empty())
        written.push_back(workbook_add_worksheet(book, nullptr));  // a workbook holds at least one sheet
    if (active < written.size() && written[active])
        worksheet_activate(written[active]);
    if (const lxw_error error = workbook_close(book); error != LXW_NO_ERROR)
        failed(fileName, lxw_strerror(error));
    try {
        temporary->Commit();
    } catch (const rtl::Exception& e) {
        failed(fileName, e.Message());
    }
}

}  // namespace office::files
