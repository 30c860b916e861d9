// TQtCanvas: the canvas over a QPainter (widgets, images, printers).
#include "platform/vcl/Canvas.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <cstdlib>

namespace vcl {

// Draws canvas operations through a QPainter, turning the current pen, brush and font into Qt
// settings when a call needs them. The painter is either borrowed or created here for a device,
// and ownsPainter_ tells the destructor which. Methods that change the composition mode or
// transform do so between save and restore, so the clip and other painter state survive; plain
// unrotated text is simpler and leaves its font and pen set. Drawing and measuring text share one
// cached font and its metrics. Without a painter, drawing calls do nothing, while measuring still
// works.
TQtCanvas::TQtCanvas(QPainter* painter, int pixelsPerInch) : painter_(painter), dpi_(pixelsPerInch) {}

// The device is asked for its resolution, so it must not be null, and it has to outlive the canvas
// because the painter stays active on it until the destructor.
TQtCanvas::TQtCanvas(QPaintDevice* device)
    : painter_(new QPainter(device)), ownsPainter_(true), dpi_(device->logicalDpiX())
{}

TQtCanvas::~TQtCanvas()
{
    if (ownsPainter_) {
        painter_->end();
        delete painter_;
    }
}

void TQtCanvas::doClipChanged()
{
    if (!painter_)
        return;
    if (HasClip()) {
        TRect c = ClipRect();
        // An inverted clip has a negative width or height; clamping to zero clips everything away
        // instead of handing Qt an invalid rectangle.
        painter_->setClipRect(QRect(c.Left, c.Top, std::max(0, c.Width()), std::max(0, c.Height())));
    } else {
        painter_->setClipping(false);
    }
}

// Changes both pen and composition mode, so callers save the painter first and restore it
// afterwards; otherwise an XOR mode would leak into later drawing.
void TQtCanvas::applyPen()
{
    const TPen& p = Pen();
    QPen pen(ColorToQColor(p.Color()));
    pen.setWidth(p.Width());
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    switch (p.Style()) {
    case psDash: pen.setStyle(Qt::DashLine); break;
    case psDot: pen.setStyle(Qt::DotLine); break;
    case psDashDot: pen.setStyle(Qt::DashDotLine); break;
    case psDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    case psClear: pen.setStyle(Qt::NoPen); break;
    default: pen.setStyle(Qt::SolidLine); break;
    }
    painter_->setPen(pen);
    switch (p.Mode()) {
    case pmXor: painter_->setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    case pmNot: painter_->setCompositionMode(QPainter::RasterOp_NotDestination); break;
    case pmNotXor: painter_->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination); break;
    default: painter_->setCompositionMode(QPainter::CompositionMode_SourceOver); break;
    }
}

void TQtCanvas::doFillRect(const TRect& r, TColor color)
{
    if (!painter_ || r.IsEmpty() || color == clNone)
        return;
    painter_->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ColorToQColor(color));
}

void TQtCanvas::doLine(int x1, int y1, int x2, int y2)
{
    if (!painter_ || (x1 == x2 && y1 == y2))
        return;
    const TPen& p = Pen();
    if (p.Style() == psSolid && p.Mode() == pmCopy && (x1 == x2 || y1 == y2)) {
        // Straight solid lines as rectangles: exact pixels, the end point left out.
        int w = p.Width();
        // For width 3 the offset is 1, one pixel on each side of the line; for width 2 it is 0, so
        // the extra pixel falls below or to the right.
        int off = (w - 1) / 2;
        QColor c = ColorToQColor(p.Color());
        // Going from 10 to 5 gives a = 6 and b = 11, which fills pixels 6 to 10: the start is
        // drawn, the end is not.
        if (y1 == y2) {
            // From x1 towards x2, x2 itself left out.
            int a = x2 > x1 ? x1 : x2 + 1, b = x2 > x1 ? x2 : x1 + 1;
            painter_->fillRect(QRect(a, y1 - off, b - a, w), c);
        } else {
            int a = y2 > y1 ? y1 : y2 + 1, b = y2 > y1 ? y2 : y1 + 1;
            painter_->fillRect(QRect(x1 - off, a, w, b - a), c);
        }
        return;
    }
    painter_->save();
    applyPen();
    // Leave out the last pixel: step back one pixel along the longer axis.
    int dx = x2 - x1, dy = y2 - y1;
    // The early return for equal points keeps this from being zero. From (0,0) to (10,5) the
    // length is 10, so the line stops at (9, 4.5).
    double len = std::max(std::abs(dx), std::abs(dy));
    double ex = x2 - dx / len, ey = y2 - dy / len;
    painter_->drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(ex + 0.5, ey + 0.5));
    painter_->restore();
}

