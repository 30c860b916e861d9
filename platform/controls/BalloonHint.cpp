// TBalloonHint: an application-wide event filter and a frameless balloon window.
#include "platform/controls/BalloonHint.h"

#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QScreen>

namespace controls {

namespace {
// Pixels between the balloon's shadow and the mouse point.
constexpr int kClearance = 2;
}  // namespace

// The balloon: body, pointer at its lower left towards the mouse, shadow offset by the depth.
class TBalloonHintWindow : public QWidget {
public:
    TBalloonHintWindow(const QString& text, QColor color, QColor border, int shadow)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), text_(text), color_(color), border_(border),
          shadow_(shadow)
    {
        vcl::MakeHintWindow(this);
        setAttribute(Qt::WA_TranslucentBackground);
        QRect textRect = fontMetrics().boundingRect(QRect(0, 0, 280, 1000), Qt::TextWordWrap, text_);
        body_ = QRect(0, 0, textRect.width() + 2 * kPadding, textRect.height() + 2 * kPadding);
        resize(body_.width() + shadow_ + 1, body_.height() + kPointer + shadow_ + 1);
        // Without a compositing window manager the see-through corners would show black: the
        // window is cut to the balloon and its shadow.
        const QPainterPath path = outline();
        QRegion mask(path.toFillPolygon().toPolygon());
        mask += mask.translated(shadow_, shadow_);
        setMask(mask + QRegion(path.boundingRect().toAlignedRect().adjusted(10, 10, -10, -10)));
    }
    const QString& text() const { return text_; }
    // The point the balloon's pointer touches, relative to the window.
    static QPoint tip(int height, int shadow) { return QPoint(kPointer, height - shadow - 1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath path = outline();
        p.fillPath(path.translated(shadow_, shadow_), QColor(0, 0, 0, 90));
        p.fillPath(path, color_);
        p.setPen(border_);
        p.drawPath(path);
        p.setPen(Qt::black);
        p.drawText(body_.adjusted(kPadding, kPadding, -kPadding, -kPadding), Qt::TextWordWrap, text_);
    }

private:
    // The rounded body and its pointer.
    QPainterPath outline() const
    {
        QPainterPath path;
        path.addRoundedRect(body_, 10, 10);
        QPolygonF pointer;
        const int bottom = body_.bottom();
        pointer << QPointF(kPointer + 4, bottom - 2) << QPointF(kPointer, bottom + kPointer)
                << QPointF(kPointer + 18, bottom - 2);
        path.addPolygon(pointer);
        return path.simplified();
    }

    static constexpr int kPadding = 6;
    static constexpr int kPointer = 12;
    QString text_;
    QColor color_, border_;
    int shadow_;
    QRect body_;
};

namespace {

// The application's style with another tool-tip wake-up delay.
class HintPauseStyle : public QProxyStyle {
public:
    explicit HintPauseStyle(int ms) : QProxyStyle(nullptr), pause(ms) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return pause;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    int pause;
};

}  // namespace

void TBalloonHint::SetHintPause(int ms)
{
    if (auto* style = dynamic_cast<HintPauseStyle*>(QApplication::style())) {
        style->pause = ms;
        return;
    }
    QApplication::setStyle(new HintPauseStyle(ms));
}

int TBalloonHint::HintPause() { return QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay); }

TBalloonHint::TBalloonHint(QObject* parent) : QObject(parent)
{
    hideTimer_.setSingleShot(true);
    QObject::connect(&hideTimer_, &QTimer::timeout, this, [this] { HideHint(); });
    qApp->installEventFilter(this);
}

TBalloonHint::~TBalloonHint()
{
    if (qApp)
        qApp->removeEventFilter(this);
    HideHint();
}

void TBalloonHint::ShowHint(const QString& text, const QPoint& at)
{
    HideHint();
    window_ = new TBalloonHintWindow(text, vcl::ColorToQColor(color_), vcl::ColorToQColor(borderColor_), shadowDepth_);
    // Above and to the right of the point: the pointer's tip ends just above it, so that the
    // balloon never covers the mouse, even where a window cannot be made transparent for it.
    QPoint tip = TBalloonHintWindow::tip(window_->height(), shadowDepth_);
    window_->move(at - tip - QPoint(0, shadowDepth_ + kClearance));
    window_->show();
    hideTimer_.start(hideAfter_);
}

void TBalloonHint::HideHint()
{
    hideTimer_.stop();
    if (window_)
        delete window_.data();
    owner_ = nullptr;
}

QWidget* TBalloonHint::Balloon() const { return window_.data(); }

QString TBalloonHint::Text() const { return window_ ? window_->text() : QString(); }

bool TBalloonHint::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->toolTip().isEmpty())
            return false;
        // The pointer rests again on the control whose hint shows: keep it where it is.
        if (window_ && owner_ == widget && window_->text() == widget->toolTip())
            return true;
        ShowHint(widget->toolTip(), static_cast<QHelpEvent*>(event)->globalPos());
        owner_ = widget;
        return true;  // no Qt tool tip
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (window_)
            HideHint();
        return false;
    case QEvent::Leave:
        // Only a pointer that really left the control: not one that crossed into a window
        // above it while staying over the control.
        if (window_ && watched == owner_ && !owner_->rect().contains(owner_->mapFromGlobal(QCursor::pos())))
            HideHint();
        return false;
    default: return false;
    }
}

}  // namespace controls
