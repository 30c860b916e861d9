// Cost of the hook contract: cycles of one instrumented call (ProfStop, ProfEnter, ProfExit
// and four counter reads) beside the floor of four bare counter reads and beside a
// -finstrument-functions handler that reads the counter twice; then the own time an empty
// instrumented procedure measures after the calibration. One line per figure.
//
// It writes PROFILE.INI and PROFLST.ASC beside itself, as an instrumented program has them.
#include "profiler/calibration/ProfAdj.h"
#include "profiler/runtime/tempracore.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <x86intrin.h>

void gccInstrumentedEmpty();  // compiled with -finstrument-functions
extern "C" void EmptyStop(uint64_t time);
extern "C" int64_t* EmptyEnter(void* object, uint32_t procedure);
extern "C" int64_t* EmptyExit(uint64_t time, uint32_t procedure);

namespace {

constexpr int kCalls = 1000000;
constexpr int kRepeats = 7;

__attribute__((noinline)) void plainEmpty() { asm volatile(""); }

__attribute__((noinline)) void instrumentedEmpty()
{
    ProfStop(__rdtsc());
    int64_t* start = ProfEnter(nullptr, 1);
    *start += static_cast<int64_t>(__rdtsc());
    asm volatile("");
    int64_t* resume = ProfExit(__rdtsc(), 1);
    *resume += static_cast<int64_t>(__rdtsc());
}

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

// Smallest cycles per call over the repeats.
template <typename F>
double perCall(F f)
{
    double best = 1e300;
    for (int r = 0; r < kRepeats; ++r) {
        const uint64_t begin = __rdtsc();
        for (int i = 0; i < kCalls; ++i)
            f();
        best = std::min(best, static_cast<double>(__rdtsc() - begin) / kCalls);
    }
    return best;
}

std::string folder()
{
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string path(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    return path.substr(0, path.rfind('/') + 1);
}

void start(bool threads)
{
    std::ofstream(folder() + "PROFILE.INI") << "[PROFILER]\r\nTHREADS=" << (threads ? 1 : 0) << "\r\n";
    std::ofstream(folder() + "PROFLST.ASC") << "1,Bench-Empty\r\n2,Bench-Driver\r\n";
    ProfGlobalInit1();
    CalcQPCTime();
    ProfGlobalInit2();
    ProfActivate();
}

// Own time the runtime records for one empty instrumented call, on average.
double residual()
{
    ProfStop(__rdtsc());
    int64_t* start = ProfEnter(nullptr, 2);
    *start += static_cast<int64_t>(__rdtsc());
    for (int i = 0; i < kCalls; ++i)
        instrumentedEmpty();
    int64_t* resume = ProfExit(__rdtsc(), 2);
    *resume += static_cast<int64_t>(__rdtsc());
    return static_cast<double>(ProfGetSingleRuntime(1)) / kCalls;
}

}  // namespace

int main()
{
    const double plain = perCall(plainEmpty);
    const double floor = perCall(fourReads) - plain;
    const double gcc = perCall(gccInstrumentedEmpty) - plain;
    const double empty = perCall(emptyHooked) - plain;

    start(false);
    const double pair = perCall(instrumentedEmpty) - plain;
    ProfResultatLoeschen();
    const double biasOff = residual();
    std::printf("clock                                     %d MHz\n", GetMHZ());
    ProfUnInitTimer();

    start(true);
    const double pairThreads = perCall(instrumentedEmpty) - plain;
    ProfResultatLoeschen();
    const double biasOn = residual();
    ProfUnInitTimer();

    std::printf("floor: four bare __rdtsc() reads          %7.1f cycles\n", floor);
    std::printf("the contract with three empty hooks        %7.1f cycles  (%.2f x floor)\n", empty, empty / floor);
    std::printf("ProfEnter+ProfExit pair, THREADS off       %7.1f cycles  (%.2f x floor)\n", pair, pair / floor);
    std::printf("ProfEnter+ProfExit pair, THREADS on        %7.1f cycles  (%.2f x floor)\n", pairThreads,
                pairThreads / floor);
    std::printf("-finstrument-functions, two reads          %7.1f cycles\n", gcc);
    std::printf("empty procedure after calibration, THREADS off: mean own %.2f cycles over %d calls\n", biasOff, kCalls);
    std::printf("empty procedure after calibration, THREADS on:  mean own %.2f cycles over %d calls\n", biasOn, kCalls);
    return 0;
}
