// Forms with ordered resize listeners, and the hint window.
#include "platform/vcl/Forms.h"

#include "platform/vcl/EventGuard.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

namespace vcl {

TForm::TForm(QWidget* parent) : QWidget(parent) {}

TForm::~TForm() = default;

void TForm::SetBounds(int left, int top, int w, int h)
{
    // Compared before setGeometry, since afterwards width() and height() already give the new
    // size.
    const bool sized = w != width() || h != height();
    inSetBounds_ = true;
    setGeometry(left, top, w, h);
    inSetBounds_ = false;
    // A hidden widget gets its resize event only when shown; the class library resizes at once.
    if (sized && !isVisible())
        Resize();
}

TForm::ListenerId TForm::AddResizeListener(std::function<void(QObject*)> listener)
{
    // Ids count up and are not reused, so one stays good for RemoveResizeListener while positions
    // shift. Inserting at the front makes the run order newest first.
    ListenerId id = nextId_++;
    listeners_.insert(listeners_.begin(), Listener{id, std::move(listener)});
    return id;
}

void TForm::RemoveResizeListener(ListenerId id)
{
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; }),
        listeners_.end());
}

void TForm::Resize()
{
    // A copy: a listener may remove itself or others while the list runs.
    std::vector<Listener> calls = listeners_;
    for (const Listener& l : calls) {
        // The live list decides, not the copy: if listener 3 removes listener 1 during the run, 2
        // still runs and 1 is skipped, as what it refers to may be gone. A listener added during
        // the run waits for the next resize.
        bool stillThere =
            std::any_of(listeners_.begin(), listeners_.end(), [&](const Listener& x) { return x.id == l.id; });
        if (stillThere && l.call)
            l.call(this);
    }
    if (OnResize)
        OnResize(this);
}

void TForm::resizeEvent(QResizeEvent* e)
{
    GuardEvent([&] {
        QWidget::resizeEvent(e);
        // SetBounds has already run the listeners for a hidden form, so an event that arrives
        // while it is hidden must not run them again.
        if (isVisible())
            Resize();
    });
}

TForm* OwnerForm(QWidget* widget)
{
    // The search starts at the parent, so passing a form gives the form around it, not itself.
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* f = qobject_cast<TForm*>(w))
            return f;
    return nullptr;
}

TFocusFrame::TFocusFrame(QWidget* window) : QFocusFrame(window), window_(window)
{
    hide();
    connection_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The new focus widget is null when the application loses focus. The window itself is left
        // out, so the frame goes only around controls inside it.
        const bool ours = now && !now->isWindow() && now->window() == window_;
        setWidget(ours ? now : nullptr);
        if (ours)
            show();
    });
}

// Qt would drop the connection only in QObject's destructor. Cutting it here keeps a focus change
// during the base classes' teardown from calling into a half-destroyed frame.
TFocusFrame::~TFocusFrame() { QObject::disconnect(connection_); }

void TFocusFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    // The pen is two pixels wide and centred on the line, so an inset of one keeps the whole
    // stroke inside: at width 100 the line runs from 1 to 99 and the stroke covers 0 to 100.
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void MakeHintWindow(QWidget* window)
{
    // Replaces all earlier window flags, and Qt hides a visible widget when they change, so call
    // this before showing the window.
    window->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                           Qt::WindowDoesNotAcceptFocus);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_TransparentForMouseEvents);
    window->setFocusPolicy(Qt::NoFocus);
}

THintWindow::THintWindow(QWidget* owner) : QLabel(owner, Qt::ToolTip | Qt::FramelessWindowHint)
{
    MakeHintWindow(this);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setMargin(2);
    // Must agree with the Qt::TextWordWrap used in CalcHintRect, or the measured rectangle would
    // not fit the text drawn.
    setWordWrap(true);
    setAutoFillBackground(true);
    SetColor(clInfoBk);
    hide();
}

THintWindow::~THintWindow() = default;

void THintWindow::SetColor(TColor color)
{
    color_ = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorToQColor(color));
    pal.setColor(QPalette::WindowText, ColorToQColor(clInfoText));
    setPalette(pal);
}

TRect THintWindow::CalcHintRect(int maxWidth, const QString& hint) const
{
    QFontMetrics fm(font());
    // The large height leaves the text free to grow downwards; a maxWidth of zero or less is
    // measured as 1.
    QRect r = fm.boundingRect(QRect(0, 0, std::max(1, maxWidth), 10000), Qt::TextWordWrap, hint);
    // Room for the frame and the margin on each side.
    int extra = 2 * (margin() + lineWidth()) + 4;
    // With margin 2 and line width 1, extra is 10, so text of 80 by 15 needs 90 by 23. maxWidth
    // limits the text alone, and the result may be wider.
    return {0, 0, r.width() + extra, r.height() + extra - 2};
}

void THintWindow::ActivateHint(const TRect& rect, const QString& hint)
{
    // Text and geometry are set before show(), so the window does not appear with the previous
    // hint or at the old place.
    setText(hint);
    setGeometry(rect.Left, rect.Top, rect.Width(), rect.Height());
    show();
    raise();
}

void THintWindow::ReleaseHandle() { hide(); }

TRect THintWindow::BoundsRect() const { return Bounds(x(), y(), width(), height()); }

}  // namespace vcl
