// THREADS mode with real threads and made-up clocks: other threads' hooks are taken out of a
// thread's open call only when they kept it from running, so a thread that sleeps or waits in
// a join keeps its whole time, and workers running side by side keep theirs. Each thread's
// counter advances only by the work its procedures stand for, so the truth is known exactly
// whatever the load; the threads and the lock are real.
//
// Also run with GLIBC_TUNABLES=glibc.pthread.rseq=0 (see CMakeLists.txt), where the C library
// keeps no per-thread processor area.
#include "profiler/testsupport/ProfilerTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sched.h>
#include <sys/rseq.h>
#include <thread>
#include <vector>

using namespace tempratest;
using tempra::g;

namespace {

enum : int { Main = 1, Work = 2, Step = 3 };
const std::vector<std::string> kThreadsList = {"1,U-Main", "2,U-TWorker.Run", "3,U-TWorker.Step"};

constexpr int64_t kWaited = 1000000;  // what the main procedure's sleep or join stands for
constexpr int64_t kStepOwn = 1000;    // each worker step, and the worker's own share beside it
constexpr int kSteps = 20000;

thread_local int64_t now = 1000000000;

void call(int n, int64_t own)
{
    enter(n, now);
    now += own;
    leave(n, now);
}

// A worker: its own procedure around steps, until told to stop or for kSteps steps.
void work(const std::atomic<bool>* stop)
{
    if (!stop)  // the main thread is waiting in its join by the time the steps begin
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    enter(Work, now);
    for (int i = 0; stop ? !stop->load(std::memory_order_relaxed) : i < kSteps; ++i) {
        now += kStepOwn;
        call(Step, kStepOwn);
    }
    leave(Work, now);
}

// Keeps the calling thread, and the threads it starts, on one processor: the setting in which
// threads take turns and one's hooks could hold another up.
class OneProcessor {
public:
    OneProcessor()
    {
        saved_ = sched_getaffinity(0, sizeof before_, &before_) == 0;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OneProcessor()
    {
        if (saved_)
            sched_setaffinity(0, sizeof before_, &before_);
    }

private:
    cpu_set_t before_;
    bool saved_ = false;
};

enum class Kind { Sleeping, Joining, Working };

struct TableCase {
    const char* name;
    Kind kind;
    int workers;
};

class ThreadsTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(ThreadsTable, OwnTimesMatchTheTruth)
{
    const TableCase& c = GetParam();
    Host host({"THREADS=1"}, kThreadsList);
    host.start();
    ProfSetThreadKorr(1, 1);
    std::vector<std::thread> workers;
    switch (c.kind) {
    case Kind::Sleeping: {
        // The workers keep calling while the main procedure sleeps on their processor.
        OneProcessor pinned;
        std::atomic<bool> stop{false};
        enter(Main, now);
        for (int i = 0; i < c.workers; ++i)
            workers.emplace_back(work, &stop);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        now += kWaited;
        leave(Main, now);
        stop = true;
        for (auto& t : workers)
            t.join();
        EXPECT_EQ(g.records[Main].own, kWaited);
        break;
    }
    case Kind::Joining: {
        OneProcessor pinned;
        enter(Main, now);
        for (int i = 0; i < c.workers; ++i)
            workers.emplace_back(work, nullptr);
        for (auto& t : workers)
            t.join();
        now += kWaited;
        leave(Main, now);
        EXPECT_EQ(g.records[Main].own, kWaited);
        EXPECT_EQ(g.records[Step].calls, int64_t{c.workers} * kSteps);
        break;
    }
    case Kind::Working: {
        // Side by side on the processors there are: none holds another up, but a loaded machine
        // may still make them take turns now and then, which the bound allows for.
        for (int i = 0; i < c.workers; ++i)
            workers.emplace_back(work, nullptr);
        for (auto& t : workers)
            t.join();
        const int64_t truth = int64_t{c.workers} * kSteps * kStepOwn;
        EXPECT_EQ(g.records[Step].calls, int64_t{c.workers} * kSteps);
        EXPECT_NEAR(g.records[Work].own, truth, truth / 100);
        EXPECT_NEAR(g.records[Step].own, truth, truth / 100);
        EXPECT_LE(g.records[Work].own, truth);
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Threads, ThreadsTable,
    ::testing::Values(TableCase{"sleeping_2", Kind::Sleeping, 2}, TableCase{"sleeping_4", Kind::Sleeping, 4},
                      TableCase{"sleeping_8", Kind::Sleeping, 8}, TableCase{"joining_2", Kind::Joining, 2},
                      TableCase{"joining_4", Kind::Joining, 4}, TableCase{"joining_8", Kind::Joining, 8},
                      TableCase{"working_2", Kind::Working, 2}, TableCase{"working_4", Kind::Working, 4},
                      TableCase{"working_8", Kind::Working, 8}),
    [](const auto& info) { return std::string(info.param.name); });

// The run with the tunable set must really be without the processor area.
TEST(ThreadsWithoutRseq, TheTunableSwitchesTheAreaOff)
{
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (!tunables || !std::strstr(tunables, "glibc.pthread.rseq=0"))
        GTEST_SKIP() << "runs only with GLIBC_TUNABLES=glibc.pthread.rseq=0";
    EXPECT_EQ(__rseq_size, 0u);
}

}  // namespace
