// Input while a control waits for a folder to be read. The input is queued as the window system
// queues it, and taken only by an event loop that takes the user's input: QTest's events are
// sent at once, whatever loop is running, so they cannot show whether a wait holds input back.
#pragma once

#include "platform/rtl/SysCalls.h"

#include <QFile>
#include <QPoint>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <atomic>
#include <string>

namespace explorertest {

// System calls under which opening `folder` waits until `release` is set (ten seconds at most).
inline rtl::SysCalls heldFolder(const QString& folder, const std::atomic<bool>& release)
{
    rtl::SysCalls calls;
    calls.open = [held = QFile::encodeName(folder).toStdString(), &release,
                  real = rtl::Sys().open](const char* path, int flags, mode_t mode) {
        for (int i = 0; (held == path || held + "/" == path) && !release && i < 2000; ++i)
            QThread::msleep(5);
        return real(path, flags, mode);
    };
    return calls;
}

inline void queueKey(QWidget* widget, Qt::Key key)
{
    QWindow* window = widget->window()->windowHandle();
    using Queue = QWindowSystemInterface;
    Queue::handleKeyEvent<Queue::AsynchronousDelivery>(window, QEvent::KeyPress, key, Qt::NoModifier);
    Queue::handleKeyEvent<Queue::AsynchronousDelivery>(window, QEvent::KeyRelease, key, Qt::NoModifier);
}

inline void queueClick(QWidget* widget, QPoint at)
{
    QWindow* window = widget->window()->windowHandle();
    QPointF local = widget->mapTo(widget->window(), at);
    QPointF global = widget->mapToGlobal(at);
    using Queue = QWindowSystemInterface;
    Queue::handleMouseEvent<Queue::AsynchronousDelivery>(window, local, global, Qt::LeftButton, Qt::LeftButton,
                                                         QEvent::MouseButtonPress);
    Queue::handleMouseEvent<Queue::AsynchronousDelivery>(window, local, global, Qt::NoButton, Qt::LeftButton,
                                                         QEvent::MouseButtonRelease);
}

}  // namespace explorertest
