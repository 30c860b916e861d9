// ZebHTML: the Tessmark renderer.
//
// Steps of RenderHTMLCell:
//   1. Keep the canvas's font, brush and pen; text is drawn on a clear brush until a bgcolor
//      gives it a background.
//   2. For each line: measure it from the current position (words and tags until the width is
//      used up or a line-ending tag), then place it by its alignment and run its own source
//      again to draw it or hit-test the anchors, unless only measuring.
//   3. Stop when the text is used up, or (when drawing) when the next line would not fit.
//   4. Put the canvas back.
// The measuring and drawing passes each carry their own font state from line to line, so both
// start every line with the same formatting.
#include "grid/ZebHTML.h"

#include "platform/shell/ShellFileInfo.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace zebgrid {

namespace {

using vcl::TColor;
using vcl::TRect;

struct ColorName {
    const char* name;
    std::uint32_t value;
};

constexpr ColorName kColorNames[] = {
    {"clred", 0x0000FF},
    {"clblack", 0x000000},
    {"clblue", 0xFF0000},
    {"clgreen", 0x008000},
    {"claqua", 0xFFFF00},
    {"clyellow", 0x00FFFF},
    {"clfuchsia", 0xFF00FF},
    {"clwhite", 0xFFFFFF},
    {"cllime", 0x00FF00},
    {"clsilver", 0xC0C0C0},
    {"clgray", 0x808080},
    {"clolive", 0x008080},
    {"clnavy", 0x800000},
    {"clpurple", 0x800080},
    {"clteal", 0x808000},
    {"clmaroon", 0x000080},
    {"clbackground", 0x80000001},
    {"clactivecaption", 0x80000002},
    {"clinactivecaption", 0x80000003},
    {"clmenu", 0x80000004},
    {"clwindow", 0x80000005},
    {"clwindowframe", 0x80000006},
    {"clmenutext", 0x80000007},
    {"clwindowtext", 0x80000008},
    {"clcaptiontext", 0x80000009},
    {"clactiveborder", 0x8000000A},
    {"clinactiveborder", 0x8000000B},
    {"clappworkspace", 0x8000000C},
    {"clhighlight", 0x8000000D},
    {"clhighlighttext", 0x8000000E},
    {"clbtnface", 0x8000000F},
    {"clbtnshadow", 0x80000010},
    {"clgraytext", 0x80000011},
    {"clbtntext", 0x80000012},
    {"clinactivecaptiontext", 0x80000013},
    {"clbtnhighlight", 0x80000014},
    {"cl3ddkshadow", 0x80000015},
    {"cl3dlight", 0x80000016},
    {"clinfotext", 0x80000017},
    {"clinfobk", 0x80000018},
};

constexpr int kSmallIcon = 16;
constexpr int kLargeIcon = 32;
constexpr qsizetype kMaxProblems = 8;
// A line is no wider than a drawing coordinate can reach (X11's are 16-bit); an indent or a run of
// words beyond it is held there rather than overflowing the positions.
constexpr int kMaxLineWidth = 32767;

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

QChar upperAt(QStringView s, qsizetype i) { return i < s.size() ? s[i].toUpper() : QChar(); }

// A tag of one letter, perhaps with attributes: "B", "I", "S".
bool isSingle(QStringView tag) { return tag.size() == 1 || isBlank(tag[1]); }

bool startsNoCase(QStringView s, QLatin1StringView prefix) { return s.startsWith(prefix, Qt::CaseInsensitive); }

// Finds a character at or after a position that only moves forward within one pass, so a pass
// reads the text once however many times it asks.
class Finder {
public:
    explicit Finder(QChar ch) : ch_(ch) {}
    void Reset() { known_ = false; }
    // The first ch in [pos, limit), or -1.
    qsizetype Next(const QString& text, qsizetype pos, qsizetype limit)
    {
        if (!known_ || (at_ >= 0 && at_ < pos)) {
            at_ = -1;
            for (qsizetype i = pos; i < limit; ++i)
                if (text[i] == ch_) {
                    at_ = i;
                    break;
                }
            known_ = true;
        }
        return at_;
    }

private:
    QChar ch_;
    qsizetype at_ = -1;
    bool known_ = false;
};

// The attributes of one tag (the text between '<' and '>'): name="value" pairs after the tag's
// own name. Names match whole and without case, so "color" is not found inside "bgcolor"; an
// unquoted value reads as empty, an unterminated one runs to the end of the tag.
class TagAttributes {
public:
    explicit TagAttributes(QStringView tag)
    {
        qsizetype i = 0;
        const qsizetype n = tag.size();
        while (i < n && !isBlank(tag[i]))
            ++i;  // the tag's name
        while (i < n) {
            while (i < n && isBlank(tag[i]))
                ++i;
            if (i >= n)
                break;
            if (tag[i] == QLatin1Char('"')) {  // a stray value: skip it
                qsizetype close = tag.indexOf(QLatin1Char('"'), i + 1);
                i = close < 0 ? n : close + 1;
                continue;
            }
            qsizetype start = i;
            while (i < n && !isBlank(tag[i]) && tag[i] != QLatin1Char('=') && tag[i] != QLatin1Char('"'))
                ++i;
            QStringView name = tag.mid(start, i - start);
            while (i < n && isBlank(tag[i]))
                ++i;
            QStringView value;
            if (i < n && tag[i] == QLatin1Char('=')) {
                ++i;
                while (i < n && isBlank(tag[i]))
                    ++i;
                if (i < n && tag[i] == QLatin1Char('"')) {
                    qsizetype close = tag.indexOf(QLatin1Char('"'), i + 1);
                    qsizetype end = close < 0 ? n : close;
                    value = tag.mid(i + 1, end - i - 1);
                    i = close < 0 ? n : close + 1;
                } else {
                    while (i < n && !isBlank(tag[i]))
                        ++i;
                }
            }
            if (!name.isEmpty())
                items_.push_back({name, value});
        }
    }
    bool Has(QLatin1StringView name) const { return find(name) != nullptr; }
    QString Value(QLatin1StringView name) const
    {
        const Item* item = find(name);
        return item ? item->value.toString() : QString();
    }

private:
    struct Item {
        QStringView name;
        QStringView value;
    };
    const Item* find(QLatin1StringView name) const
    {
        for (const Item& item : items_)
            if (item.name.compare(name, Qt::CaseInsensitive) == 0)
                return &item;
        return nullptr;
    }
    std::vector<Item> items_;
};

// What a pass carries from one line to the next.
struct Style {
    vcl::TFont font;
    vcl::TFont saved;
    bool inAnchor = false;
    QString href;
    bool sub = false;
    bool sup = false;
};

// One laid-out line: its source range and its extent, found by the measuring pass.
struct Line {
    qsizetype begin = 0;
    qsizetype end = 0;
    int height = 0;
    int width = 0;
    int subOffset = 0;
    int supOffset = 0;
    int imageOffset = 0;
    int trailing = 0;  // width of a trailing blank, left out of the width
};

enum class Pass { Measure, HitTest, Draw };

class Renderer {
public:
    Renderer(vcl::TCanvas& canvas, const QString& text, vcl::TImageList* images, bool stretch, double scale,
             TColor urlColor, QStringList* problems, const TRect& cellRect)
        : canvas_(canvas), text_(text), images_(images), stretch_(stretch), scale_(scale), urlColor_(urlColor),
          problems_(problems), cellRect_(cellRect), savedBackground_(canvas.Brush().Color())
    {}

