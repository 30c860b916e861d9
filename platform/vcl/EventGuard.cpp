// Where exceptions caught at Qt event boundaries go.
#include "platform/vcl/EventGuard.h"

#include "platform/vcl/AppServices.h"

#include <exception>
#include <utility>

namespace vcl {

namespace {
TEventExceptionHandler& handler()
{
    static TEventExceptionHandler h;
    return h;
}
}  // namespace

void ReportEventException(std::exception_ptr error) noexcept
{
    try {
        if (handler())
            handler()(error);
        else
            HandleException(error);
    } catch (...) {
        // A failing sink must not take the event loop down.
    }
}

ScopedEventExceptionHandler::ScopedEventExceptionHandler(TEventExceptionHandler h)
    : previous_(std::exchange(handler(), std::move(h)))
{}

ScopedEventExceptionHandler::~ScopedEventExceptionHandler() { handler() = std::move(previous_); }

}  // namespace vcl
