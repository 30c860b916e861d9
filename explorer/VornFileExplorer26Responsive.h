// Work that must not freeze the window: it runs on a thread of Qt's pool while this thread goes
// on painting, running timers and taking the user's input.
#pragma once

#include <QEventLoop>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QUnhandledException>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <functional>

namespace vorn {

// Waits until `done` has finished; an exception that escaped its work comes out here, as itself.
inline void WaitForWork(QFuture<void>& done)
{
    try {
        done.waitForFinished();
    } catch (const QUnhandledException& unhandled) {
        if (unhandled.exception())
            std::rethrow_exception(unhandled.exception());
        throw;
    }
}

// Runs `work` on a pool thread and serves events until it is done; false when `owner` was
// deleted meanwhile (the caller must then touch none of its members). An exception escaping
// `work` comes out of this call, on this thread, where the caller can report it.
inline bool RunWhileResponsive(const std::function<void()>& work, QObject* owner)
{
    QPointer<QObject> alive(owner);
    QFuture<void> done = QtConcurrent::run(work);
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    // The watcher says finished also for work done before it watched: the loop always runs, so the
    // events waiting meanwhile (a closing menu, say) are served before the caller goes on.
    watcher.setFuture(done);
    loop.exec();
    if (!alive)
        return false;
    WaitForWork(done);
    return true;
}

}  // namespace vorn
