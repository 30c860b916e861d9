// TPreviousInstance: marks that the program runs, under the application's title.
//
// The mark is an advisory lock, held for the whole run, on a file named after the title in the
// user's runtime folder ($XDG_RUNTIME_DIR, else the temporary folder). It never stops a start: a
// second copy sees the lock held, lets go at once and runs normally.
#pragma once

#include "platform/rtl/SysCalls.h"

#include <QString>

namespace tavirexo {

class TPreviousInstance {
public:
    explicit TPreviousInstance(const QString& title);
    ~TPreviousInstance();  // releases the lock once, if still held
    TPreviousInstance(const TPreviousInstance&) = delete;
    TPreviousInstance& operator=(const TPreviousInstance&) = delete;

    // Whether another instance held the mark when this one started.
    bool AlreadyRunning() const { return alreadyRunning_; }
    // Whether this instance holds the mark.
    bool Holds() const { return fd_.Valid(); }
    QString LockFile() const { return lockFile_; }

private:
    rtl::UniqueFd fd_;
    bool alreadyRunning_ = false;
    QString lockFile_;
};

}  // namespace tavirexo
