// TLabelEffect: a label whose text is drawn raised, in three dimensions: a shadow and a highlight
// offset by Depth() pixels behind the face colour.
//
// Stands in for the freeware TLabelEffect.
#pragma once

#include <QLabel>

namespace controls {

class TLabelEffect : public QLabel {
public:
    explicit TLabelEffect(QWidget* parent = nullptr);

    int Depth() const { return depth_; }
    void SetDepth(int pixels);
    QColor ShadowColor() const { return shadow_; }
    void SetShadowColor(const QColor& color)
    {
        shadow_ = color;
        update();
    }
    QColor HighlightColor() const { return highlight_; }
    void SetHighlightColor(const QColor& color)
    {
        highlight_ = color;
        update();
    }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int depth_ = 2;
    QColor shadow_{Qt::gray};
    QColor highlight_{Qt::white};
};

}  // namespace controls
