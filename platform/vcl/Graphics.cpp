// Fonts, pens, brushes and pictures.
#include "platform/vcl/Graphics.h"

#include "platform/vcl/Canvas.h"

#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>

namespace vcl {

namespace {
// MulDiv of the platform: rounds half away from zero; -1 when the result does not fit.
int mulDiv(int a, int b, int c)
{
    // Also returned for a result out of range, so a caller cannot tell -1 the error from -1 the
    // answer.
    if (c == 0)
        return -1;
    // The product of two ints fits in 64 bits. Division truncates toward zero, so the remainder
    // decides the rounding: 7 * 1 / 2 is 3 remainder 1 and becomes 4, and -7 becomes -4.
    long long p = (long long)a * b;
    long long q = p / c, r = p % c;
    if (2 * std::llabs(r) >= std::llabs((long long)c))
        q += ((p < 0) != (c < 0)) ? -1 : 1;
    if (q < INT_MIN || q > INT_MAX)
        return -1;
    return int(q);
}

// Font heights beyond what a page or screen can show are clamped, so that no size read from a
// document overflows the conversions to points and device pixels.
constexpr int kMaxFontPixels = 4096;

int clampHeight(long long pixels) { return int(std::clamp<long long>(pixels, -kMaxFontPixels, kMaxFontPixels)); }
}  // namespace

// --- TFont -------------------------------------------------------------------------------

TFont::TFont() : name_(QStringLiteral("DejaVu Sans")), height_(-11) {}

// Takes the resolution along with the pixel height, unlike Assign, which keeps the target's own
// resolution and converts. OnChange is not copied: a handler belongs to the object it was set on.
TFont::TFont(const TFont& other)
    : name_(other.name_), height_(other.height_), color_(other.color_), style_(other.style_),
      orientation_(other.orientation_), pixelsPerInch_(other.pixelsPerInch_)
{}

TFont& TFont::operator=(const TFont& other)
{
    Assign(other);
    return *this;
}

void TFont::Assign(const TFont& other)
{
    if (this == &other)
        return;
    name_ = other.name_;
    // The size in points survives a change of resolution, as the class library's Assign keeps it.
    height_ = other.pixelsPerInch_ == pixelsPerInch_ ? other.height_ : -mulDiv(other.Size(), pixelsPerInch_, 72);
    color_ = other.color_;
    style_ = other.style_;
    orientation_ = other.orientation_;
    changed();
}

void TFont::changed()
{
    if (OnChange)
        OnChange();
}

void TFont::SetName(const QString& name)
{
    if (name_ != name) {
        name_ = name;
        changed();
    }
}

// The sign flips between the two units: a height of -13 at 96 pixels per inch is 10 points, and a
// positive cell height gives a negative size.
int TFont::Size() const { return -mulDiv(height_, 72, pixelsPerInch_); }

void TFont::SetSize(int points)
{
    // Rounded half away from zero as MulDiv does, in 64 bits.
    const long long scaled = (long long)points * pixelsPerInch_;
    // 10 points at 96 pixels per inch: 960 + 36 = 996, divided by 72 is 13, stored as -13.
    // SetHeight then fires OnChange only if the height differs.
    SetHeight(clampHeight(-(scaled >= 0 ? (scaled + 36) / 72 : (scaled - 36) / 72)));
}

void TFont::SetHeight(int pixels)
{
    pixels = clampHeight(pixels);
    if (height_ != pixels) {
        height_ = pixels;
        changed();
    }
}

void TFont::SetColor(TColor color)
{
    if (color_ != color) {
        color_ = color;
        changed();
    }
}

void TFont::SetStyle(TFontStyles style)
{
    if (!(style_ == style)) {
        style_ = style;
        changed();
    }
}

void TFont::SetOrientation(int tenths)
{
    if (orientation_ != tenths) {
        orientation_ = tenths;
        changed();
    }
}

void TFont::SetPixelsPerInch(int ppi)
{
    // Values of zero or less are ignored, as this number is a divisor in Size and ToQFont. The
    // pixel height stays, so the size in points shifts: -13 is 10 points at 96 and 8 at 120.
    if (ppi > 0)
        pixelsPerInch_ = ppi;
}

QFont TFont::ToQFont(int deviceDpi) const
{
    QFont f(name_);
    // A negative height is the character height; a positive one the cell height, of which
    // the character takes about 7/8 in the usual fonts.
    int px = height_ < 0 ? -height_ : std::max(1, height_ * 7 / 8);
    // Scales from the font's own resolution to the device's: 13 pixels at 96 become 41 at 300. The
    // floor of 1 covers height 0 and tiny results, since QFont needs a pixel size above zero.
    px = std::max(1, mulDiv(px, deviceDpi, pixelsPerInch_));
    f.setPixelSize(px);
    f.setBold(style_.Contains(fsBold));
    f.setItalic(style_.Contains(fsItalic));
    f.setUnderline(style_.Contains(fsUnderline));
    f.setStrikeOut(style_.Contains(fsStrikeOut));
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

bool operator==(const TFont& a, const TFont& b)
{
    // Resolution and OnChange take no part: two fonts of the same pixel height are equal even if
    // their sizes in points differ.
    return a.name_ == b.name_ && a.height_ == b.height_ && a.color_ == b.color_ && a.style_ == b.style_ &&
           a.orientation_ == b.orientation_;
}

// --- TBrush and TPen ------------------------------------------------------------------------

TBrush& TBrush::operator=(const TBrush& other)
{
    if (this != &other) {
        color_ = other.color_;
        style_ = other.style_;
        if (OnChange)
            OnChange();
    }
    return *this;
}

void TBrush::SetColor(TColor color)
{
    color_ = color;
    // Giving a clear brush a colour makes it solid, so code that wants a clear brush must set the
    // style after the colour.
    if (style_ == bsClear)
        style_ = bsSolid;
    if (OnChange)
        OnChange();
}

void TBrush::SetStyle(TBrushStyle style)
{
    style_ = style;
    if (OnChange)
        OnChange();
}

TPen& TPen::operator=(const TPen& other)
{
    if (this != &other) {
        color_ = other.color_;
        width_ = other.width_;
        style_ = other.style_;
        mode_ = other.mode_;
        changed();
    }
    return *this;
}

void TPen::changed()
{
    if (OnChange)
        OnChange();
}

void TPen::SetColor(TColor color)
{
    color_ = color;
    changed();
}

void TPen::SetWidth(int width)
{
    // A width below 1 is stored as 1. Like the other pen and brush setters, this fires OnChange
    // even when the value is the same, unlike TFont's setters.
    width_ = std::max(1, width);
    changed();
}

void TPen::SetStyle(TPenStyle style)
{
    style_ = style;
    changed();
}

void TPen::SetMode(TPenMode mode)
{
    mode_ = mode;
    changed();
}

// --- pictures -------------------------------------------------------------------------------

TGraphic::~TGraphic() = default;

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

TBitmap::TBitmap(const QImage& image) { SetImage(image); }

TBitmap::TBitmap(const TBitmap& other) : TGraphic(), image_(other.image_) { transparent_ = other.transparent_; }

TBitmap& TBitmap::operator=(const TBitmap& other)
{
    Assign(other);
    return *this;
}

TBitmap::~TBitmap() = default;

// The canvas holds a pointer to image_, so it must go before the image is replaced or written
// directly. A reference taken from Canvas() earlier is invalid after this.
void TBitmap::dropCanvas() { canvas_.reset(); }

void TBitmap::Assign(const TBitmap& other)
{
    if (this == &other)
        return;
    dropCanvas();
    image_ = other.image_;
    transparent_ = other.transparent_;
    changed();
}

void TBitmap::SetImage(const QImage& image)
{
    dropCanvas();
    // Non-null images are held as ARGB32 whatever format they came in; a null image stays null and
    // makes the bitmap empty.
    image_ = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32);
    changed();
}

void TBitmap::SetWidth(int w) { SetSize(w, Height()); }
void TBitmap::SetHeight(int h) { SetSize(Width(), h); }

void TBitmap::SetSize(int w, int h)
{
    dropCanvas();
    if (w <= 0 || h <= 0) {
        image_ = QImage();
    } else {
        // Contents stay at the top left: going from 100 by 50 to 120 by 40 adds 20 white columns
        // and cuts 10 rows. A width or height of zero or less empties the bitmap instead.
        QImage n(w, h, QImage::Format_ARGB32);
        n.fill(Qt::white);
        if (!image_.isNull()) {
            QPainter p(&n);
            p.drawImage(0, 0, image_);
        }
        image_ = n;
    }
    changed();
}

// While a canvas paints on the bitmap, a copy must not share the buffer being painted.
QImage TBitmap::Image() const { return canvas_ ? image_.copy() : image_; }

// The top-left pixel names the transparent colour, so painting over that corner changes it.
TColor TBitmap::TransparentColor() const { return Empty() ? clNone : Pixel(0, 0); }

TColor TBitmap::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return clNone;
    return QColorToColor(QColor::fromRgba(image_.pixel(x, y)));
}

