// TLabelEffect: the text three times, shadow, highlight and face.
#include "platform/controls/LabelEffect.h"

#include <QPainter>

namespace controls {

// Draws the label's text in three passes, later ones covering earlier ones; the depth sets both
// the shadow's offset and the extra size requested.
TLabelEffect::TLabelEffect(QWidget* parent) : QLabel(parent) {}

void TLabelEffect::SetDepth(int pixels)
{
    depth_ = pixels;
    // The size hint includes the depth, so layouts must ask for it again.
    updateGeometry();
    update();
}

QSize TLabelEffect::sizeHint() const { return QLabel::sizeHint() + QSize(depth_, depth_); }

void TLabelEffect::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    // Shrunk by the depth so that the shifted shadow's rectangle still ends inside the contents.
    const QRect r = contentsRect().adjusted(0, 0, -depth_, -depth_);
    const int flags = static_cast<int>(alignment());
    p.setPen(shadow_);
    p.drawText(r.translated(depth_, depth_), flags, text());
    p.setPen(highlight_);
    p.drawText(r.translated(-1, -1), flags, text());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(r, flags, text());
}

}  // namespace controls
