// TLometricCanvas: tenths of a millimetre, y upward, over a device canvas.
#include "platform/vcl/LometricCanvas.h"

#include <algorithm>
#include <cmath>

namespace vcl {

// Draws in tenths of a millimetre by converting each call to device pixels and passing it to the
// device canvas. Points go through DevX and DevY, rectangles through DevRect, and text measures
// come back through Units. This canvas keeps its own pen, brush and font; the drawing methods copy
// them, converted where they have a size, onto the device before use, so the device's own settings
// are overwritten. The device is held by reference and must outlive this canvas.
TLometricCanvas::TLometricCanvas(TCanvas& device, double pixelsPerUnit, TPoint origin)
    : device_(device), scale_(pixelsPerUnit), origin_(origin)
{
    Font().SetPixelsPerInch(254);
}

int TLometricCanvas::DevX(int x) const { return origin_.X + int(std::lround(x * scale_)); }

// The sign turns because device y grows downward: with scale 2 and origin Y 10, y = -100 gives 10
// + 200 = 210.
int TLometricCanvas::DevY(int y) const { return origin_.Y + int(std::lround(-y * scale_)); }

int TLometricCanvas::DevLength(int units) const { return int(std::lround(units * scale_)); }

// The corners are sorted after conversion, since the turned y axis can swap top and bottom.
TRect TLometricCanvas::DevRect(int left, int top, int right, int bottom) const
{
    const int x1 = DevX(left), x2 = DevX(right), y1 = DevY(top), y2 = DevY(bottom);
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// A scale of zero or less gives 0 instead of a division by zero.
int TLometricCanvas::Units(int devicePixels) const { return scale_ > 0 ? int(std::lround(devicePixels / scale_)) : 0; }

// At 600 pixels per inch (scale about 2.362) a height of -35 units becomes -83 pixels. A 96 per
// inch font of height -13 is first taken to 34 units, then to -80 pixels.
TFont TLometricCanvas::DevFont(const TFont& font) const
{
    TFont result = font;
    // Cleared so that the setters below cannot call a handler belonging to the source font.
    result.OnChange = nullptr;
    // A font made for this mapping has its height in units; another is taken by its points.
    const int units = font.PixelsPerInch() == 254
                          ? std::abs(font.Height())
                          : int(std::lround(std::abs(font.Height()) * 254.0 / font.PixelsPerInch()));
    result.SetPixelsPerInch(device_.PixelsPerInch());
    // At least one pixel, so a font in a very small preview does not end with height 0; the sign
    // of the original height is put back below.
    const int pixels = std::max(1, int(std::lround(units * scale_)));
    result.SetHeight(font.Height() < 0 ? -pixels : pixels);
    return result;
}

TPen TLometricCanvas::DevPen(const TPen& pen) const
{
    TPen result = pen;
    result.OnChange = nullptr;
    // A thin pen stays visible: 1 unit at scale 0.2 rounds to 0 and is raised to 1.
    result.SetWidth(std::max(1, DevLength(pen.Width())));
    return result;
}

void TLometricCanvas::DrawFrameControl(const TRect& r, unsigned kind, unsigned state)
{
    device_.DrawFrameControl(devRect(r), kind, state);
}

void TLometricCanvas::DrawFocusRect(const TRect& r) { device_.DrawFocusRect(devRect(r)); }

// For a 96 per inch document on a 600 per inch device, 254/96 times 600/254 gives 6.25 device
// pixels per document pixel.
void TLometricCanvas::DrawDocument(const QTextDocument& document, const TRect& dest, double scale)
{
    // scale takes the document's pixels to units; the device's pixels are scale_ per unit.
    device_.DrawDocument(document, devRect(dest), scale * scale_);
}

void TLometricCanvas::doFillRect(const TRect& r, TColor color)
{
    device_.Brush().SetColor(color);
    device_.Brush().SetStyle(bsSolid);
    device_.FillRect(devRect(r));
}

void TLometricCanvas::doLine(int x1, int y1, int x2, int y2)
{
    device_.Pen() = DevPen(Pen());
    device_.MoveTo(DevX(x1), DevY(y1));
    device_.LineTo(DevX(x2), DevY(y2));
}

// The styles are cleared on the device's copies, so this canvas's own pen and brush keep theirs
// for the next shape.
void TLometricCanvas::devicePenAndBrush(bool fill, bool outline)
{
    device_.Pen() = DevPen(Pen());
    if (!outline)
        device_.Pen().SetStyle(psClear);
    device_.Brush() = Brush();
    if (!fill)
        device_.Brush().SetStyle(bsClear);
}

void TLometricCanvas::doPolygon(const std::vector<TPoint>& points, bool fill, bool outline)
{
    std::vector<TPoint> device;
    device.reserve(points.size());
    for (const TPoint& p : points)
        device.push_back({DevX(p.X), DevY(p.Y)});
    devicePenAndBrush(fill, outline);
    device_.Polygon(device);
}

void TLometricCanvas::doEllipse(const TRect& r, bool fill, bool outline)
{
    const TRect d = devRect(r);
    devicePenAndBrush(fill, outline);
    device_.Ellipse(d.Left, d.Top, d.Right, d.Bottom);
}

void TLometricCanvas::doText(int x, int y, const QString& text, bool opaque)
{
    device_.Font() = DevFont(Font());
    device_.Brush() = Brush();
    if (!opaque)
        device_.Brush().SetStyle(bsClear);
    device_.TextOut(DevX(x), DevY(y), text);
}

// Measured with the font doText would use, then rounded to whole units, so the result follows the
// device's real glyph sizes.
TSize TLometricCanvas::doTextExtent(const QString& text)
{
    device_.Font() = DevFont(Font());
    const TSize size = device_.TextExtent(text);
    return {Units(size.cx), Units(size.cy)};
}

int TLometricCanvas::doTextHeight(const QString& text)
{
    device_.Font() = DevFont(Font());
    return Units(device_.TextHeight(text));
}

// Only dest is converted; source stays in the image's own pixels.
void TLometricCanvas::doImage(const TRect& dest, const QImage& image, const TRect& source)
{
    device_.CopyRect(devRect(dest), image, source);
}

void TLometricCanvas::doClipChanged()
{
    if (HasClip())
        device_.SetClipRect(devRect(ClipRect()));
    else
        device_.ClearClipRect();
}

}  // namespace vcl
