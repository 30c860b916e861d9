// QELEdit: the button control, the ellipsis edit and the unit edit.
#include "grid/QELEdit.h"

#include "platform/vcl/EventGuard.h"
#include "platform/vcl/Grids.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>

namespace zebgrid {

// ---- TEditButton

TEditButton::TEditButton(QWidget* parent) : QWidget(parent)
{
    button_ = new QToolButton(this);
    // Neither the inner button nor this widget takes the focus on a click, which leaves that
    // choice to released().
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setAutoRaise(false);
    setFocusPolicy(Qt::NoFocus);
    connect(button_, &QToolButton::clicked, this, [this] { vcl::GuardEvent([&] { released(); }); });
    resize(20, 25);
}

void TEditButton::released()
{
    // The handler runs before the focus moves. focusControl_ is a QPointer, so a control the
    // handler deleted reads as null below.
    if (OnClick)
        OnClick(this);
    if (focusControl_ && focusControl_->focusPolicy() & Qt::TabFocus && focusControl_->isEnabled() &&
        focusControl_->isVisible() && !focusControl_->hasFocus())
        focusControl_->setFocus(Qt::MouseFocusReason);
    else if (focusPolicy() & Qt::TabFocus && !hasFocus() && isEnabled())
        setFocus(Qt::MouseFocusReason);
}

void TEditButton::resizeEvent(QResizeEvent*)
{
    // The width never settles below 15. At width 10, resize(15, h) brings another resize event,
    // and that one places the inner button, hence the early return.
    if (width() < 15) {
        resize(15, height());
        return;
    }
    button_->setGeometry(0, 0, width(), height());
}

// ---- TEditBtn

TEditBtn::TEditBtn(QWidget* parent) : vcl::TCustomEdit(parent)
{
    button_ = new TEditButton(this);
    // layoutButton() takes the button's width from the button itself, so the size must be set
    // before it runs.
    button_->resize(15, 17);
    button_->SetFocusControl(this);
    button_->setCursor(Qt::ArrowCursor);
    // ButtonClick is virtual and looked up at click time, so a descendant's override handles the
    // click.
    button_->OnClick = [this](QObject* sender) { ButtonClick(sender); };
    setText(QStringLiteral("0"));
    layoutButton();
}

void TEditBtn::ButtonClick(QObject* Sender)
{
    if (OnClickBtn)
        OnClickBtn(Sender);
}

void TEditBtn::SetRightAlign(bool value)
{
    rightAlign_ = value;
    // setAlignment replaces the vertical flag too, so AlignVCenter is given again.
    setAlignment(value ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

void TEditBtn::SetUnitSpace(int value)
{
    unitSpace_ = value;
    layoutButton();
    update();
}

void TEditBtn::layoutButton()
{
    const int d = hasFrame() ? 2 : 0;
    // A framed edit of 100 by 25 with a 15 pixel button puts it at x = 100 - 15 - 2 = 83, y = 2,
    // 21 high. The right text margin is then 18, or 38 with a unit space of 20.
    button_->setGeometry(width() - button_->width() - d, d, button_->width(), std::max(1, height() - 2 * d));
    setTextMargins(0, 0, button_->width() + 3 + unitSpace_, 0);
}

void TEditBtn::resizeEvent(QResizeEvent* e)
{
    vcl::TCustomEdit::resizeEvent(e);
    layoutButton();
}

// ---- TUnitEditBtn

TUnitEditBtn::TUnitEditBtn(QWidget* parent) : TEditBtn(parent)
{
    SetUnitSpace(20);
    SetRightAlign(true);
}

void TUnitEditBtn::SetUnitID(const QString& value)
{
    // The value is not checked against the list of units.
    unitID_ = value;
    update();
}

void TUnitEditBtn::ButtonClick(QObject*)
{
    // The menu pops up without a loop of its own and goes when it closes; a choice sets the unit.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (int k = 0; k < units_.size(); ++k)
        menu->addAction(units_[k])->setData(k);
    // The action carries an index, looked up only when chosen; value() yields an empty string if
    // the list has become shorter meanwhile.
    connect(menu, &QMenu::triggered, this,
            [this](QAction* chosen) { SetUnitID(units_.value(chosen->data().toInt())); });
    menu->popup(mapToGlobal(QPoint(width() - 15, height())));
}

void TUnitEditBtn::paintEvent(QPaintEvent* e)
{
    // The edit paints first, otherwise it would cover the unit.
    TEditBtn::paintEvent(e);
    // The unit stands in its own space, between the text and the button.
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    // This repeats the margin sum of layoutButton(), so change them together: at width 100, right
    // is 82 and the box starts at 62, where the text's margin begins.
    const int right = width() - (Button()->width() + 3);
    const QRect box(right - UnitSpace(), 2, UnitSpace(), height() - 4);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, unitID_);
}

}  // namespace zebgrid