    int Align() const { return align_; }
    QString PlainText;
    QString Anchor;

    // Lays out the line that starts at pos: its source range and extent go to line.
    void Measure(Style& style, qsizetype pos, const TRect& box, Line& line)
    {
        line = Line{};
        line.begin = pos;
        canvas_.Font() = style.font;
        line.height = canvas_.TextHeight(QStringLiteral("gh"));
        line.end = run(Pass::Measure, style, pos, text_.size(), box, line, measureFinders_);
        style.font = canvas_.Font();
    }

    // Runs a measured line again in its own rectangle: draws it, or tests (x, y) against its
    // anchors; true when the point lies on one.
    bool Replay(Pass pass, Style& style, const Line& measured, const TRect& box, int x, int y)
    {
        Line line = measured;
        hitX_ = x;
        hitY_ = y;
        found_ = false;
        drawnRunEnd_ = 0;
        canvas_.Font() = style.font;
        lineFinders_.Reset();
        run(pass, style, line.begin, line.end, box, line, lineFinders_);
        style.font = canvas_.Font();
        return found_;
    }

    // Where the right-to-left run that starts with the word at pos ends, within [pos, end):
    // after the last word with right-to-left letters before the first left-to-right letter
    // (neutral words between, such as numbers, belong to it; its last blank does not). pos
    // when the word's first strong letter is not right-to-left. Each run is read once.
    qsizetype rightToLeftRunEnd(const QString& word, qsizetype pos, qsizetype end) const
    {
        if (strongDirection(word) >= 0)
            return pos;
        qsizetype after = pos;
        for (qsizetype i = pos; i < end; ++i) {
            const int d = strongDirection(QStringView(text_).mid(i, 1));
            if (d > 0)
                break;
            if (d < 0)
                after = i + 1;
        }
        while (after < end && !isBlank(text_[after]) && strongDirection(QStringView(text_).mid(after, 1)) <= 0)
            ++after;
        return after;
    }
    // +1 when the first strong letter runs left to right, -1 right to left, 0 without any.
    static int strongDirection(QStringView s)
    {
        for (QChar c : s) {
            switch (c.direction()) {
            case QChar::DirL: return 1;
            case QChar::DirR:
            case QChar::DirAL: return -1;
            default: break;
            }
        }
        return 0;
    }

