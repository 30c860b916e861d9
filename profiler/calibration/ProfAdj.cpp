// Temprazero: measures what Tempracore's hooks cost and stores it as its corrections.
//
// Probe procedures carry the full hook contract and run many times at depth 2 (below
// CalcQPCTime itself, procedure 9); each measurement keeps the smallest value seen, so a
// run disturbed by an interrupt or a migration changes nothing. On a counter that moves in
// steps, the two corrections of an empty procedure's own time take the mean of the undisturbed
// runs instead (Runs, below).
#include "profiler/calibration/ProfAdj.h"

#include "profiler/runtime/tempracore.h"

#include <climits>
#include <numeric>
#include <x86intrin.h>

#define TEMPRAZERO_API extern "C" __attribute__((visibility("default")))

namespace temprazero {

namespace {

constexpr int64_t kStartLarge = 1000000000;
constexpr int64_t kStartSmall = 1000000;

#ifdef TEMPRAZERO_TEST_COUNTER
// Tests replace the counter to drive the measurements with made-up readings.
}  // namespace
}  // namespace temprazero
uint64_t TEMPRAZERO_TEST_COUNTER();
namespace temprazero {
namespace {
inline uint64_t readTsc() { return TEMPRAZERO_TEST_COUNTER(); }
#else
inline uint64_t readTsc() { return __rdtsc(); }
#endif
inline int64_t counter() { return static_cast<int64_t>(readTsc()); }

// The hook contract around a probe body; the exit part also runs on an exception.
class Hooked {
public:
    explicit Hooked(ProcedureNumber n) : n_(n)
    {
        ProfStop(readTsc());
        int64_t* start = ProfEnter(nullptr, n_);
        *start += counter();
    }
    ~Hooked()
    {
        int64_t* resume = ProfExit(readTsc(), n_);
        *resume += counter();
    }
    Hooked(const Hooked&) = delete;
    Hooked& operator=(const Hooked&) = delete;

private:
    ProcedureNumber n_;
};

// The probes stay real calls: their cost is what is measured.
__attribute__((noinline)) int plainChild()
{
    asm volatile("");
    return 1;
}

__attribute__((noinline)) int leafProbe()
{
    Hooked hooks(7);
    asm volatile("");
    return 1;
}

__attribute__((noinline)) int callerOfInstrumented()
{
    Hooked hooks(6);
    return leafProbe();
}

__attribute__((noinline)) int callerOfPlain()
{
    Hooked hooks(6);
    return plainChild();
}

// Register save of procedures instrumented in the assembler variant: step over the red zone,
// then the flags and every register a call may change; the restore mirrors it.
#define TEMPRA_SAVE_ALL                                                                                                \
    "lea -128(%%rsp), %%rsp\n\tpushfq\n\tpush %%rax\n\tpush %%rcx\n\tpush %%rdx\n\tpush %%rsi\n\t"                     \
    "push %%rdi\n\tpush %%r8\n\tpush %%r9\n\tpush %%r10\n\tpush %%r11\n\t"
#define TEMPRA_RESTORE_ALL                                                                                             \
    "pop %%r11\n\tpop %%r10\n\tpop %%r9\n\tpop %%r8\n\tpop %%rdi\n\tpop %%rsi\n\tpop %%rdx\n\t"                        \
    "pop %%rcx\n\tpop %%rax\n\tpopfq\n\tlea 128(%%rsp), %%rsp\n\t"
#define TEMPRA_COUNTER_TO(reg) "rdtsc\n\tshl $32, %%rdx\n\tor %%rdx, %%rax\n\tmov %%rax, " reg "\n\t"

// Each returns the running minimum, or 0 when no run gave a usable value: a correction
// must never be the starting value.
int64_t finish(int64_t minimum, int64_t start) { return minimum == start ? 0 : minimum; }

// The runs of a measurement that a correction of an empty procedure's own time is taken from.
// On a counter that counts every cycle, the cost is the smallest run. A counter that moves in
// steps (20 cycles on some virtual machines) reads a path of cost c as the step below c or the
// step above it, in proportion, so only their mean is c: the smallest run lay up to a step below
// the typical call, and an empty procedure kept ~10 cycles per call in every mode.
class Runs {
public:
    // A run's value and a counter reading it was taken from: the readings show the step.
    void add(int64_t value, int64_t reading)
    {
        if (count_ == 0)
            firstReading_ = reading;
        step_ = std::gcd(step_, reading - firstReading_);
        values_[count_++] = value;
        minimum_ = Min64(value, minimum_);
    }