void TBitmap::SetPixel(int x, int y, TColor c)
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return;
    dropCanvas();
    image_.setPixelColor(x, y, ColorToQColor(c));
}

TCanvas& TBitmap::Canvas()
{
    if (!canvas_) {
        // A painter needs pixels, so an empty bitmap first becomes 1 by 1 white. This must come
        // before the canvas is made, because SetSize drops any canvas.
        if (image_.isNull())
            SetSize(1, 1);
        canvas_ = std::make_unique<TQtCanvas>(&image_);
    }
    return *canvas_;
}

bool TBitmap::LoadFromFile(const QString& file)
{
    QImageReader reader(file);
    QImage img = reader.read();
    // A file that cannot be read leaves the present image and canvas alone, as SetImage is called
    // only after a successful read.
    if (img.isNull())
        return false;
    SetImage(img);
    return true;
}

bool TBitmap::SaveToFile(const QString& file) const
{
    if (image_.isNull())
        return false;
    return image_.save(file);
}

TIcon::TIcon(const QIcon& icon, int size) : icon_(icon), size_(size) {}

TIcon& TIcon::operator=(const TIcon& other)
{
    if (this != &other) {
        icon_ = other.icon_;
        size_ = other.size_;
        changed();
    }
    return *this;
}

QImage TIcon::Image() const
{
    if (icon_.isNull())
        return {};
    // Rendered anew on each call, within a square of size_ pixels.
    return icon_.pixmap(size_, size_).toImage().convertToFormat(QImage::Format_ARGB32);
}