    struct Finders {
        Finder lt{QLatin1Char('<')};
        Finder blank{QLatin1Char(' ')};
        Finder gt{QLatin1Char('>')};
        void Reset()
        {
            lt.Reset();
            blank.Reset();
            gt.Reset();
        }
    };

private:
    // The steps of one line over text[pos, limit); answers where the line ends.
    qsizetype run(Pass pass, Style& style, qsizetype pos, qsizetype limit, TRect box, Line& line, Finders& finders)
    {
        const bool measuring = pass == Pass::Measure;
        if (!measuring)
            box.Bottom -= line.subOffset;
        const int boxWidth = box.Width();
        const qsizetype start = pos;
        int width = 0;
        bool done = false;
        while (pos < limit && !done) {
            // The next word: up to and including a blank, or up to a tag.
            const qsizetype lt = finders.lt.Next(text_, pos, limit);
            const qsizetype blank = finders.blank.Next(text_, pos, limit);
            qsizetype wordEnd;
            if (lt < 0 || (blank >= 0 && blank < lt))
                wordEnd = blank >= 0 ? blank + 1 : limit;
            else
                wordEnd = lt;
            if (wordEnd > pos) {
                const QString word = text_.mid(pos, wordEnd - pos);
                const int h = canvas_.TextHeight(word);
                TRect r{box.Left + width, box.Top, box.Right, box.Bottom};
                canvas_.DrawText(word, r, vcl::DT_CALCRECT | vcl::DT_EXPANDTABS);
                const int w = r.Width();
                if (measuring && width + w >= boxWidth && w < boxWidth && pos > start) {
                    done = true;  // the word starts the next line
                    break;
                }
                switch (pass) {
                case Pass::Measure:
                    if (style.sub)
                        line.subOffset = std::max(line.subOffset, h / 4);
                    if (style.sup)
                        line.supOffset = std::max(line.supOffset, h / 4);
                    line.height = std::max(line.height, h);
                    PlainText += word;
                    // Blanks at the end of the line do not count in its width.
                    if (word.trimmed().isEmpty())
                        line.trailing += w;
                    else
                        line.trailing = word.endsWith(QLatin1Char(' ')) ? canvas_.TextWidth(QStringLiteral(" ")) : 0;
                    break;
                case Pass::HitTest:
                    if (style.inAnchor && width < hitX_ - box.Left && hitX_ - box.Left < width + w && box.Top < hitY_ &&
                        hitY_ < box.Top + h) {
                        found_ = true;
                        Anchor = style.href;
                    }
                    break;
                case Pass::Draw: {
                    if (pos < drawnRunEnd_)
                        break;  // a word of a right-to-left run drawn whole
                    int bottom = box.Bottom - line.imageOffset;
                    if (style.sup)
                        bottom -= line.supOffset;
                    if (style.sub)
                        bottom += line.subOffset;
                    const unsigned flags = vcl::DT_EXTERNALLEADING | vcl::DT_EXPANDTABS | vcl::DT_SINGLELINE |
                                           vcl::DT_BOTTOM | vcl::DT_NOCLIP;
                    // Right-to-left words go to the canvas as one run, which orders them from the
                    // right and keeps the blanks between them; the run takes the room its words
                    // take one after the other.
                    const qsizetype runEnd = rightToLeftRunEnd(word, pos, lt < 0 ? limit : lt);
                    if (runEnd > pos) {
                        drawnRunEnd_ = runEnd;
                        const QString piece = text_.mid(pos, runEnd - pos);
                        TRect pr{box.Left + width, box.Top, box.Right, bottom};
                        canvas_.DrawText(piece, pr, vcl::DT_CALCRECT | vcl::DT_EXPANDTABS);
                        TRect rr{box.Left + width, box.Top, box.Left + width + pr.Width(), bottom};
                        canvas_.DrawText(piece, rr, flags);
                        break;
                    }
                    TRect wr{box.Left + width, box.Top, box.Left + width + w, bottom};
                    canvas_.DrawText(word, wr, flags);
                    break;
                }
                }
                width = int(std::min<long long>((long long)width + w, kMaxLineWidth));
                pos = wordEnd;
            }
            if (pos < limit && text_[pos] == QLatin1Char('<')) {
                const qsizetype gt = finders.gt.Next(text_, pos, limit);
                if (gt < 0) {  // no end to the tag: the rest is dropped
                    pos = limit;
                    break;
                }
                const QStringView tag = QStringView(text_).mid(pos + 1, gt - pos - 1);
                const TagResult result = handleTag(pass, style, tag, box, line, width, pos > start);
                if (result == TagResult::Pushed)
                    break;  // the tag starts the next line
                pos = gt + 1;
                if (result == TagResult::LineDone)
                    done = true;
            }
        }
        if (measuring)
            line.width = width;
        return pos;
    }

