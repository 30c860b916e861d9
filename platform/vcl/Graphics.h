// Fonts, pens, brushes and pictures of the class library's Graphics unit, over Qt.
//
// Replaces TFont, TPen, TBrush, TGraphic, TBitmap, TIcon and TPicture. The objects are
// values with a change hook (the class library's OnChange): Assign copies the value and
// fires the hook of the receiver; copying never copies the hook. Pictures sit on Qt's
// implicitly shared images, so copies are cheap and never alias a freed bitmap.
//
// Differences on Linux: a font's Size is in points and its Height in pixels at the
// font's PixelsPerInch (96 unless set), held within 4096 pixels either way; there is no
// palette and no device-dependent bitmap, every bitmap is a 32-bit QImage.
#pragma once

#include "platform/vcl/Colors.h"
#include "platform/vcl/Types.h"

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>

namespace vcl {

class TCanvas;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

class TFont {
public:
    TFont();
    TFont(const TFont& other);
    TFont& operator=(const TFont& other);  // Assign

    // Copies name, size, colour, style and orientation; fires OnChange.
    void Assign(const TFont& other);

    const QString& Name() const { return name_; }
    void SetName(const QString& name);
    // Size in points; Height in pixels (negative: character height, the class library's convention).
    int Size() const;
    void SetSize(int points);
    int Height() const { return height_; }
    void SetHeight(int pixels);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    // Escapement in tenths of a degree, counter-clockwise (the LOGFONT lfEscapement).
    int Orientation() const { return orientation_; }
    void SetOrientation(int tenths);
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int ppi);

    // The Qt font for a device of the given resolution (pixel size scaled from PixelsPerInch).
    QFont ToQFont(int deviceDpi = 96) const;
    friend bool operator==(const TFont& a, const TFont& b);

    std::function<void()> OnChange;

private:
    void changed();
    QString name_;
    int height_;
    TColor color_ = clWindowText;
    TFontStyles style_;
    int orientation_ = 0;
    int pixelsPerInch_ = 96;
};

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

class TBrush {
public:
    TBrush() = default;
    TBrush(const TBrush& other) : color_(other.color_), style_(other.style_) {}
    TBrush& operator=(const TBrush& other);
    void Assign(const TBrush& other) { *this = other; }
    TColor Color() const { return color_; }
    void SetColor(TColor color);  // also makes a clear brush solid, as the class library does
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style);
    std::function<void()> OnChange;

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode { pmCopy, pmNot, pmXor, pmNotXor };

class TPen {
public:
    TPen() = default;
    TPen(const TPen& other) : color_(other.color_), width_(other.width_), style_(other.style_), mode_(other.mode_) {}
    TPen& operator=(const TPen& other);
    void Assign(const TPen& other) { *this = other; }
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    int Width() const { return width_; }
    void SetWidth(int width);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle style);
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode mode);
    std::function<void()> OnChange;

private:
    void changed();
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
    TPenMode mode_ = pmCopy;
};

// A picture that can draw itself on a canvas.
class TGraphic {
public:
    virtual ~TGraphic();
    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // The picture as an image (null when empty).
    virtual QImage Image() const = 0;
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool t) { transparent_ = t; }
    std::function<void()> OnChange;

protected:
    void changed()
    {
        if (OnChange)
            OnChange();
    }
    bool transparent_ = false;
};

class TBitmap : public TGraphic {
public:
    TBitmap();
    TBitmap(int width, int height);
    explicit TBitmap(const QImage& image);
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);  // Assign
    ~TBitmap() override;

    void Assign(const TBitmap& other);
    bool Empty() const override { return image_.isNull(); }
    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    void SetWidth(int w);
    void SetHeight(int h);
    void SetSize(int w, int h);
    QImage Image() const override;
    void SetImage(const QImage& image);
    // Colour treated as transparent when the bitmap is drawn transparent: its bottom-left
    // pixel in the class library; the first (top-left) pixel here, as the callers expect.
    TColor TransparentColor() const;
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor c);
    // Drawing on the bitmap. The canvas stays valid until the bitmap is resized or assigned.
    TCanvas& Canvas();
    bool LoadFromFile(const QString& file);  // false when the file cannot be read as an image
    bool SaveToFile(const QString& file) const;

private:
    void dropCanvas();
    QImage image_;
    std::unique_ptr<TCanvas> canvas_;
};

class TIcon : public TGraphic {
public:
    TIcon() = default;
    explicit TIcon(const QIcon& icon, int size = 32);
    TIcon(const TIcon& other) : icon_(other.icon_), size_(other.size_) {}
    TIcon& operator=(const TIcon& other);
    bool Empty() const override { return icon_.isNull(); }
    int Width() const override { return icon_.isNull() ? 0 : size_; }
    int Height() const override { return icon_.isNull() ? 0 : size_; }
    QImage Image() const override;
    const QIcon& Icon() const { return icon_; }
    void SetIcon(const QIcon& icon, int size = 32);
    bool LoadFromFile(const QString& file);

private:
    QIcon icon_;
    int size_ = 32;
};

// Holds one graphic of any kind; Bitmap() turns it into (or creates) a bitmap.
class TPicture {
public:
    TPicture() = default;
    TPicture(const TPicture& other);
    TPicture& operator=(const TPicture& other);
    ~TPicture();
    void Assign(const TPicture& other) { *this = other; }
    void Assign(const TGraphic* graphic);
    TGraphic* Graphic() const { return graphic_.get(); }
    TBitmap& Bitmap();
    TIcon* Icon() const;
    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }
    bool LoadFromFile(const QString& file);
    std::function<void()> OnChange;

private:
    std::unique_ptr<TGraphic> graphic_;
};

}  // namespace vcl
