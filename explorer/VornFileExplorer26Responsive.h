// Work that must not freeze the window: it runs on a worker thread while this thread goes on
// painting, running timers and taking the user's input.
#pragma once

#include <QEventLoop>
#include <QObject>
#include <QPointer>

#include <functional>
#include <thread>

namespace vorn {

// Runs `work` on a worker thread and serves events until it is done; false when `owner` was
// deleted meanwhile (the caller must then touch none of its members).
inline bool RunWhileResponsive(const std::function<void()>& work, QObject* owner)
{
    QPointer<QObject> alive(owner);
    QEventLoop loop;
    std::thread worker([&work, &loop] {
        work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    return !alive.isNull();
}

}  // namespace vorn
