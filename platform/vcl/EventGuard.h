// The boundary between Qt's event loop and code that may throw.
//
// No exception may leave a Qt event handler or slot. Every event entry point runs its body
// through GuardEvent (or is connected through Guarded); what it catches goes to
// ReportEventException, which hands it to the application's exception sink (the class library's
// default handler that shows the message), or to a test's handler while one is installed:
//
//     ScopedEventExceptionHandler catchAll([&](std::exception_ptr e) { ... });
//     connect(button, &QPushButton::clicked, this, vcl::Guarded([this] { ... }));
#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace vcl {

// Hands a caught exception to the handler in force: a test's, else the exception sink
// (AppServices' HandleException, where EAbort is silent).
void ReportEventException(std::exception_ptr error) noexcept;

// Sends caught exceptions to `handler` for its lifetime; nests.
using TEventExceptionHandler = std::function<void(std::exception_ptr)>;
class ScopedEventExceptionHandler {
    TEventExceptionHandler previous_;

public:
    explicit ScopedEventExceptionHandler(TEventExceptionHandler handler);
    ScopedEventExceptionHandler(const ScopedEventExceptionHandler&) = delete;
    ScopedEventExceptionHandler& operator=(const ScopedEventExceptionHandler&) = delete;
    ~ScopedEventExceptionHandler();
};

// Runs body; true when it finished, false when it threw (the exception is reported).
template <class F>
bool GuardEvent(F&& body) noexcept
{
    try {
        std::forward<F>(body)();
        return true;
    } catch (...) {
        ReportEventException(std::current_exception());
        return false;
    }
}

// Wraps a slot so no exception leaves it.
template <class F>
auto Guarded(F fn)
{
    return [fn = std::move(fn)](auto&&... args) mutable noexcept {
        GuardEvent([&] { fn(std::forward<decltype(args)>(args)...); });
    };
}

}  // namespace vcl
