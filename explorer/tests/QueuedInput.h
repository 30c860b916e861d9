// Input while a control waits for a folder to be read. The input is queued as the window system
// queues it, and taken only by an event loop that takes the user's input: QTest's events are
// sent at once, whatever loop is running, so they cannot show whether a wait holds input back.
#pragma once

#include "platform/rtl/SysCalls.h"
#include "platform/testsupport/QueuedInput.h"
#include "platform/vcl/FileNames.h"

#include <QThread>

#include <atomic>
#include <string>

namespace explorertest {

// System calls under which opening `folder` waits until `release` is set (ten seconds at most).
inline rtl::SysCalls heldFolder(const QString& folder, const std::atomic<bool>& release)
{
    rtl::SysCalls calls;
    calls.open = [held = vcl::EncodeName(folder).toStdString(), &release,
                  real = rtl::Sys().open](const char* path, int flags, mode_t mode) {
        for (int i = 0; (held == path || held + "/" == path) && !release && i < 2000; ++i)
            QThread::msleep(5);
        return real(path, flags, mode);
    };
    return calls;
}

using testsupport::queueClick;
using testsupport::queueKey;
using testsupport::takeQueuedInput;

}  // namespace explorertest
