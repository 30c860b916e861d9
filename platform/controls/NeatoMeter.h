// TNeatoMeter: a progress meter with a caption drawn over the bar.
//
// Stands in for the freeware TNeatoMeter. A Total of 0 counts as 1 and Completed is kept between
// 0 and the total; Percentage() is Completed * 100 div Total.
#pragma once

#include <QWidget>

namespace controls {

class TNeatoMeter : public QWidget {
public:
    explicit TNeatoMeter(QWidget* parent = nullptr);

    int Completed() const { return completed_; }
    void SetCompleted(int value);
    int Total() const { return total_; }
    void SetTotal(int value);
    int Percentage() const;
    QString Caption() const { return caption_; }
    void SetCaption(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int completed_ = 0;
    int total_ = 1;
    QString caption_;
};

}  // namespace controls
