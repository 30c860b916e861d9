// What the profiler's benchmarks share: an empty procedure with the full hook contract, the stack
// moved within its page, and a profiler started the way an instrumented program starts it.
#pragma once

#include "profiler/calibration/ProfAdj.h"
#include "profiler/runtime/tempracore.h"

#include <alloca.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <x86intrin.h>

namespace benchsupport {

__attribute__((noinline)) inline void instrumentedEmpty()
{
    ProfStop(__rdtsc());
    int64_t* start = ProfEnter(nullptr, 1);
    *start += static_cast<int64_t>(__rdtsc());
    asm volatile("");
    int64_t* resume = ProfExit(__rdtsc(), 1);
    *resume += static_cast<int64_t>(__rdtsc());
}

// Runs f with the stack moved down by some bytes: a load of the hooks whose low twelve address
// bits equal those of a store still in flight waits for it, so figures are taken over positions.
template <typename F>
__attribute__((noinline)) void movedStack(int bytes, F&& f)
{
    volatile char* pad = static_cast<char*>(alloca(16 + bytes));
    pad[0] = 0;
    f();
}

// The folder of the running program, with its final slash.
inline std::string folder()
{
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string path(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    return path.substr(0, path.rfind('/') + 1);
}

// Writes PROFILE.INI and PROFLST.ASC beside the program, calibrates and starts measuring.
inline void start(bool threads, const char* procedures)
{
    std::ofstream(folder() + "PROFILE.INI") << "[PROFILER]\r\nTHREADS=" << (threads ? 1 : 0) << "\r\n";
    std::ofstream(folder() + "PROFLST.ASC") << procedures;
    ProfGlobalInit1();
    CalcQPCTime();
    ProfGlobalInit2();
    ProfActivate();
}

}  // namespace benchsupport
