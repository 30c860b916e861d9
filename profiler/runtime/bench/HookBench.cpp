// Cost of the hook contract: cycles of one instrumented call (ProfStop, ProfEnter, ProfExit
// and four counter reads) beside the floor of four bare counter reads and beside a
// -finstrument-functions handler that reads the counter twice; then the own time an empty
// instrumented procedure measures after the calibration; what a counting pause adds to the
// procedure that pauses, hot (10000 in a row) and cold (once, after a loop that pushed the
// pause's code and data out of the nearer caches), through the wrappers beside the same hooks
// written inline; and, with THREADS, how far a worker's time strays while other threads
// call hooks. One line per figure: the smallest round and the median round.
//
// Where the stack lies within a 4 KiB page matters: a load of the hooks whose low twelve
// address bits equal those of a store still in flight (a return address, a saved register)
// waits for it. Real programs call at every stack depth, so the rounds move the stack in
// steps through the page and the own time is averaged over such positions.
//
// It writes PROFILE.INI and PROFLST.ASC beside itself, as an instrumented program has them.
#include "profiler/runtime/bench/BenchSupport.h"

#include <pthread.h>
#include <sched.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>
#include <x86intrin.h>

void gccInstrumentedEmpty();  // compiled with -finstrument-functions
extern "C" void EmptyStop(uint64_t time);
extern "C" int64_t* EmptyEnter(void* object, uint32_t procedure);
extern "C" int64_t* EmptyExit(uint64_t time, uint32_t procedure);

namespace {

using benchsupport::instrumentedEmpty;
using benchsupport::movedStack;

constexpr int kCalls = 1000000;
// The machine is shared: many short rounds, so that most of them run undisturbed; the
// smallest is the figure, the median shows how much the others were disturbed.
constexpr int kRoundCalls = 10000;
constexpr int kRounds = 301;

__attribute__((noinline)) void plainEmpty() { asm volatile(""); }

__attribute__((noinline)) void emptyHooked()
{
    EmptyStop(__rdtsc());
    int64_t* start = EmptyEnter(nullptr, 1);
    *start += static_cast<int64_t>(__rdtsc());
    asm volatile("");
    int64_t* resume = EmptyExit(__rdtsc(), 1);
    *resume += static_cast<int64_t>(__rdtsc());
}

volatile uint64_t sink;

__attribute__((noinline)) void fourReads()
{
    uint64_t a = __rdtsc();
    uint64_t b = __rdtsc();
    uint64_t c = __rdtsc();
    uint64_t d = __rdtsc();
    sink = a + b + c + d;
}

struct Cost {
    double min, median;
};

// Cycles per call: the smallest and the median round.
template <typename F>
Cost perCall(F f)
{
    std::vector<double> rounds;
    for (int r = 0; r < kRounds; ++r) {
        movedStack(r % 8 * 512, [&] {
            const uint64_t begin = __rdtsc();
            for (int i = 0; i < kRoundCalls; ++i)
                f();
            rounds.push_back(static_cast<double>(__rdtsc() - begin) / kRoundCalls);
        });
    }
    std::sort(rounds.begin(), rounds.end());
    return {rounds.front(), rounds[rounds.size() / 2]};
}

Cost operator-(Cost a, Cost b) { return {a.min - b.min, a.median - b.median}; }

void start(bool threads) { benchsupport::start(threads, "1,Bench-Empty\r\n2,Bench-Driver\r\n3,Bench-Worker\r\n"); }

// An instrumented call at depth 2, below an open driver procedure (2), as most calls are.
Cost nestedPair(Cost plain)
{
    ProfStop(__rdtsc());
    int64_t* start = ProfEnter(nullptr, 2);
    *start += static_cast<int64_t>(__rdtsc());
    const Cost pair = perCall(instrumentedEmpty) - plain;
    int64_t* resume = ProfExit(__rdtsc(), 2);
    *resume += static_cast<int64_t>(__rdtsc());
    return pair;
}

struct Residual {
    double mean;         // over all calls
    double medianRound;  // the median of the rounds' means: what a preempted round adds is left out
};

// Own time the runtime records for one empty instrumented call, on average over the stack
// positions, in rounds of 10000 calls.
Residual residual()
{
    ProfResultatLoeschen();
    ProfStop(__rdtsc());
    int64_t* start = ProfEnter(nullptr, 2);
    *start += static_cast<int64_t>(__rdtsc());
    constexpr int kRounds = kCalls / kRoundCalls;
    std::vector<double> rounds;
    for (int r = 0; r < kRounds; ++r)
        movedStack(r % 16 * 256, [&] {
            const int64_t before = ProfGetSingleRuntime(1);
            for (int i = 0; i < kRoundCalls; ++i)
                instrumentedEmpty();
            rounds.push_back(static_cast<double>(ProfGetSingleRuntime(1) - before) / kRoundCalls);
        });
    int64_t* resume = ProfExit(__rdtsc(), 2);
    *resume += static_cast<int64_t>(__rdtsc());
    std::sort(rounds.begin(), rounds.end());
    return {static_cast<double>(ProfGetSingleRuntime(1)) / kCalls, rounds[rounds.size() / 2]};
}

// Cycles one pause adds to the own time of the procedure that pauses: rounds of 10000 pauses
// inside one call of the driver procedure (2), less the same rounds without the pause.
template <typename F>
Cost pauseCost(F pause)
{
    auto perRound = [](auto body) {
        std::vector<double> rounds;
        for (int r = 0; r < kRounds; ++r)
            movedStack(r % 8 * 512, [&] {
                ProfResultatLoeschen();
                ProfStop(__rdtsc());
                int64_t* start = ProfEnter(nullptr, 2);
                *start += static_cast<int64_t>(__rdtsc());
                for (int i = 0; i < kRoundCalls; ++i)
                    body();
                int64_t* resume = ProfExit(__rdtsc(), 2);
                *resume += static_cast<int64_t>(__rdtsc());
                rounds.push_back(static_cast<double>(ProfGetSingleRuntime(2)) / kRoundCalls);
            });
        std::sort(rounds.begin(), rounds.end());
        return Cost{rounds.front(), rounds[rounds.size() / 2]};
    };
    return perRound(pause) - perRound([] { asm volatile(""); });
}

__attribute__((noinline)) void pauseByHand()
{
    ProfStop(__rdtsc() - 3);
    int64_t* start = ProfEnter(nullptr, 10001);
    *start += static_cast<int64_t>(__rdtsc());
    int64_t* resume = ProfExit(__rdtsc(), 10001);
    *resume += static_cast<int64_t>(__rdtsc());
}

__attribute__((noinline)) void pauseByWrappers()
{
    StopCounting();
    ContinueCounting();
}

// A program's own hot loop over its data: over 8 MiB a pause after it finds its code and data
// in the last-level cache; over 64 MiB, in memory, and its pages no longer in the TLB.
std::vector<unsigned char> scratch(64u << 20);
__attribute__((noinline)) void hotLoop(std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; i += 64)
        scratch[i] = static_cast<unsigned char>(scratch[i] + 1);
}

