// Input queued as the window system queues it (QWindowSystemInterface): taken only by an event
// loop that takes the user's input, and delivered through the window, as a real press, release,
// move or key arrives. QTest's events go to one widget at once, past the window and the focus.
#pragma once

#include <QApplication>
#include <QPoint>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace testsupport {

// A key pressed and released in the widget's window (it goes to the focus); text is what the
// key types.
inline void queueKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                     const QString& text = QString())
{
    QWindow* window = widget->window()->windowHandle();
    using Queue = QWindowSystemInterface;
    Queue::handleKeyEvent<Queue::AsynchronousDelivery>(window, QEvent::KeyPress, key, mods, text);
    Queue::handleKeyEvent<Queue::AsynchronousDelivery>(window, QEvent::KeyRelease, key, mods, text);
}

// The pointer moves to a point of the widget (no button held).
inline void queueMove(QWidget* widget, QPoint at)
{
    QWindow* window = widget->window()->windowHandle();
    using Queue = QWindowSystemInterface;
    Queue::handleMouseEvent<Queue::AsynchronousDelivery>(window, widget->mapTo(widget->window(), at),
                                                         widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                                                         QEvent::MouseMove);
}

inline void queueClick(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QWindow* window = widget->window()->windowHandle();
    QPointF local = widget->mapTo(widget->window(), at);
    QPointF global = widget->mapToGlobal(at);
    using Queue = QWindowSystemInterface;
    Queue::handleMouseEvent<Queue::AsynchronousDelivery>(window, local, global, button, button,
                                                         QEvent::MouseButtonPress);
    Queue::handleMouseEvent<Queue::AsynchronousDelivery>(window, local, global, Qt::NoButton, button,
                                                         QEvent::MouseButtonRelease);
}

// The pointer crosses from one window into another at a point of the screen: the leave and the
// enter come together, as the window system reports them (a window mapped under a resting
// pointer takes it this way too). Either may be null: the pointer came from, or went to, no
// window of ours.
inline void queueCrossing(QWidget* entered, QWidget* left, QPoint global)
{
    using Queue = QWindowSystemInterface;
    if (left)
        Queue::handleLeaveEvent<Queue::AsynchronousDelivery>(left->window()->windowHandle());
    if (entered)
        Queue::handleEnterEvent<Queue::AsynchronousDelivery>(entered->window()->windowHandle(),
                                                             entered->window()->mapFromGlobal(global), global);
}

// Delivers everything queued so far, and what it posts.
inline void takeQueuedInput()
{
    QWindowSystemInterface::flushWindowSystemEvents();
    QApplication::processEvents();
}

}  // namespace testsupport
