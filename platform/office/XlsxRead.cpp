// Reading the active sheet of an .xlsx workbook (Office Open XML spreadsheet).
//
// Steps of ReadXlsx, one function each:
//   1. checkWorkbookArchive: a zip archive that holds a workbook part (or which other format it is);
//   2. readWorkbook: its sheets in order, the active tab, the 1904 date system;
//   3. readRelationships: the active sheet's part, the shared strings' and the styles' parts;
//   4. readSharedStrings, and readDateStyles (which cell styles' number formats are dates);
//   5. CellReader: the sheet's cells (shared and inline strings, numbers, booleans, errors, ISO
//      dates, and numbers in a date style as dates), sorted by row and column.
// Any part that is missing or not well-formed XML makes the file no workbook (NotADocument).
#include "platform/office/OfficeFiles.h"

#include "platform/rtl/DateTime.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace office::files {

namespace {

// A part of a workbook is never near this size; a larger one is a damaged or hostile file.
constexpr std::size_t kMaxPart = std::size_t(512) << 20;

// Reads a part, calling `element` at each start element (local name, reader); the reader is
// positioned on that element. Ends with an error for XML that is not well-formed.
template <typename Handler>
void parse(const QString& file, const std::string& part, const std::string& bytes, Handler element)
{
    QXmlStreamReader xml(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            element(xml.name(), xml);
    }
    if (xml.hasError())
        Damaged(file, part + ": " + xml.errorString().toStdString());
}

// Text of the current element and its descendants' <t> elements, phonetic runs left out (the
// reader is left on the element's end).
QString runText(QXmlStreamReader& xml)
{
    QString text;
    int phonetic = 0;
    for (int depth = 1; depth > 0 && !xml.atEnd();) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (xml.name() == u"rPh")
                ++phonetic;
            else if (xml.name() == u"t" && phonetic == 0) {
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            if (xml.name() == u"rPh")
                --phonetic;
            break;
        default: break;
        }
    }
    return text;
}

// "_x000D_" stands for a character XML cannot carry (or for the text "_x000D_" when its
// underscore is written "_x005F_").
QString unescape(const QString& text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype from = 0;
    for (auto it = escape.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(from, m.capturedStart() - from);
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

// "B12" -> column 2, row 12; false when it is no cell reference.
bool cellReference(QStringView ref, int& column, int& row)
{
    qsizetype i = 0;
    int c = 0;
    while (i < ref.size() && ref[i].isLetter() && i < 3) {
        const char16_t u = ref[i].toUpper().unicode();
        if (u < 'A' || u > 'Z')
            return false;
        c = c * 26 + (u - 'A' + 1);
        ++i;
    }
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (i == 0 || !ok || r < 1 || r > 1048576 || c > 16384)
        return false;
    column = c;
    row = r;
    return true;
}

// "2026-12-17", "2026-12-17T10:30:00" (cells of type d) as days since 30 Dec 1899.
bool isoDate(const QString& text, double& days)
{
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[T ](\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d+))?)?)?Z?$"));
    const auto m = iso.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    rtl::TDateTime date = 0;
    if (!rtl::TryEncodeDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), date))
        return false;
    const double seconds = m.captured(4).toInt() * 3600.0 + m.captured(5).toInt() * 60.0 + m.captured(6).toInt() +
                           (m.captured(7).isEmpty() ? 0.0 : (QStringLiteral("0.") + m.captured(7)).toDouble());
    days = date + seconds / 86400.0;
    return true;
}

// The zip entry a relationship target names, from the folder of the entry that holds the relationship.
std::string resolve(const std::string& folder, const QString& target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1).toStdString();
    std::string path = folder;
    QString rest = target;
    while (rest.startsWith(QLatin1String("../"))) {
        rest = rest.mid(3);
        const auto cut = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
        path = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    }
    return path + rest.toStdString();
}

// Other formats that come in a zip archive, named by what they are; any archive without a
// workbook part is no spreadsheet.
void checkWorkbookArchive(const TZipReader& zip, const QString& fileName)
{
    if (zip.Has("xl/workbook.xml"))
        return;
    if (zip.Has("xl/workbook.bin"))
        FileProblem(fileName, TFileProblem::Unsupported, "Excel binary workbook (.xlsb)");
    if (zip.Has("mimetype") && zip.Read("mimetype", 256).starts_with("application/vnd.oasis.opendocument.spreadsheet"))
        FileProblem(fileName, TFileProblem::Unsupported, "OpenDocument spreadsheet (.ods)");
    FileProblem(fileName, TFileProblem::NotASpreadsheet, "a zip archive without a workbook");
}

struct Workbook {
    QString activeSheetId;  // relationship id of the active tab's sheet
    bool date1904 = false;
};