// What one pause after the hot loop adds to the procedure that pauses (procedure 2): its own
// time less the loop's own readings.
template <typename F>
double coldPause(F pause, std::size_t loopBytes)
{
    ProfResultatLoeschen();
    ProfStop(__rdtsc());
    int64_t* start = ProfEnter(nullptr, 2);
    *start += static_cast<int64_t>(__rdtsc());
    const uint64_t begin = __rdtsc();
    hotLoop(loopBytes);
    const uint64_t end = __rdtsc();
    pause();
    int64_t* resume = ProfExit(__rdtsc(), 2);
    *resume += static_cast<int64_t>(__rdtsc());
    return static_cast<double>(ProfGetSingleRuntime(2)) - static_cast<double>(end - begin);
}

__attribute__((noinline)) void noPause() { asm volatile(""); }

struct ColdPauses {
    Cost wrapped, hand, none;
};

// The three kinds in turn, so that a slow stretch of the shared machine meets all of them.
ColdPauses coldPauses(std::size_t loopBytes)
{
    constexpr int kSamples = 301;
    std::vector<double> w, h, n;
    for (int r = 0; r < kSamples; ++r) {
        w.push_back(coldPause(pauseByWrappers, loopBytes));
        h.push_back(coldPause(pauseByHand, loopBytes));
        n.push_back(coldPause(noPause, loopBytes));
    }
    auto cost = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return Cost{v.front(), v[v.size() / 2]};
    };
    return {cost(w), cost(h), cost(n)};
}

// Keeps the calling thread on one processor.
void pinTo(int cpu)
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu % static_cast<int>(std::thread::hardware_concurrency()), &one);
    pthread_setaffinity_np(pthread_self(), sizeof one, &one);
}

// THREADS mode: one worker thread keeps a call open (procedure 3, a busy loop without hooks)
// while the other threads call an instrumented empty procedure 1000000 times each. The
// recorded own time against the worker's own counter readings: the error in percent. Pinned,
// each thread has a processor of its own, so nothing of the others' hooks belongs in the
// worker's time; free, the scheduler may put a caller on the worker's processor, and on a busy
// machine the hooks it runs there while the worker waits are taken out (as on one processor).
double workerError(int threads, bool pinned)
{
    std::atomic<bool> workerIn{false}, done{false};
    int64_t truth = 0;
    std::thread worker([&] {
        if (pinned)
            pinTo(0);
        ProfStop(__rdtsc());
        int64_t* start = ProfEnter(nullptr, 3);
        *start += static_cast<int64_t>(__rdtsc());
        const uint64_t begin = __rdtsc();
        workerIn = true;
        while (!done)
            asm volatile("pause");
        const uint64_t end = __rdtsc();
        int64_t* resume = ProfExit(__rdtsc(), 3);
        *resume += static_cast<int64_t>(__rdtsc());
        truth = static_cast<int64_t>(end - begin);
    });
    while (!workerIn)
        std::this_thread::yield();
    std::vector<std::thread> callers;
    for (int t = 1; t < threads; ++t)
        callers.emplace_back([&, t] {
            if (pinned)
                pinTo(t);
            for (int i = 0; i < kCalls; ++i)
                instrumentedEmpty();
        });
    for (auto& c : callers)
        c.join();
    done = true;
    worker.join();
    const double own = static_cast<double>(ProfGetSingleRuntime(3));
    ProfResultatLoeschen();
    return (own - static_cast<double>(truth)) * 100.0 / static_cast<double>(truth);
}

