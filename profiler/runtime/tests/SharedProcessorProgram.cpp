// A worker and a caller of tiny procedures on one processor, THREADS on, on the real counter.
//
// The worker's procedure spins for 20 M counter cycles while the other thread calls an empty
// instrumented procedure in a loop; the two take turns on the processor and fight for the hooks'
// lock. Each of the worker's 30 calls prints the own time the runtime recorded and the worker's
// thread CPU time inside the body, and the run prints the counter's rate against CLOCK_MONOTONIC_RAW
// so the test can compare the two: an own time below the running time took out too much.
//
// Output: "rseq <size of the C library's per-thread processor area>", "rate <counter cycles per
// ns>", then "call <own cycles> <CPU ns>" per call. Exit code 77: the process could not be kept
// on one processor.
#include "profiler/calibration/ProfAdj.h"
#include "profiler/runtime/tempracore.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sched.h>
#include <sys/rseq.h>
#include <thread>
#include <utility>
#include <vector>
#include <x86intrin.h>

namespace {

constexpr int kCalls = 30;
constexpr uint64_t kSpin = 20000000;
enum : ProcedureNumber { Worker = 1, Tiny = 2 };

int64_t nanoseconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

// A counter reading and the raw monotonic time at the same moment: the reading between two clock
// readings that lay closest together of a few tries.
std::pair<double, uint64_t> sameMoment()
{
    int64_t bestGap = INT64_MAX;
    std::pair<double, uint64_t> best{};
    for (int i = 0; i < 64; ++i) {
        const int64_t before = nanoseconds(CLOCK_MONOTONIC_RAW);
        const uint64_t counter = __rdtsc();
        const int64_t after = nanoseconds(CLOCK_MONOTONIC_RAW);
        if (after - before < bestGap) {
            bestGap = after - before;
            best = {static_cast<double>(before + after) / 2, counter};
        }
    }
    return best;
}

__attribute__((noinline)) void tiny()
{
    ProfStop(__rdtsc());
    int64_t* start = ProfEnter(nullptr, Tiny);
    *start += static_cast<int64_t>(__rdtsc());
    asm volatile("");
    int64_t* resume = ProfExit(__rdtsc(), Tiny);
    *resume += static_cast<int64_t>(__rdtsc());
}

// The worker's procedure; returns its thread CPU time inside the body, in ns.
__attribute__((noinline)) int64_t worker()
{
    ProfStop(__rdtsc());
    int64_t* start = ProfEnter(nullptr, Worker);
    *start += static_cast<int64_t>(__rdtsc());
    const int64_t cpuBefore = nanoseconds(CLOCK_THREAD_CPUTIME_ID);
    const uint64_t begin = __rdtsc();
    while (__rdtsc() - begin < kSpin) {
    }
    const int64_t cpu = nanoseconds(CLOCK_THREAD_CPUTIME_ID) - cpuBefore;
    int64_t* resume = ProfExit(__rdtsc(), Worker);
    *resume += static_cast<int64_t>(__rdtsc());
    return cpu;
}

}  // namespace

int main()
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) {
        std::printf("cannot keep the process on one processor: %s\n", std::strerror(errno));
        return 77;
    }
    std::printf("rseq %u\n", __rseq_size);

    ProfGlobalInit1();
    CalcQPCTime();
    ProfGlobalInit2();
    ProfActivate();

    const auto first = sameMoment();
    std::atomic<bool> calling{false}, stop{false};
    std::thread caller([&] {
        calling = true;
        while (!stop.load(std::memory_order_relaxed))
            tiny();
    });
    while (!calling)
        std::this_thread::yield();
    std::vector<std::pair<int64_t, int64_t>> calls;
    for (int i = 0; i < kCalls; ++i) {
        ProfResetSingleRuntime(Worker);
        const int64_t cpu = worker();
        calls.emplace_back(ProfGetSingleRuntime(Worker), cpu);
    }
    stop = true;
    caller.join();
    const auto last = sameMoment();
    ProfUnInitTimer();

    std::printf("rate %.9f\n", static_cast<double>(last.second - first.second) / (last.first - first.first));
    for (const auto& [own, cpu] : calls)
        std::printf("call %lld %lld\n", static_cast<long long>(own), static_cast<long long>(cpu));
    return 0;
}
