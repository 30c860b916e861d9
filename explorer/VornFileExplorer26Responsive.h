// Work that must not freeze the window runs on a thread of Qt's pool while this thread goes on
// painting, running timers and taking the user's input; a QFutureWatcher says when it is done.
#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QUnhandledException>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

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

}  // namespace vorn
