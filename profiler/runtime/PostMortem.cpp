// Post-mortem mode: the light PomoEnter/PomoExit hooks and the review of the open call
// stacks written to .PMR when the program fails.
//
// Failures reach the writer three ways: PomoExce from the program's own handler, an
// uncaught C++ exception (std::set_terminate) and a fatal signal (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT, on an alternate stack). The writer may run inside a signal handler, so it
// uses only write(2) on buffers and names prepared before: the file path and the stop
// message are built when the handlers are installed, the names' file bytes when the
// procedure list is read. For the same reason it calls open and close directly, and flock and
// write through the seam's direct loops: never calls a test may have replaced with anything.
#include "profiler/runtime/tempracore.h"

#include "profiler/runtime/Runtime.h"
#include "profiler/runtime/System.h"

#include "platform/rtl/SysCalls.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tempra {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

struct sigaction savedActions[kSignalCount];
std::terminate_handler savedTerminate = nullptr;
bool handlersInstalled = false;

char pmrPath[4096];
constexpr const char* kStopCaption = "RoraRevi";
char stopLine[4352];  // "RoraRevi: Stopping because of EXCEPTION, see <path>\n"
std::size_t stopLineLength = 0;
alignas(16) char alternateStack[64 * 1024];

// Collects the review in a fixed buffer and writes it when full or closed.
class SafeWriter {
public:
    explicit SafeWriter(int fd) : fd_(fd) {}
    void put(const char* s, std::size_t n)
    {
        while (n > 0) {
            std::size_t room = sizeof buffer_ - used_;
            std::size_t take = n < room ? n : room;
            std::memcpy(buffer_ + used_, s, take);
            used_ += take;
            s += take;
            n -= take;
            if (used_ == sizeof buffer_)
                flush();
        }
    }
    void put(const char* s) { put(s, std::strlen(s)); }
    void line(const char* s = "")
    {
        put(s);
        put("\r\n", 2);
    }
    void number(int value)
    {
        char digits[12];
        int i = sizeof digits;
        do {
            digits[--i] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0);
        put(digits + i, sizeof digits - i);
    }
    void name(int n)
    {
        put("   ", 3);
        if (n >= 0 && n < kProcedureCount && g.names[n].fileBytes)
            put(g.names[n].fileBytes, g.names[n].fileLength);
        else
            put("Procedure has no name");
        put("\r\n", 2);
    }
    void flush()
    {
        rtl::WriteAllDirect(fd_, buffer_, used_);  // safe inside a signal handler
        used_ = 0;
    }

private:
    int fd_;
    char buffer_[4096];
    std::size_t used_ = 0;
};

uint32_t callerId()
{
    // The cached id when the thread ever used a hook; gettid is safe in a signal handler.
    return static_cast<uint32_t>(::syscall(SYS_gettid));
}

void restoreHandlers()
{
    if (!handlersInstalled)
        return;
    handlersInstalled = false;
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &savedActions[i], nullptr);
    std::set_terminate(savedTerminate);
}

