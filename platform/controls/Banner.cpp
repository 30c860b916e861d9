// TBanner: timer-driven scrolling text.
#include "platform/controls/Banner.h"

#include <QPainter>

namespace controls {

// Moves a caption leftwards: the timer, running from construction, calls Scroll(), which lowers
// the offset that paintEvent() draws from and requests a repaint.
TBanner::TBanner(QWidget* parent) : QWidget(parent)
{
    timer_.setInterval(130);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Scroll(); });
    timer_.start();
}

void TBanner::SetCaption(const QString& text)
{
    caption_ = text;
    // New text starts just beyond the right edge and scrolls in.
    offset_ = width();
    update();
}

void TBanner::SetActive(bool active)
{
    if (active)
        timer_.start();
    else
        timer_.stop();
}

void TBanner::Scroll()
{
    offset_ -= step_;
    // With a 100-pixel caption, offset -100 still passes; -105 wraps to the right edge.
    if (offset_ + fontMetrics().horizontalAdvance(caption_) < 0)
        offset_ = width();
    update();
}

void TBanner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(offset_, 0, fontMetrics().horizontalAdvance(caption_) + 1, height()),
               Qt::AlignLeft | Qt::AlignVCenter, caption_);
}

}  // namespace controls
