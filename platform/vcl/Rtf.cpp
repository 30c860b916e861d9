// RTF reader and writer for the components' subset.
#include "platform/vcl/Rtf.h"

#include "platform/rtl/TextCodec.h"
#include "platform/vcl/Colors.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace vcl {

namespace {

// Decodes a single byte by way of a one-character string, because the codec converts whole
// strings. The reader calls it byte by byte, for raw characters and for \'hh alike.
QString fromCp1252(unsigned char byte)
{
    std::string bytes(1, char(byte));
    return QString::fromStdString(rtl::Windows1252ToUtf8(bytes));
}

// Destinations whose content is not text.
bool isSkippedDestination(const QByteArray& word)
{
    // Matched as whole words against the control word without its number. A field's instruction
    // (fldinst) is listed but its result (fldrslt) is not, so the result a reader would see on the
    // page still comes in as text. A word added here silences everything up to the end of its
    // group, nested groups included.
    static const char* const skipped[] = {"stylesheet",   "info",      "pict",       "object",    "header",
                                          "headerl",      "headerr",   "headerf",    "footer",    "footerl",
                                          "footerr",      "footerf",   "fldinst",    "listtable", "listoverridetable",
                                          "rsidtbl",      "generator", "xmlnstbl",   "themedata", "colorschememapping",
                                          "latentstyles", "datastore", "revtbl",     "filetbl",   "pntxta",
                                          "pntxtb",       "footnote",  "annotation", "bkmkstart", "bkmkend",
                                          "nonshppict",   "shp",       "userprops",  "docvar",    "template",
                                          "author",       "operator",  "title",      "subject",   "keywords",
                                          "comment",      "doccomm",   "company"};
    for (const char* s : skipped)
        if (word == s)
            return true;
    return false;
}

// The initial values are also the defaults that \plain returns to. The state is copied with its
// group at '{' and dropped at '}', so a format set inside a group ends with that group.
struct CharState {
    bool bold = false, italic = false, underline = false, strike = false;
    int font = -1;        // index into the font table; -1: the default font
    int halfPoints = 24;  // \fs
    int color = 0;        // \cf; 0: automatic
    int back = 0;         // \highlight / \cb
    int offsetTwips = 0;  // \up / \dn in twips
    int uc = 1;           // characters to skip after \u
};

enum class Dest { Text, Skip, FontTable, ColorTable };

// The destination is inherited by nested groups just as the format is: a group opened inside a
// skipped one is skipped too, and the inner groups of a font table still collect names.
struct Group {
    CharState chars;
    Dest dest = Dest::Text;
};

// Walks the bytes once and writes into the document through the cursor. run() splits the input
// into braces, control words and characters; controlWord() parses a word and apply() routes it by
// the current group's destination; text() sends characters to the font table, the colour table or
// the pending run. Characters of one format gather in pending_ and flush() inserts them together.
// Fonts and colours are looked up at that moment, so their tables have to come before the text
// that uses them.
class Reader {
public:
    Reader(const QByteArray& in, QTextCursor& cursor) : in_(in), cursor_(cursor) {}

    void run()
    {
        // The base group stands for the document itself and stays on the stack, so top() has
        // something to return even when the input closes more groups than it opened.
        stack_.push_back(Group{});
        fontDefault_ = 0;
        while (pos_ < in_.size()) {
            char c = in_[pos_];
            if (c == '{') {
                ++pos_;
                flush();
                stack_.push_back(stack_.back());
                continue;
            }
            if (c == '}') {
                ++pos_;
                flush();
                endGroup();
                if (stack_.size() > 1)
                    stack_.pop_back();
                continue;
            }
            if (c == '\\') {
                ++pos_;
                controlWord();
                continue;
            }
            ++pos_;
            if (c == '\r' || c == '\n')
                continue;
            if (skipChars_ > 0) {
                --skipChars_;
                continue;
            }
            text(QString(fromCp1252((unsigned char)c)));
        }
        flush();
    }

private:
    Group& top() { return stack_.back(); }

    void endGroup()
    {
        Group& g = top();
        // A font name may end with its group rather than with a semicolon, so whatever has been
        // collected is stored under the current number before the group goes.
        if (g.dest == Dest::FontTable && !fontName_.isEmpty()) {
            QString name = fontName_.trimmed();
            if (name.endsWith(QLatin1Char(';')))
                name.chop(1);
            fonts_[fontNumber_] = name.trimmed();
            fontName_.clear();
        }
    }