    enum class TagResult { Next, LineDone, Pushed };

    // One tag: a closing tag ends what its opening tag began; an opening tag changes the style or
    // the line (break, rule, indent, image, alignment).
    TagResult handleTag(Pass pass, Style& style, QStringView tag, const TRect& box, Line& line, int& width,
                        bool lineHasContent)
    {
        if (tag.startsWith(QLatin1Char('/')))
            return closingTag(pass, style, tag);
        vcl::TFont& font = canvas_.Font();
        switch (upperAt(tag, 0).unicode()) {
        case 'A': anchor(style, tag); break;
        case 'B':
            if (startsNoCase(tag, QLatin1StringView("BR"))) {
                if (pass == Pass::Measure)
                    PlainText += QLatin1Char('\r');
                return TagResult::LineDone;
            }
            if (startsNoCase(tag, QLatin1StringView("BODY"))) {
                if (pass == Pass::Draw)
                    bodyBackground(tag);
            } else if (isSingle(tag)) {
                font.SetStyle(font.Style().Include(vcl::fsBold));
            }
            break;
        case 'F':
            if (startsNoCase(tag, QLatin1StringView("FONT")))
                fontTag(pass, style, tag);
            break;
        case 'H':
            if (!startsNoCase(tag, QLatin1StringView("HR")))
                break;
            if (pass == Pass::Draw)
                horizontalRule(box);
            return TagResult::LineDone;
        case 'I':
            if (startsNoCase(tag, QLatin1StringView("IND")))
                indent(tag, width);
            else if (startsNoCase(tag, QLatin1StringView("IMG")))
                return image(pass, style, tag, box, line, width, lineHasContent);
            else if (isSingle(tag))
                font.SetStyle(font.Style().Include(vcl::fsItalic));
            break;
        case 'P': paragraphAlignment(tag); break;
        case 'S':
            if (startsNoCase(tag, QLatin1StringView("SUB")))
                style.sub = true;
            else if (startsNoCase(tag, QLatin1StringView("SUP")))
                style.sup = true;
            else if (isSingle(tag))
                font.SetStyle(font.Style().Include(vcl::fsStrikeOut));
            break;
        case 'U': font.SetStyle(font.Style().Include(vcl::fsUnderline)); break;
        default: break;
        }
        return TagResult::Next;
    }

