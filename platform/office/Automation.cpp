// The installed server factory, the variant-to-text conversion and A1 addresses.
#include "platform/office/Automation.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"

#include <QRegularExpression>

namespace office {

namespace {

// Null means that no factory has been installed and the file servers answer. The pointer does not
// own its target, so a factory must outlive the ScopedServers that installed it.
TServerFactory* g_factory = nullptr;

// Looked up again at each creation, so changing the factory affects later servers and leaves
// existing ones alone.
TServerFactory& installed() { return g_factory ? *g_factory : FileServers(); }

}  // namespace

std::unique_ptr<TSpreadsheetServer> CreateSpreadsheetServer(const QString& className)
{
    return installed().CreateSpreadsheetServer(className);
}

std::unique_ptr<TWordServer> CreateWordServer(const QString& className)
{
    return installed().CreateWordServer(className);
}

// The old pointer is saved before the body overwrites it. Scopes may nest, provided they end in
// reverse order; otherwise an outer factory's pointer could be put back after its life has ended.
ScopedServers::ScopedServers(TServerFactory& factory) : previous_(g_factory) { g_factory = &factory; }

ScopedServers::~ScopedServers() { g_factory = previous_; }

QString VarToStr(const TCellValue& value, const rtl::TFormatSettings& settings)
{
    switch (value.Kind) {
    case TCellValue::TKind::Empty: return {};
    case TCellValue::TKind::Number: return QString::fromStdString(rtl::FloatToStr(value.Number, settings));
    case TCellValue::TKind::Date:
        // A value no date can show is shown as the number it is.
        if (!rtl::IsDateTimeInRange(value.Number))
            return QString::fromStdString(rtl::FloatToStr(value.Number, settings));
        // A time of day alone (day 0) shows as a time, not as a time on 30 December 1899.
        if (value.Number >= 0 && value.Number < 1)
            return QString::fromStdString(rtl::TimeToStr(value.Number, settings));
        // Reached by days outside 0 to 1, negative ones included: 1.5 shows as noon on 31 December
        // 1899.
        return QString::fromStdString(rtl::DateTimeToStr(value.Number, settings));
    case TCellValue::TKind::Boolean: return value.Boolean ? QStringLiteral("True") : QStringLiteral("False");
    case TCellValue::TKind::Text:
    case TCellValue::TKind::Error: return value.Text;
    }
    return {};
}

QString ColumnLetters(int column)
{
    // Bijective base 26: A..Z, AA..ZZ, AAA...; the same as one or two letters up to ZZ (702).
    QString letters;
    // Taking 1 off before dividing is what makes up for the missing zero digit. For 28, 27 % 26 =
    // 1 gives B and 27 / 26 = 1 then gives A: "AB". Zero or a negative column gives an empty
    // string.
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar('A' + (n - 1) % 26));
    return letters;
}

int ColumnNumber(const QString& letters)
{
    // Three letters reach at most ZZZ = 18278, so the sum below cannot overflow.
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int number = 0;
    for (QChar c : letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < 'A' || u > 'Z')
            return 0;
        // "AB" goes from 0 to 1, then to 1 * 26 + 2 = 28, the inverse of ColumnLetters.
        number = number * 26 + (u - 'A' + 1);
    }
    return number;
}

// The address is written only on success; after false the caller's value is unchanged.
bool ParseRangeAddress(const QString& text, TRangeAddress& address)
{
    // Seven digits always fit an int. Both letters and digits are required, so whole columns such
    // as "A:C" are refused.
    static const QRegularExpression cell(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})$"));
    const QStringList corners = text.trimmed().split(QLatin1Char(':'));
    if (corners.isEmpty() || corners.size() > 2)
        return false;
    int columns[2] = {0, 0}, rows[2] = {0, 0};
    for (int i = 0; i < int(corners.size()); ++i) {
        const auto match = cell.match(corners[i]);
        if (!match.hasMatch())
            return false;
        columns[i] = ColumnNumber(match.captured(1));
        rows[i] = match.captured(2).toInt();
        // The pattern lets row 0 through, as in "A0"; it is refused here.
        if (columns[i] < 1 || rows[i] < 1)
            return false;
    }
    if (corners.size() == 1) {
        columns[1] = columns[0];
        rows[1] = rows[0];
    }
    // The corners may come in any order: "D2:B5" becomes columns 2 to 4 and rows 2 to 5, so
    // Columns() and Rows() are at least 1.
    address = {std::min(columns[0], columns[1]), std::min(rows[0], rows[1]), std::max(columns[0], columns[1]),
               std::max(rows[0], rows[1])};
    return true;
}

}  // namespace office
