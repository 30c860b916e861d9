// A sheet kept sparse, and telling a workbook's format from its first bytes.
#include "platform/office/OfficeFiles.h"

#include "platform/rtl/SysCalls.h"
#include "platform/rtl/TextFile.h"
#include "platform/vcl/FileNames.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <string_view>
#include <unistd.h>

namespace office::files {

QString TSheet::UsedRangeAddress() const
{
    if (Cells.empty())
        return QStringLiteral("$A$1");
    int firstColumn = Cells.front().Column, lastColumn = firstColumn;
    for (const auto& cell : Cells) {
        firstColumn = std::min(firstColumn, cell.Column);
        lastColumn = std::max(lastColumn, cell.Column);
    }
    const QString first = QStringLiteral("$%1$%2").arg(ColumnLetters(firstColumn)).arg(Cells.front().Row);
    const QString last = QStringLiteral("$%1$%2").arg(ColumnLetters(lastColumn)).arg(Cells.back().Row);
    return first == last ? first : first + QLatin1Char(':') + last;
}

TValueArray TSheet::Values(const TRangeAddress& range) const
{
    if (static_cast<long long>(range.Rows()) * range.Columns() > kMaxRangeCells)
        throw EOleException("The range " + ColumnLetters(range.FirstColumn).toStdString() +
                            std::to_string(range.FirstRow) + ":" + ColumnLetters(range.LastColumn).toStdString() +
                            std::to_string(range.LastRow) + " has more than " + std::to_string(kMaxRangeCells) +
                            " cells");
    TValueArray values(std::size_t(range.Rows()), std::vector<TCellValue>(std::size_t(range.Columns())));
    auto it = std::lower_bound(Cells.begin(), Cells.end(), range.FirstRow,
                               [](const TStoredCell& cell, int row) { return cell.Row < row; });
    for (; it != Cells.end() && it->Row <= range.LastRow; ++it) {
        if (it->Column >= range.FirstColumn && it->Column <= range.LastColumn)
            values[std::size_t(it->Row - range.FirstRow)][std::size_t(it->Column - range.FirstColumn)] = it->Value;
    }
    return values;
}

void CheckReadable(const QString& fileName)
{
    const rtl::UniqueFd fd(rtl::Sys().open(vcl::EncodeName(fileName).constData(), O_RDONLY, 0));
    if (!fd.Valid())
        throw EOleException(rtl::IoErrorText("Cannot open", fileName.toStdString(), errno),
                            EOleException::TReason::FileNotFound);
}

namespace {

// The file's first `count` bytes (fewer when it is shorter); a folder is no spreadsheet.
QByteArray leadingBytes(const QString& fileName, qsizetype count)
{
    QByteArray bytes;
    struct stat opened {};
    try {
        rtl::ReadFilePieces(vcl::EncodeName(fileName).toStdString(), std::numeric_limits<std::size_t>::max(), opened,
                            [&](std::string_view piece) {
                                const auto wanted = std::min(piece.size(), std::size_t(count - bytes.size()));
                                bytes.append(piece.data(), qsizetype(wanted));
                                return bytes.size() < count;
                            });
    } catch (const rtl::EInOutError& e) {
        if (e.ErrorCode() == EISDIR)
            FileProblem(fileName, TFileProblem::NotASpreadsheet, "a folder");
        throw EOleException(rtl::IoErrorText("Cannot open", fileName.toStdString(), e.ErrorCode()),
                            EOleException::TReason::FileNotFound);
    }
    return bytes;
}

}  // namespace

TSheet ReadWorkbook(const QString& fileName)
{
    CheckReadable(fileName);
    const QByteArray magic = leadingBytes(fileName, 8);
    if (magic.isEmpty())
        FileProblem(fileName, TFileProblem::NotASpreadsheet, "an empty file");
    if (magic.startsWith("PK\x03\x04"))
        return ReadXlsx(fileName);
    if (magic == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) || IsBareBiff(magic))
        return ReadXls(fileName);
    FileProblem(fileName, TFileProblem::NotASpreadsheet);
}

}  // namespace office::files
