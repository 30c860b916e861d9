// The stops: each ends the host program with the message on standard error and a non-zero
// exit code. Death tests re-run the test in a fresh process (the "threadsafe" style), so a
// stop never runs the parent's exit handlers.
#include "profiler/testsupport/ProfilerTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

using namespace tempratest;
using tempra::g;

namespace {

class Stop : public ::testing::Test {
protected:
    // GoogleTest restores its flags after each test, so the style is set again before every one.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Matches a normal exit with exactly this code; a child killed by a signal does not match.
const auto kStopped = ::testing::ExitedWithCode(tempra::kStopExitCode);

TEST_F(Stop, The1200thNestedCall)
{
    Host host({}, {"1,U-A"});
    host.start();
    // The re-run child repeats these calls too, so it reaches the death statement with 1199 calls
    // open, one below the limit. The depth doubles as the clock value, so time rises with each
    // call.
    for (int d = 1; d <= 1199; ++d)
        enter(1, d);
    EXPECT_EXIT(enter(1, 1200), kStopped, "^Tempra 6\\.4: Stack overflow \\(Max\\. stackdepth is 1200\\)\n$");
}

TEST_F(Stop, The1200thNestedCallInThreadsModeLeavesTheLock)
{
    Host host({"THREADS=1"}, {"1,U-A"});
    host.start();
    for (int d = 1; d <= 1199; ++d)
        enter(1, d);
    // The block runs in the child alone, so the parent registers no exit handler. The pattern also
    // fixes the order: the message comes out before the handlers run.
    EXPECT_EXIT(
        {
            std::atexit([] {
                // The exit handlers may still profile: the lock must be free.
                leave(1, 0);
                // Reached only if the leave above returned instead of waiting for the lock.
                std::fputs("lock free\n", stderr);
            });
            enter(1, 1200);
        },
        kStopped, "Stack overflow \\(Max\\. stackdepth is 1200\\)\nlock free\n");
}

// Fills all 32 slots with open calls (slot 0: this thread), then lets `late` more threads
// enter at once. The exit handlers take their time, as real ones may: time enough for other
// threads to stop too.
void overTheThreadLimit(int late)
{
    std::atexit([] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
    // Static, so the captureless lambdas can use them and they outlast this call for the detached
    // threads.
    static std::atomic<int> ready{0};
    static std::atomic<bool> go{false};
    enter(1, 0);
    for (int i = 1; i < 32; ++i)
        std::thread([] {
            enter(1, 0);
            ++ready;
            // The thread stays alive with its call open, so its slot remains taken; detached, it
            // is ended by the process exit.
            for (;;)
                std::this_thread::sleep_for(std::chrono::seconds(1));
        }).detach();
    // 31 threads plus this one make 32, so each late thread is certain to find the slots full.
    while (ready < 31)
        std::this_thread::yield();
    std::vector<std::thread> threads;
    for (int i = 0; i < late; ++i)
        threads.emplace_back([] {
            while (!go)
                std::this_thread::yield();
            enter(1, 0);
        });
    go = true;
    // Keeps this thread from returning while a late one stops the program; a statement that
    // returns fails the death test.
    for (auto& t : threads)
        t.join();
}

class ThreadLimit : public Stop, public ::testing::WithParamInterface<int> {};

// With 8 late threads several can pass the limit during the slow exit; the anchored pattern
// accepts the message a single time.
TEST_P(ThreadLimit, StopsTheProgramOnceWithItsMessage)
{
    Host host({"THREADS=1"}, {"1,U-A"});
    host.start();
    EXPECT_EXIT(overTheThreadLimit(GetParam()), kStopped, "^Tempra - ERROR: Too many threads \\(Max\\. is 32\\)\n$");
}

INSTANTIATE_TEST_SUITE_P(Stop, ThreadLimit, ::testing::Values(1, 8),
                         [](const auto& info) { return std::to_string(info.param) + "_threads_more"; });

TEST_F(Stop, PostMortemStackDepth)
{
    Host host({"PMR=1"}, {"1,U-A"});
    host.start(false);
    for (int d = 1; d <= 1199; ++d)
        PomoEnter(1);
    // Same limit as for profiled calls, but this message has its own prefix.
    EXPECT_EXIT(PomoEnter(1), kStopped, "^Tempra - ERROR: Stack overflow \\(Max\\. stackdepth is 1200\\)\n$");
}

TEST_F(Stop, PostMortemOutsideAHandlerStopsAfterTheReview)
{
    Host host({"PMR=1"}, {"1,U-A"});
    host.start(false);
    PomoEnter(1);
    // No exception is being handled here, so there is none to pass on and the program ends.
    EXPECT_EXIT(PomoExce(), kStopped, "^RoraRevi: Stopping because of EXCEPTION, see .*/host\\.PMR\n$");
}

TEST_F(Stop, PostMortemStopsAlsoWithoutItsReviewFile)
{
    Host host({"PMR=1"}, {"1,U-A"});
    host.start(false);
    // Removed after the start, so the file is gone only when the post mortem needs it.
    std::filesystem::remove(host.dir / "host.PMR");
    PomoEnter(1);
    EXPECT_EXIT(PomoExce(), kStopped, "^RoraRevi: Stopping because of EXCEPTION");
}

TEST_F(Stop, SecondPostMortemOutsideAHandlerStillStops)
{
    Host host({"PMR=1"}, {"1,U-A"});
    host.start(false);
    try {
        throw 1;
    } catch (...) {
        // Inside a handler the call rethrows the current exception, here the int, and the program
        // goes on.
        EXPECT_THROW(PomoExce(), int);
    }
    EXPECT_EXIT(PomoExce(), kStopped, "^RoraRevi: Stopping because of EXCEPTION");
}

struct StartCase {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> list;
    const char* folderInPlaceOf;  // a folder where a file is expected, or nullptr
    const char* message;
};

class StartStop : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartStop, EndsTheProgram)
{
    // This suite does not derive from Stop, so it sets the style itself.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const StartCase& c = GetParam();
    Host host(c.options, c.list);
    if (c.folderInPlaceOf) {
        // The host may already have written a file of this name, and a folder cannot be created
        // over it.
        std::filesystem::remove(host.dir / c.folderInPlaceOf);
        std::filesystem::create_directory(host.dir / c.folderInPlaceOf);
    }
    // Outside the death statement: this step must succeed, and the stop must come from the second
    // one.
    ProfGlobalInit1();
    EXPECT_EXIT(ProfGlobalInit2(), kStopped, c.message);
}

// 10001 and 10002 differ in the capital P of their messages. 70000 cut to 16 bits would be 4464, a
// number within range, so that case shows the full value is checked.
const StartCase kStartCases[] = {
    {"list_missing", {}, {}, "PROFLST.ASC", "^Tempra - ERROR at file access: /.*/PROFLST\\.ASC\n$"},
    {"number_10001", {}, {"1,U-A", "10001,U-B"}, nullptr, "^Tempra - ERROR: Too many Procedures\n$"},
    {"number_10002", {}, {"10002,U-B"}, nullptr, "^Tempra - ERROR: Too many procedures\n$"},
    {"number_beyond_16_bits", {}, {"70000,U-B"}, nullptr, "^Tempra - ERROR: Too many procedures\n$"},
    {"deactivation_list_unreadable",
     {"DEACTIVATE=1"},
     {"1,U-A"},
     "host.SWO",
     "^Tempra - ERROR at file access: /.*/host\\.SWO\n$"},
    {"review_file_not_created", {"PMR=1"}, {"1,U-A"}, "host.PMR", "^Tempra - ERROR at file access: /.*/host\\.PMR\n$"},
};

INSTANTIATE_TEST_SUITE_P(Stop, StartStop, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
