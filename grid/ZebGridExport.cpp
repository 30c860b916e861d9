// TZebStringGrid: the HTML table and the XML records.
//
// Cell texts are escaped in both (a cell holding "</" is Tessmark and goes into HTML as the
// markup it is). The XML declaration names the encoding the file is written in, and field,
// record and list names are made valid XML names.
#include "grid/ZebGrid.h"

#include "grid/ZebGridText.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextCodec.h"
#include "platform/rtl/TextFile.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/Graphics.h"

#include <string>

namespace zebgrid {

namespace {

using zebgrid::AppendUtf8;

constexpr vcl::TColor kNoColor = 0x7FFFFFFF;  // "the handler left it alone"

// XML 1.0 character data: markup characters as entities, line breaks as references so that
// a parser gives them back as they were, characters XML cannot carry left out.
QString EscapeXml(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&apos;"); break;
        case '\r': out += QLatin1String("&#13;"); break;
        case '\n': out += QLatin1String("&#10;"); break;
        case '\t': out += c; break;
        default:
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                out += c;
                out += text[++i];
            } else if (c.unicode() >= 0x20 && !c.isSurrogate() && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF) {
                out += c;
            }
        }
    }
    return out;
}

bool IsNameChar(QChar c)
{
    if (c.unicode() < 0x80)
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
               (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') || c == QLatin1Char('-') ||
               c == QLatin1Char('.');
    return c.isLetterOrNumber();
}

// A valid XML name: other characters become "_", and a name that does not start with a
// letter or "_" gets one in front.
QString XmlName(const QString& name, const QString& fallback)
{
    if (name.isEmpty())
        return fallback;
    QString out = name;
    for (QChar& c : out)
        if (!IsNameChar(c))
            c = QLatin1Char('_');
    if (!(out[0].isLetter() || out[0] == QLatin1Char('_')))
        out.prepend(QLatin1Char('_'));
    return out;
}

QString Quoted(const QString& value) { return QLatin1Char('"') + value + QLatin1Char('"'); }

// Writes the file; a file that cannot be created (or put in place) is the caller's error,
// any other failure the platform's input and output error.
void WriteExport(const QString& fileName, const std::string& utf8, const std::string& cannotCreate)
{
    try {
        zebgrid::WriteGridTextFile(fileName, utf8);
    } catch (const rtl::EInOutError& e) {
        const std::string& m = e.Message();
        if (m.rfind("Cannot create file", 0) == 0 || m.rfind("Cannot replace file", 0) == 0)
            throw EZebGridError(cannotCreate + fileName.toStdString());
        throw;
    }
}

void AppendLine(std::string& out, const QString& line)
{
    AppendUtf8(out, line);
    out += "\r\n";
}

// The lines of a header or footer file; nothing when it cannot be read.
void AppendFileLines(std::string& out, const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    std::vector<std::string> lines;
    try {
        lines = rtl::ReadAnsiLines(zebgrid::FilePath(fileName));
    } catch (const rtl::EInOutError&) {
        return;
    }
    for (const std::string& line : lines) {
        out += line;
        out += "\r\n";
    }
}

}  // namespace