// The workbook part: the sheets' relationship ids in order, the active tab, the date system.
Workbook readWorkbook(const TZipReader& zip, const QString& fileName)
{
    std::vector<QString> sheetIds;
    int activeTab = 0;
    Workbook book;
    parse(fileName, "xl/workbook.xml", zip.Read("xl/workbook.xml", kMaxPart),
          [&](QStringView name, QXmlStreamReader& xml) {
              if (name == u"sheet") {
                  for (const auto& a : xml.attributes())
                      if (a.name() == u"id")
                          sheetIds.push_back(a.value().toString());
              } else if (name == u"workbookView") {
                  activeTab = xml.attributes().value(QStringLiteral("activeTab")).toInt();
              } else if (name == u"workbookPr") {
                  const auto v = xml.attributes().value(QStringLiteral("date1904"));
                  book.date1904 = v == u"1" || v == u"true";
              }
          });
    if (sheetIds.empty())
        Damaged(fileName, "the workbook has no sheet");
    book.activeSheetId = sheetIds[std::size_t(std::clamp<int>(activeTab, 0, int(sheetIds.size()) - 1))];
    return book;
}

// Zip entries of the parts the reader needs; empty for one the workbook does not name.
struct Parts {
    std::string sheet, strings, styles;
};

// The workbook's relationships: the active sheet's part, the shared strings, the styles.
Parts readRelationships(const TZipReader& zip, const QString& fileName, const QString& activeSheetId)
{
    Parts parts;
    if (zip.Has("xl/_rels/workbook.xml.rels")) {
        parse(fileName, "xl/_rels/workbook.xml.rels", zip.Read("xl/_rels/workbook.xml.rels", kMaxPart),
              [&](QStringView name, QXmlStreamReader& xml) {
                  if (name != u"Relationship")
                      return;
                  const auto a = xml.attributes();
                  const std::string target = resolve("xl/", a.value(QStringLiteral("Target")).toString());
                  const auto type = a.value(QStringLiteral("Type"));
                  if (a.value(QStringLiteral("Id")) == activeSheetId)
                      parts.sheet = target;
                  else if (type.endsWith(u"/sharedStrings"))
                      parts.strings = target;
                  else if (type.endsWith(u"/styles"))
                      parts.styles = target;
              });
    }
    if (parts.sheet.empty() || !zip.Has(parts.sheet))
        Damaged(fileName, "the active sheet's part is missing");
    return parts;
}

// The shared strings, in order; none when the workbook has no shared-strings entry.
std::vector<QString> readSharedStrings(const TZipReader& zip, const QString& fileName, const std::string& part)
{
    std::vector<QString> strings;
    if (part.empty() || !zip.Has(part))
        return strings;
    parse(fileName, part, zip.Read(part, kMaxPart), [&](QStringView name, QXmlStreamReader& xml) {
        if (name == u"si")
            strings.push_back(unescape(runText(xml)));
    });
    return strings;
}

// For each cell style (xf of cellXfs, by index), whether its number format shows a date.
std::vector<bool> readDateStyles(const TZipReader& zip, const QString& fileName, const std::string& part)
{
    std::vector<bool> dateStyles;
    if (part.empty() || !zip.Has(part))
        return dateStyles;
    std::map<int, QString> codes;
    bool inCellXfs = false;
    std::vector<int> xfFormats;
    QXmlStreamReader xml(QByteArray::fromStdString(zip.Read(part, kMaxPart)));
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const auto a = xml.attributes();
            if (xml.name() == u"numFmt")
                codes[a.value(QStringLiteral("numFmtId")).toInt()] = a.value(QStringLiteral("formatCode")).toString();
            else if (xml.name() == u"cellXfs")
                inCellXfs = true;
            else if (xml.name() == u"xf" && inCellXfs)
                xfFormats.push_back(a.value(QStringLiteral("numFmtId")).toInt());
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    if (xml.hasError())
        Damaged(fileName, part + ": " + xml.errorString().toStdString());
    for (int id : xfFormats)
        dateStyles.push_back(IsDateFormat(id, codes.count(id) ? codes[id] : QString()));
    return dateStyles;
}

// A cell's value as written: the text of <is> for an inline string, of <v> otherwise. The reader
// is left on the cell's end; nothing when the cell holds neither.
std::optional<QString> writtenValue(QXmlStreamReader& xml, bool inlineString)
{
    const QStringView holder = inlineString ? QStringView(u"is") : QStringView(u"v");
    std::optional<QString> v;
    for (int depth = 1; depth > 0 && !xml.atEnd();) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.name() == holder) {
            // An inline string is <is><t>...</t></is>, or rich runs, read up to the end of <is>.
            v = inlineString ? runText(xml) : xml.readElementText();
        } else if (token == QXmlStreamReader::StartElement) {
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return v;
}

// The sheet part's rows and cells, into a sparse sheet.
class CellReader {
public:
    CellReader(const QString& fileName, std::vector<QString> strings, std::vector<bool> dateStyles, bool date1904)
        : fileName_(fileName), strings_(std::move(strings)), dateStyles_(std::move(dateStyles)), date1904_(date1904)
    {}

    void Element(QStringView name, QXmlStreamReader& xml)
    {
        if (name == u"row")
            startRow(xml.attributes());
        else if (name == u"c")
            cell(xml);
    }

