// Writing a document that holds one table as a .docx file (Office Open XML word processing).
//
// Debian has no C or C++ library that writes word-processing documents, so the three parts a
// document needs (content types, the package relationship, the document) are written here with
// QXmlStreamWriter and zipped with libzip. The table has single borders, columns of equal width
// across an A4 page with 2.54 cm margins, and one paragraph per line of each cell.
#include "platform/office/OfficeFiles.h"

#include "platform/rtl/TextFile.h"
#include "platform/vcl/FileNames.h"

#include <QXmlStreamWriter>

namespace office::files {

namespace {

const QString kW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
constexpr int kTextWidth = 9026;  // twips between the margins of an A4 page

std::string contentTypes()
{
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
           "\n"
           R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
           R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
           R"(<Default Extension="xml" ContentType="application/xml"/>)"
           R"(<Override PartName="/word/document.xml" )"
           R"(ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
           "</Types>";
}

std::string packageRelationships()
{
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
           "\n"
           R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
           R"(<Relationship Id="rId1" )"
           R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" )"
           R"(Target="word/document.xml"/>)"
           "</Relationships>";
}

// Characters XML 1.0 cannot hold (controls other than tab and line ends, non-characters, lone
// surrogates) are left out: a document holding one would not open at all.
bool xmlChar(char32_t c)
{
    return c == 0x9 || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

void writeLine(QXmlStreamWriter& xml, const QString& line, TParagraphAlignment alignment)
{
    xml.writeStartElement(kW, QStringLiteral("p"));
    if (alignment != wdAlignParagraphLeft) {
        xml.writeStartElement(kW, QStringLiteral("pPr"));
        xml.writeEmptyElement(kW, QStringLiteral("jc"));
        xml.writeAttribute(kW, QStringLiteral("val"),
                           alignment == wdAlignParagraphRight ? QStringLiteral("right") : QStringLiteral("center"));
        xml.writeEndElement();
    }
    if (!line.isEmpty()) {
        xml.writeStartElement(kW, QStringLiteral("r"));
        QString run;
        auto flush = [&] {
            if (run.isEmpty())
                return;
            xml.writeStartElement(kW, QStringLiteral("t"));
            xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            xml.writeCharacters(run);
            xml.writeEndElement();
            run.clear();
        };
        for (char32_t c : line.toUcs4()) {
            if (c == U'\t') {
                flush();
                xml.writeEmptyElement(kW, QStringLiteral("tab"));
            } else if (xmlChar(c)) {
                run += QString::fromUcs4(&c, 1);
            }
        }
        flush();
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void writeBorders(QXmlStreamWriter& xml)
{
    xml.writeStartElement(kW, QStringLiteral("tblBorders"));
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
        xml.writeEmptyElement(kW, QString::fromLatin1(side));
        xml.writeAttribute(kW, QStringLiteral("val"), QStringLiteral("single"));
        xml.writeAttribute(kW, QStringLiteral("sz"), QStringLiteral("4"));
        xml.writeAttribute(kW, QStringLiteral("space"), QStringLiteral("0"));
        xml.writeAttribute(kW, QStringLiteral("color"), QStringLiteral("auto"));
    }
    xml.writeEndElement();
}

std::string document(const TDocxTable& table)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(false);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeNamespace(kW, QStringLiteral("w"));
    xml.writeStartElement(kW, QStringLiteral("document"));
    xml.writeStartElement(kW, QStringLiteral("body"));
    xml.writeStartElement(kW, QStringLiteral("tbl"));
    xml.writeStartElement(kW, QStringLiteral("tblPr"));
    xml.writeEmptyElement(kW, QStringLiteral("tblW"));
    xml.writeAttribute(kW, QStringLiteral("w"), QStringLiteral("0"));
    xml.writeAttribute(kW, QStringLiteral("type"), QStringLiteral("auto"));
    writeBorders(xml);
    xml.writeEndElement();
    const QString width = QString::number(std::max(1, kTextWidth / table.Columns));
    xml.writeStartElement(kW, QStringLiteral("tblGrid"));
    for (int c = 0; c < table.Columns; ++c) {
        xml.writeEmptyElement(kW, QStringLiteral("gridCol"));
        xml.writeAttribute(kW, QStringLiteral("w"), width);
    }
    xml.writeEndElement();
    for (int r = 0; r < table.Rows; ++r) {
        xml.writeStartElement(kW, QStringLiteral("tr"));
        for (int c = 0; c < table.Columns; ++c) {
            const auto& cell = table.Cells[std::size_t(r) * std::size_t(table.Columns) + std::size_t(c)];
            xml.writeStartElement(kW, QStringLiteral("tc"));
            xml.writeStartElement(kW, QStringLiteral("tcPr"));
            xml.writeEmptyElement(kW, QStringLiteral("tcW"));
            xml.writeAttribute(kW, QStringLiteral("w"), width);
            xml.writeAttribute(kW, QStringLiteral("type"), QStringLiteral("dxa"));
            xml.writeEndElement();
            // A cell holds at least one paragraph; each line of its text is one.
            QString text = cell.Text;
            text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
            for (const QString& line : text.split(QLatin1Char('\n')))
                writeLine(xml, line, cell.Alignment);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();  // tbl
    // The body cannot end with a table: a paragraph follows it, then the page's set-up.
    xml.writeEmptyElement(kW, QStringLiteral("p"));
    xml.writeStartElement(kW, QStringLiteral("sectPr"));
    xml.writeEmptyElement(kW, QStringLiteral("pgSz"));
    xml.writeAttribute(kW, QStringLiteral("w"), QStringLiteral("11906"));
    xml.writeAttribute(kW, QStringLiteral("h"), QStringLiteral("16838"));
    xml.writeEmptyElement(kW, QStringLiteral("pgMar"));
    for (const char* side : {"top", "right", "bottom", "left"})
        xml.writeAttribute(kW, QString::fromLatin1(side), QStringLiteral("1440"));
    for (const char* edge : {"header", "footer"})
        xml.writeAttribute(kW, QString::fromLatin1(edge), QStringLiteral("708"));
    xml.writeAttribute(kW, QStringLiteral("gutter"), QStringLiteral("0"));
    xml.writeEndElement();  // sectPr
    xml.writeEndElement();  // body
    xml.writeEndElement();  // document
    xml.writeEndDocument();
    return bytes.toStdString();
}

}  // namespace

void WriteDocx(const QString& fileName, const TDocxTable& table)
{
    if (table.Rows < 1 || table.Columns < 1)
        throw EOleException("Cannot save " + fileName.toStdString() + ": a table needs a row and a column");
    const std::string bytes = MakeZip({{"[Content_Types].xml", contentTypes()},
                                       {"_rels/.rels", packageRelationships()},
                                       {"word/document.xml", document(table)}});
    try {
        rtl::WriteFileAtomic(vcl::EncodeName(fileName).toStdString(), bytes);
    } catch (const rtl::Exception& e) {
        throw EOleException("Cannot save " + fileName.toStdString() + ": " + e.Message());
    }
}

}  // namespace office::files