    void controlWord()
    {
        if (pos_ >= in_.size())
            return;
        char c = in_[pos_];
        if (!std::isalpha((unsigned char)c)) {
            ++pos_;
            switch (c) {
            case '\'': {
                bool ok = false;
                int v = in_.mid(pos_, 2).toInt(&ok, 16);
                pos_ += 2;
                if (!ok)
                    return;
                if (skipChars_ > 0) {
                    --skipChars_;
                    return;
                }
                text(fromCp1252((unsigned char)v));
                return;
            }
            // Marks the current group, so the rest of it is ignored until its closing brace
            // restores the outer destination.
            case '*': top().dest = Dest::Skip; return;
            case '~': text(QString(QChar(0xA0))); return;
            case '-': return;
            case '_': text(QString(QChar(0x2011))); return;
            case '\r':
            case '\n': paragraph(); return;
            default: text(QString(QLatin1Char(c))); return;  // \\ \{ \}
            }
        }
        int start = pos_;
        while (pos_ < in_.size() && std::isalpha((unsigned char)in_[pos_]))
            ++pos_;
        QByteArray word = in_.mid(start, pos_ - start);
        bool hasParam = false;
        int param = 0;
        if (pos_ < in_.size() && (in_[pos_] == '-' || std::isdigit((unsigned char)in_[pos_]))) {
            int ps = pos_;
            ++pos_;
            while (pos_ < in_.size() && std::isdigit((unsigned char)in_[pos_]))
                ++pos_;
            param = in_.mid(ps, pos_ - ps).toInt();
            hasParam = true;
        }
        // One space after a control word belongs to the word and is not text; a second space would
        // be.
        if (pos_ < in_.size() && in_[pos_] == ' ')
            ++pos_;
        apply(word, hasParam, param);
    }

    // The order of the tests matters. A skipped group ignores every word, and a table takes its
    // words for itself, so that \f inside the font table numbers an entry instead of switching the
    // text's font.
    void apply(const QByteArray& w, bool hasParam, int p)
    {
        Group& g = top();
        if (g.dest == Dest::Skip)
            return;
        if (g.dest == Dest::FontTable || g.dest == Dest::ColorTable) {
            applyTableWord(g.dest, w, p);
            return;
        }
        if (w == "fonttbl") {
            g.dest = Dest::FontTable;
        } else if (w == "colortbl") {
            g.dest = Dest::ColorTable;
            colors_.clear();
        } else if (isSkippedDestination(w)) {
            g.dest = Dest::Skip;
        } else if (w == "deff") {
            fontDefault_ = p;
        } else if (!applyCharacterWord(g.chars, w, hasParam, p)) {
            applyTextWord(g.chars, w, p);
        }
        // Other words (paragraph spacing, languages, revision marks) leave the text as it is.
    }

    // Inside the font table, \f numbers the next name; inside the colour table, the three
    // components build the next entry.
    void applyTableWord(Dest dest, const QByteArray& w, int p)
    {
        if (dest == Dest::FontTable) {
            if (w == "f") {
                // A name still waiting belongs to the previous number, so it has to be stored
                // before the number changes.
                flushFontName();
                fontNumber_ = p;
            }
        } else if (w == "red") {
            red_ = p;
        } else if (w == "green") {
            green_ = p;
        } else if (w == "blue") {
            blue_ = p;
        }
    }

    // Character formatting: the text so far keeps the old format. False when `w` is none.
    bool applyCharacterWord(CharState& s, const QByteArray& w, bool hasParam, int p)
    {
        // A toggle without a number switches on, and so does any number but 0: \b and \b1 start
        // bold, \b0 ends it.
        const bool on = !hasParam || p != 0;
        static const QByteArray kWords[] = {"b",  "i",         "ul", "ulnone", "strike", "f",   "fs",         "cf",
                                            "cb", "highlight", "up", "dn",     "super",  "sub", "nosupersub", "plain"};
        if (std::find(std::begin(kWords), std::end(kWords), w) == std::end(kWords))
            return false;
        // Done only once the word is known to be a format word, so that an ignored word does not
        // split the pending run.
        flush();
        if (w == "b") {
            s.bold = on;
        } else if (w == "i") {
            s.italic = on;
        } else if (w == "ul") {
            s.underline = on;
        } else if (w == "ulnone") {
            s.underline = false;
        } else if (w == "strike") {
            s.strike = on;
        } else if (w == "f") {
            s.font = p;
        } else if (w == "fs") {
            s.halfPoints = hasParam ? p : 24;
        } else if (w == "cf") {
            s.color = p;
        } else if (w == "highlight" || w == "cb") {
            s.back = p;
        } else if (w == "up") {
            s.offsetTwips = (hasParam ? p : 6) * 10;
        } else if (w == "dn") {
            s.offsetTwips = -(hasParam ? p : 6) * 10;
        } else if (w == "super") {
            // Raises by a third of the font size: 24 half points are 240 twips, so the offset is
            // 80 twips, or 4 points. It is worked out from the size in force now; a later \fs does
            // not change it.
            s.offsetTwips = s.halfPoints * 10 / 3;
        } else if (w == "sub") {
            s.offsetTwips = -s.halfPoints * 10 / 3;
        } else if (w == "nosupersub") {
            s.offsetTwips = 0;
        } else {  // plain: everything but the \uc count goes back to the default
            const int uc = s.uc;
            s = CharState{};
            s.uc = uc;
        }
        return true;
    }