    // </A>, </B>, </FONT>, </I>, </P>, </SUB>, </SUP>, </S>, </U>.
    TagResult closingTag(Pass pass, Style& style, QStringView tag)
    {
        vcl::TFont& font = canvas_.Font();
        switch (upperAt(tag, 1).unicode()) {
        case 'A':
            font.SetStyle(font.Style().Exclude(vcl::fsUnderline));
            font.SetColor(style.saved.Color());
            style.inAnchor = false;
            break;
        case 'B': font.SetStyle(font.Style().Exclude(vcl::fsBold)); break;
        case 'F':
            font.SetName(style.saved.Name());
            font.SetSize(style.saved.Size());
            font.SetColor(style.saved.Color());
            if (pass == Pass::Draw)
                canvas_.Brush().SetColor(savedBackground_);
            break;
        case 'I': font.SetStyle(font.Style().Exclude(vcl::fsItalic)); break;
        case 'P': return TagResult::LineDone;
        case 'S':
            if (upperAt(tag, 2) == QLatin1Char('U'))
                style.sub = style.sup = false;
            else
                font.SetStyle(font.Style().Exclude(vcl::fsStrikeOut));
            break;
        case 'U': font.SetStyle(font.Style().Exclude(vcl::fsUnderline)); break;
        default: break;
        }
        return TagResult::Next;
    }

    // <A href="...">: underlined in the link colour up to </A>.
    void anchor(Style& style, QStringView tag)
    {
        TagAttributes attributes(tag);
        vcl::TFont& font = canvas_.Font();
        font.SetStyle(font.Style().Include(vcl::fsUnderline));
        font.SetColor(urlColor_);
        style.inAnchor = true;
        style.href = attributes.Value(QLatin1StringView("href"));
    }

    // <BODY bgcolor="...">: fills the whole cell, and text is drawn on that colour.
    void bodyBackground(QStringView tag)
    {
        TagAttributes attributes(tag);
        TColor color = canvas_.Brush().Color();
        if (!readColor(attributes.Value(QLatin1StringView("bgcolor")), color))
            return;
        canvas_.Brush().SetColor(color);
        savedBackground_ = color;
        vcl::TPen pen = canvas_.Pen();
        canvas_.Pen().SetColor(color);
        canvas_.Rectangle(cellRect_);
        canvas_.Pen() = pen;
    }

    // <FONT face="..." color="..." bgcolor="..." size="...">, each kept for </FONT> to restore.
    void fontTag(Pass pass, Style& style, QStringView tag)
    {
        TagAttributes attributes(tag);
        vcl::TFont& font = canvas_.Font();
        if (attributes.Has(QLatin1StringView("face"))) {
            style.saved.SetName(font.Name());
            font.SetName(attributes.Value(QLatin1StringView("face")));
        }
        if (attributes.Has(QLatin1StringView("color"))) {
            style.saved.SetColor(font.Color());
            TColor color = font.Color();
            if (readColor(attributes.Value(QLatin1StringView("color")), color))
                font.SetColor(color);
        }
        if (pass == Pass::Draw && attributes.Has(QLatin1StringView("bgcolor"))) {
            savedBackground_ = canvas_.Brush().Color();
            TColor color = canvas_.Brush().Color();
            if (readColor(attributes.Value(QLatin1StringView("bgcolor")), color))
                canvas_.Brush().SetColor(color);
        }
        if (attributes.Has(QLatin1StringView("size"))) {
            const QString value = attributes.Value(QLatin1StringView("size"));
            bool ok = false;
            const int size = value.trimmed().toInt(&ok);
            if (ok) {
                style.saved.SetSize(font.Size());
                font.SetSize(size);
            } else if (pass == Pass::Measure) {
                problem(QStringLiteral("'%1' is not a valid integer value").arg(value));
            }
        }
    }

