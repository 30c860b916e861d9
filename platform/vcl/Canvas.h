// TCanvas, the class library's drawing surface, with a QPainter back end and a recording one.
//
// Replaces TCanvas and the GDI calls the components make on it (DrawText, DrawEdge,
// DrawFrameControl, Frame3D, DrawFocusRect, ExtTextOut through TextRect). Win32 semantics
// are kept where callers compute with them: rectangles exclude their right and bottom
// edges, LineTo leaves out its end point, DrawText centres vertically only single-line
// text, and text is placed by its top-left corner.
//
// The layout of DrawText lives here once; a back end only fills rectangles, draws lines,
// text runs and images. TQtCanvas paints on any QPaintDevice (widget, image, printer);
// TRecordingCanvas measures every character as 8 x 16 pixels and records what is drawn,
// so tests can check layout without fonts or pixels.
#pragma once

#include "platform/vcl/Graphics.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QFontMetrics;
class QPainter;
class QPaintDevice;
class QTextDocument;

namespace vcl {

// DrawText flags (the Win32 values).
enum : unsigned {
    DT_TOP = 0x0,
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_EXPANDTABS = 0x40,
    DT_TABSTOP = 0x80,
    DT_NOCLIP = 0x100,
    DT_EXTERNALLEADING = 0x200,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
    DT_INTERNAL = 0x1000,
    DT_EDITCONTROL = 0x2000,
    DT_END_ELLIPSIS = 0x8000
};

// DrawEdge edges and flags.
enum : unsigned {
    BDR_RAISEDOUTER = 0x1,
    BDR_SUNKENOUTER = 0x2,
    BDR_RAISEDINNER = 0x4,
    BDR_SUNKENINNER = 0x8,
    EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
    EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
    EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER,
    EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER,
    BF_LEFT = 0x1,
    BF_TOP = 0x2,
    BF_RIGHT = 0x4,
    BF_BOTTOM = 0x8,
    BF_RECT = 0xF,
    BF_MIDDLE = 0x800,
    BF_SOFT = 0x1000,
    BF_ADJUST = 0x2000,
    BF_FLAT = 0x4000,
    BF_MONO = 0x8000
};

// DrawFrameControl kinds and states.
enum : unsigned {
    DFC_SCROLL = 3,
    DFC_BUTTON = 4,
    DFCS_BUTTONCHECK = 0x0,
    DFCS_BUTTONRADIO = 0x4,
    DFCS_BUTTONPUSH = 0x10,
    DFCS_SCROLLUP = 0x0,
    DFCS_SCROLLDOWN = 0x1,
    DFCS_SCROLLLEFT = 0x2,
    DFCS_SCROLLRIGHT = 0x3,
    DFCS_INACTIVE = 0x100,
    DFCS_PUSHED = 0x200,
    DFCS_CHECKED = 0x400,
    DFCS_FLAT = 0x4000
};

class TCanvas {
public:
    TCanvas();
    virtual ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TFont& Font() { return font_; }
    TBrush& Brush() { return brush_; }
    TPen& Pen() { return pen_; }
    const TFont& Font() const { return font_; }
    const TBrush& Brush() const { return brush_; }
    const TPen& Pen() const { return pen_; }
    TPoint PenPos() const { return penPos_; }
    void SetPenPos(TPoint p) { penPos_ = p; }

    // Device resolution (96 on screen, the printer's on paper).
    virtual int PixelsPerInch() const { return 96; }

    // Filled with the brush (nothing for a clear brush).
    void FillRect(const TRect& r);
    // One-pixel frame in the brush colour.
    void FrameRect(const TRect& r);
    // Outline in the pen, inside filled with the brush; covers x1..x2-1, y1..y2-1.
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(int x1, int y1, int x2, int y2);
    void MoveTo(int x, int y) { penPos_ = {x, y}; }
    // From the pen position to (x, y), the end point left out; the pen position moves there.
    void LineTo(int x, int y);
    void Polyline(const std::vector<TPoint>& points);
    void Polygon(const std::vector<TPoint>& points);

    int TextWidth(const QString& text) { return TextExtent(text).cx; }
    int TextHeight(const QString& text);
    TSize TextExtent(const QString& text);
    // Text at its top-left corner; the background is filled with the brush unless it is clear.
    void TextOut(int x, int y, const QString& text);
    // Text at (x, y) clipped to r; r is filled with the brush first unless it is clear.
    void TextRect(const TRect& r, int x, int y, const QString& text);
    // Win32 DrawText. Returns the text height (with DT_VCENTER/DT_BOTTOM: the offset from
    // r.Top to the bottom of the text); DT_CALCRECT measures only and adjusts r.
    int DrawText(const QString& text, TRect& r, unsigned flags);

    void Draw(int x, int y, const TGraphic& graphic);
    void StretchDraw(const TRect& dest, const TGraphic& graphic);
    // Copies part of a bitmap, its transparentColor pixels left out (the class library's BrushCopy
    // with a transparent colour).
    void BrushCopy(const TRect& dest, const TBitmap& bitmap, const TRect& source, TColor transparentColor);
    void CopyRect(const TRect& dest, const QImage& image, const TRect& source);