    // With a step, the cost is the mean of the runs on the lowest level an eighth of them read (a
    // single fast run is no level) and on the level above it; slower runs were disturbed.
    int64_t cost() const
    {
        if (step_ <= 1)
            return finish(minimum_, kStartLarge);
        int64_t level = above(INT64_MIN);
        for (int64_t next; count(level, level) < count_ / 8 && (next = above(level)) != INT64_MAX;)
            level = next;
        int64_t sum = 0;
        const int64_t n = count(level, level + step_, &sum);
        return (2 * sum + (sum < 0 ? -n : n)) / (2 * n);  // rounded to the nearest cycle
    }

private:
    // The smallest value above `floor` (INT64_MAX: none).
    int64_t above(int64_t floor) const
    {
        int64_t least = INT64_MAX;
        for (int i = 0; i < count_; ++i)
            if (values_[i] > floor && values_[i] < least)
                least = values_[i];
        return least;
    }
    // How many values lie in low..high, and their sum.
    int64_t count(int64_t low, int64_t high, int64_t* sum = nullptr) const
    {
        int64_t n = 0;
        for (int i = 0; i < count_; ++i)
            if (values_[i] >= low && values_[i] <= high) {
                ++n;
                if (sum)
                    *sum += values_[i];
            }
        return n;
    }

