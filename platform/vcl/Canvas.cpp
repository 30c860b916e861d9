// TCanvas: the shared Win32 layout (DrawText, edges, frames) over two back ends.
#include "platform/vcl/Canvas.h"

#include <algorithm>
#include <climits>

namespace vcl {

// Turns drawing calls into a few back-end primitives (the do... methods), choosing fill and
// outline from the current brush and pen. Text drawing first lays its source out into finished
// lines through the helpers in the unnamed namespace, then measures and places each line. Lines
// and frames share the pen position, which LineTo moves even when nothing is drawn. Clipping is
// shared state too: a method that narrows it must save the old clip first and put it back at the
// end. Rectangles exclude their right and bottom edges, so code that works with pixel positions
// subtracts one.
TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;

void TCanvas::FillRect(const TRect& r)
{
    if (brush_.Style() == bsClear || r.IsEmpty())
        return;
    doFillRect(r, brush_.Color());
}

void TCanvas::FrameRect(const TRect& r)
{
    if (r.IsEmpty())
        return;
    TColor c = brush_.Color();
    // Four one-pixel strips inside r. With r = 0,0,10,10 the right strip covers x from 9 to 10,
    // the last column that belongs to the rectangle.
    doFillRect({r.Left, r.Top, r.Right, r.Top + 1}, c);
    doFillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, c);
    doFillRect({r.Left, r.Top, r.Left + 1, r.Bottom}, c);
    doFillRect({r.Right - 1, r.Top, r.Right, r.Bottom}, c);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    // The corners may come in any order: Rectangle(10, 10, 0, 0) becomes 0,0,10,10. The outline
    // below then runs through (9, 9), since polygon points name pixels while r excludes its far
    // edges.
    TRect r{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    if (r.IsEmpty())
        return;
    if (brush_.Style() != bsClear)
        doFillRect(r, brush_.Color());
    if (pen_.Style() != psClear)
        doPolygon({{r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}}, false,
                  true);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    doEllipse({x1, y1, x2, y2}, brush_.Style() != bsClear, pen_.Style() != psClear);
}

void TCanvas::LineTo(int x, int y)
{
    if (pen_.Style() != psClear)
        doLine(penPos_.X, penPos_.Y, x, y);
    // The position moves even with a clear pen, so a following LineTo starts from the right place.
    penPos_ = {x, y};
}

void TCanvas::Polyline(const std::vector<TPoint>& points)
{
    if (points.empty())
        return;
    // Built on LineTo, so the pen position ends at the last point and the pixel there is not
    // drawn.
    MoveTo(points[0].X, points[0].Y);
    for (std::size_t i = 1; i < points.size(); ++i)
        LineTo(points[i].X, points[i].Y);
}

void TCanvas::Polygon(const std::vector<TPoint>& points)
{
    // Unlike Polyline, this leaves the pen position alone. Fewer than two points draw nothing.
    if (points.size() < 2)
        return;
    doPolygon(points, brush_.Style() != bsClear, pen_.Style() != psClear);
}

TSize TCanvas::TextExtent(const QString& text) { return doTextExtent(text); }

int TCanvas::TextHeight(const QString& text) { return doTextHeight(text); }

// Fallback for back ends without a cheaper way: measures the whole text and keeps only the height.
int TCanvas::doTextHeight(const QString& text) { return doTextExtent(text).cy; }

void TCanvas::TextOut(int x, int y, const QString& text)
{
    doText(x, y, text, brush_.Style() != bsClear);
    // Moves the pen position to the right end of the text, at the same top, so a caller can
    // continue the line from there.
    penPos_ = {x + TextWidth(text), y};
}

void TCanvas::TextRect(const TRect& r, int x, int y, const QString& text)
{
    // SetClipRect overwrites both fields, so the caller's clip has to be saved before it is
    // called.
    bool hadClip = hasClip_;
    TRect old = clip_;
    TRect c = r;
    // Text may not escape a clip the caller has set, so only the part common to both rectangles
    // stays open.
    if (hadClip)
        IntersectRect(c, r, old);
    SetClipRect(c);
    if (brush_.Style() != bsClear)
        doFillRect(r, brush_.Color());
    // Not opaque, because the fill above has already painted the background over the whole of r,
    // not just behind the text.
    doText(x, y, text, false);
    if (hadClip)
        SetClipRect(old);
    else
        ClearClipRect();
}

void TCanvas::SetClipRect(const TRect& r)
{
    // Both fields are set before the hook runs: doClipChanged takes no arguments, so a back end
    // has to read the new clip through HasClip and ClipRect.
    hasClip_ = true;
    clip_ = r;
    doClipChanged();
}

void TCanvas::ClearClipRect()
{
    hasClip_ = false;
    clip_ = {};
    doClipChanged();
}

namespace {

// Resolves the prefix marks before anything is measured, so they take no width. A single "&" at
// the very end has nothing to mark and is dropped: "Save&" gives "Save".
QString removePrefix(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;  // "&&" gives one "&"; "&x" gives x (its underline is not drawn)
        else if (text[i] == QLatin1Char('&'))
            continue;
        out += text[i];
    }
    return out;
}

// Accepts CR, LF and CR LF as one break each. The result holds at least one line, and a closing
// break adds an empty one: "a\r\n" gives "a" and "".
QStringList splitLines(const QString& text)
{
    QStringList lines;
    QString cur;
    for (int i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << cur;
            cur.clear();
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            cur += c;
        }
    }
    lines << cur;
    return lines;
}

