// TImageList over equally sized QImages.
#include "platform/vcl/ImgList.h"

#include "platform/vcl/Canvas.h"

namespace vcl {

// Keeps a vector of images that all have the list's width and height, so an index is enough to
// draw one. Bitmaps, masked bitmaps and icons become a QImage and end in AddImage, which alone
// appends. Lookups go through Image, whose null result tells GetBitmap and Draw to stop. A size
// change empties the vector, since the stored images would no longer match.
TImageList::TImageList(int width, int height, QObject* owner)
    : QObject(owner), width_(std::max(1, width)), height_(std::max(1, height))
{}

TImageList::~TImageList() = default;

void TImageList::SetWidth(int w)
{
    if (w != width_) {
        width_ = std::max(1, w);
        images_.clear();
    }
}

void TImageList::SetHeight(int h)
{
    if (h != height_) {
        height_ = std::max(1, h);
        images_.clear();
    }
}

int TImageList::AddImage(const QImage& image)
{
    QImage img = image.convertToFormat(QImage::Format_ARGB32);
    if (img.width() != width_ || img.height() != height_)
        img = img.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    images_.push_back(img);
    return Count() - 1;
}

int TImageList::Add(const TBitmap& bitmap)
{
    if (bitmap.Empty())
        return -1;
    return AddImage(bitmap.Image());
}

// Masking comes before AddImage because its smooth scaling blends neighbouring colours, and
// blended pixels would no longer equal the key.
int TImageList::AddMasked(const TBitmap& bitmap, TColor maskColor)
{
    if (bitmap.Empty())
        return -1;
    QImage img = bitmap.Image().convertToFormat(QImage::Format_ARGB32);
    QRgb key = ColorToQColor(maskColor).rgb();
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        // Alpha is left out of the comparison: 0x80FF0000 and 0xFFFF0000 both match a pure red
        // key.
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] | 0xFF000000u) == (key | 0xFF000000u))
                line[x] = 0;
    }
    return AddImage(img);
}

int TImageList::AddIcon(const TIcon& icon)
{
    if (icon.Empty())
        return -1;
    // The icon may yield a pixmap smaller than asked for; AddImage then scales it to the list's
    // size.
    return AddImage(icon.Icon().pixmap(width_, height_).toImage());
}

// Images after index move down by one, so indexes held elsewhere must be adjusted.
void TImageList::Delete(int index)
{
    if (index >= 0 && index < Count())
        images_.erase(images_.begin() + index);
}

void TImageList::Clear() { images_.clear(); }

QImage TImageList::Image(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    return images_[std::size_t(index)];
}

bool TImageList::GetBitmap(int index, TBitmap& bitmap) const
{
    QImage img = Image(index);
    if (img.isNull())
        return false;
    bitmap.SetImage(img);
    return true;
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index, bool enabled) const
{
    QImage img = Image(index);
    if (img.isNull())
        return;
    if (!enabled)
        img = img.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_ARGB32);
    canvas.CopyRect(Bounds(x, y, width_, height_), img, Rect(0, 0, width_, height_));
}

}  // namespace vcl
