// ZebSpin: the repeating speed button, the spin button pair and the spin edit.
#include "grid/ZebSpin.h"

#include "platform/rtl/Conversions.h"
#include "platform/vcl/AppServices.h"
#include "platform/vcl/EventGuard.h"
#include "platform/vcl/Grids.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace zebgrid {

namespace {

// Turns button clicks, held buttons and arrow keys into steps of an integer that is kept as the
// text of an edit. A release over a speed button or a tick of its timer runs OnClick, which the
// button pair forwards to OnUpClick or OnDownClick, and the edit routes these to SpinUpClick or
// SpinDownClick. Those read the text with Value, apply the increment and write the result back
// through SetValue, which clamps it. The buttons' mouse, timer and key handlers run caller code
// inside GuardEvent.
constexpr int kFirstRepeat = 400;
constexpr int kNextRepeat = 100;

// The built-in 9 x 6 glyphs: a black triangle with a base of 7 pixels.
QPixmap BuiltInGlyph(bool up)
{
    QPixmap glyph(9, 6);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setPen(Qt::black);
    // Each step trims a pixel off both ends, giving rows 7, 5, 3 and 1 wide: for up, x 1 to 7 at y
    // 4 narrows to x 4 at y 1.
    for (int i = 0; i < 4; ++i) {
        const int y = up ? 4 - i : 1 + i;  // base on the fifth row (up) or the second (down)
        painter.drawLine(1 + i, y, 7 - i, y);
    }
    return glyph;
}

}  // namespace

// ---- TZebTimerSpeedButton

TZebTimerSpeedButton::TZebTimerSpeedButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // The private click hides QAbstractButton::click and just runs OnClick, so timer repeats do
    // not emit clicked.
    connect(this, &QAbstractButton::clicked, this, [this] { vcl::GuardEvent([&] { click(); }); });
}

void TZebTimerSpeedButton::SetDrawKind(std::uint8_t kind)
{
    drawKind_ = kind;
    update();
}

void TZebTimerSpeedButton::SetGlyph(const QPixmap& glyph)
{
    glyph_ = glyph;
    update();
}

void TZebTimerSpeedButton::click()
{
    if (OnClick)
        OnClick();
}

void TZebTimerSpeedButton::mousePressEvent(QMouseEvent* e)
{
    vcl::GuardEvent([&] {
        // The base handler goes first because it sets the down state that timerEvent checks. If
        // OnMouseDown throws, the lambda is left before the timer starts.
        QAbstractButton::mousePressEvent(e);
        if (e->button() == Qt::LeftButton && OnMouseDown)
            OnMouseDown();
        if (timerAllowed_ && e->button() == Qt::LeftButton) {
            interval_ = kFirstRepeat;
            repeat_.start(interval_, this);
        }
        if (parentWidget())
            parentWidget()->update();
    });
}

void TZebTimerSpeedButton::mouseReleaseEvent(QMouseEvent* e)
{
    // Stopped before the base handler emits clicked, so no repeat can come in while that click
    // runs. The release counts too: a hold of 650 ms repeats at 400, 500 and 600 and then clicks
    // once more, four in all.
    repeat_.stop();
    vcl::GuardEvent([&] {
        QAbstractButton::mouseReleaseEvent(e);
        if (parentWidget())
            parentWidget()->update();
    });
}

void TZebTimerSpeedButton::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != repeat_.timerId()) {
        QAbstractButton::timerEvent(e);
        return;
    }
    if (interval_ != kNextRepeat) {
        interval_ = kNextRepeat;
        repeat_.start(interval_, this);
    }
    // Only while the button is held down over it; a failing click stops the repeat and is
    // reported once.
    if (!isDown())
        return;
    if (!vcl::GuardEvent([&] { click(); }))
        repeat_.stop();
}

void TZebTimerSpeedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
    if (drawKind_ <= 1) {
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(drawKind_ == 0 ? QStyle::PE_IndicatorArrowLeft : QStyle::PE_IndicatorArrowRight, &arrow,
                               &painter, this);
        return;
    }
    const QPixmap glyph = glyph_.isNull() ? BuiltInGlyph(drawKind_ == 2) : glyph_;
    const QPoint at((width() - glyph.width()) / 2 + (isDown() ? 1 : 0),
                    (height() - glyph.height()) / 2 + (isDown() ? 1 : 0));
    painter.drawPixmap(at, glyph);
}