    // <HR>: a black line under the line's box.
    void horizontalRule(const TRect& box)
    {
        vcl::TPen pen = canvas_.Pen();
        canvas_.Pen().SetColor(vcl::clBlack);
        canvas_.Pen().SetWidth(1);
        canvas_.Pen().SetStyle(vcl::psSolid);
        canvas_.MoveTo(box.Left, box.Bottom + 1);
        canvas_.LineTo(box.Right, box.Bottom + 1);
        canvas_.Pen() = pen;
    }

    // <IND x="...">: the line goes on at x, when that lies further right.
    static void indent(QStringView tag, int& width)
    {
        TagAttributes attributes(tag);
        bool ok = false;
        const int x = attributes.Value(QLatin1StringView("x")).trimmed().toInt(&ok);
        if (ok && x > width)
            width = std::min(x, kMaxLineWidth);
    }

    // <P align="...">: the word right, left or center anywhere in the tag sets the alignment;
    // center wins over left, left over right.
    void paragraphAlignment(QStringView tag)
    {
        if (PosNoCase(QStringLiteral("right"), tag.toString()))
            align_ = 1;
        if (PosNoCase(QStringLiteral("left"), tag.toString()))
            align_ = 0;
        if (PosNoCase(QStringLiteral("center"), tag.toString()))
            align_ = 2;
    }

    // <IMG src="..." align="...">: sized always, drawn when drawing, hit-tested when testing.
    TagResult image(Pass pass, Style& style, QStringView tag, const TRect& box, Line& line, int& width,
                    bool lineHasContent)
    {
        TagAttributes attributes(tag);
        const QString src = attributes.Value(QLatin1StringView("src"));
        const bool drawing = pass == Pass::Draw;
        const int x = box.Left + width, y = box.Top;
        int w = 0, h = 0;
        if (PosNoCase(QStringLiteral("idx:"), src)) {
            const QString number = src.mid(4);
            bool ok = false;
            const int index = number.trimmed().toInt(&ok);
            if (images_ && !ok) {
                if (pass == Pass::Measure)
                    problem(QStringLiteral("'%1' is not a valid integer value").arg(number));
            } else if (images_ && (index < 0 || index >= images_->Count())) {
                if (pass == Pass::Measure)
                    problem(QStringLiteral("Image index %1 is out of range").arg(index));
            } else if (images_) {
                w = images_->Width();
                h = images_->Height();
                if (drawing && !stretch_) {
                    images_->Draw(canvas_, x, y, index);
                } else if (drawing) {
                    vcl::TBitmap bitmap;
                    if (images_->GetBitmap(index, bitmap))
                        StretchBitmap(canvas_, scaled(x, y, w, h), bitmap);
                }
            }
        } else if (PosNoCase(QStringLiteral("ssys:"), src) || PosNoCase(QStringLiteral("lsys:"), src)) {
            vcl::TPoint size;
            const bool large = PosNoCase(QStringLiteral("lsys:"), src) > 0;
            DrawShellIcon(canvas_, x, y, size, scale_, stretch_, drawing, large, src.mid(5));
            w = size.X;
            h = size.Y;
            if (stretch_) {  // already scaled; the common step below must not scale again
                w = int(std::lround(w / scale_));
                h = int(std::lround(h / scale_));
            }
        } else if (PosNoCase(QStringLiteral("file://"), src)) {
            const vcl::TBitmap* bitmap = picture(src.mid(7), pass == Pass::Measure);
            if (bitmap) {
                w = bitmap->Width();
                h = bitmap->Height();
                if (drawing && !stretch_)
                    canvas_.Draw(x, y, *bitmap);
                else if (drawing)
                    StretchBitmap(canvas_, scaled(x, y, w, h), *bitmap);
            }
        }
        if (pass == Pass::HitTest && style.inAnchor && width < hitX_ - box.Left && hitX_ - box.Left < width + w &&
            box.Top < hitY_ && hitY_ < box.Bottom) {
            found_ = true;
            Anchor = style.href;
        }
        if (stretch_) {
            w = int(std::lround(w * scale_));
            h = int(std::lround(h * scale_));
        }
        // An image too wide for what is left of the line, though not for a whole line, starts
        // the next line.
        if (pass == Pass::Measure && lineHasContent && width + w > box.Width() && w < box.Width())
            return TagResult::Pushed;
        width += w;
        if (pass == Pass::Measure) {
            line.height = std::max(line.height, h);
            if (attributes.Has(QLatin1StringView("align"))) {
                const QString align = attributes.Value(QLatin1StringView("align"));
                const int gh = canvas_.TextHeight(QStringLiteral("gh"));
                if (align.startsWith(QLatin1StringView("top"), Qt::CaseInsensitive))
                    line.imageOffset = line.height - gh;
                else if (align.startsWith(QLatin1StringView("middle"), Qt::CaseInsensitive))
                    line.imageOffset = (line.height - gh) / 2;
            }
        }
        return TagResult::Next;
    }

