// The processor clock, the calibration window, the counting pause and the message pump.
//
// The clock is measured against a monotonic millisecond clock when the calibration window
// opens. Interrupts cannot be switched off from user code on Linux, so the window keeps the
// calibrating thread on its CPU at raised priority instead (System.cpp).
#include "profiler/runtime/tempracore.h"

#include "profiler/runtime/Runtime.h"
#include "profiler/runtime/System.h"

#include <cmath>
#include <cstdint>
#include <x86intrin.h>

namespace tempra {

namespace {
constexpr int kClockTable[] = {33,  40,  50,  66,  75,  83,  90,  100, 120, 133, 150, 166, 180,
                               200, 233, 266, 300, 333, 350, 366, 400, 433, 450, 466, 500, 533};

struct Method {
    TempraMethodCode code;
    void* object;
    // A code address below 64 KiB is no method.
    bool registered() const { return reinterpret_cast<uintptr_t>(code) >= 0x10000; }
};
Method handleOne{nullptr, nullptr};
Method processAll{nullptr, nullptr};

uint64_t nextTick(uint64_t seen)
{
    uint64_t now;
    while ((now = tickCount()) == seen) {
    }
    return now;
}
}  // namespace

double snapClock(double clock)
{
    for (int mhz : kClockTable)
        if (std::fabs(mhz - clock) < 3.0)
            return mhz;
    return clock;
}

void measureClock()
{
    uint64_t tick = nextTick(tickCount());
    const uint64_t firstTick = tick = nextTick(tick);
    const uint64_t firstCount = readCounter();
    for (int i = 0; i < 66; ++i)
        tick = nextTick(tick);
    const uint64_t secondCount = readCounter();
    const double cycles = static_cast<double>(secondCount - firstCount - 16);
    const double milliseconds = static_cast<double>(tick - firstTick);
    const double clock = snapClock(std::trunc(cycles / milliseconds / 1000.0));
    g.displayClock = clock;
    g.divisor = g.options.cycles ? 1.0 : clock;
}

}  // namespace tempra

using namespace tempra;

extern "C" {

void ProfOpenCalcQPCTime(void)
{
    g.startKorrEnter = g.startKorrExit = g.stopKorrExit = 0;
    g.savedThreads = g.threads;
    assignSlot(0, currentThreadId());
    ++g.slotGeneration;
    g.active = true;
    beginUndisturbed();
    measureClock();
    abandonStack(0);
}

void ProfCloseCalcQPCTime(void)
{
    abandonStack(0);
    endUndisturbed();
    g.active = false;
    g.threads = g.savedThreads;
}

int32_t GetMHZ(void) { return static_cast<int32_t>(std::lround(g.displayClock)); }

// The pause wrappers cost their caller what the hook contract written out in the caller costs:
// the caller's own time ends at the first counter reading, so that comes first, before anything
// that may miss a cache after a hot loop (the measuring flag, the test seam, another page of
// code), and it resumes at the last reading, after everything else. Statement by statement: in
// "*ProfExit(...) += __rdtsc()" the resuming reading would come before the exit's.
namespace {
// The last reading of a wrapper: the seam is asked before, so nothing after the reading waits.
inline __attribute__((always_inline)) int64_t lastReading(CounterSource seam)
{
    return static_cast<int64_t>(seam ? seam() : __rdtsc());
}
}  // namespace

void StopCounting(void)
{
    uint64_t now = __rdtsc();
    if (!g.active)
        return;
    const CounterSource seam = counterSeam();
    if (seam)
        now = seam();
    ProfStop(now - 3);
    int64_t* start = ProfEnter(nullptr, kPauseProcedure);
    *start += lastReading(seam);
}

void ContinueCounting(void)
{
    uint64_t now = __rdtsc();
    if (!g.active)
        return;
    const CounterSource seam = counterSeam();
    if (seam)
        now = seam();
    int64_t* resume = ProfExit(now, kPauseProcedure);
    *resume += lastReading(seam);
}

// Linux has no per-thread message queue: without registered methods there is nothing to
// dispatch, and the pause alone remains.
void HandleMessage(void)
{
    StopCounting();
    if (handleOne.registered())
        handleOne.code(handleOne.object);
    ContinueCounting();
}

void ProcessMessages(void)
{
    StopCounting();
    if (processAll.registered())
        processAll.code(processAll.object);
    ContinueCounting();
}

void RegisterApplication(TempraMethodCode handleOneMessage, void* handleOneObject, TempraMethodCode processAllMessages,
                         void* processAllObject)
{
    handleOne = {handleOneMessage, handleOneObject};
    processAll = {processAllMessages, processAllObject};
}

}  // extern "C"