void print(const char* what, Cost c, Cost floor)
{
    std::printf("%-42s %7.1f cycles  (%.2f x floor)   median %7.1f\n", what, c.min, c.min / floor.min, c.median);
}

}  // namespace

int main()
{
    perCall(fourReads);  // the first fraction of a second runs slower on this machine
    const Cost plain = perCall(plainEmpty);
    const Cost floor = perCall(fourReads) - plain;
    const Cost gcc = perCall(gccInstrumentedEmpty) - plain;
    const Cost empty = perCall(emptyHooked) - plain;

    start(false);
    // Before any other pause: the first one of the process, through the wrappers.
    const double firstPause = coldPause(pauseByWrappers, 8u << 20) - coldPause(noPause, 8u << 20);
    const Cost pair = perCall(instrumentedEmpty) - plain;
    const Cost nested = nestedPair(plain);
    const Residual biasOff = residual();
    std::printf("clock                                     %d MHz\n", GetMHZ());

    const Cost pauseWrapped = pauseCost(pauseByWrappers);
    const Cost pauseHand = pauseCost(pauseByHand);
    const ColdPauses cold[] = {coldPauses(8u << 20), coldPauses(64u << 20)};
    ProfUnInitTimer();

    start(true);
    const Cost pairThreads = perCall(instrumentedEmpty) - plain;
    const Cost nestedThreads = nestedPair(plain);
    const Residual biasOn = residual();
    const Cost pauseWrappedThreads = pauseCost(pauseByWrappers);
    const Cost pauseHandThreads = pauseCost(pauseByHand);
    const ColdPauses coldThreads[] = {coldPauses(8u << 20), coldPauses(64u << 20)};
    double errors[2][3];
    for (int pinned = 0; pinned < 2; ++pinned)
        for (int i = 0; i < 3; ++i)
            errors[pinned][i] = workerError(2 << i, pinned);
    ProfUnInitTimer();

    std::printf("%-42s %7.1f cycles                  median %7.1f\n", "floor: four bare __rdtsc() reads", floor.min,
                floor.median);
    print("the contract with three empty hooks", empty, floor);
    print("ProfEnter+ProfExit pair, THREADS off", pair, floor);
    print("  the same at depth 2", nested, floor);
    print("ProfEnter+ProfExit pair, THREADS on", pairThreads, floor);
    print("  the same at depth 2", nestedThreads, floor);
    std::printf("%-42s %7.1f cycles\n", "-finstrument-functions, two reads", gcc.min);
    std::printf("empty procedure after calibration, THREADS off: mean own %.2f cycles over %d calls"
                "   median round %.2f\n",
                biasOff.mean, kCalls, biasOff.medianRound);
    std::printf("empty procedure after calibration, THREADS on:  mean own %.2f cycles over %d calls"
                "   median round %.2f\n",
                biasOn.mean, kCalls, biasOn.medianRound);
    std::printf("%-42s %7.1f cycles                  median %7.1f\n", "pause adds, THREADS off: Stop/ContinueCounting",
                pauseWrapped.min, pauseWrapped.median);
    std::printf("%-42s %7.1f cycles                  median %7.1f\n", "pause adds, THREADS off: by hand", pauseHand.min,
                pauseHand.median);
    std::printf("%-42s %7.1f cycles                  median %7.1f\n", "pause adds, THREADS on: Stop/ContinueCounting",
                pauseWrappedThreads.min, pauseWrappedThreads.median);
    std::printf("%-42s %7.1f cycles                  median %7.1f\n", "pause adds, THREADS on: by hand",
                pauseHandThreads.min, pauseHandThreads.median);
    auto printCold = [](const char* mode, const ColdPauses* c) {
        for (int i = 0; i < 2; ++i)
            std::printf("cold pause after %2d MiB, THREADS %s: Stop/ContinueCounting %6.0f, by hand %6.0f cycles"
                        " (medians of 301; smallest %.0f, %.0f): wrappers - hand %+.0f\n",
                        i ? 64 : 8, mode, c[i].wrapped.median - c[i].none.median, c[i].hand.median - c[i].none.median,
                        c[i].wrapped.min - c[i].none.min, c[i].hand.min - c[i].none.min,
                        c[i].wrapped.median - c[i].hand.median);
    };
    printCold("off", cold);
    printCold("on ", coldThreads);
    std::printf("%-42s %7.1f cycles (one sample)\n", "first pause of the process, THREADS off", firstPause);
    for (int pinned = 1; pinned >= 0; --pinned)
        for (int i = 0; i < 3; ++i)
            std::printf("THREADS on, worker time error, %d threads %s (%d calling %d times each): %+.3f%%\n", 2 << i,
                        pinned ? "one per processor" : "placed freely   ", (2 << i) - 1, kCalls, errors[pinned][i]);
    return 0;
}
