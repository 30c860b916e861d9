// TRecordingCanvas: fixed metrics and a log of what was drawn.
#include "platform/vcl/Canvas.h"

#include <QTextDocument>

namespace vcl {

namespace {
// Records drawing calls instead of painting them, so that output can be inspected as text. A
// drawing method fills an Op with its geometry and the pen, brush or font values in force at that
// moment, then passes it to push, which adds the clip and appends it to ops_. Log turns the whole
// list into strings in drawing order, while Texts returns copies of the text entries alone. Text
// size comes from fixed character and line constants, so it does not depend on installed fonts.
QString colorText(TColor c)
{
    if (c == clNone)
        return QStringLiteral("none");
    // System colours are resolved first, so the log shows real components: RGB(255, 0, 128)
    // becomes #FF0080.
    TColor rgb = ColorToRGB(c);
    return QStringLiteral("#%1%2%3")
        .arg(GetRValue(rgb), 2, 16, QLatin1Char('0'))
        .arg(GetGValue(rgb), 2, 16, QLatin1Char('0'))
        .arg(GetBValue(rgb), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString rectText(const TRect& r)
{
    return QStringLiteral("%1,%2,%3,%4").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
}
}  // namespace

QString TRecordingCanvas::Op::ToString() const
{
    QString s;
    switch (kind) {
    case Fill: s = QStringLiteral("fill %1 %2").arg(rectText(rect), colorText(color)); break;
    case Line:
        s = QStringLiteral("line %1,%2-%3,%4 %5").arg(from.X).arg(from.Y).arg(to.X).arg(to.Y).arg(colorText(color));
        break;
    case Polygon: s = QStringLiteral("polygon %1 %2").arg(rectText(rect), colorText(color)); break;
    case Ellipse: s = QStringLiteral("ellipse %1 %2").arg(rectText(rect), colorText(color)); break;
    case Text: {
        // Passing the text and colour in one arg call keeps a %1 or %4 inside the drawn text from
        // being taken as a placeholder.
        s = QStringLiteral("text %1,%2 \"%3\" %4").arg(rect.Left).arg(rect.Top).arg(text, colorText(color));
        QString st;
        if (style.Contains(fsBold))
            st += QLatin1Char('b');
        if (style.Contains(fsItalic))
            st += QLatin1Char('i');
        if (style.Contains(fsUnderline))
            st += QLatin1Char('u');
        if (style.Contains(fsStrikeOut))
            st += QLatin1Char('s');
        if (!st.isEmpty())
            s += QStringLiteral(" style=") + st;
        if (orientation != 0)
            s += QStringLiteral(" angle=%1").arg(orientation);
        if (opaque)
            s += QStringLiteral(" opaque=") + colorText(background);
        break;
    }
    case Image: s = QStringLiteral("image %1").arg(rectText(rect)); break;
    // The number is hexadecimal with the kind above the low 16 bits: kind 4 with state 1 prints
    // 40001.
    case FrameControl: s = QStringLiteral("framecontrol %1 %2").arg(rectText(rect)).arg(state, 0, 16); break;
    case FocusRect: s = QStringLiteral("focusrect %1").arg(rectText(rect)); break;
    case Document: s = QStringLiteral("document %1 \"%2\"").arg(rectText(rect), text); break;
    }
    if (clipped)
        s += QStringLiteral(" clip=") + rectText(clip);
    return s;
}

void TRecordingCanvas::push(Op op)
{
    // Stored per entry, so later clip changes do not alter what was already recorded; clip counts
    // only when clipped is true.
    op.clipped = HasClip();
    op.clip = ClipRect();
    ops_.push_back(std::move(op));
}

QStringList TRecordingCanvas::Log() const
{
    QStringList out;
    for (const Op& op : ops_)
        out << op.ToString();
    return out;
}

std::vector<TRecordingCanvas::Op> TRecordingCanvas::Texts() const
{
    std::vector<Op> out;
    for (const Op& op : ops_)
        if (op.kind == Op::Text)
            out.push_back(op);
    return out;
}

void TRecordingCanvas::doFillRect(const TRect& r, TColor color)
{
    Op op;
    op.kind = Op::Fill;
    op.rect = r;
    op.color = color;
    push(op);
}

void TRecordingCanvas::doLine(int x1, int y1, int x2, int y2)
{
    Op op;
    op.kind = Op::Line;
    op.from = {x1, y1};
    op.to = {x2, y2};
    op.color = Pen().Color();
    push(op);
}

void TRecordingCanvas::doPolygon(const std::vector<TPoint>& points, bool fill, bool outline)
{
    // The bounds below start from the first point, so there must be one.
    if (points.empty())
        return;
    Op op;
    op.kind = Op::Polygon;
    TRect b{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const TPoint& p : points) {
        b.Left = std::min(b.Left, p.X);
        b.Top = std::min(b.Top, p.Y);
        b.Right = std::max(b.Right, p.X);
        b.Bottom = std::max(b.Bottom, p.Y);
    }
    // Right and Bottom are the largest coordinates themselves, not one past them: (2,3), (10,3),
    // (10,8) give 2,3,10,8.
    op.rect = b;
    // One colour is kept: the pen's wins over the brush's, and with neither outline nor fill the
    // entry says none.
    op.color = outline ? Pen().Color() : (fill ? Brush().Color() : clNone);
    push(op);
}

void TRecordingCanvas::doEllipse(const TRect& r, bool fill, bool outline)
{
    Op op;
    op.kind = Op::Ellipse;
    op.rect = r;
    op.color = outline ? Pen().Color() : (fill ? Brush().Color() : clNone);
    push(op);
}

void TRecordingCanvas::doText(int x, int y, const QString& text, bool opaque)
{
    Op op;
    op.kind = Op::Text;
    // The width counts UTF-16 units, so a character stored as a surrogate pair takes two cells.
    // doTextExtent uses the same formula, so measured and recorded sizes agree.
    op.rect = Bounds(x, y, int(text.size()) * kCharWidth, kLineHeight);
    op.text = text;
    op.color = Font().Color();
    op.style = Font().Style();
    op.orientation = Font().Orientation();
    op.opaque = opaque;
    if (opaque)
        op.background = Brush().Color();
    push(op);
}

TSize TRecordingCanvas::doTextExtent(const QString& text) { return {int(text.size()) * kCharWidth, kLineHeight}; }

void TRecordingCanvas::doImage(const TRect& dest, const QImage&, const TRect&)
{
    Op op;
    op.kind = Op::Image;
    op.rect = dest;
    push(op);
}

void TRecordingCanvas::DrawFrameControl(const TRect& r, unsigned kind, unsigned state)
{
    Op op;
    op.kind = Op::FrameControl;
    op.rect = r;
    op.state = (kind << 16) | state;
    push(op);
}

void TRecordingCanvas::DrawFocusRect(const TRect& r)
{
    Op op;
    op.kind = Op::FocusRect;
    op.rect = r;
    push(op);
}

}  // namespace vcl

namespace vcl {

void TRecordingCanvas::DrawDocument(const QTextDocument& document, const TRect& dest, double)
{
    Op op;
    op.kind = Op::Document;
    op.rect = dest;
    // Plain text alone is kept; formatting and the scale leave no trace in the entry.
    op.text = document.toPlainText();
    push(op);
}

}  // namespace vcl