    TRect scaled(int x, int y, int w, int h) const
    {
        return {x, y, x + int(std::lround(w * scale_)), y + int(std::lround(h * scale_))};
    }

    // A picture file, loaded once per call; null when it cannot be read.
    const vcl::TBitmap* picture(const QString& file, bool report)
    {
        auto it = pictures_.find(file);
        if (it == pictures_.end()) {
            vcl::TBitmap bitmap;
            const bool loaded = QFileInfo(file).isFile() && bitmap.LoadFromFile(file);
            it = pictures_.insert(file, loaded ? bitmap : vcl::TBitmap());
            if (!loaded && report)
                problem(QStringLiteral("Picture \"%1\" cannot be loaded").arg(file));
        }
        return it->Empty() ? nullptr : &*it;
    }

    // A colour value: a colour name when it holds "cl", then a hexadecimal colour when it holds
    // '#' (the later wins). False when it holds neither (the colour stays).
    bool readColor(const QString& value, TColor& color)
    {
        bool changed = false;
        if (value.contains(QLatin1StringView("cl"), Qt::CaseInsensitive)) {
            color = ParseColorName(value.toLower());
            changed = true;
        }
        const qsizetype hash = value.indexOf(QLatin1Char('#'));
        if (hash >= 0) {
            bool ok = false;
            const TColor hex = ParseHexColor(value.mid(hash), &ok);
            if (ok) {
                color = hex;
                changed = true;
            } else {
                problem(QStringLiteral("'%1' is not a valid colour").arg(value));
            }
        }
        return changed;
    }

    void problem(const QString& message)
    {
        // A few are enough to tell what is wrong; a long list would cost more than the cell.
        if (problems_ && problems_->size() < kMaxProblems && !problems_->contains(message))
            problems_->append(message);
    }

    vcl::TCanvas& canvas_;
    const QString& text_;
    vcl::TImageList* images_;
    bool stretch_;
    double scale_;
    TColor urlColor_;
    QStringList* problems_;
    int align_ = 0;
    int hitX_ = 0;
    int hitY_ = 0;
    bool found_ = false;
    qsizetype drawnRunEnd_ = 0;  // the end of the right-to-left run drawn last
    Finders measureFinders_;
    Finders lineFinders_;
    QHash<QString, vcl::TBitmap> pictures_;
    TRect cellRect_;          // <BODY bgcolor> fills it
    TColor savedBackground_;  // </FONT> puts it back when drawing
};

}  // namespace

