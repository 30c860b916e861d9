// The hooks' lock under load: eight threads call hooks at once, one of them the thread that
// started measuring. A lost update of the shared records would show in the counts and times.
#include "profiler/testsupport/ProfilerTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace tempratest;
using tempra::g;

namespace {

constexpr int kThreads = 7;
constexpr int kCalls = 20000;

void calls(int n, int count)
{
    for (int i = 0; i < count; ++i) {
        enter(n, 100);
        leave(n, 110);  // 10 cycles of own time each
    }
}

TEST(HookLock, NoUpdateIsLostWhenThreadsCallAtOnce)
{
    Host host({"THREADS=1"}, {"1,U-Shared", "2,U-Owner"});
    host.start();
    calls(2, 100);
    std::atomic<bool> go{false};
    std::vector<std::thread> others;
    for (int t = 0; t < kThreads; ++t)
        others.emplace_back([&] {
            while (!go)
                std::this_thread::yield();
            calls(1, kCalls);
        });
    go = true;
    calls(1, kCalls);
    for (auto& t : others)
        t.join();
    calls(2, 100);
    EXPECT_EQ(g.records[1].calls, (kThreads + 1) * kCalls);
    EXPECT_EQ(g.records[1].own, 10 * (kThreads + 1) * kCalls);
    EXPECT_EQ(g.records[2].calls, 200);
    EXPECT_EQ(g.records[2].own, 2000);
}

}  // namespace