void TIcon::SetIcon(const QIcon& icon, int size)
{
    icon_ = icon;
    size_ = size;
    changed();
}

bool TIcon::LoadFromFile(const QString& file)
{
    QIcon icon(file);
    // A QIcon made from a missing or unreadable file need not be null, so the list of sizes is
    // checked as well. The first size listed then sets the size of the icon.
    if (icon.isNull() || icon.availableSizes().isEmpty())
        return false;
    SetIcon(icon, icon.availableSizes().first().width());
    return true;
}

TPicture::TPicture(const TPicture& other) { *this = other; }

TPicture& TPicture::operator=(const TPicture& other)
{
    if (this != &other)
        Assign(other.graphic_.get());
    return *this;
}

TPicture::~TPicture() = default;

// Stores its own copy, so the caller keeps ownership of graphic. A kind other than bitmap or icon
// is flattened to a bitmap through Image(), and null empties the picture. The copy is complete
// before the old graphic is released, so passing the picture's own graphic works.
void TPicture::Assign(const TGraphic* graphic)
{
    if (!graphic)
        graphic_.reset();
    else if (auto* b = dynamic_cast<const TBitmap*>(graphic))
        graphic_ = std::make_unique<TBitmap>(*b);
    else if (auto* i = dynamic_cast<const TIcon*>(graphic))
        graphic_ = std::make_unique<TIcon>(*i);
    else
        graphic_ = std::make_unique<TBitmap>(graphic->Image());
    if (OnChange)
        OnChange();
}

TBitmap& TPicture::Bitmap()
{
    // Asking for a bitmap converts the picture in place: an icon is replaced by its rendered
    // image, after which Icon() returns null, and an empty picture gets an empty bitmap. OnChange
    // does not fire for this.
    if (!dynamic_cast<TBitmap*>(graphic_.get())) {
        auto b = std::make_unique<TBitmap>();
        if (graphic_)
            b->SetImage(graphic_->Image());
        graphic_ = std::move(b);
    }
    return static_cast<TBitmap&>(*graphic_);
}

TIcon* TPicture::Icon() const { return dynamic_cast<TIcon*>(graphic_.get()); }

bool TPicture::LoadFromFile(const QString& file)
{
    // The extension picks the loader, in any letter case. Both branches load into a local object
    // first, so a failed load leaves the picture as it was and fires no OnChange.
    if (file.endsWith(QLatin1String(".ico"), Qt::CaseInsensitive)) {
        TIcon icon;
        if (!icon.LoadFromFile(file))
            return false;
        Assign(&icon);
        return true;
    }
    TBitmap b;
    if (!b.LoadFromFile(file))
        return false;
    Assign(&b);
    return true;
}

}  // namespace vcl
