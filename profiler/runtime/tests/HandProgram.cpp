// A small hand-instrumented program: it calls Tempracore and Temprazero in the order a real
// instrumented program does and exercises recursion, an exception, 32 threads, the counting
// pause, inherited methods and deactivation. Its argument picks the failure of post-mortem
// mode: "reraise" (the program's handler calls PomoExce), "uncaught" or "segv"; in measuring
// mode "reinstall" replaces the program's file between its two runs, as a rebuild would.
//
// Its procedures run on a made-up clock: each thread's counter advances only by the work a
// procedure stands for, so which procedures are short and frequent, and which class is the
// largest, come out the same however loaded the machine is.
#include "profiler/calibration/ProfAdj.h"
#include "profiler/runtime/tempracore.h"

#include <barrier>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

// The workers' class outweighs every other class many times over, so the largest class of
// the report does not depend on how the machine schedules the run.
namespace {

bool postMortem = false;

thread_local int64_t madeUpCounter = 1000000;
int64_t counter() { return madeUpCounter; }
void spin(int64_t cycles) { madeUpCounter += cycles; }

// The instrumentation of one procedure: the hook contract, or the post-mortem hooks.
class Proc {
public:
    explicit Proc(int16_t n, void* self = nullptr) : n_(n)
    {
        if (postMortem) {
            PomoEnter(n_);
            return;
        }
        ProfStop(static_cast<uint64_t>(counter()));
        int64_t* start = ProfEnter(self, static_cast<ProcedureNumber>(n_));
        *start += counter();
    }
    ~Proc()
    {
        if (postMortem) {
            PomoExit(n_);
            return;
        }
        int64_t* resume = ProfExit(static_cast<uint64_t>(counter()), static_cast<ProcedureNumber>(n_));
        *resume += counter();
    }

private:
    int16_t n_;
};

// The counting pause on the made-up clock (StopCounting and ContinueCounting read the real
// counter): the stop pseudo-procedure's hook contract, written out.
void stopCounting()
{
    ProfStop(static_cast<uint64_t>(counter()));
    int64_t* start = ProfEnter(nullptr, 10001);
    *start += counter();
}

void continueCounting()
{
    int64_t* resume = ProfExit(static_cast<uint64_t>(counter()), 10001);
    *resume += counter();
}

enum : int16_t {
    Main = 1,
    Fib,
    WorkerRun,
    WorkerLeaf,
    Guard,
    Fail,
    BasePaint,
    DerivedPaint,
    Tiny,
    Noise,
    Pause,
    Crash,
    Checksum
};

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
        stopCounting();  // waiting for the others is not the worker's time
        meeting.arrive_and_wait();
        continueCounting();
        leaf();
        leaf();
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 31; ++i)
        threads.emplace_back(run);
    stopCounting();
    meeting.arrive_and_wait();
    continueCounting();
    for (auto& t : threads)
        t.join();
}

void pauseTest()
{
    Proc p(Pause);
    spin(9000000);
    stopCounting();
    // The library's own pause, on the real counter, nested: whatever it measures vanishes
    // with the enclosing pause.
    StopCounting();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ContinueCounting();
    continueCounting();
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

// A new copy of the program takes the place of the running one.
void replaceProgramFile(const char* path)
{
    const std::string copy = std::string(path) + ".new";
    std::filesystem::copy_file(path, copy);
    std::filesystem::rename(copy, path);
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
    const bool reinstall = argc > 1 && std::strcmp(argv[1], "reinstall") == 0;
    for (int run = 1; run <= 2; ++run) {
        ProfSetComment(run == 1 ? "Hand run 1" : "Hand run 2");
        measuredRun(run);
        ProfAppendResults();
        if (reinstall && run == 1)
            replaceProgramFile(argv[0]);
    }
    ProfUnInitTimer();
    return 0;
}