QString TZebStringGrid::ColorToHTMLHex(vcl::TColor Color)
{
    return QStringLiteral("%1%2%3")
        .arg(vcl::GetRValue(Color), 2, 16, QLatin1Char('0'))
        .arg(vcl::GetGValue(Color), 2, 16, QLatin1Char('0'))
        .arg(vcl::GetBValue(Color), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString TZebStringGrid::CRToBR(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    return out;
}

QString TZebStringGrid::MakeLinks(const QString& text) const
{
    if (text.contains(QLatin1String("</")))
        return text;
    QString result = CRToBR(text.toHtmlEscaped());
    if (!urlShow_)
        return result;
    // A text naming both ends as a mail link.
    for (QLatin1String marker : {QLatin1String("://"), QLatin1String("mailto:")}) {
        const qsizetype p = text.indexOf(marker);
        if (p < 0)
            continue;
        const QString shown = urlFull_ ? text : text.mid(p + marker.size()).left(255);
        result = "<A HREF=" + Quoted(text.toHtmlEscaped()) + ">" + CRToBR(shown.toHtmlEscaped()) + "</A>";
    }
    return result;
}

void TZebStringGrid::SaveToHTML(const QString& FileName)
{
    // Steps: 1. the table line; 2. a header row of the fixed row 0 when the fixed cells take
    // part; 3. the body rows, with the colours and styles OnGetCellColor gives; 4. the closing
    // line; 5. header file, lines, footer file, written at once.
    const int c0 = includeFixedCells_ ? 0 : FixedCols();
    const int r0 = includeFixedCells_ ? 0 : FixedRows();
    const THTMLSettings& settings = *htmlSettings_;
    const QString border = ColorToHTMLHex(vcl::ColorToRGB(vcl::clActiveBorder));
    const auto cellHtml = [this](int real, int r) {
        const QString text = cellText(real, r);
        return text.contains(QLatin1String("</")) ? CRToBR(text) : MakeLinks(text);
    };
    const auto align = [this](int real, int r) {
        switch (GetCellAlignment(real, r)) {
        case vcl::taRightJustify: return QStringLiteral(" align=\"right\"");
        case vcl::taCenter: return QStringLiteral(" align=\"center\"");
        default: return QString();
        }
    };

    std::string body;
    if (!settings.PrefixTag().isEmpty())
        AppendLine(body, settings.PrefixTag());
    AppendLine(body, QStringLiteral("<table border=\"%1\" cellspacing=\"%2\" width=\"%3%\">")
                         .arg(settings.BorderSize())
                         .arg(settings.CellSpacing())
                         .arg(settings.Width()));
    int firstBodyRow = r0;
    if (FixedRows() > 0 && includeFixedCells_) {
        AppendLine(body, QStringLiteral("<tr>"));
        for (int c = c0; c < ColCount(); ++c) {
            const int real = ColToReal(c);
            QString t = cellHtml(real, 0);
            if (t.isEmpty())
                t = QStringLiteral("<br>");
            AppendLine(body, "<td nowrap" + align(real, 0) + " BGCOLOR=\"#" + border + "\"><B>" + t + "</B></td>");
        }
        AppendLine(body, QStringLiteral("</tr>"));
        firstBodyRow = 1;
    }
    for (int r = firstBodyRow; r < RowCount(); ++r) {
        AppendLine(body, QStringLiteral("<tr>"));
        for (int c = c0; c < ColCount(); ++c) {
            const int real = ColToReal(c);
            const QString t = cellHtml(real, r);
            QString attributes = t.isEmpty() ? QString() : align(real, r);
            QString open, close;
            if (r < FixedRows() || c < FixedCols()) {
                attributes += " BGCOLOR=\"#" + border + "\"";
            } else if (OnGetCellColor) {
                vcl::TBrush brush;
                vcl::TFont font;
                brush.SetColor(kNoColor);
                font.SetColor(kNoColor);
                font.SetStyle({});
                OnGetCellColor(this, r, real, {}, brush, font);
                if (settings.SaveColor() && brush.Color() != kNoColor)
                    attributes += " BGCOLOR=\"#" + ColorToHTMLHex(vcl::ColorToRGB(brush.Color())) + "\"";
                if (settings.SaveColor() && font.Color() != kNoColor) {
                    open = "<font color=\"#" + ColorToHTMLHex(vcl::ColorToRGB(font.Color())) + "\">";
                    close = QStringLiteral("</font>");
                }
                if (settings.SaveFonts()) {
                    QString styleOpen, styleClose;
                    if (font.Style().Contains(vcl::fsBold)) {
                        styleOpen += QLatin1String("<B>");
                        styleClose += QLatin1String("</B>");
                    }
                    if (font.Style().Contains(vcl::fsItalic)) {
                        styleOpen += QLatin1String("<I>");
                        styleClose.prepend(QLatin1String("</I>"));
                    }
                    if (font.Style().Contains(vcl::fsUnderline)) {
                        styleOpen += QLatin1String("<U>");
                        styleClose.prepend(QLatin1String("</U>"));
                    }
                    open += styleOpen;
                    close.prepend(styleClose);
                }
            }
            AppendLine(body, "<td nowrap" + attributes + ">" + open + (t.isEmpty() ? QStringLiteral("<br>") : t) +
                                 close + "</td>");
        }
        AppendLine(body, QStringLiteral("</tr>"));
    }
    AppendLine(body, QStringLiteral("</table><p>"));
    if (!settings.SuffixTag().isEmpty())
        AppendLine(body, settings.SuffixTag());

    std::string out;
    AppendFileLines(out, settings.HeaderFile());
    out += body;
    AppendFileLines(out, settings.FooterFile());
    WriteExport(FileName, out, "Cannot create ");
}

void TZebStringGrid::SaveToXML(const QString& FileName, const QString& ListTag, const QString& RecordTag,
                               const QStringList& FieldNames)
{
    const QString list = XmlName(ListTag, QStringLiteral("LIST"));
    const QString record = XmlName(RecordTag, QStringLiteral("RECORD"));
    std::vector<QString> names;
    for (int c = FixedCols(); c < ColCount(); ++c) {
        const int i = c - FixedCols();
        const QString fallback = QStringLiteral("FIELD%1").arg(i);
        names.push_back(i < FieldNames.size() ? XmlName(FieldNames[i], fallback) : fallback);
    }
    std::string body;
    AppendLine(body, "<" + list + ">");
    for (int r = FixedRows(); r < RowCount(); ++r) {
        AppendLine(body, "<" + record + ">");
        for (int c = FixedCols(); c < ColCount(); ++c) {
            const QString& name = names[std::size_t(c - FixedCols())];
            AppendLine(body, "<" + name + ">" + EscapeXml(cellText(ColToReal(c), r)) + "</" + name + ">");
        }
        AppendLine(body, "</" + record + ">");
    }
    AppendLine(body, "</" + list + ">");
    // The declaration names what the codec will write: Windows-1252 when everything fits.
    const char* encoding = rtl::FitsWindows1252(body) ? "windows-1252" : "UTF-8";
    const std::string out = std::string("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>\r\n" + body;
    WriteExport(FileName, out, "Cannot create file ");
}

}  // namespace zebgrid
