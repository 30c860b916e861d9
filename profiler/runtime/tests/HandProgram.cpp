// A small hand-instrumented program: it calls Tempracore and Temprazero in the order a real
// instrumented program does and exercises recursion, an exception, 32 threads, the counting
// pause, inherited methods and deactivation. Its argument picks the failure of post-mortem
// mode: "reraise" (the program's handler calls PomoExce), "uncaught" or "segv".
#include "profiler/calibration/ProfAdj.h"
#include "profiler/runtime/tempracore.h"

#include <barrier>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>
#include <x86intrin.h>

// The workers' class outweighs every other class many times over, so the largest class of
// the report does not depend on how the machine schedules the run.
namespace {

bool postMortem = false;

// The instrumentation of one procedure: the hook contract, or the post-mortem hooks.
class Proc {
public:
    explicit Proc(int16_t n, void* self = nullptr) : n_(n)
    {
        if (postMortem) {
            PomoEnter(n_);
            return;
        }
        ProfStop(__rdtsc());
        int64_t* start = ProfEnter(self, static_cast<ProcedureNumber>(n_));
        *start += static_cast<int64_t>(__rdtsc());
    }
    ~Proc()
    {
        if (postMortem) {
            PomoExit(n_);
            return;
        }
        int64_t* resume = ProfExit(__rdtsc(), static_cast<ProcedureNumber>(n_));
        *resume += static_cast<int64_t>(__rdtsc());
    }

private:
    int16_t n_;
};

void spin(uint64_t cycles)
{
    const uint64_t start = __rdtsc();
    while (__rdtsc() - start < cycles) {
    }
}

enum : int16_t { Main = 1, Fib, WorkerRun, WorkerLeaf, Guard, Fail, BasePaint, DerivedPaint, Tiny, Noise, Pause,
                 Crash, Checksum };

int fib(int k)
{
    Proc p(Fib);
    spin(40000);
    return k < 2 ? k : fib(k - 1) + fib(k - 2);
}

__attribute__((noinline)) void fail()
{
    Proc p(Fail);
    spin(10000);
    throw std::runtime_error("failure in TRisky.Fail");
}

__attribute__((noinline)) void crash()
{
    Proc p(Crash);
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}

void guard(bool reraise)
{
    Proc p(Guard);
    spin(40000);
    try {
        fail();
    } catch (const std::exception&) {
        if (reraise)
            PomoExce();
    }
}

struct TBase {
    virtual ~TBase() = default;
    virtual void Paint()
    {
        Proc p(BasePaint, this);
        spin(20000);
    }
};

struct TDerived : TBase {
    void Paint() override
    {
        Proc p(DerivedPaint, this);
        spin(25000);
        TBase::Paint();  // inherited: merged into this call
    }
};

void leaf()
{
    Proc p(WorkerLeaf);
    spin(20000);
}

void workers()
{
    // 31 threads beside this one: all 32 slots hold an open call at the same moment.
    std::barrier meeting(32);
    auto run = [&meeting] {
        Proc p(WorkerRun);
        spin(300000);
        StopCounting();  // waiting for the others is not the worker's time
        meeting.arrive_and_wait();
        ContinueCounting();
        leaf();
        leaf();
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 31; ++i)
        threads.emplace_back(run);
    StopCounting();
    meeting.arrive_and_wait();
    ContinueCounting();
    for (auto& t : threads)
        t.join();
}

void pauseTest()
{
    Proc p(Pause);
    spin(9000000);
    StopCounting();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ContinueCounting();
}

void measuredRun(int run)
{
    Proc p(Main);
    spin(640000);
    if (run == 1) {
        fib(4);  // 9 calls
        guard(false);
        TDerived d;
        d.Paint();
        workers();
    }
    // Short and frequent: written to .SWO after run 1. A thousand calls keep the average
    // under a microsecond even when the thread is preempted once among them.
    for (int i = 0; i < 1000; ++i) {
        Proc tiny(Tiny);
        spin(100);
    }
    for (int i = 0; i < 10; ++i) {
        Proc c(Checksum);
        spin(1000000);
    }
    {
        Proc noise(Noise);  // deactivated by the list beside the program
        spin(50000);
    }
    pauseTest();
}

void failingRun(const char* how)
{
    Proc p(Main);
    if (std::strcmp(how, "reraise") == 0)
        guard(true);
    else if (std::strcmp(how, "uncaught") == 0)
        fail();
    else if (std::strcmp(how, "segv") == 0)
        crash();
}

}  // namespace

int main(int argc, char** argv)
{
    postMortem = !ProfGlobalInit1();
    CalcQPCTime();
    ProfGlobalInit2();
    if (postMortem) {
        const char* how = argc > 1 ? argv[1] : "";
        if (std::strcmp(how, "uncaught") == 0)
            failingRun(how);  // nobody catches it
        try {
            failingRun(how);
        } catch (const std::exception& e) {
            std::printf("caught: %s\n", e.what());
        }
        ProfUnInitTimer();
        return 0;
    }
    if (!ProfIstAktiv())
        ProfActivate();
    for (int run = 1; run <= 2; ++run) {
        ProfSetComment(run == 1 ? "Hand run 1" : "Hand run 2");
        measuredRun(run);
        ProfAppendResults();
    }
    ProfUnInitTimer();
    return 0;
}