    // Words that add text or end a paragraph, and the paragraph's alignment.
    void applyTextWord(CharState& s, const QByteArray& w, int p)
    {
        static const std::pair<const char*, char16_t> kCharacters[] = {{"line", QChar::LineSeparator},
                                                                       {"tab", u'\t'},
                                                                       {"bullet", 0x2022},
                                                                       {"emdash", 0x2014},
                                                                       {"endash", 0x2013},
                                                                       {"lquote", 0x2018},
                                                                       {"rquote", 0x2019},
                                                                       {"ldblquote", 0x201C},
                                                                       {"rdblquote", 0x201D}};
        for (const auto& [word, character] : kCharacters) {
            if (w == word) {
                text(QString(QChar(character)));
                return;
            }
        }
        if (w == "uc") {
            s.uc = p;
        } else if (w == "u") {
            // RTF writes the code as a signed 16-bit number, so values above 32767 arrive
            // negative: -255 + 65536 = 65281, which is U+FF01.
            const int code = p < 0 ? p + 65536 : p;
            text(QString(QChar(char16_t(code))));
            skipChars_ = s.uc;
        } else if (w == "par") {
            paragraph();
        } else if (w == "pard") {
            // Of the paragraph properties only the alignment is tracked, so that is what \pard
            // resets. The character format stays as it is.
            alignment_ = Qt::AlignLeft;
            applyAlignment();
        } else if (w == "ql" || w == "qr" || w == "qc" || w == "qj") {
            alignment_ = w == "qr"   ? Qt::AlignRight
                         : w == "qc" ? Qt::AlignHCenter
                         : w == "qj" ? Qt::AlignJustify
                                     : Qt::AlignLeft;
            applyAlignment();
        }
    }

    void flushFontName()
    {
        if (!fontName_.isEmpty()) {
            QString name = fontName_.trimmed();
            if (name.endsWith(QLatin1Char(';')))
                name.chop(1);
            fonts_[fontNumber_] = name.trimmed();
            fontName_.clear();
        }
    }

    void text(const QString& t)
    {
        Group& g = top();
        if (g.dest == Dest::Skip)
            return;
        if (g.dest == Dest::FontTable) {
            // Names arrive character by character. The semicolon ends one and stores it at once,
            // so several fonts can follow each other in a single group.
            fontName_ += t;
            if (t == QLatin1String(";"))
                flushFontName();
            return;
        }
        if (g.dest == Dest::ColorTable) {
            if (t == QLatin1String(";")) {
                // An entry without a red component is stored as -1, the automatic colour. In
                // ";\red255\green0\blue0;" the first semicolon makes entry 0 automatic and the
                // second makes entry 1 red.
                colors_.push_back(red_ < 0 ? -1 : RGB(red_, green_, blue_));
                red_ = green_ = blue_ = -1;
            }
            return;
        }
        // Text of another format pushes out the run collected so far, which is inserted with
        // pendingChars_, the format it was read under, and not with the current one.
        if (pendingFormat_ != -1 && !sameFormat(g.chars))
            flush();
        pendingChars_ = g.chars;
        pendingFormat_ = 0;
        pending_ += t;
    }

    bool sameFormat(const CharState& s) const
    {
        const CharState& p = pendingChars_;
        return p.bold == s.bold && p.italic == s.italic && p.underline == s.underline && p.strike == s.strike &&
               p.font == s.font && p.halfPoints == s.halfPoints && p.color == s.color && p.back == s.back &&
               p.offsetTwips == s.offsetTwips;
    }