// Tab stops every eight average character widths. Each piece between tabs is measured once and
// the widths added up, so a line of many tabs costs no more than its length.
QString expandTabs(TCanvas& canvas, const QString& line)
{
    const int space = std::max(1, canvas.TextWidth(QStringLiteral(" ")));
    const int stop = std::max(1, 8 * canvas.TextWidth(QStringLiteral("x")));
    QString out;
    out.reserve(line.size());
    // Width of the line so far, blanks included; tab stops are counted from the start of the line.
    long long w = 0;
    qsizetype from = 0;
    while (from <= line.size()) {
        qsizetype tab = line.indexOf(QLatin1Char('\t'), from);
        const QString piece = line.mid(from, (tab < 0 ? line.size() : tab) - from);
        out += piece;
        if (tab < 0)
            break;
        if (!piece.isEmpty())
            w += canvas.TextWidth(piece);
        // The next stop lies strictly beyond w, so a tab standing on a stop moves a full stop on.
        // With 8-pixel characters stops are 64 apart: after "ab" w is 16, next is 64 and six
        // blanks are added; a second tab adds eight.
        const long long next = (w / stop + 1) * stop;
        // Rounded up to whole blanks, so the text after the tab never starts before the stop.
        const long long spaces = std::max<long long>(1, (next - w + space - 1) / space);
        out += QString(qsizetype(spaces), QLatin1Char(' '));
        w += spaces * space;
        from = tab + 1;
    }
    return out;
}

// Where a word too wide for the box is cut: after as many whole characters (a base character
// with its marks, a surrogate pair) as fit, at least one; each character measured once.
QStringList cutWord(TCanvas& canvas, const QString& word, int width, int& restWidth)
{
    QStringList pieces;
    qsizetype start = 0;
    long long used = 0;
    qsizetype i = 0;
    while (i < word.size()) {
        qsizetype j = i + 1;
        if (word[i].isHighSurrogate() && j < word.size() && word[j].isLowSurrogate())
            ++j;
        while (j < word.size() && word[j].isMark())
            ++j;
        const int cw = canvas.TextWidth(word.mid(i, j - i));
        // The test i > start lets each piece take one character even if that alone is too wide;
        // without it empty pieces would be cut. At width 20 with 8-pixel characters "abcde" gives
        // "ab", "cd" and "e", with restWidth 8.
        if (i > start && used + cw > width) {
            pieces << word.mid(start, i - start);
            start = i;
            used = 0;
        }
        used += cw;
        i = j;
    }
    // The rest is appended unconditionally, so the caller can take the last piece without checking
    // for an empty list.
    pieces << word.mid(start);
    restWidth = int(std::min<long long>(used, INT_MAX));
    return pieces;
}

