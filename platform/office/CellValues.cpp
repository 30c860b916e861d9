// What the spreadsheet readers share: which number formats show dates, spreadsheet day numbers as
// TDateTime, and the one place where a file's problem becomes the text the user reads.
#include "platform/office/OfficeFiles.h"

#include "platform/rtl/DateTime.h"

namespace office::files {

bool IsDateFormat(int id, const QString& code)
{
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58))
        return true;
    if (code.isEmpty())
        return false;
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*'))
            ++i;
        else if (c == QLatin1Char('[')) {
            const qsizetype close = code.indexOf(QLatin1Char(']'), i);
            const QString inside = code.mid(i + 1, close < 0 ? -1 : close - i - 1).toLower();
            if (inside == u"h" || inside == u"hh" || inside == u"m" || inside == u"mm" || inside == u"s" ||
                inside == u"ss")
                return true;  // elapsed time
            if (close < 0)
                break;
            i = close;
        } else if (QStringLiteral("dDmMyYhHsS").contains(c))
            return true;
    }
    return false;
}

TCellValue DateOrNumber(double serial, bool date1904)
{
    // The 1900 system counts a 29 February 1900 that never was: its days 1 to 59 (1 January to
    // 28 February 1900) are one behind TDateTime's; day 60, the day that never was, reads as
    // 28 February; below 1 a value is a time of day alone. A spreadsheet shows no date before
    // its first day nor after 9999, so those keep their number.
    const double days = date1904 ? serial + 1462 : serial >= 1 && serial < 60 ? serial + 1 : serial;
    if (!(serial >= 0) || !rtl::IsDateTimeInRange(days))
        return TCellValue::FromNumber(serial);
    return TCellValue::FromDate(days);
}

QString ErrorCodeText(int code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    case 0x2B: return QStringLiteral("#GETTING_DATA");
    default: return QStringLiteral("#ERROR!");
    }
}

void FileProblem(const QString& fileName, TFileProblem problem, const std::string& detail)
{
    std::string text = fileName.toStdString() + ": ";
    switch (problem) {
    case TFileProblem::NotASpreadsheet:
        text += detail.empty() ? std::string("not a spreadsheet file") : "not a spreadsheet file (" + detail + ")";
        break;
    case TFileProblem::Damaged: text += "damaged: " + detail; break;
    case TFileProblem::Unsupported: text += "this format is not supported: " + detail; break;
    }
    throw EOleException(std::move(text), EOleException::TReason::NotADocument);
}

void Damaged(const QString& fileName, const std::string& detail)
{
    FileProblem(fileName, TFileProblem::Damaged, detail);
}

}  // namespace office::files