// ---- TZebSpinButton

TZebSpinButton::TZebSpinButton(QWidget* parent) : QWidget(parent)
{
    up_ = new TZebTimerSpeedButton(this);
    down_ = new TZebTimerSpeedButton(this);
    up_->SetDrawKind(2);
    down_->SetDrawKind(3);
    // From here on focused_ points to one of the two buttons, so the key and focus handlers use it
    // without a null check.
    focused_ = up_;
    setFocusPolicy(Qt::NoFocus);
    // Both OnClick functions must stay set: keyPressEvent calls them directly, and an empty
    // std::function would throw. OnUpClick and OnDownClick are looked up at each click, so they
    // may be assigned later.
    up_->OnClick = [this] {
        if (OnUpClick)
            OnUpClick(this);
    };
    down_->OnClick = [this] {
        if (OnDownClick)
            OnDownClick(this);
    };
    up_->OnMouseDown = [this] { buttonPressed(up_); };
    down_->OnMouseDown = [this] { buttonPressed(down_); };
    resize(15, 25);
}

void TZebSpinButton::SetDirection(TSpinDirection value)
{
    if (value == direction_)
        return;
    direction_ = value;
    const bool horizontal = value == spHorizontal;
    up_->SetDrawKind(horizontal ? 1 : 2);    // the up button is the right arrow
    down_->SetDrawKind(horizontal ? 0 : 3);  // the down button the left one
    SetBounds(x(), y(), horizontal ? 20 : 15, height());
}

void TZebSpinButton::layoutButtons()
{
    const int w = width(), h = height();
    if (direction_ == spVertical) {
        // With a height of 25 the upper button gets 12 rows and the lower starts at 11 with 14,
        // ending exactly at 25.
        up_->setGeometry(0, 0, w, h / 2);
        down_->setGeometry(0, up_->height() - 1, w, h - up_->height() + 1);  // they share a pixel
    } else {
        down_->setGeometry(0, 0, w / 2, h);
        up_->setGeometry(w / 2 + 1, 0, w / 2, h);
    }
}

void TZebSpinButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    setGeometry(ALeft, ATop, std::max(AWidth, direction_ == spVertical ? 15 : 20), AHeight);
    // Called directly because setGeometry sends no resize event when the size is unchanged, and
    // delays it while the widget is hidden.
    layoutButtons();
}

void TZebSpinButton::resizeEvent(QResizeEvent*)
{
    const int minimum = direction_ == spVertical ? 15 : 20;
    if (width() < minimum) {
        resize(minimum, height());
        return;
    }
    layoutButtons();
}

void TZebSpinButton::buttonPressed(TZebTimerSpeedButton* button)
{
    setFocusedButton(button);
    // The QPointer turns null if the focus control is destroyed. The second branch needs a Tab
    // focus policy on the pair itself, which the constructor does not give it.
    if (focusControl_ && focusControl_->focusPolicy() & Qt::TabFocus && focusControl_->isEnabled() &&
        focusControl_->isVisible() && !focusControl_->hasFocus())
        focusControl_->setFocus(Qt::MouseFocusReason);
    else if (focusPolicy() & Qt::TabFocus && !hasFocus() && isEnabled())
        setFocus(Qt::MouseFocusReason);
}

void TZebSpinButton::setFocusedButton(TZebTimerSpeedButton* button)
{
    if (!(focusPolicy() & Qt::TabFocus) || button == focused_)
        return;
    focused_ = button;
    if (hasFocus())
        focused_->update();
}

void TZebSpinButton::keyPressEvent(QKeyEvent* e)
{
    vcl::GuardEvent([&] {
        switch (e->key()) {
        case Qt::Key_Space: focused_->OnClick(); break;
        case Qt::Key_Up:
            setFocusedButton(up_);
            up_->OnClick();
            break;
        case Qt::Key_Down:
            setFocusedButton(down_);
            down_->OnClick();
            break;
        default: QWidget::keyPressEvent(e); return;
        }
        e->accept();
    });
}

void TZebSpinButton::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    focused_->update();
}

void TZebSpinButton::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    focused_->update();
}

// ---- TZebSpinEdit

