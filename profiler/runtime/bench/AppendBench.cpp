// Cost of writing a run's results as the files grow: 500 runs of 300 called procedures,
// each appended to .TX2 and .TXT, then the same with the ASCII report (details and summary).
// One line per configuration: the 1st and the 500th append, the medians of the first and
// last 50, and the total, in milliseconds.
//
// It writes PROFILE.INI and PROFLST.ASC beside itself, as an instrumented program has them,
// and removes its result files at the end.
#include "profiler/calibration/ProfAdj.h"
#include "profiler/runtime/tempracore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>
#include <x86intrin.h>

namespace {

constexpr int kProcedures = 300;
constexpr int kRuns = 500;

std::string self()
{
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::string folder()
{
    const std::string path = self();
    return path.substr(0, path.rfind('/') + 1);
}

void call(int n)
{
    ProfStop(__rdtsc());
    int64_t* start = ProfEnter(nullptr, static_cast<ProcedureNumber>(n));
    *start += static_cast<int64_t>(__rdtsc());
    int64_t* resume = ProfExit(__rdtsc(), static_cast<ProcedureNumber>(n));
    *resume += static_cast<int64_t>(__rdtsc());
}

// Appends the results of `runs` runs; the time of each append in milliseconds.
std::vector<double> appendRuns(const std::string& options, int runs)
{
    std::ofstream(folder() + "PROFILE.INI") << "[PROFILER]\r\n" << options;
    {
        std::ofstream list(folder() + "PROFLST.ASC");
        for (int k = 0; k < kProcedures; ++k)
            list << k << ",Unit" << k / 20 << "-TClass" << k / 5 << ".Method" << k << "\r\n";
    }
    ProfGlobalInit1();
    CalcQPCTime();
    ProfGlobalInit2();
    ProfActivate();
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        for (int k = 0; k < kProcedures; ++k)
            call(k);
        const auto begin = std::chrono::steady_clock::now();
        ProfAppendResults();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    ProfUnInitTimer();
    return ms;
}

void measure(const char* what, const std::string& options)
{
    // The first use of every code path (lazy binding, page faults) is no cost of the file's size:
    // a short series in the same process goes first, then the start truncates the files again.
    appendRuns(options, 5);
    const std::vector<double> ms = appendRuns(options, kRuns);
    double total = 0;
    for (double m : ms)
        total += m;
    // A single append is one sample on a shared machine: the medians of the first and last 50 beside it.
    auto median = [&](int from) {
        std::vector<double> part(ms.begin() + from, ms.begin() + from + 50);
        std::sort(part.begin(), part.end());
        return part[25];
    };
    const auto size = std::filesystem::file_size(std::filesystem::path(self()).replace_extension(".TXT"));
    std::printf("%-30s 1st %6.3f ms  500th %6.3f ms (x%.2f)  median of runs 1-50 %6.3f ms, 451-500 %6.3f ms (x%.2f)"
                "  total %7.1f ms  .TXT %zu KiB\n",
                what, ms[0], ms[kRuns - 1], ms[kRuns - 1] / ms[0], median(0), median(kRuns - 50),
                median(kRuns - 50) / median(0), total, static_cast<std::size_t>(size / 1024));
}

}  // namespace

int main()
{
    measure("append, .TX2 and .TXT", "");
    measure("append, with the ASCII report", "ASCIIEXPORT=1\r\nDETAILS=1\r\nSUMMARY=1\r\n");
    for (const char* extension : {".TX2", ".TXT", ".BEN"})
        std::filesystem::remove(std::filesystem::path(self()).replace_extension(extension));
    return 0;
}