void TQtCanvas::doPolygon(const std::vector<TPoint>& points, bool fill, bool outline)
{
    if (!painter_)
        return;
    QPolygon poly;
    for (const TPoint& p : points)
        poly << QPoint(p.X, p.Y);
    painter_->save();
    // The interior is painted without a pen, since the outline is drawn edge by edge below with
    // its own pixel rules.
    if (fill) {
        painter_->setPen(Qt::NoPen);
        painter_->setBrush(ColorToQColor(Brush().Color()));
        painter_->drawPolygon(poly);
    }
    painter_->restore();
    if (outline) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const TPoint& a = points[i];
            const TPoint& b = points[(i + 1) % points.size()];
            if (Pen().Style() == psSolid && (a.X == b.X || a.Y == b.Y)) {
                // Include the end point: a closed outline has no gaps at its corners.
                TRect r{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X) + 1, std::max(a.Y, b.Y) + 1};
                int off = (Pen().Width() - 1) / 2;
                if (a.Y == b.Y) {
                    r.Top -= off;
                    r.Bottom = r.Top + Pen().Width();
                } else {
                    r.Left -= off;
                    r.Right = r.Left + Pen().Width();
                }
                painter_->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ColorToQColor(Pen().Color()));
            } else {
                // A slanted or patterned edge leaves out its end point, which is where the next
                // edge starts.
                doLine(a.X, a.Y, b.X, b.Y);
            }
        }
    }
}