bool RenderHTMLCell(vcl::TCanvas& Canvas, const QString& Text, const vcl::TRect& Rect, vcl::TImageList* Images,
                    int XPos, int YPos, bool CheckAnchor, bool CalcOnly, bool StretchImages, double Scale,
                    vcl::TColor URLColor, QString& Anchor, QString& PlainText, int& XSize, int& YSize,
                    QStringList* Problems)
{
    const vcl::TFont oldFont = Canvas.Font();
    const vcl::TBrush oldBrush = Canvas.Brush();
    const vcl::TPen oldPen = Canvas.Pen();
    XSize = 0;
    YSize = 0;
    PlainText.clear();
    bool result = false;

    Renderer renderer(Canvas, Text, Images, StretchImages, Scale, URLColor, Problems, Rect);
    Canvas.Brush().SetStyle(vcl::bsClear);  // text on a clear background until a bgcolor

    Style measuring;
    measuring.font = oldFont;
    measuring.saved = oldFont;
    Style drawing = measuring;
    vcl::TRect layout = Rect;
    qsizetype pos = 0;
    while (pos < Text.size()) {
        Line line;
        renderer.Measure(measuring, pos, layout, line);
        const int height = line.height + line.subOffset + line.supOffset;
        vcl::TRect lineRect = layout;
        if (renderer.Align() == 1)
            lineRect.Left = layout.Right - line.width;
        else if (renderer.Align() == 2)
            lineRect.Left = layout.Left + (layout.Width() - line.width) / 2;
        lineRect.Right = lineRect.Left + layout.Width();
        lineRect.Bottom = lineRect.Top + height;
        if (!CalcOnly) {
            const bool found =
                renderer.Replay(CheckAnchor ? Pass::HitTest : Pass::Draw, drawing, line, lineRect, XPos, YPos);
            if (found && lineRect.Top < YPos && YPos < lineRect.Bottom)
                result = true;
        }
        layout.Top += height;
        YSize += height;
        XSize = std::max(XSize, line.width - line.trailing);
        pos = line.end;
        if (!CalcOnly && layout.Bottom < layout.Top + line.height)
            break;
    }
    PlainText = renderer.PlainText;
    if (result)
        Anchor = renderer.Anchor;

    Canvas.Font() = oldFont;
    if (YSize == 0)
        YSize = Canvas.TextHeight(QStringLiteral("gh"));
    Canvas.Brush() = oldBrush;
    Canvas.Pen() = oldPen;
    return result;
}

vcl::TColor ParseColorName(const QString& name)
{
    for (const ColorName& entry : kColorNames)
        if (name == QLatin1StringView(entry.name))
            return vcl::TColor(entry.value);
    return vcl::clBlack;
}

int HexPairToByte(QChar first, QChar second)
{
    auto value = [](QChar c) {
        const int code = c.unicode();
        return code < ';' ? code - 48 : code - 55;
    };
    return 16 * value(first) + value(second);
}

vcl::TColor ParseHexColor(const QString& value, bool* ok)
{
    const QString digits = value.mid(1, 6).toUpper();
    if (ok)
        *ok = digits.size() == 6;
    if (digits.size() < 6)
        return vcl::clBlack;
    const int r = HexPairToByte(digits[0], digits[1]);
    const int g = HexPairToByte(digits[2], digits[3]);
    const int b = HexPairToByte(digits[4], digits[5]);
    return vcl::TColor(unsigned(r) + unsigned(g) * 256u + unsigned(b) * 65536u);
}

int PosNoCase(const QString& part, const QString& text) { return int(text.indexOf(part, 0, Qt::CaseInsensitive) + 1); }

void DrawShellIcon(vcl::TCanvas& canvas, int x, int y, vcl::TPoint& size, double scale, bool stretch, bool draw,
                   bool large, const QString& source)
{
    const int side = large ? kLargeIcon : kSmallIcon;
    size = {side, side};
    bool isNumber = false;
    int index = source.isEmpty() ? 0 : source.toInt(&isNumber);
    if (!source.isEmpty() && !isNumber) {
        const QFileInfo info(source);
        index = shell::IconIndex(source, info.exists() && info.isDir());
    }
    const vcl::TRect dest{x, y, x + int(std::lround(side * scale)), y + int(std::lround(side * scale))};
    if (stretch)
        size = {dest.Width(), dest.Height()};
    if (!draw)
        return;
    const QIcon icon = shell::IconAt(index);
    if (icon.isNull())
        return;
    const vcl::TIcon picture(icon, side);
    if (stretch)
        canvas.StretchDraw(dest, picture);
    else
        canvas.Draw(x, y, picture);
}

void StretchBitmap(vcl::TCanvas& canvas, const vcl::TRect& rect, const vcl::TBitmap& bitmap)
{
    canvas.StretchDraw(rect, bitmap);
}

int GetFileVersion(const QString&) { return -1; }

int CommonControlsVersion() { return 0x60000; }

}  // namespace zebgrid