// Word breaks: at blanks; a word wider than the box is broken between characters only as an
// edit control does it (DT_EDITCONTROL), else it overflows. Widths of words and blanks are
// added up rather than measuring the line again for every word.
void wrapLine(TCanvas& canvas, const QString& line, int width, bool editControl, QStringList& wrapped)
{
    // An empty source line must still take up a line; the loop below would not run for it.
    if (line.isEmpty()) {
        wrapped << QString();
        return;
    }
    QString cur;
    long long curWidth = 0;
    int i = 0;
    while (i < line.size()) {
        int j = i;
        while (j < line.size() && line[j] != QLatin1Char(' '))
            ++j;
        int k = j;
        while (k < line.size() && line[k] == QLatin1Char(' '))
            ++k;
        const QString word = line.mid(i, j - i);
        const int wordWidth = word.isEmpty() ? 0 : canvas.TextWidth(word);
        // curWidth includes the blanks after the last word. At width 40 with 8-pixel characters,
        // "ab cd ef" reaches 24 after "ab ", takes "cd" at exactly 40, then stands at 48 with the
        // blank, so "ef" starts a new line.
        if (cur.isEmpty()) {
            cur = word;
            curWidth = wordWidth;
        } else if (curWidth + wordWidth > width) {
            // Blanks at the break are dropped, so they do not shift centred or right-aligned
            // lines.
            QString trimmed = cur;
            while (trimmed.endsWith(QLatin1Char(' ')))
                trimmed.chop(1);
            wrapped << trimmed;
            cur = word;
            curWidth = wordWidth;
        } else {
            cur += word;
            curWidth += wordWidth;
        }
        // Words are appended only when they fit, so a line too wide here is a single long word.
        // Its last piece stays in cur and the following words continue on it.
        if (editControl && curWidth > width && cur.size() > 1) {
            int rest = 0;
            QStringList pieces = cutWord(canvas, cur, width, rest);
            cur = pieces.takeLast();
            curWidth = rest;
            wrapped << pieces;
        }
        if (k > j) {
            cur += line.mid(j, k - j);
            curWidth += canvas.TextWidth(line.mid(j, k - j));
        }
        i = k;
    }
    // Trailing blanks go, but a line of nothing but blanks is kept as it is.
    while (cur.endsWith(QLatin1Char(' ')) && !cur.trimmed().isEmpty())
        cur.chop(1);
    wrapped << cur;
}

// The lines DrawText shows: prefix characters resolved, line breaks, tabs and word breaks.
QStringList layoutLines(TCanvas& canvas, const QString& source, unsigned flags, int width)
{
    QString text = (flags & DT_NOPREFIX) ? source : removePrefix(source);
    QStringList lines;
    // Breaks are removed without a blank in their place: "a\nb" becomes "ab".
    if (flags & DT_SINGLELINE) {
        text.remove(QLatin1Char('\r'));
        text.remove(QLatin1Char('\n'));
        lines << text;
    } else {
        lines = splitLines(text);
    }
    // Tabs must become blanks before wrapping, since wrapLine breaks only at blanks and measures
    // widths with them.
    if ((flags & DT_EXPANDTABS) && text.contains(QLatin1Char('\t'))) {
        for (QString& line : lines)
            line = expandTabs(canvas, line);
    }
    if ((flags & DT_WORDBREAK) && !(flags & DT_SINGLELINE)) {
        QStringList wrapped;
        for (const QString& line : lines)
            wrapLine(canvas, line, width, (flags & DT_EDITCONTROL) != 0, wrapped);
        lines = wrapped;
    }
    return lines;
}

}  // namespace