    QTextCharFormat format(const CharState& s) const
    {
        QTextCharFormat f;
        f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.italic);
        f.setFontUnderline(s.underline);
        f.setFontStrikeOut(s.strike);
        // A font the table does not hold leaves the family unset, and the text then takes the
        // document's default font.
        int fontIndex = s.font >= 0 ? s.font : fontDefault_;
        auto it = fonts_.find(fontIndex);
        if (it != fonts_.end() && !it->second.isEmpty())
            f.setFontFamilies({it->second});
        f.setFontPointSize(s.halfPoints / 2.0);
        // Index 0 means automatic whatever the table says. An index past the table, or an entry of
        // -1, also leaves the colour unset.
        if (s.color > 0 && s.color < int(colors_.size()) && colors_[std::size_t(s.color)] >= 0)
            f.setForeground(ColorToQColor(colors_[std::size_t(s.color)]));
        if (s.back > 0 && s.back < int(colors_.size()) && colors_[std::size_t(s.back)] >= 0)
            f.setBackground(ColorToQColor(colors_[std::size_t(s.back)]));
        // Must follow setFontPointSize, because the baseline shift is computed from the size in
        // the format.
        SetRtfOffset(f, s.offsetTwips);
        return f;
    }

    void flush()
    {
        if (pending_.isEmpty()) {
            pendingFormat_ = -1;
            return;
        }
        cursor_.insertText(pending_, format(pendingChars_));
        pending_.clear();
        pendingFormat_ = -1;
    }

    // Inserting a block ends the current paragraph and opens the next, so the pending text has to
    // go in first. "a\par b" gives two blocks, and a \par at the very end leaves an empty one. The
    // new block starts with the alignment in force.
    void paragraph()
    {
        if (top().dest != Dest::Text)
            return;
        flush();
        QTextBlockFormat bf;
        bf.setAlignment(alignment_);
        cursor_.insertBlock(bf, format(top().chars));
    }

    void applyAlignment()
    {
        if (top().dest != Dest::Text)
            return;
        flush();
        // Starts from the block's present format so that its other properties survive, unlike
        // paragraph(), which builds a new one.
        QTextBlockFormat bf = cursor_.blockFormat();
        bf.setAlignment(alignment_);
        cursor_.setBlockFormat(bf);
    }

    // Both are references: the bytes and the cursor must outlive the reader.
    const QByteArray& in_;
    QTextCursor& cursor_;
    int pos_ = 0;
    std::vector<Group> stack_;
    // A map, because font numbers are names chosen by the writer and need not be consecutive.
    // Colours have no numbers and are found by their position.
    std::map<int, QString> fonts_;
    int fontDefault_ = 0;
    int fontNumber_ = 0;
    QString fontName_;
    std::vector<TColor> colors_;
    int red_ = -1, green_ = -1, blue_ = -1;
    int skipChars_ = 0;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    QString pending_;
    CharState pendingChars_;
    // Works as a flag: -1 while nothing is pending, 0 once text() has stored a run and its format
    // in pendingChars_.
    int pendingFormat_ = -1;
};

}  // namespace

// Set the font size before calling this; a format without one is treated as 10 points. The share
// is not recomputed when the size changes later.
void SetRtfOffset(QTextCharFormat& format, int twips)
{
    if (twips == 0) {
        format.clearProperty(kRtfOffsetProperty);
        format.setVerticalAlignment(QTextCharFormat::AlignNormal);
        format.setBaselineOffset(0);
        return;
    }
    format.setProperty(kRtfOffsetProperty, twips);
    // Drawing: the baseline moves by the offset as a share of the font size.
    double points = format.fontPointSize() > 0 ? format.fontPointSize() : 10;
    // 20 twips make a point, so 60 twips at 12 points are 3 / 12 * 100 = 25 percent.
    format.setBaselineOffset(twips / 20.0 / points * 100.0);
}

int RtfOffset(const QTextCharFormat& format)
{
    return format.hasProperty(kRtfOffsetProperty) ? format.intProperty(kRtfOffsetProperty) : 0;
}

bool IsRtf(const QByteArray& bytes)
{
    QByteArray t = bytes.trimmed();
    return t.startsWith("{\\rtf");
}

// Plain bytes go in with the character format the cursor has at that place, while RTF brings its
// own formats.
void InsertRtf(const QByteArray& rtf, QTextCursor& cursor)
{
    if (!IsRtf(rtf)) {
        cursor.insertText(QString::fromStdString(rtl::Windows1252ToUtf8(rtf.toStdString())));
        return;
    }
    Reader reader(rtf, cursor);
    reader.run();
}

void RtfToDocument(const QByteArray& rtf, QTextDocument& document)
{
    // Cleared before the cursor is made, so empty input leaves an empty document.
    document.clear();
    QTextCursor cursor(&document);
    InsertRtf(rtf, cursor);
}

// --- writer ---------------------------------------------------------------------------------