    static constexpr int kMaxRuns = 300;
    int64_t values_[kMaxRuns] = {};
    int count_ = 0;
    int64_t minimum_ = kStartLarge;
    int64_t firstReading_ = 0;
    int64_t step_ = 0;  // 0 or 1: the counter counts cycles
};

int64_t measureStartKorrEnter()
{
    Runs runs;
    for (int run = 1; run <= 300; ++run) {
        int64_t t;
        {
            Hooked hooks(5);
            t = counter();
        }
        runs.add(t - ProfGetEntryTime(2), t);
    }
    return runs.cost();
}

int64_t measureStopKorrExit()
{
    Runs runs;
    for (int run = 1; run <= 300; ++run) {
        {
            Hooked hooks(5);
        }
        const int64_t stop = ProfGetStopAct();
        runs.add(stop - ProfGetEntryTime(2), stop);
    }
    return runs.cost();
}

int64_t measureCallerOwn(int (*caller)())
{
    int64_t leafMinimum = kStartSmall;
    int64_t minimum = kStartSmall;
    for (int run = 1; run <= 200; ++run) {
        ProfResetSingleRuntime(6);
        ProfResetSingleRuntime(7);
        caller();
        leafMinimum = Min64(ProfGetSingleRuntime(7), leafMinimum);
        minimum = Min64(ProfGetSingleRuntime(6) + leafMinimum, minimum);
    }
    return finish(minimum, kStartSmall);
}

int64_t measureStartKorrExit() { return measureCallerOwn(callerOfInstrumented) - measureCallerOwn(callerOfPlain); }

int64_t measureCounterPair()
{
    int64_t minimum = kStartLarge;
    for (int run = 1; run <= 300; ++run) {
        int64_t first = counter();
        int64_t second = counter();
        minimum = Min64(second - first, minimum);
    }
    return finish(minimum, kStartLarge);
}

int64_t measurePushAll()
{
    int64_t minimum = kStartLarge;
    for (int run = 1; run <= 300; ++run) {
        int64_t first, second;
        asm volatile(TEMPRA_COUNTER_TO("%%r12") TEMPRA_SAVE_ALL TEMPRA_COUNTER_TO("%%r13") TEMPRA_RESTORE_ALL
                     "mov %%r12, %0\n\tmov %%r13, %1"
                     : "=&r"(first), "=&r"(second)
                     :
                     : "rax", "rdx", "r12", "r13", "memory", "cc");
        minimum = Min64(second - first, minimum);
    }
    return finish(minimum, kStartLarge);
}

int64_t measureRegisterSave()
{
    int64_t minimum = kStartLarge;
    for (int run = 1; run <= 300; ++run) {
        int64_t local, reading;
        asm volatile(TEMPRA_SAVE_ALL
                     "xor %%r12, %%r12\n\t" TEMPRA_COUNTER_TO("%%r13") "add %%r13, %%r12\n\t" TEMPRA_RESTORE_ALL
                         TEMPRA_COUNTER_TO("%%r13") "mov %%r12, %0\n\tmov %%r13, %1"
                     : "=&r"(local), "=&r"(reading)
                     :
                     : "rax", "rdx", "r12", "r13", "memory", "cc");
        minimum = Min64(reading - local, minimum);
    }
    return finish(minimum, kStartLarge);
}

int64_t measureEnterPath()
{
    int64_t minimum = kStartSmall;
    for (int run = 1; run <= 200; ++run) {
        const int64_t t0 = counter();
        ProfStop(static_cast<uint64_t>(t0));
        int64_t* start = ProfEnter(nullptr, 6);
        const int64_t t1 = counter();
        *start += t1;
        int64_t* resume = ProfExit(readTsc(), 6);
        *resume += counter();
        minimum = Min64(t1 - t0, minimum);
    }
    return finish(minimum, kStartSmall);
}

int64_t measureExitPath()
{
    int64_t minimum = kStartSmall;
    for (int run = 1; run <= 200; ++run) {
        ProfStop(readTsc());
        int64_t* start = ProfEnter(nullptr, 6);
        *start += counter();
        const int64_t t0 = counter();
        int64_t* resume = ProfExit(static_cast<uint64_t>(t0), 6);
        const int64_t t1 = counter();
        *resume += t1;
        minimum = Min64(t1 - t0, minimum);
    }
    return finish(minimum, kStartSmall);
}

// Setters take the low 32 bits of the measured value.
int32_t low(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

}  // namespace

int64_t Min64(int64_t a, int64_t b) { return (b <= a || a < 0) ? b : a; }

}  // namespace temprazero

using namespace temprazero;

TEMPRAZERO_API void CalcQPCTime(void)
{
    ProfOpenCalcQPCTime();
    ProfStop(readTsc());
    int64_t* start = ProfEnter(nullptr, 9);
    *start += counter();

    ProfSetStartKorrEnter(low(measureStartKorrEnter()));
    ProfSetStopKorrExit(low(measureStopKorrExit()));
    ProfSetStartKorrExit(low(measureStartKorrExit()));

    const int64_t pushAll = measurePushAll();
    const int64_t pair = measureCounterPair();
    const int64_t saveOnEnter = measureRegisterSave() - 1;
    const int64_t saveOnExit = measureRegisterSave() + 2;
    ProfSetAssKorr(low(pushAll - pair), low(saveOnEnter), low(saveOnExit));

    // What another thread on the processor loses to one hook: the path between the readings
    // around it, no more. A further counter pair on top took out more than a loop of tiny
    // procedures runs, where a reading costs ~29 cycles and overlaps the hook's own work, and a
    // worker beside such a loop came out below its running time.
    ProfSetThreadKorr(low(measureEnterPath()), low(measureExitPath()));

    int64_t* resume = ProfExit(readTsc(), 9);
    *resume += counter();
    ProfCloseCalcQPCTime();
}
