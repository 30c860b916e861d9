// Cost of writing a run's results as the files grow: 500 runs of 300 called procedures,
// each appended to .TX2 and .TXT, then the same with the ASCII report (details and summary).
// One line per configuration: the 1st and the 500th append, the medians of the first and
// last 50, the slowest, and the total, in milliseconds, and what the process read meanwhile.
// Then the same with two copies of the program appending to the same files at once, one line
// for each.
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
#include <sys/wait.h>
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

void writeSettings(const std::string& options)
{
    std::ofstream(folder() + "PROFILE.INI") << "[PROFILER]\r\n" << options;
    std::ofstream list(folder() + "PROFLST.ASC");
    for (int k = 0; k < kProcedures; ++k)
        list << k << ",Unit" << k / 20 << "-TClass" << k / 5 << ".Method" << k << "\r\n";
}

// Bytes the process has read so far (rchar of /proc/self/io).
double bytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    double value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return 0;
}

// Appends the results of `runs` runs; the time of each append in milliseconds.
std::vector<double> appendRuns(int runs)
{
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

void measure(const char* what, const std::string& options, bool twoProcesses = false)
{
    // The first use of every code path (lazy binding, page faults) is no cost of the file's size:
    // a short series in the same process goes first, then the start truncates the files again.
    writeSettings(options);
    appendRuns(5);
    const pid_t other = twoProcesses ? fork() : -1;
    const double readBefore = bytesRead();
    const std::vector<double> ms = appendRuns(kRuns);
    const double read = bytesRead() - readBefore;
    if (other > 0)
        waitpid(other, nullptr, 0);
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
    std::printf("%-34s 1st %6.3f ms  500th %6.3f ms (x%.2f)  median of runs 1-50 %6.3f ms, 451-500 %6.3f ms (x%.2f)"
                "  slowest %6.3f ms  total %7.1f ms  read %.2f MB  .TXT %zu KiB\n",
                what, ms[0], ms[kRuns - 1], ms[kRuns - 1] / ms[0], median(0), median(kRuns - 50),
                median(kRuns - 50) / median(0), *std::max_element(ms.begin(), ms.end()), total, read / 1e6,
                static_cast<std::size_t>(size / 1024));
    std::fflush(stdout);
    if (other == 0)
        _exit(0);
}

}  // namespace

int main()
{
    measure("append, .TX2 and .TXT", "");
    measure("append, with the ASCII report", "ASCIIEXPORT=1\r\nDETAILS=1\r\nSUMMARY=1\r\n");
    measure("two processes at once, report", "ASCIIEXPORT=1\r\nDETAILS=1\r\nSUMMARY=1\r\n", true);
    for (const char* extension : {".TX2", ".TXT", ".BEN"})
        std::filesystem::remove(std::filesystem::path(self()).replace_extension(extension));
    return 0;
}