namespace {

// Produces plain ASCII without line ends, for running text and for font names. The space after
// \tab and \line ends the word and is swallowed by the reader; without it a following letter would
// be read as part of the word.
void appendEscaped(QByteArray& out, const QString& text)
{
    for (QChar ch : text) {
        char16_t u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == QChar::LineSeparator || u == '\n' || u == '\r') {
            out += "\\line ";
        } else if (u == 0xA0) {
            out += "\\~";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u < 0x20) {
            // The remaining control characters are dropped.
            continue;
        } else {
            std::string utf8 = QString(ch).toStdString();
            // Characters that Windows-1252 holds become \'hh, such as \'e9 for "é".
            if (rtl::FitsWindows1252(utf8)) {
                std::string b = rtl::Utf8ToWindows1252(utf8);
                out += "\\'" + QByteArray::number((unsigned char)b[0], 16).rightJustified(2, '0');
            } else {
                out += "\\u" + QByteArray::number(int(short(u))) + '?';
            }
        }
    }
}

}  // namespace

// The body is built first, because walking the fragments is what collects the fonts and colours;
// the tables are then written ahead of it.
QByteArray DocumentToRtf(const QTextDocument& document, const QString& defaultFamily, double defaultPoints)
{
    QString family0 = defaultFamily.isEmpty() ? document.defaultFont().family() : defaultFamily;
    double points0 = defaultPoints > 0
                         ? defaultPoints
                         : (document.defaultFont().pointSizeF() > 0 ? document.defaultFont().pointSizeF() : 10);
    // The default family takes index 0, the font that \deff0 in the header names.
    std::vector<QString> fonts{family0};
    std::vector<QColor> colors;  // index + 1 in the table
    auto fontIndex = [&](const QString& f) {
        for (std::size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i] == f)
                return int(i);
        fonts.push_back(f);
        return int(fonts.size() - 1);
    };
    auto colorIndex = [&](const QColor& c) {
        // Compared by rgb(), which ignores alpha, so colours that differ only in transparency
        // share an entry. The returned index starts at 1, as entry 0 of the table is the automatic
        // colour.
        for (std::size_t i = 0; i < colors.size(); ++i)
            if (colors[i].rgb() == c.rgb())
                return int(i) + 1;
        colors.push_back(c);
        return int(colors.size());
    };

    QByteArray body;
    bool firstBlock = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // \par goes between blocks and not after the last, so reading the result back does not add
        // an empty paragraph.
        if (!firstBlock)
            body += "\\par ";
        firstBlock = false;
        Qt::Alignment a = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        // \pard brings the alignment back to left, which is why a left-aligned block needs no word
        // of its own.
        body += "\\pard";
        if (a & Qt::AlignRight)
            body += "\\qr";
        else if (a & Qt::AlignHCenter)
            body += "\\qc";
        else if (a & Qt::AlignJustify)
            body += "\\qj";
        body += ' ';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            QTextCharFormat f = frag.charFormat();
            QStringList families = f.fontFamilies().toStringList();
            QString family = families.isEmpty() ? family0 : families.first();
            double points = f.fontPointSize() > 0 ? f.fontPointSize() : points0;
            // Each fragment starts from \plain, so only the attributes that are on have to be
            // written and nothing carries over from the fragment before.
            body += "\\plain\\f" + QByteArray::number(fontIndex(family));
            // \fs counts half points: 10.5 points become 21.
            body += "\\fs" + QByteArray::number(int(std::lround(points * 2)));
            // Weights from DemiBold up are written as \b, which reads back as Bold.
            if (f.fontWeight() >= QFont::DemiBold)
                body += "\\b";
            if (f.fontItalic())
                body += "\\i";
            if (f.fontUnderline())
                body += "\\ul";
            if (f.fontStrikeOut())
                body += "\\strike";
            if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
                body += "\\cf" + QByteArray::number(colorIndex(f.foreground().color()));
            if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
                body += "\\highlight" + QByteArray::number(colorIndex(f.background().color()));
            int off = RtfOffset(f);
            if (off > 0)
                body += "\\up" + QByteArray::number(off / 10);
            else if (off < 0)
                body += "\\dn" + QByteArray::number(-off / 10);
            body += ' ';
            appendEscaped(body, frag.text());
        }
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(int(i)) + "\\fnil ";
        appendEscaped(out, fonts[i]);
        out += ";}";
    }
    out += '}';
    if (!colors.empty()) {
        // The lone semicolon is the automatic entry 0 that colorIndex leaves room for.
        out += "{\\colortbl ;";
        for (const QColor& c : colors)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
                   QByteArray::number(c.blue()) + ';';
        out += '}';
    }
    out += "\\viewkind4\\uc1";
    out += body;
    out += '}';
    return out;
}

}  // namespace vcl