    TSheet Take()
    {
        // Files may list cells out of order; ranges are read by binary search.
        std::stable_sort(sheet_.Cells.begin(), sheet_.Cells.end(), [](const TStoredCell& a, const TStoredCell& b) {
            return a.Row != b.Row ? a.Row < b.Row : a.Column < b.Column;
        });
        return std::move(sheet_);
    }

private:
    // <row r="...">: its number, or the next row when it gives none.
    void startRow(const QXmlStreamAttributes& a)
    {
        const auto number = a.value(QStringLiteral("r"));
        bool ok = false;
        const qint64 r = number.toLongLong(&ok);
        if (ok && r > 1048576)
            Damaged(fileName_, "row " + number.toString().toStdString() +
                                   " lies outside the sheet of 16384 columns and 1048576 rows");
        row_ = ok && r > 0 ? int(r) : row_ + 1;
        column_ = 0;
    }

    void cell(QXmlStreamReader& xml)
    {
        const auto a = xml.attributes();
        place(a.value(QStringLiteral("r")));
        const QString type = a.value(QStringLiteral("t")).toString();
        const int style = a.value(QStringLiteral("s")).toInt();
        const std::optional<QString> v = writtenValue(xml, type == u"inlineStr");
        if (!v || (v->isEmpty() && type != u"inlineStr" && type != u"str"))
            return;  // a formula whose value was never computed holds an empty <v>
        TCellValue value = cellValue(type, style, *v);
        if (value.Kind == TCellValue::TKind::Text && value.Text.isEmpty())
            return;
        sheet_.Cells.push_back({row_, column_, std::move(value)});
    }

    // The cell's place: its reference, or the next column when it leaves the reference out.
    void place(QStringView reference)
    {
        int c = 0, r = 0;
        if (reference.isEmpty()) {
            ++column_;
        } else if (cellReference(reference, c, r)) {
            column_ = c;
            row_ = r;
        } else {
            Damaged(fileName_, "cell reference " + reference.toString().toStdString() + " lies outside the sheet");
        }
        if (row_ < 1 || row_ > 1048576 || column_ < 1 || column_ > 16384)
            Damaged(fileName_, QStringLiteral("cell %1%2 lies outside the sheet of 16384 columns and 1048576 rows")
                                   .arg(ColumnLetters(column_))
                                   .arg(row_)
                                   .toStdString());
    }

    // The value of type `type` ("s", "inlineStr", "str", "b", "e", "d" or a number) written `v`.
    TCellValue cellValue(const QString& type, int style, const QString& v) const
    {
        if (type == u"s")
            return TCellValue::FromText(sharedString(v));
        if (type == u"inlineStr" || type == u"str")
            return TCellValue::FromText(unescape(v));
        if (type == u"b")
            return TCellValue::FromBoolean(v.trimmed() == u"1" || v.trimmed() == u"true");
        if (type == u"e")
            return TCellValue::FromError(v);
        if (type == u"d") {
            double days = 0;
            return isoDate(v, days) ? TCellValue::FromDate(days) : TCellValue::FromText(v);
        }
        bool ok = false;
        const double number = v.trimmed().toDouble(&ok);
        if (!ok)
            Damaged(fileName_, QStringLiteral("cell %1%2 holds no number: %3")
                                   .arg(ColumnLetters(column_))
                                   .arg(row_)
                                   .arg(v)
                                   .toStdString());
        const bool date = style >= 0 && std::size_t(style) < dateStyles_.size() && dateStyles_[std::size_t(style)];
        return date ? DateOrNumber(number, date1904_) : TCellValue::FromNumber(number);
    }

    const QString& sharedString(const QString& v) const
    {
        bool ok = false;
        const int index = v.toInt(&ok);
        if (!ok || index < 0 || std::size_t(index) >= strings_.size())
            Damaged(fileName_, QStringLiteral("cell %1%2 names shared string %3 of %4")
                                   .arg(ColumnLetters(column_))
                                   .arg(row_)
                                   .arg(v)
                                   .arg(strings_.size())
                                   .toStdString());
        return strings_[std::size_t(index)];
    }

    const QString& fileName_;
    const std::vector<QString> strings_;
    const std::vector<bool> dateStyles_;
    const bool date1904_;
    int row_ = 0, column_ = 0;
    TSheet sheet_;
};

}  // namespace

TSheet ReadXlsx(const QString& fileName)
{
    const TZipReader zip(fileName);
    checkWorkbookArchive(zip, fileName);
    const Workbook book = readWorkbook(zip, fileName);
    const Parts parts = readRelationships(zip, fileName, book.activeSheetId);
    std::vector<QString> strings = readSharedStrings(zip, fileName, parts.strings);
    std::vector<bool> dateStyles = readDateStyles(zip, fileName, parts.styles);
    CellReader cells(fileName, std::move(strings), std::move(dateStyles), book.date1904);
    parse(fileName, parts.sheet, zip.Read(parts.sheet, kMaxPart),
          [&](QStringView name, QXmlStreamReader& xml) { cells.Element(name, xml); });
    return cells.Take();
}

}  // namespace office::files
