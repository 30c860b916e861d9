// ZebObj: the arrow window's shape and painting.
#include "grid/ZebObjArrow.h"

#include <QPainter>
#include <QRegion>

namespace zebgrid {

// Shows an arrow-shaped pop-up that does not take the focus. The constructor and paintEvent both
// get their polygon from ArrowShape, so editing its points changes the window size, mask and
// border together. Directions above 2 all give the left arrow.
QPolygon TArrowWindow::ArrowShape(std::uint8_t Direction)
{
    switch (Direction) {
    case 0: return QPolygon({{5, 0}, {10, 5}, {7, 5}, {7, 9}, {3, 9}, {3, 5}, {0, 5}});
    case 1: return QPolygon({{3, 0}, {7, 0}, {7, 4}, {9, 4}, {5, 8}, {1, 4}, {3, 4}});
    case 2: return QPolygon({{0, 3}, {0, 7}, {4, 7}, {4, 10}, {8, 5}, {4, 0}, {4, 3}});
    default: return QPolygon({{0, 5}, {4, 10}, {4, 7}, {8, 7}, {8, 3}, {4, 3}, {4, 0}});
    }
}

TArrowWindow::TArrowWindow(QWidget* AOwner, std::uint8_t Direction)
    : QWidget(AOwner, Qt::ToolTip | Qt::FramelessWindowHint), direction_(Direction)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    const QPolygon shape = ArrowShape(Direction);
    // The mask and outline need the whole polygon inside the window: the up arrow spans 11 by 10
    // pixels, so the window is 12 by 11.
    resize(shape.boundingRect().size() + QSize(1, 1));
    setMask(QRegion(shape, Qt::WindingFill));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::green);
    setPalette(pal);
    setAutoFillBackground(true);
}

void TArrowWindow::paintEvent(QPaintEvent*)
{
    // The border the pop-up style gave the window: the outline of the arrow.
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawPolygon(ArrowShape(direction_));
}

}  // namespace zebgrid