TZebSpinEdit::TZebSpinEdit(QWidget* parent) : vcl::TCustomEdit(parent)
{
    button_ = new TZebSpinButton(this);
    button_->resize(15, 17);
    button_->SetFocusControl(this);
    // Goes through the virtual methods, so a subclass that overrides them also changes what the
    // buttons do.
    button_->OnUpClick = [this](QObject* sender) { SpinUpClick(sender); };
    button_->OnDownClick = [this](QObject* sender) { SpinDownClick(sender); };
    button_->setCursor(Qt::ArrowCursor);
    setText(QStringLiteral("0"));
    layoutButton();
}

int TZebSpinEdit::Value() const
{
    std::int32_t value = 0;
    if (rtl::Val(text().toStdString(), value) == 0)
        return value;
    return minValue_;
}

int TZebSpinEdit::CheckValue(int value) const
{
    if (minValue_ == maxValue_)
        return value;
    // std::clamp needs its bounds in order, so limits set the other way round still work: 10 and 1
    // turn 12 into 10.
    return std::clamp(value, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
}

void TZebSpinEdit::SetValue(int value)
{
    setText(QString::number(CheckValue(value)));
    if (!editorEnabled_)
        selectAll();
}

void TZebSpinEdit::SetDirection(TSpinDirection value)
{
    button_->SetDirection(value);
    // The direction alters the button's width, so it must be moved back to the right edge and the
    // text margin renewed.
    layoutButton();
}

bool TZebSpinEdit::IsValidChar(QChar Key)
{
    const QString decimal = QString::fromStdString(rtl::FormatSettings().DecimalSeparator);
    bool valid = Key == QLatin1Char('+') || Key == QLatin1Char('-') ||
                 (Key >= QLatin1Char('0') && Key <= QLatin1Char('9')) || QString(Key) == decimal ||
                 (Key.unicode() < 32 && Key != QLatin1Char('\r'));
    // With typing switched off, backspace (8) and everything from the space up are refused, while
    // control characters such as Ctrl+C (3) still pass.
    if (!editorEnabled_ && (Key.unicode() == 8 || Key.unicode() >= 32))
        valid = false;
    return valid;
}

// Overflow wraps as the class library's integer arithmetic does.
void TZebSpinEdit::SpinUpClick(QObject*)
{
    // With limits 5 and 10 and an increment of 3, the text 9 becomes 10, and a text that is no
    // integer counts as 5 and becomes 8.
    if (isReadOnly())
        vcl::MessageBeep(vcl::MB_OK);
    else
        SetValue(int(unsigned(Value()) + unsigned(increment_)));
}

void TZebSpinEdit::SpinDownClick(QObject*)
{
    if (isReadOnly())
        vcl::MessageBeep(vcl::MB_OK);
    else
        SetValue(int(unsigned(Value()) - unsigned(increment_)));
}

void TZebSpinEdit::KeyDown(vcl::Word& Key, vcl::TShiftState)
{
    if (Key != vcl::VK_UP && Key != vcl::VK_DOWN)
        return;
    if (Key == vcl::VK_UP)
        SpinUpClick(this);
    else
        SpinDownClick(this);
    // By VCL convention a zeroed key counts as handled; this includes a read-only edit, where the
    // step only beeps.
    Key = 0;
}

void TZebSpinEdit::KeyPress(QChar& Key)
{
    if (!IsValidChar(Key)) {
        Key = QChar(0);
        vcl::MessageBeep(vcl::MB_OK);
    }
}

void TZebSpinEdit::focusOutEvent(QFocusEvent* e)
{
    vcl::TCustomEdit::focusOutEvent(e);
    vcl::GuardEvent([&] {
        // A value within the limits leaves the text as typed; with limits 1 and 10, 25 becomes 10.
        if (CheckValue(Value()) != Value())
            SetValue(Value());
    });
}

void TZebSpinEdit::resizeEvent(QResizeEvent* e)
{
    vcl::TCustomEdit::resizeEvent(e);
    layoutButton();
}

void TZebSpinEdit::layoutButton()
{
    // The button sits inside the right edge; the text never runs under it.
    const int d = hasFrame() ? 2 : 0;
    // In a framed edit of 100 by 21, a button 15 wide lands at x 83, y 2 and is 17 high. The lower
    // bound of 1 keeps the height positive in a very low edit.
    button_->setGeometry(width() - button_->width() - d, d, button_->width(), std::max(1, height() - 2 * d));
    setTextMargins(0, 0, button_->width() + 2, 0);
}

}  // namespace zebgrid