    // Edges in the system colours: raised is highlight over shadow, sunken the reverse.
    void DrawEdge(TRect& r, unsigned edge, unsigned flags);
    // The class library's Frame3D: top-left in topColor, bottom-right in bottomColor, shrinks r.
    void Frame3D(TRect& r, TColor topColor, TColor bottomColor, int width);
    virtual void DrawFrameControl(const TRect& r, unsigned kind, unsigned state) = 0;
    virtual void DrawFocusRect(const TRect& r) = 0;
    // Draws a laid-out rich text scaled by `scale` into dest (clipped to it).
    virtual void DrawDocument(const QTextDocument& document, const TRect& dest, double scale) = 0;

    // Everything drawn is clipped to this rectangle; an empty optional clears the clip.
    void SetClipRect(const TRect& r);
    void ClearClipRect();
    bool HasClip() const { return hasClip_; }
    TRect ClipRect() const { return clip_; }

protected:
    // Back-end primitives. Colours are already resolved TColors (system colours included).
    virtual void doFillRect(const TRect& r, TColor color) = 0;
    // A line from (x1, y1) to (x2, y2) with the end point left out, in the current pen.
    virtual void doLine(int x1, int y1, int x2, int y2) = 0;
    virtual void doPolygon(const std::vector<TPoint>& points, bool fill, bool outline) = 0;
    virtual void doEllipse(const TRect& r, bool fill, bool outline) = 0;
    // A run of text with its top-left at (x, y) in the current font; opaque fills its box
    // with the brush colour. The clip (if any) is already set.
    virtual void doText(int x, int y, const QString& text, bool opaque) = 0;
    virtual TSize doTextExtent(const QString& text) = 0;
    // The height alone (a back end may answer it without laying the text out).
    virtual int doTextHeight(const QString& text);
    virtual void doImage(const TRect& dest, const QImage& image, const TRect& source) = 0;
    virtual void doClipChanged() {}

private:
    TFont font_;
    TBrush brush_;
    TPen pen_;
    TPoint penPos_;
    bool hasClip_ = false;
    TRect clip_;
};

// Paints with a QPainter. Either borrows a painter that is already active, or opens its
// own on a paint device for the canvas's lifetime.
class TQtCanvas : public TCanvas {
public:
    explicit TQtCanvas(QPainter* painter, int pixelsPerInch = 96);
    explicit TQtCanvas(QPaintDevice* device);
    ~TQtCanvas() override;

    QPainter* Painter() const { return painter_; }
    int PixelsPerInch() const override { return dpi_; }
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
    void applyPen();
    // The Qt font and its metrics for the current font, made again only when the font changes
    // (text is measured many times per cell).
    const QFont& qtFont();
    const QFontMetrics& metrics();
    QPainter* painter_;
    bool ownsPainter_ = false;
    int dpi_;
    TFont fontOfCache_;
    bool cacheValid_ = false;
    QFont qtFont_;
    std::unique_ptr<QFontMetrics> metrics_;
};

// Measures every character as 8 pixels wide and every line as 16 high (a tab as one
// character), and records each drawing operation as one readable line, for example
//   fill 0,0,64,24 #FFFFFF
//   text 2,2 "abc" color=#000000 style=b
//   text 2,20 "on red" #FF0000 opaque=#0000FF
//   line 0,23-64,23 #C0C0C0 w1
// Colours are written as #RRGGBB after resolving system colours.
class TRecordingCanvas : public TCanvas {
public:
    static constexpr int kCharWidth = 8;
    static constexpr int kLineHeight = 16;

    struct Op {
        enum Kind { Fill, Line, Polygon, Ellipse, Text, Image, FrameControl, FocusRect, Document } kind = Fill;
        TRect rect;        // fill, ellipse, image destination, frame control, focus rect
        TPoint from, to;   // line
        QString text;      // text
        TColor color = 0;  // fill colour, pen colour, text colour
        TFontStyles style;
        int orientation = 0;
        bool opaque = false;
        TColor background = clNone;  // text drawn opaque: the colour behind it
        unsigned state = 0;          // frame control kind << 16 | state
        bool clipped = false;
        TRect clip;
        QString ToString() const;
    };

    TRecordingCanvas() = default;
    void DrawFrameControl(const TRect& r, unsigned kind, unsigned state) override;
    void DrawFocusRect(const TRect& r) override;
    // Recorded as a text operation holding the document's plain text ("document" kind).
    void DrawDocument(const QTextDocument& document, const TRect& dest, double scale) override;

    const std::vector<Op>& Ops() const { return ops_; }
    QStringList Log() const;
    // Only the text operations, in order.
    std::vector<Op> Texts() const;
    void Clear() { ops_.clear(); }

protected:
    void doFillRect(const TRect& r, TColor color) override;
    void doLine(int x1, int y1, int x2, int y2) override;
    void doPolygon(const std::vector<TPoint>& points, bool fill, bool outline) override;
    void doEllipse(const TRect& r, bool fill, bool outline) override;
    void doText(int x, int y, const QString& text, bool opaque) override;
    TSize doTextExtent(const QString& text) override;
    void doImage(const TRect& dest, const QImage& image, const TRect& source) override;

private:
    void push(Op op);
    std::vector<Op> ops_;
};

}  // namespace vcl
