// The own time the runtime records for an empty instrumented procedure after the calibration, in
// the four modes: THREADS off and on, with and without the C library's per-thread processor area
// (rseq), where the THREADS hooks ask the vDSO for the processor instead. The program runs itself
// a second time with GLIBC_TUNABLES=glibc.pthread.rseq=0 for the second pair.
//
// One line per mode: the mean own time per call over 1000000 calls of the calls that were not
// interrupted (an empty call measures tens of cycles; one that took over kInterrupted was
// preempted or met an interrupt, which is time that passed, not bias), how many were left out,
// the mean over all calls and the median of the rounds' means. A single reading of a counter that
// moves in steps is coarse, but the mean over a million calls is not; the step is printed first.
//
// It writes PROFILE.INI and PROFLST.ASC beside itself, as an instrumented program has them.
#include "profiler/runtime/bench/BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <spawn.h>
#include <string>
#include <sys/rseq.h>
#include <sys/wait.h>
#include <vector>
#include <x86intrin.h>

extern char** environ;

namespace {

constexpr int kRounds = 100;
constexpr int kRoundCalls = 10000;
constexpr int64_t kInterrupted = 1000;
constexpr const char* kChildFlag = "--without-rseq";

// The largest step every counter reading moves in (1 on a counter that counts each cycle).
uint64_t counterStep()
{
    uint64_t step = 0;
    for (int i = 0; i < 100000; ++i) {
        const uint64_t a = __rdtsc();
        const uint64_t b = __rdtsc();
        step = std::gcd(step, b - a);
    }
    return step;
}

void measure(bool threads)
{
    benchsupport::start(threads, "1,Bias-Empty\r\n2,Bias-Driver\r\n");
    ProfStop(__rdtsc());
    int64_t* start = ProfEnter(nullptr, 2);
    *start += static_cast<int64_t>(__rdtsc());
    int64_t all = 0, kept = 0, keptCalls = 0;
    std::vector<double> rounds;
    for (int r = 0; r < kRounds; ++r)
        benchsupport::movedStack(r % 16 * 256, [&] {
            int64_t round = 0;
            for (int i = 0; i < kRoundCalls; ++i) {
                const int64_t before = ProfGetSingleRuntime(1);
                benchsupport::instrumentedEmpty();
                const int64_t own = ProfGetSingleRuntime(1) - before;
                round += own;
                if (own < kInterrupted) {
                    kept += own;
                    ++keptCalls;
                }
            }
            all += round;
            rounds.push_back(static_cast<double>(round) / kRoundCalls);
        });
    int64_t* resume = ProfExit(__rdtsc(), 2);
    *resume += static_cast<int64_t>(__rdtsc());
    ProfUnInitTimer();
    std::sort(rounds.begin(), rounds.end());
    const int calls = kRounds * kRoundCalls;
    std::printf("rseq %s  THREADS %s  empty procedure %6.2f cycles per call (%d calls, %lld interrupted left out)"
                "   all calls %6.2f   median round %6.2f\n",
                __rseq_size > 0 ? "on " : "off", threads ? "on " : "off",
                static_cast<double>(kept) / static_cast<double>(keptCalls), calls,
                static_cast<long long>(calls - keptCalls), static_cast<double>(all) / calls, rounds[rounds.size() / 2]);
    std::fflush(stdout);
}

// This program again, without the processor area.
int runWithoutRseq(const char* self)
{
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "GLIBC_TUNABLES=", 15) != 0)
            entries.emplace_back(*e);
    entries.emplace_back("GLIBC_TUNABLES=glibc.pthread.rseq=0");
    std::vector<char*> env;
    for (auto& e : entries)
        env.push_back(e.data());
    env.push_back(nullptr);
    std::string flag = kChildFlag;
    char* argv[] = {const_cast<char*>(self), flag.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, env.data()) != 0) {
        std::perror("posix_spawn");
        return 1;
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool child = argc > 1 && std::strcmp(argv[1], kChildFlag) == 0;
    if (!child)
        std::printf("counter step %llu cycles\n", static_cast<unsigned long long>(counterStep()));
    measure(false);
    measure(true);
    if (child || __rseq_size == 0)
        return 0;
    std::fflush(stdout);
    return runWithoutRseq(argv[0]);
}
