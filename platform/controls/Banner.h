// TBanner: a line of text that scrolls from right to left, a few pixels every tick.
//
// Stands in for the freeware TBanner control. The text is painted at Offset() from the left edge;
// each tick moves it Step() pixels to the left, and once it has left the control it comes in
// again from the right edge.
#pragma once

#include <QTimer>
#include <QWidget>

namespace controls {

class TBanner : public QWidget {
public:
    explicit TBanner(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& text);
    int Step() const { return step_; }
    void SetStep(int pixels) { step_ = pixels; }
    int Interval() const { return timer_.interval(); }
    void SetInterval(int ms) { timer_.setInterval(ms); }
    bool Active() const { return timer_.isActive(); }
    void SetActive(bool active);

    // Where the text starts now (pixels from the left edge).
    int Offset() const { return offset_; }
    // One tick of the timer.
    void Scroll();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    QTimer timer_;
    int step_ = 5;
    int offset_ = 0;
};

}  // namespace controls