int TCanvas::DrawText(const QString& source, TRect& r, unsigned flags)
{
    // The wrap width comes from r as passed in, so with DT_CALCRECT and DT_WORDBREAK the caller
    // must set the width beforehand.
    const QStringList lines = layoutLines(*this, source, flags, r.Width());
    if (source.isEmpty()) {
        if (flags & DT_CALCRECT) {
            r.Right = r.Left;
            r.Bottom = r.Top;
        }
        return 0;
    }

    // One height for all lines, from a sample with a capital and a descender, so spacing does not
    // depend on what a line contains.
    const int lineHeight = TextHeight(QStringLiteral("Wg"));
    int total = lineHeight * int(lines.size());

    if (flags & DT_CALCRECT) {
        int maxWidth = 0;
        for (const QString& line : lines)
            maxWidth = std::max(maxWidth, TextWidth(line));
        // The right edge follows the widest line, so r can become narrower than it was, or wider
        // if a word overflows.
        r.Right = r.Left + maxWidth;
        r.Bottom = r.Top + total;
        return total;
    }

    int y = r.Top;
    if (flags & DT_SINGLELINE) {
        // With r from 0 to 40 and a line height of 16, y is 12 and the value returned at the end
        // is 12 + 16 = 28.
        if (flags & DT_VCENTER)
            y = (r.Top + r.Bottom - lineHeight) / 2;
        else if (flags & DT_BOTTOM)
            y = r.Bottom - lineHeight;
    }

    bool hadClip = hasClip_;
    TRect old = clip_;
    if (!(flags & DT_NOCLIP)) {
        TRect c = r;
        if (hadClip)
            IntersectRect(c, r, old);
        SetClipRect(c);
    }
    bool opaque = brush_.Style() != bsClear;
    int lineY = y;
    for (const QString& line : lines) {
        // An edit control does not show a partly visible last line.
        if ((flags & DT_EDITCONTROL) && lineY + lineHeight > r.Bottom && lineY != y)
            break;
        int x = r.Left;
        if (flags & DT_CENTER)
            x = (r.Left + r.Right - TextWidth(line)) / 2;
        else if (flags & DT_RIGHT)
            x = r.Right - TextWidth(line);
        if (!line.isEmpty())
            doText(x, lineY, line, opaque);
        lineY += lineHeight;
    }
    if (!(flags & DT_NOCLIP)) {
        if (hadClip)
            SetClipRect(old);
        else
            ClearClipRect();
    }
    if ((flags & DT_SINGLELINE) && (flags & (DT_VCENTER | DT_BOTTOM)))
        return y + total - r.Top;
    return total;
}

void TCanvas::Draw(int x, int y, const TGraphic& graphic)
{
    if (graphic.Empty())
        return;
    QImage img = graphic.Image();
    if (graphic.Transparent()) {
        // For bitmaps the top-left pixel names the transparent colour; pixels equal to it, alpha
        // included, are cleared. Other graphics go to the back end with their image unchanged.
        if (auto* b = dynamic_cast<const TBitmap*>(&graphic)) {
            QImage masked = img.convertToFormat(QImage::Format_ARGB32);
            QRgb key = masked.pixel(0, 0);
            for (int yy = 0; yy < masked.height(); ++yy) {
                auto* line = reinterpret_cast<QRgb*>(masked.scanLine(yy));
                for (int xx = 0; xx < masked.width(); ++xx)
                    if (line[xx] == key)
                        line[xx] = 0;
            }
            (void)b;
            img = masked;
        }
    }
    doImage(Bounds(x, y, img.width(), img.height()), img, Rect(0, 0, img.width(), img.height()));
}

void TCanvas::StretchDraw(const TRect& dest, const TGraphic& graphic)
{
    if (graphic.Empty())
        return;
    QImage img = graphic.Image();
    doImage(dest, img, Rect(0, 0, img.width(), img.height()));
}

void TCanvas::BrushCopy(const TRect& dest, const TBitmap& bitmap, const TRect& source, TColor transparentColor)
{
    if (bitmap.Empty())
        return;
    // Painted first, so the brush colour shows through wherever pixels are left out below.
    if (brush_.Style() != bsClear)
        doFillRect(dest, brush_.Color());
    // The 32-bit format is what allows each scan line to be read as QRgb values.
    QImage img = bitmap.Image().convertToFormat(QImage::Format_ARGB32);
    QRgb key = ColorToQColor(transparentColor).rgba();
    for (int yy = 0; yy < img.height(); ++yy) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(yy));
        // Both sides are forced to full alpha, so only red, green and blue decide the match.
        for (int xx = 0; xx < img.width(); ++xx)
            if ((line[xx] | 0xFF000000u) == (key | 0xFF000000u))
                line[xx] = 0;
    }
    doImage(dest, img, source);
}

