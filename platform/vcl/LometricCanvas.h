// TLometricCanvas: a canvas in tenths of a millimetre with y upward, over a device canvas.
//
// Replaces SetMapMode(MM_LOMETRIC) on a device context. Code that printed in that mapping
// draws here with x growing to the right from the page's left edge and y growing upward from
// its top edge (content has negative y); every operation is converted to the device canvas
// underneath (device x = x * scale, device y = -y * scale) so text stays upright: there is no
// mirrored transform. Pen widths and font heights are in tenths of a millimetre too (a font
// Height of -35 is 3.5 mm, about 10 points).
//
// MoveTo/LineTo, Rectangle, Polygon, Ellipse, TextOut, StretchDraw and the text measures work
// as they did in that mapping. Rectangles there have Top above Bottom (Top > Bottom), which the
// rectangle operations of the base class (FillRect, FrameRect, TextRect, DrawText) take as empty:
// callers that need them draw on Device() through DevRect.
#pragma once

#include "platform/vcl/Canvas.h"

namespace vcl {

class TLometricCanvas : public TCanvas {
public:
    // pixelsPerUnit: device pixels per tenth of a millimetre (the device's PixelsPerInch / 254
    // on paper; smaller in a scaled preview). The page's top-left corner sits at origin.
    TLometricCanvas(TCanvas& device, double pixelsPerUnit, TPoint origin = {});

    TCanvas& Device() const { return device_; }
    double PixelsPerUnit() const { return scale_; }
    // One unit per tenth of a millimetre.
    int PixelsPerInch() const override { return 254; }

    // Conversions to the device and back.
    int DevX(int x) const;
    int DevY(int y) const;
    int DevLength(int units) const;
    // A rectangle of this mapping as the device's (corners in either order; the result normalised).
    TRect DevRect(int left, int top, int right, int bottom) const;
    int Units(int devicePixels) const;
    // A font whose Height is in tenths of a millimetre (PixelsPerInch 254; another font keeps its
    // size), as the device's font.
    TFont DevFont(const TFont& font) const;
    TPen DevPen(const TPen& pen) const;

    void DrawFrameControl(const TRect& r, unsigned kind, unsigned state) override;
    void DrawFocusRect(const TRect& r) override;
    void DrawDocument(const QTextDocument& document, const TRect& dest, double scale) override;

protected:
    void doFillRect(const TRect& r, TColor color) override;
    void doLine(int x1, int y1, int x2, int y2) override;
    void doPolygon(const std::vector<TPoint>& points, bool fill, bool outline) override;
    void doEllipse(const TRect& r, bool fill, bool outline) override;
    void doText(int x, int y, const QString& text, bool opaque) override;
    TSize doTextExtent(const QString& text) override;
    int doTextHeight(const QString& text) override;
    void doImage(const TRect& dest, const QImage& image, const TRect& source) override;
    void doClipChanged() override;

private:
    TRect devRect(const TRect& r) const { return DevRect(r.Left, r.Top, r.Right, r.Bottom); }
    // The device's pen and brush for a shape: this canvas's, or clear where the shape has none.
    void devicePenAndBrush(bool fill, bool outline);
    TCanvas& device_;
    double scale_;
    TPoint origin_;
};

}  // namespace vcl
