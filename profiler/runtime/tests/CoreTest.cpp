// The hooks driven with made-up counter values: own and children times, calls, recursion,
// inherited groups, deactivation, the counting pause and the corrections.
#include "profiler/testsupport/ProfilerTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace tempratest;
using tempra::g;

namespace {

constexpr uint32_t kSaved = 0x10000;  // the register-saving variant of a procedure number

struct Op {
    char kind;  // E enter, X exit, L clear results, O measuring off, A measuring on
    int n = 0;
    int64_t t = 0;
    int object = 0;  // 0 = nil, else a made-up object
};

struct Figures {
    int n;
    int64_t own, children, calls;
};

struct Corrections {
    int32_t startEnter = 0, startExit = 0, stopExit = 0;
    int32_t assStop = 0, assStartEnter = 0, assStartExit = 0;
};

struct Scenario {
    const char* name;
    std::vector<Op> ops;
    std::vector<Figures> expected;
    Corrections corrections{};
    std::vector<int> deactivated{};
};

Op E(int n, int64_t t, int object = 0) { return {'E', n, t, object}; }
Op X(int n, int64_t t) { return {'X', n, t, 0}; }
Op E2(uint32_t n, int64_t t) { return {'E', static_cast<int>(n), t, 0}; }
Op X2(uint32_t n, int64_t t) { return {'X', static_cast<int>(n), t, 0}; }
Op Do(char kind) { return {kind, 0, 0, 0}; }

int objects[3];

void run(const std::vector<Op>& ops)
{
    for (const Op& op : ops) {
        switch (op.kind) {
        case 'E': enter(op.n, op.t, op.object ? &objects[op.object] : nullptr); break;
        case 'X': leave(op.n, op.t); break;
        case 'L': ProfResultatLoeschen(); break;
        case 'O': ProfDeActivate(); break;
        case 'A': ProfActivate(); break;
        }
    }
}

const std::vector<std::string> kCoreList = {"1,U-P1", "2,U-P2", "3,U-TA.Create", "7,U-TB.Create", "8,U-TB.Free"};

class CoreScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(CoreScenario, RecordsTimesAndCalls)
{
    const Scenario& s = GetParam();
    Host host({"INHERITED=1"}, kCoreList);
    host.start();
    ProfSetStartKorrEnter(s.corrections.startEnter);
    ProfSetStartKorrExit(s.corrections.startExit);
    ProfSetStopKorrExit(s.corrections.stopExit);
    ProfSetAssKorr(s.corrections.assStop, s.corrections.assStartEnter, s.corrections.assStartExit);
    for (int n : s.deactivated)
        g.records[n].deactivated = true;
    run(s.ops);
    for (const Figures& f : s.expected) {
        SCOPED_TRACE("procedure " + std::to_string(f.n));
        EXPECT_EQ(g.records[f.n].own, f.own);
        EXPECT_EQ(g.records[f.n].children, f.children);
        EXPECT_EQ(g.records[f.n].calls, f.calls);
        EXPECT_EQ(ProfGetSingleRuntime(f.n), f.own);
    }
}

const Scenario kScenarios[] = {
    {"single", {E(1, 100), X(1, 150)}, {{1, 50, 0, 1}}},
    {"nested", {E(1, 0), E(2, 10), X(2, 40), X(1, 50)}, {{1, 20, 30, 1}, {2, 30, 0, 1}}},
    {"sequence_of_children",
     {E(1, 0), E(2, 10), X(2, 20), E(2, 25), X(2, 45), X(1, 50)},
     {{1, 20, 30, 1}, {2, 30, 0, 2}}},
    // The outermost call of a recursion carries the whole time once; all calls are counted.
    {"direct_recursion", {E(1, 0), E(1, 10), E(1, 20), X(1, 30), X(1, 40), X(1, 50)}, {{1, 50, 0, 3}}},
    {"recursion_below_a_caller",
     {E(2, 0), E(1, 10), E(1, 20), X(1, 30), X(1, 40), X(2, 50)},
     {{2, 20, 30, 1}, {1, 30, 0, 2}}},
    // A deactivated procedure's time goes to its caller; its calls are not counted.
    {"deactivated_child", {E(1, 0), E(2, 10), X(2, 40), X(1, 50)}, {{1, 50, 0, 1}, {2, 0, 0, 0}}, {}, {2}},
    // An inherited call of the same object is merged into the overriding method.
    {"inherited_same_object", {E(7, 0, 1), E(3, 10, 1), X(3, 30), X(7, 40)}, {{7, 40, 0, 1}, {3, 0, 0, 1}}},
    {"inherited_other_object", {E(7, 0, 1), E(3, 10, 2), X(3, 30), X(7, 40)}, {{7, 20, 20, 1}, {3, 20, 0, 1}}},
    {"other_method_of_the_class", {E(7, 0, 1), E(8, 10, 1), X(8, 30), X(7, 40)}, {{7, 20, 20, 1}, {8, 20, 0, 1}}},
    // An exit that does not match the top abandons the stack; the next entry starts afresh.
    {"mismatched_exit",
     {E(1, 0), E(2, 10), X(3, 20), E(1, 100), X(1, 110)},
     {{1, 10, 0, 2}, {2, 0, 0, 1}, {3, 0, 0, 0}}},
    {"exit_on_empty_stack", {X(1, 10), E(2, 20), X(2, 30)}, {{1, 0, 0, 0}, {2, 10, 0, 1}}},
    {"measuring_off", {Do('O'), E(1, 0), X(1, 50), Do('A'), E(2, 60), X(2, 70)}, {{1, 0, 0, 0}, {2, 10, 0, 1}}},
    // The pause: its record stays empty and nothing run inside it counts as children time.
    {"counting_pause",
     {E(1, 0), E(10001, 10), E(2, 20), X(2, 50), X(10001, 60), X(1, 100)},
     {{1, 50, 0, 1}, {2, 30, 0, 1}, {10001, 0, 0, 1}}},
    {"pause_inside_a_child",
     {E(1, 0), E(2, 10), E(10001, 20), X(10001, 70), X(2, 80), X(1, 90)},
     {{1, 20, 20, 1}, {2, 20, 0, 1}}},
    // Corrections: the preloads start the slices later, the stop correction ends them earlier.
    {"corrections_on_a_single_call", {E(1, 0), X(1, 50)}, {{1, 42, 0, 1}}, {5, 2, 3}},
    {"corrections_around_a_child", {E(1, 0), E(2, 10), X(2, 40), X(1, 50)}, {{1, 10, 22, 1}, {2, 22, 0, 1}}, {5, 2, 3}},
    {"negative_slice_recorded_as_zero", {E(1, 0), X(1, 50)}, {{1, 0, 0, 1}}, {100, 0, 0}},
    {"register_saving_variant",
     {E2(1 | kSaved, 0), E2(2 | kSaved, 10), X2(2 | kSaved, 40), X2(1 | kSaved, 50)},
     {{1, 7, 22, 1}, {2, 22, 0, 1}},
     {100, 100, 100, 3, 5, 2}},
    {"register_saving_child_of_plain",
     {E(1, 0), E2(2 | kSaved, 10), X2(2 | kSaved, 40), X(1, 50)},
     {{1, 19, 29, 1}, {2, 29, 0, 1}},
     {0, 0, 0, 1, 0, 0}},
    // Out-of-range numbers are refused: nothing recorded, the caller keeps the time.
    {"numbers_out_of_range", {E(1, 0), E(-1, 10), X(-1, 20), E(10002, 20), X(10002, 30), X(1, 40)}, {{1, 40, 0, 1}}},
    // Calls open while the results are cleared leave no trace; later calls count normally.
    {"results_cleared_while_open",
     {E(1, 0), E(2, 5), Do('L'), X(2, 10), X(1, 20), E(1, 30), X(1, 40)},
     {{1, 10, 0, 1}, {2, 0, 0, 0}}},
    // A stack emptied by an abandoned exit or by measuring off takes its recursion counts
    // with it: later calls of those procedures are not taken for recursion.
    {"recursion_counts_go_with_an_abandoned_stack",
     {E(1, 0), E(2, 5), X(3, 6), E(2, 10), E(1, 20), X(1, 30), X(2, 40)},
     {{1, 10, 0, 2}, {2, 20, 10, 2}}},
    {"recursion_counts_go_with_measuring_off",
     {E(1, 0), E(2, 5), Do('O'), Do('A'), E(2, 10), E(1, 20), X(1, 30), X(2, 40)},
     {{1, 10, 0, 2}, {2, 20, 10, 2}}},
};

INSTANTIATE_TEST_SUITE_P(Hooks, CoreScenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

class Core : public ::testing::Test {
protected:
    Host host_{{}, kCoreList};
    void SetUp() override { host_.start(); }
};

TEST_F(Core, HooksReturnTheFrameToCompleteOrAHarmlessSlot)
{
    ProfStop(0);
    int64_t* start = ProfEnter(nullptr, 1);
    EXPECT_EQ(start, &g.slots[0].frames[1].start);
    *start += 10;
    EXPECT_EQ(ProfGetEntryTime(1), 10);
    int64_t* resume = ProfExit(30, 1);
    EXPECT_EQ(resume, &g.slots[0].frames[0].start);
    EXPECT_EQ(ProfGetStopAct(), 30);
    EXPECT_EQ(g.slots[0].frames[0].number, -1);  // the root after its stack emptied

    // Inactive, empty or refused: an address outside every table, written without effect.
    ProfDeActivate();
    int64_t* dummy = ProfEnter(nullptr, 1);
    auto* inside = reinterpret_cast<char*>(dummy);
    EXPECT_TRUE(inside < reinterpret_cast<char*>(&g) || inside >= reinterpret_cast<char*>(&g + 1));
    *dummy += 5;
    EXPECT_EQ(ProfExit(1, 1), dummy);
    ProfActivate();
    EXPECT_EQ(ProfExit(1, 1), dummy);
    EXPECT_EQ(ProfEnter(nullptr, 20000), dummy);
}

TEST_F(Core, GettersAndSettersKeepToTheTables)
{
    enter(1, 0);
    leave(1, 70);
    ProfResetSingleRuntime(1);
    EXPECT_EQ(ProfGetSingleRuntime(1), 0);
    EXPECT_EQ(g.records[1].calls, 1);  // calls stay
    EXPECT_EQ(ProfGetSingleRuntime(-1), 0);
    EXPECT_EQ(ProfGetSingleRuntime(10002), 0);
    ProfResetSingleRuntime(10002);
    EXPECT_EQ(ProfGetEntryTime(1202), 0);
    EXPECT_EQ(ProfGetEntryTime(-1), 0);
    // Negative corrections would be read as 4 billion cycles by the preloads.
    ProfSetStartKorrEnter(-7);
    ProfSetStopKorrExit(-1);
    ProfSetStartKorrExit(-2);
    ProfSetAssKorr(-1, -2, -3);
    ProfSetThreadKorr(-4, -5);
    EXPECT_EQ(g.startKorrEnter + g.stopKorrExit + g.startKorrExit, 0);
    EXPECT_EQ(g.assKorrStop + g.assKorrStartEnter + g.assKorrStartExit, 0);
    EXPECT_EQ(g.threadKorrEnter + g.threadKorrExit, 0);
}

TEST_F(Core, DepthLimitAllowsTheLastFrame)
{
    for (int d = 1; d <= 1199; ++d)
        enter(1, d);
    EXPECT_EQ(tempra::depthOf(0), 1199);
    for (int d = 1199; d >= 1; --d)
        leave(1, 2000 + (1199 - d));
    EXPECT_EQ(tempra::depthOf(0), 0);
    EXPECT_EQ(g.records[1].calls, 1199);
}

// Processors as each thread reports them: -1, not known.
thread_local int processor = -1;
int fakeCpu() { return processor; }

struct ProcessorCase {
    const char* name;
    int mine, other;  // the processors of the thread with the open call and of the other
    bool joins;       // the thread with the open call waits in a join, else stays ready to run
    int64_t own;
};

class OtherThreadsHooks : public ::testing::TestWithParam<ProcessorCase> {};

// Another thread's hook costs an open call something only when it kept that call's thread
// from running: on the same processor, while the thread was ready to run. A thread waiting in
// a join loses nothing, nor one running on another processor at the same time.
TEST_P(OtherThreadsHooks, AreTakenOutOfOpenCallsTheyHeldUpOnly)
{
    const ProcessorCase& c = GetParam();
    tempra::testing::setCpuSource(fakeCpu);
    processor = c.mine;
    Host host({"THREADS=1"}, kCoreList);
    host.start();
    ProfSetThreadKorr(3, 4);
    enter(1, 0);
    std::atomic<bool> done{false};
    std::thread other([&] {
        processor = c.other;
        if (c.joins)  // the joining thread is surely waiting by the time the hooks run
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        enter(2, 10);
        leave(2, 20);
        done = true;
    });
    if (c.joins)
        other.join();
    while (!done.load())
        ;
    leave(1, 50);
    if (other.joinable())
        other.join();
    tempra::testing::setCpuSource(nullptr);
    processor = -1;
    EXPECT_EQ(g.records[1].own, c.own);
    EXPECT_EQ(g.records[2].own, 10);
    EXPECT_EQ(g.records[2].calls, 1);
}

INSTANTIATE_TEST_SUITE_P(
    CoreThreads, OtherThreadsHooks,
    ::testing::Values(ProcessorCase{"same", 2, 2, false, 43},  // less one entry (3) and one exit (4)
                      ProcessorCase{"same_joining", 2, 2, true, 50}, ProcessorCase{"other", 2, 5, false, 50},
                      ProcessorCase{"neither_known", -1, -1, false, 43},
                      ProcessorCase{"other_not_known", 2, -1, false, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CoreThreads, EachThreadHasItsOwnStack)
{
    Host host({"THREADS=1"}, kCoreList);
    host.start();
    enter(1, 0);
    std::thread([] {
        enter(1, 100);  // not a recursion: another thread's stack
        enter(2, 110);
        leave(2, 130);
        leave(1, 140);
    }).join();
    leave(1, 50);
    EXPECT_EQ(g.records[1].calls, 2);
    EXPECT_EQ(g.records[1].own, 50 + 20);
    EXPECT_EQ(g.records[2].own, 20);
    EXPECT_NE(g.threadIds[1], 0u);
}

TEST(CoreThreads, ExitOfAThreadWithoutSlotTouchesNoOtherStack)
{
    Host host({"THREADS=1"}, kCoreList);
    host.start();
    std::vector<std::thread> holders;
    // Fill all 32 slots; slot 0 is the test thread's own.
    enter(1, 0);
    std::atomic<int> ready{0};
    std::atomic<bool> release{false};
    for (int i = 1; i < 32; ++i)
        holders.emplace_back([&] {
            enter(1, 0);
            ++ready;
            while (!release)
                std::this_thread::yield();
            leave(1, 10);
        });
    while (ready < 31)
        std::this_thread::yield();
    std::thread([] { leave(1, 5); }).join();  // this thread never entered: it owns no slot
    for (int s = 0; s < 32; ++s)
        EXPECT_EQ(tempra::depthOf(s), 1) << "slot " << s;
    release = true;
    for (auto& t : holders)
        t.join();
    leave(1, 20);
    EXPECT_EQ(g.records[1].calls, 32);
}

TEST(CoreThreads, ANewThreadTakesOverASlotWithAnEmptyStack)
{
    Host host({"THREADS=1"}, kCoreList);
    host.start();
    std::vector<std::thread> done;
    for (int i = 1; i < 32; ++i)
        std::thread([] {
            enter(1, 0);
            leave(1, 1);
        }).join();
    for (int s = 0; s < 32; ++s)
        EXPECT_NE(g.threadIds[s], 0u);
    uint32_t id = 0;
    std::thread([&] {
        enter(2, 0);
        id = tempra::currentThreadId();
        leave(2, 10);
    }).join();
    EXPECT_EQ(g.threadIds[0], id);  // the first slot whose stack was empty
    EXPECT_EQ(g.records[2].own, 10);
}

TEST(CoreThreads, LockIsNotKeptWhenMeasuringStopsBetweenStopAndEnter)
{
    Host host({"THREADS=1"}, kCoreList);
    host.start();
    ProfStop(0);
    ProfDeActivate();
    *ProfEnter(nullptr, 1) += 0;  // inactive: must release what ProfStop took
    ProfActivate();
    std::thread([] {
        enter(2, 0);
        leave(2, 10);
    }).join();  // would block for ever on a kept lock
    EXPECT_EQ(g.records[2].calls, 1);
}

TEST(CoreThreads, LockIsNotKeptWhenThreadsModeEndsBetweenStopAndEnter)
{
    Host host({"THREADS=1"}, kCoreList);
    host.start();
    ProfStop(0);  // takes the lock; its ProfEnter comes after a restart without THREADS
    host.dir.write("PROFILE.INI", "[PROFILER]\r\nTHREADS=0\r\n");
    host.start();
    enter(1, 0);
    leave(1, 10);
    host.dir.write("PROFILE.INI", "[PROFILER]\r\nTHREADS=1\r\n");
    host.start();
    std::thread([] {
        enter(2, 0);
        leave(2, 10);
    }).join();                         // would block for ever on a kept lock
    EXPECT_EQ(g.records[1].calls, 0);  // the restart cleared the results
    EXPECT_EQ(g.records[2].calls, 1);
}

}  // namespace