void TCanvas::CopyRect(const TRect& dest, const QImage& image, const TRect& source) { doImage(dest, image, source); }

void TCanvas::DrawEdge(TRect& r, unsigned edge, unsigned flags)
{
    const bool soft = flags & BF_SOFT;
    struct Ring {
        unsigned mask;
        TColor lt, rb;
    };
    // Outer ring first, then the inner one, each inside the previous.
    const Ring rings[2] = {
        {BDR_RAISEDOUTER | BDR_SUNKENOUTER,
         (edge & BDR_RAISEDOUTER) ? (soft ? clBtnHighlight : cl3DLight) : clBtnShadow,
         (edge & BDR_RAISEDOUTER) ? cl3DDkShadow : clBtnHighlight},
        {BDR_RAISEDINNER | BDR_SUNKENINNER,
         (edge & BDR_RAISEDINNER) ? (soft ? cl3DLight : clBtnHighlight) : cl3DDkShadow,
         (edge & BDR_RAISEDINNER) ? clBtnShadow : cl3DLight},
    };
    // Works on a copy; the caller's r changes only with BF_ADJUST.
    TRect cur = r;
    for (const Ring& ring : rings) {
        // An absent ring takes no space. On 0,0,20,20 with BF_RECT, EDGE_RAISED leaves 2,2,18,18
        // and BDR_RAISEDOUTER alone leaves 1,1,19,19.
        if (!(edge & ring.mask))
            continue;
        TColor lt = ring.lt, rb = ring.rb;
        // BF_MONO wins when BF_FLAT is set as well.
        if (flags & BF_MONO)
            lt = rb = clWindowFrame;
        else if (flags & BF_FLAT)
            lt = rb = clBtnShadow;
        if (flags & BF_LEFT)
            doFillRect({cur.Left, cur.Top, cur.Left + 1, cur.Bottom}, lt);
        if (flags & BF_TOP)
            doFillRect({cur.Left, cur.Top, cur.Right, cur.Top + 1}, lt);
        // Right and bottom come after left and top, so the corners they share take the rb colour.
        if (flags & BF_RIGHT)
            doFillRect({cur.Right - 1, cur.Top, cur.Right, cur.Bottom}, rb);
        if (flags & BF_BOTTOM)
            doFillRect({cur.Left, cur.Bottom - 1, cur.Right, cur.Bottom}, rb);
        // Only sides that were drawn move inwards, so the inner ring and the middle reach the
        // border on the others.
        if (flags & BF_LEFT)
            ++cur.Left;
        if (flags & BF_TOP)
            ++cur.Top;
        if (flags & BF_RIGHT)
            --cur.Right;
        if (flags & BF_BOTTOM)
            --cur.Bottom;
    }
    if ((flags & BF_MIDDLE) && !cur.IsEmpty())
        doFillRect(cur, clBtnFace);
    if (flags & BF_ADJUST)
        r = cur;
}

void TCanvas::Frame3D(TRect& r, TColor topColor, TColor bottomColor, int width)
{
    TPen saved = pen_;
    pen_.SetWidth(1);
    pen_.SetStyle(psSolid);
    // Makes the right and bottom edges inclusive, so the corner points below name real pixels;
    // undone after the loop.
    --r.Bottom;
    --r.Right;
    while (width > 0) {
        --width;
        TPoint topLeft{r.Left, r.Top}, topRight{r.Right, r.Top}, bottomLeft{r.Left, r.Bottom},
            bottomRight{r.Right, r.Bottom};
        pen_.SetColor(topColor);
        Polyline({bottomLeft, topLeft, topRight});
        pen_.SetColor(bottomColor);
        // LineTo leaves out its end point, so the line aims one pixel further to cover the
        // bottom-left corner. For 0,0,10,10 it runs from (9, 9) to (-1, 9) and paints x from 9
        // down to 0.
        --bottomLeft.X;
        Polyline({topRight, bottomRight, bottomLeft});
        InflateRect(r, -1, -1);
    }
    ++r.Bottom;
    ++r.Right;
    // The caller's pen colour, width and style come back unchanged.
    pen_ = saved;
}

}  // namespace vcl
