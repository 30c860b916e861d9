// Where exceptions caught at Qt event boundaries go.
#include "platform/vcl/EventGuard.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace vcl {

namespace {
TEventExceptionHandler& handler()
{
    static TEventExceptionHandler h;
    return h;
}

// Until the application's exception sink is wired in, a caught exception is written to
// standard error, which is what the class library's handler shows without a window.
void defaultReport(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Unknown exception\n");
    }
}
}  // namespace

void ReportEventException(std::exception_ptr error) noexcept
{
    try {
        if (handler())
            handler()(error);
        else
            defaultReport(error);
    } catch (...) {
        // A failing sink must not take the event loop down.
    }
}

TEventExceptionHandler SetEventExceptionHandler(TEventExceptionHandler h)
{
    return std::exchange(handler(), std::move(h));
}

}  // namespace vcl
