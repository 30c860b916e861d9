// Tempracore's operating-system layer on Linux (see System.h).
#include "profiler/runtime/System.h"

#include "platform/rtl/SysCalls.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <sched.h>
#include <sys/resource.h>
#include <sys/rseq.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <x86intrin.h>

namespace tempra {

namespace {
// A null pointer here means the real system source is used; the functions below test it on each
// call.
testing::MessageSink messageSink = nullptr;
testing::Clock tickSource = nullptr;
testing::Clock counterSource = nullptr;
testing::CpuSource cpuSource = nullptr;
std::string* hostOverride = nullptr;  // leaked on purpose: read during exit

// One saved state for the whole process, so beginUndisturbed and endUndisturbed must not be
// nested, and both have to run on the same thread: the affinity calls with 0 act on the caller.
cpu_set_t savedAffinity;
bool affinitySaved = false;
int savedNice = 0;
bool niceSaved = false;
}  // namespace

void showMessage(const char* caption, const std::string& text)
{
    if (messageSink) {
        messageSink(caption, text.c_str());
        return;
    }
    std::string line = std::string(caption) + ": " + text + "\n";
    // The line bypasses stdio, so text still buffered for stderr has to go out first to keep the
    // order.
    std::fflush(stderr);
    rtl::WriteAllDirect(STDERR_FILENO, line.data(), line.size());
}

void stopHost(const char* caption, const std::string& text)
{
    static std::atomic<long> stopping{0};
    const long self = ::syscall(SYS_gettid);
    long none = 0;
    // On failure the exchange stores the stopping thread's id in none, which tells a repeated stop
    // on the same thread from one on another thread.
    if (!stopping.compare_exchange_strong(none, self)) {
        if (none == self)
            ::_exit(kStopExitCode);
        // pause returns after a handled signal, hence the loop.
        for (;;)
            ::pause();
    }
    showMessage(caption, text);
    // Flushed before the exit handlers run, because a second stop inside one of them ends in
    // _exit, which flushes nothing.
    std::fflush(nullptr);
    std::exit(kStopExitCode);
}

uint64_t tickCount()
{
    if (tickSource)
        return tickSource();
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // 12 s and 345678901 ns give 12000 + 345 = 12345.
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

CounterSource counterSeam() { return counterSource; }

uint64_t readCounter()
{
    if (counterSource)
        return counterSource();
    return __rdtsc();
}

int currentCpu()
{
    if (cpuSource)
        return cpuSource();
    // The size is 0 when the C library registered no area, and the test also makes sure that
    // cpu_id lies within it. The read is volatile because the kernel changes the field when the
    // thread moves.
    if (__rseq_size >= offsetof(struct rseq, cpu_id) + sizeof(uint32_t)) {
        auto* area = reinterpret_cast<const char*>(__builtin_thread_pointer()) + __rseq_offset;
        return static_cast<int>(*reinterpret_cast<const volatile int32_t*>(area + offsetof(struct rseq, cpu_id)));
    }
    return sched_getcpu();
}

int64_t voluntarySwitches()
{
    struct rusage usage {};
    if (getrusage(RUSAGE_THREAD, &usage) != 0)
        return -1;
    return usage.ru_nvcsw;
}

std::string hostExecutable()
{
    if (hostOverride && !hostOverride->empty())
        return *hostOverride;
    std::string path;
    rtl::ReadLink("/proc/self/exe", path);
    return path;
}

void beginUndisturbed()
{
    int cpu = sched_getcpu();
    if (cpu >= 0 && sched_getaffinity(0, sizeof savedAffinity, &savedAffinity) == 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        affinitySaved = sched_setaffinity(0, sizeof one, &one) == 0;
    }
    // getpriority may return -1 as a valid nice value, so only errno, cleared beforehand, shows a
    // failure.
    errno = 0;
    int nice = getpriority(PRIO_PROCESS, 0);
    if (errno == 0) {
        savedNice = nice;
        // Raising the priority usually needs a privilege; when refused, niceSaved stays false and
        // endUndisturbed leaves the priority alone.
        niceSaved = setpriority(PRIO_PROCESS, 0, -20) == 0;
    }
}

void endUndisturbed()
{
    if (niceSaved)
        setpriority(PRIO_PROCESS, 0, savedNice);
    if (affinitySaved)
        sched_setaffinity(0, sizeof savedAffinity, &savedAffinity);
    // Clearing both flags makes a second call without a new beginUndisturbed do nothing.
    niceSaved = affinitySaved = false;
}

namespace testing {
void setMessageSink(MessageSink sink) { messageSink = sink; }
void setTickSource(Clock clock) { tickSource = clock; }
void setCounterSource(Clock clock) { counterSource = clock; }
void setCpuSource(CpuSource source) { cpuSource = source; }
// Start-up keeps its own copy of the path, so a change made after that shows in file names only
// from the next ProfGlobalInit1.
void setHostExecutable(const std::string& path)
{
    if (!hostOverride)
        hostOverride = new std::string;
    *hostOverride = path;
}
}  // namespace testing

}  // namespace tempra
