// TNeatoMeter: clamped counts and a bar painted in the highlight colour.
#include "platform/controls/NeatoMeter.h"

#include <QPainter>
#include <algorithm>

namespace controls {

TNeatoMeter::TNeatoMeter(QWidget* parent) : QWidget(parent) {}

void TNeatoMeter::SetCompleted(int value)
{
    // The limit is the total at the time of the call, so the total goes first: on a new meter,
    // whose total is 1, SetCompleted(5) stores 1, and a later SetTotal(10) does not bring the 5
    // back.
    completed_ = std::clamp(value, 0, total_);
    update();
}

void TNeatoMeter::SetTotal(int value)
{
    // A total of at least 1 keeps the divisions in Percentage() and paintEvent() from dividing by
    // zero.
    total_ = value <= 0 ? 1 : value;
    completed_ = std::min(completed_, total_);
    update();
}

int TNeatoMeter::Percentage() const { return completed_ * 100 / total_; }

void TNeatoMeter::SetCaption(const QString& text)
{
    caption_ = text;
    update();
}

void TNeatoMeter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    p.fillRect(rect(), palette().color(QPalette::Base));
    QRect done = frame.adjusted(1, 1, 0, 0);
    done.setWidth(frame.width() * completed_ / total_);
    p.fillRect(done, palette().color(QPalette::Highlight));
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(frame);
    p.setPen(palette().color(QPalette::Text));
    p.drawText(rect(), Qt::AlignCenter, caption_);
}

}  // namespace controls
