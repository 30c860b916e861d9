// Reading the active sheet of an .xlsx workbook (Office Open XML spreadsheet).
//
// Steps of ReadXlsx:
//   1. the workbook part: its sheets in order, the active tab, the 1904 date system;
//   2. the active sheet's part through the workbook's relationships;
//   3. the shared strings and the cell styles (which number formats are dates);
//   4. the sheet's cells: shared and inline strings, numbers, booleans, errors, ISO dates, and
//      numbers in a date style as dates.
// Any part that is missing or not well-formed XML makes the file no workbook (NotADocument).
#include "platform/office/OfficeFiles.h"

#include "platform/rtl/DateTime.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>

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

}  // namespace

TSheet ReadXlsx(const QString& fileName)
{
    const TZipReader zip(fileName);
    if (!zip.Has("xl/workbook.xml")) {
        // Other formats in a zip archive, named by what they are.
        if (zip.Has("xl/workbook.bin"))
            FileProblem(fileName, TFileProblem::Unsupported, "Excel binary workbook (.xlsb)");
        if (zip.Has("mimetype") &&
            zip.Read("mimetype", 256).starts_with("application/vnd.oasis.opendocument.spreadsheet"))
            FileProblem(fileName, TFileProblem::Unsupported, "OpenDocument spreadsheet (.ods)");
        FileProblem(fileName, TFileProblem::NotASpreadsheet, "a zip archive without a workbook");
    }

    // 1. The workbook: sheet relationship ids in order, the active tab, the date system.
    std::vector<QString> sheetIds;
    int activeTab = 0;
    bool date1904 = false;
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
                  date1904 = v == u"1" || v == u"true";
              }
          });
    if (sheetIds.empty())
        Damaged(fileName, "the workbook has no sheet");
    const QString activeId = sheetIds[std::size_t(std::clamp<int>(activeTab, 0, int(sheetIds.size()) - 1))];

    // 2. The relationships: the active sheet's part, the shared strings, the styles.
    std::string sheetPart, stringsPart, stylesPart;
    if (zip.Has("xl/_rels/workbook.xml.rels")) {
        parse(fileName, "xl/_rels/workbook.xml.rels", zip.Read("xl/_rels/workbook.xml.rels", kMaxPart),
              [&](QStringView name, QXmlStreamReader& xml) {
                  if (name != u"Relationship")
                      return;
                  const auto a = xml.attributes();
                  const std::string target = resolve("xl/", a.value(QStringLiteral("Target")).toString());
                  const auto type = a.value(QStringLiteral("Type"));
                  if (a.value(QStringLiteral("Id")) == activeId)
                      sheetPart = target;
                  else if (type.endsWith(u"/sharedStrings"))
                      stringsPart = target;
                  else if (type.endsWith(u"/styles"))
                      stylesPart = target;
              });
    }
    if (sheetPart.empty() || !zip.Has(sheetPart))
        Damaged(fileName, "the active sheet's part is missing");

    // 3. Shared strings and the styles whose number format is a date.
    std::vector<QString> strings;
    if (!stringsPart.empty() && zip.Has(stringsPart)) {
        parse(fileName, stringsPart, zip.Read(stringsPart, kMaxPart), [&](QStringView name, QXmlStreamReader& xml) {
            if (name == u"si")
                strings.push_back(unescape(runText(xml)));
        });
    }
    std::vector<bool> dateStyles;
    if (!stylesPart.empty() && zip.Has(stylesPart)) {
        std::map<int, QString> codes;
        bool inCellXfs = false;
        std::vector<int> xfFormats;
        QXmlStreamReader xml(QByteArray::fromStdString(zip.Read(stylesPart, kMaxPart)));
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                const auto a = xml.attributes();
                if (xml.name() == u"numFmt")
                    codes[a.value(QStringLiteral("numFmtId")).toInt()] =
                        a.value(QStringLiteral("formatCode")).toString();
                else if (xml.name() == u"cellXfs")
                    inCellXfs = true;
                else if (xml.name() == u"xf" && inCellXfs)
                    xfFormats.push_back(a.value(QStringLiteral("numFmtId")).toInt());
            } else if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs") {
                inCellXfs = false;
            }
        }
        if (xml.hasError())
            Damaged(fileName, stylesPart + ": " + xml.errorString().toStdString());
        for (int id : xfFormats)
            dateStyles.push_back(IsDateFormat(id, codes.count(id) ? codes[id] : QString()));
    }

    // 4. The cells.
    TSheet sheet;
    int row = 0, column = 0;
    parse(fileName, sheetPart, zip.Read(sheetPart, kMaxPart), [&](QStringView name, QXmlStreamReader& xml) {
        const auto a = xml.attributes();
        if (name == u"row") {
            const auto number = a.value(QStringLiteral("r"));
            bool ok = false;
            const qint64 r = number.toLongLong(&ok);
            if (ok && r > 1048576)
                Damaged(fileName, "row " + number.toString().toStdString() +
                                      " lies outside the sheet of 16384 columns and 1048576 rows");
            row = ok && r > 0 ? int(r) : row + 1;
            column = 0;
            return;
        }
        if (name != u"c")
            return;
        int c = 0, r = 0;
        const auto reference = a.value(QStringLiteral("r"));
        if (reference.isEmpty()) {
            ++column;  // cells may leave their reference out: the next column
        } else if (cellReference(reference, c, r)) {
            column = c;
            row = r;
        } else {
            Damaged(fileName, "cell reference " + reference.toString().toStdString() + " lies outside the sheet");
        }
        if (row < 1 || row > 1048576 || column < 1 || column > 16384)
            Damaged(fileName, QStringLiteral("cell %1%2 lies outside the sheet of 16384 columns and 1048576 rows")
                                  .arg(ColumnLetters(column))
                                  .arg(row)
                                  .toStdString());
        const QString type = a.value(QStringLiteral("t")).toString();
        const int style = a.value(QStringLiteral("s")).toInt();
        QString v;
        bool hasValue = false;
        if (type == u"inlineStr") {
            // <is><t>...</t></is>, or rich runs.
            for (int depth = 1; depth > 0 && !xml.atEnd();) {
                const auto token = xml.readNext();
                if (token == QXmlStreamReader::StartElement && xml.name() == u"is") {
                    v = runText(xml);  // up to the end of <is>
                    hasValue = true;
                } else if (token == QXmlStreamReader::StartElement) {
                    ++depth;
                } else if (token == QXmlStreamReader::EndElement) {
                    --depth;
                }
            }
        } else {
            for (int depth = 1; depth > 0 && !xml.atEnd();) {
                const auto token = xml.readNext();
                if (token == QXmlStreamReader::StartElement && xml.name() == u"v") {
                    v = xml.readElementText();
                    hasValue = true;
                } else if (token == QXmlStreamReader::StartElement) {
                    ++depth;
                } else if (token == QXmlStreamReader::EndElement) {
                    --depth;
                }
            }
        }
        if (!hasValue || (v.isEmpty() && type != u"inlineStr" && type != u"str"))
            return;  // a formula whose value was never computed holds an empty <v>
        TCellValue value;
        if (type == u"s") {
            bool ok = false;
            const int index = v.toInt(&ok);
            if (!ok || index < 0 || std::size_t(index) >= strings.size())
                Damaged(fileName, QStringLiteral("cell %1%2 names shared string %3 of %4")
                                      .arg(ColumnLetters(column))
                                      .arg(row)
                                      .arg(v)
                                      .arg(strings.size())
                                      .toStdString());
            value = TCellValue::FromText(strings[std::size_t(index)]);
        } else if (type == u"inlineStr" || type == u"str") {
            value = TCellValue::FromText(unescape(v));
        } else if (type == u"b") {
            value = TCellValue::FromBoolean(v.trimmed() == u"1" || v.trimmed() == u"true");
        } else if (type == u"e") {
            value = TCellValue::FromError(v);
        } else if (type == u"d") {
            double days = 0;
            value = isoDate(v, days) ? TCellValue::FromDate(days) : TCellValue::FromText(v);
        } else {
            bool ok = false;
            const double number = v.trimmed().toDouble(&ok);
            if (!ok)
                Damaged(fileName, QStringLiteral("cell %1%2 holds no number: %3")
                                      .arg(ColumnLetters(column))
                                      .arg(row)
                                      .arg(v)
                                      .toStdString());
            const bool date = style >= 0 && std::size_t(style) < dateStyles.size() && dateStyles[std::size_t(style)];
            value = date ? DateOrNumber(number, date1904) : TCellValue::FromNumber(number);
        }
        if (value.Kind == TCellValue::TKind::Text && value.Text.isEmpty())
            return;
        sheet.Cells.push_back({row, column, std::move(value)});
    });
    // Files may list cells out of order; ranges are read by binary search.
    std::stable_sort(sheet.Cells.begin(), sheet.Cells.end(), [](const TStoredCell& a, const TStoredCell& b) {
        return a.Row != b.Row ? a.Row < b.Row : a.Column < b.Column;
    });
    return sheet;
}

}  // namespace office::files
