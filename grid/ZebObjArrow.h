// ZebObj: the arrow window, a tiny frameless pop-up cut to the shape of an arrow pointing
// up, down, right or left (the grid's row and column insertion markers).
#pragma once

#include <QPolygon>
#include <QWidget>
#include <cstdint>

namespace zebgrid {

class TArrowWindow : public QWidget {
    Q_OBJECT
public:
    // Direction: 0 up, 1 down, 2 right, 3 left.
    TArrowWindow(QWidget* AOwner, std::uint8_t Direction);

    std::uint8_t Direction() const { return direction_; }
    // The seven points of the arrow's outline, in window coordinates.
    static QPolygon ArrowShape(std::uint8_t Direction);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::uint8_t direction_;
};

}  // namespace zebgrid