void writeReview()
{
    int fd = ::open(pmrPath, O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return;
    // Under the file's lock, as every change to a result file; written even when the lock
    // cannot be had, since the program is failing.
    rtl::LockFileDirect(fd, LOCK_EX);
    SafeWriter out(fd);
    const uint32_t self = callerId();
    bool several = false;
    for (int s = 1; s < kSlotCount; ++s)
        several = several || g.threadIds[s] != 0;
    bool anyOpen = false;
    out.line("Post Mortem Review");
    for (int s = 0; s < kSlotCount; ++s) {
        if (g.threadIds[s] == 0)
            continue;
        const ThreadSlot& slot = g.slots[s];
        const int depth = depthOf(s);
        if (depth > 0 && several) {
            out.put(" Thread no = ");
            out.number(s);
            if (g.threadIds[s] == self)
                out.put(", This is the aborting thread");
            out.line();
        }
        out.line();
        if (depth <= 0)
            continue;
        anyOpen = true;
        out.line(" Call stack :");
        for (int d = 1; d <= depth && d < kFrameCount; ++d)
            out.name(slot.frames[d].number);
        out.line();
        out.line(" Exception in :");
        out.name(slot.frames[depth < kFrameCount ? depth : kFrameCount - 1].number);
        out.line();
    }
    if (!anyOpen)
        out.line("No traced procedure active");
    out.line();
    out.flush();
    ::close(fd);
}

// Steps 1-5 of the review: measuring off, once only, handlers back, file, stacks empty.
void review()
{
    g.active = false;
    if (g.postMortemWritten)
        return;
    g.postMortemWritten = true;
    restoreHandlers();
    writeReview();
    for (int slot = 0; slot < kSlotCount; ++slot)
        setDepth(slot, 0);
}

void showStop() { rtl::WriteAllDirect(STDERR_FILENO, stopLine, stopLineLength); }

void onSignal(int sig)
{
    review();
    showStop();
    // The previous action is back in place: raising again ends the program its way.
    restoreHandlers();
    raise(sig);
}

void onTerminate()
{
    std::terminate_handler previous = savedTerminate;
    review();
    showStop();
    if (previous)
        previous();
    std::abort();
}

void prepareTexts()
{
    std::string path = resultFilePath("PMR");
    std::size_t n = path.copy(pmrPath, sizeof pmrPath - 1);
    pmrPath[n] = 0;
    std::string line = std::string(kStopCaption) + ": Stopping because of EXCEPTION, see " + path + "\n";
    stopLineLength = line.copy(stopLine, sizeof stopLine - 1);
}

}  // namespace

void installPostMortemHandlers()
{
    prepareTexts();
    if (handlersInstalled)
        return;
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK;
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &action, &savedActions[i]);
    savedTerminate = std::set_terminate(onTerminate);
    handlersInstalled = true;
}

void removePostMortemHandlers() { restoreHandlers(); }

}  // namespace tempra

using namespace tempra;

extern "C" {

void PomoEnter(int16_t procedure)
{
    if (!g.options.pmr)
        return;
    int slot = 0;
    if (g.threads) {
        lockHooks();
        const uint32_t id = currentThreadId();
        while (slot < kSlotCount && g.threadIds[slot] != id && g.threadIds[slot] != 0)
            ++slot;
        if (slot == kSlotCount)
            slot = registerThread(id);
        else if (g.threadIds[slot] != id)
            assignSlot(slot, id);
    }
    ThreadSlot& s = g.slots[slot];
    const int depth = depthOf(slot) + 1;
    if (depth > kMaxDepth) {
        unlockHooks();
        stopHost("Tempra - ERROR", "Stack overflow (Max. stackdepth is 1200)");
    }
    setDepth(slot, depth);
    s.frames[depth].number = procedure;
    unlockHooks();
}

void PomoExit(int16_t procedure)
{
    if (!g.options.pmr)
        return;
    int slot = 0;
    if (g.threads) {
        const uint32_t id = currentThreadId();
        while (slot < kSlotCount && g.threadIds[slot] != id && g.threadIds[slot] != 0)
            ++slot;
        if (slot == kSlotCount || g.threadIds[slot] != id)
            return;  // holds no slot
    }
    ThreadSlot& s = g.slots[slot];
    const int depth = depthOf(slot);
    if (depth <= 0)
        return;
    setDepth(slot, s.frames[depth].number == procedure ? depth - 1 : 0);
}

void PomoExce(void)
{
    if (pmrPath[0] == 0)
        prepareTexts();
    review();
    // Also after a second failure, or when the file could not be written: the failure goes on.
    if (std::exception_ptr pending = std::current_exception())
        std::rethrow_exception(pending);
    const std::size_t caption = std::strlen(kStopCaption) + 2;  // "RoraRevi: "
    stopHost(kStopCaption, std::string(stopLine + caption, stopLineLength - caption - 1));
}

}  // extern "C"