void TQtCanvas::doEllipse(const TRect& r, bool fill, bool outline)
{
    if (!painter_)
        return;
    painter_->save();
    if (outline)
        applyPen();
    else
        painter_->setPen(Qt::NoPen);
    if (fill)
        painter_->setBrush(ColorToQColor(Brush().Color()));
    else
        painter_->setBrush(Qt::NoBrush);
    // With a one-pixel pen Qt draws the outline one pixel beyond the given width and height, so a
    // width of 10 is passed as 9 to stay inside r.
    painter_->drawEllipse(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
    painter_->restore();
}

// Rebuilds the Qt font and its metrics together when the canvas font differs from the cached copy,
// so the two cannot get out of step. The metrics are made for the painter's device when there is
// one, because text widths depend on its resolution.
const QFont& TQtCanvas::qtFont()
{
    if (!cacheValid_ || !(Font() == fontOfCache_)) {
        fontOfCache_ = Font();
        qtFont_ = Font().ToQFont(dpi_);
        if (painter_ && painter_->device())
            metrics_ = std::make_unique<QFontMetrics>(qtFont_, painter_->device());
        else
            metrics_ = std::make_unique<QFontMetrics>(qtFont_);
        cacheValid_ = true;
    }
    return qtFont_;
}

const QFontMetrics& TQtCanvas::metrics()
{
    // This call fills metrics_, which is null until a font has been cached.
    qtFont();
    return *metrics_;
}

void TQtCanvas::doText(int x, int y, const QString& text, bool opaque)
{
    if (!painter_ || text.isEmpty())
        return;
    const QFontMetrics& fm = metrics();
    painter_->setFont(qtFont());
    painter_->setPen(ColorToQColor(Font().Color()));
    if (Font().Orientation() == 0 && !opaque) {
        // Qt places text by its baseline while y is the top of the line, so the ascent is added.
        painter_->drawText(QPoint(x, y + fm.ascent()), text);
        return;
    }
    painter_->save();
    painter_->translate(x, y);
    // Orientation counts tenths of a degree counter-clockwise and Qt turns clockwise, so 900
    // becomes a rotation by -90. Moving the origin to (x, y) first makes the text turn about that
    // point.
    if (Font().Orientation() != 0)
        painter_->rotate(-Font().Orientation() / 10.0);
    if (opaque)
        painter_->fillRect(QRect(0, 0, fm.horizontalAdvance(text), fm.height()), ColorToQColor(Brush().Color()));
    painter_->drawText(QPoint(0, fm.ascent()), text);
    painter_->restore();
}

TSize TQtCanvas::doTextExtent(const QString& text)
{
    const QFontMetrics& fm = metrics();
    return {fm.horizontalAdvance(text), fm.height()};
}

int TQtCanvas::doTextHeight(const QString&) { return metrics().height(); }

void TQtCanvas::doImage(const TRect& dest, const QImage& image, const TRect& source)
{
    if (!painter_ || image.isNull())
        return;
    painter_->drawImage(QRect(dest.Left, dest.Top, dest.Width(), dest.Height()), image,
                        QRect(source.Left, source.Top, source.Width(), source.Height()));
}

void TQtCanvas::DrawFrameControl(const TRect& r, unsigned kind, unsigned state)
{
    if (!painter_)
        return;
    QStyleOptionButton opt;
    opt.rect = QRect(r.Left, r.Top, r.Width(), r.Height());
    opt.state = QStyle::State_Enabled;
    if (state & DFCS_INACTIVE)
        opt.state = QStyle::State_None;
    opt.state |= (state & DFCS_CHECKED) ? QStyle::State_On : QStyle::State_Off;
    if (state & DFCS_PUSHED)
        opt.state |= QStyle::State_Sunken;
    QStyle* style = QApplication::style();
    // The low four bits hold a button type, not separate flags, so they are compared as a whole.
    if (kind == DFC_BUTTON && (state & 0xF) == DFCS_BUTTONRADIO)
        style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &opt, painter_);
    else if (kind == DFC_BUTTON && (state & 0xF) == DFCS_BUTTONCHECK)
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, painter_);
    else if (kind == DFC_BUTTON)
        style->drawPrimitive(QStyle::PE_PanelButtonCommand, &opt, painter_);
    else if (kind == DFC_SCROLL) {
        static const QStyle::PrimitiveElement arrows[4] = {QStyle::PE_IndicatorArrowUp, QStyle::PE_IndicatorArrowDown,
                                                           QStyle::PE_IndicatorArrowLeft,
                                                           QStyle::PE_IndicatorArrowRight};
        style->drawPrimitive(QStyle::PE_PanelButtonTool, &opt, painter_);
        // The lowest two bits index the table: 0 up, 1 down, 2 left, 3 right.
        style->drawPrimitive(arrows[state & 3], &opt, painter_);
    }
}

void TQtCanvas::DrawFocusRect(const TRect& r)
{
    if (!painter_ || r.IsEmpty())
        return;
    painter_->save();
    // XOR with white inverts the pixels, so drawing the same rectangle a second time removes it.
    painter_->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen pen(Qt::white);
    pen.setStyle(Qt::DotLine);
    pen.setWidth(1);
    painter_->setPen(pen);
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
    painter_->restore();
}

}  // namespace vcl

namespace vcl {

void TQtCanvas::DrawDocument(const QTextDocument& document, const TRect& dest, double scale)
{
    if (!painter_ || dest.IsEmpty() || scale <= 0)
        return;
    painter_->save();
    // Intersecting keeps the canvas's own clip in force. This comes before translate and scale
    // because dest is in unscaled canvas coordinates.
    painter_->setClipRect(QRect(dest.Left, dest.Top, dest.Width(), dest.Height()), Qt::IntersectClip);
    painter_->translate(dest.Left, dest.Top);
    painter_->scale(scale, scale);
    // The visible area is given in document units: a dest 200 wide at scale 2 shows 100 units. The
    // cast is needed because drawContents is not const.
    const_cast<QTextDocument&>(document).drawContents(painter_,
                                                      QRectF(0, 0, dest.Width() / scale, dest.Height() / scale));
    painter_->restore();
}

}  // namespace vcl
