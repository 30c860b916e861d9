// TImageList: a row of equally sized images drawn by index.
//
// Replaces the class library's TImageList (common controls image list). A QObject so
// that holders keep a QPointer and forget a list that is destroyed (the class library's
// Notification with opRemove).
#pragma once

#include "platform/vcl/Graphics.h"

#include <QObject>
#include <QImage>
#include <vector>

namespace vcl {

class TCanvas;

class TImageList : public QObject {
    Q_OBJECT
public:
    explicit TImageList(int width = 16, int height = 16, QObject* owner = nullptr);
    ~TImageList() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Changing the size empties the list, as in the class library.
    void SetWidth(int w);
    void SetHeight(int h);
    int Count() const { return int(images_.size()); }

    // Adds an image scaled to the list's size; returns its index. With maskColor, pixels of
    // that colour become transparent (AddMasked).
    int Add(const TBitmap& bitmap);
    int AddMasked(const TBitmap& bitmap, TColor maskColor);
    int AddIcon(const TIcon& icon);
    int AddImage(const QImage& image);
    void Delete(int index);
    void Clear();
    // The image at index, a null image when out of range.
    QImage Image(int index) const;
    bool GetBitmap(int index, TBitmap& bitmap) const;
    // Draws image index with its top-left at (x, y); nothing when index is out of range.
    void Draw(TCanvas& canvas, int x, int y, int index, bool enabled = true) const;

private:
    int width_;
    int height_;
    std::vector<QImage> images_;
};

}  // namespace vcl
