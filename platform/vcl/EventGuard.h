// The boundary between Qt's event loop and code that may throw.
//
// No exception may leave a Qt event handler. Every event entry point of the class-library
// stand-ins runs its body through GuardEvent; what it catches goes to ReportEventException,
// which hands it to the application's exception sink (the class library's default handler
// that shows the message).
#pragma once

#include <exception>
#include <functional>

namespace vcl {

// Hands a caught exception to the application's exception sink (AppServices' HandleException).
void ReportEventException(std::exception_ptr error) noexcept;

// Sends caught exceptions somewhere else than the sink; an empty function restores the sink.
// Returns the previous one.
using TEventExceptionHandler = std::function<void(std::exception_ptr)>;
TEventExceptionHandler SetEventExceptionHandler(TEventExceptionHandler handler);

template <class F>
bool GuardEvent(F&& body) noexcept
{
    try {
        body();
        return true;
    } catch (...) {
        ReportEventException(std::current_exception());
        return false;
    }
}

}  // namespace vcl
