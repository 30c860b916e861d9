// The clock measurement against injected tick and counter sources, the calibration window,
// the counting pause and the message pump.
#include "profiler/testsupport/ProfilerTestSupport.h"

#include <gtest/gtest.h>

using namespace tempratest;
using tempra::g;

namespace {

// A fake machine: the millisecond tick advances every third read; the counter runs at
// `megahertz`, and the second reading carries the 16 cycles the measurement subtracts.
uint64_t reads = 0;
double megahertz = 0;
int counterReads = 0;
uint64_t fakeTicks() { return 1000 + ++reads / 3; }
uint64_t fakeCounter()
{
    const double base = static_cast<double>(1000 + reads / 3) * megahertz * 1000.0;
    return static_cast<uint64_t>(base) + (counterReads++ % 2 == 1 ? 16 : 0);
}

uint64_t counterValue = 0;
uint64_t settableCounter() { return counterValue; }

class Clock : public ::testing::Test {
protected:
    void TearDown() override
    {
        tempra::testing::setTickSource(nullptr);
        tempra::testing::setCounterSource(nullptr);
        g.displayClock = 0;
        RegisterApplication(nullptr, nullptr, nullptr, nullptr);
    }
};

struct SnapCase {
    double measured;
    int32_t shown;
};

class ClockSnap : public Clock, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(ClockSnap, MeasuredClockSnapsToTheTableWithinThree)
{
    Host host({}, {"1,U-A"});
    host.start(false);
    reads = 0;
    counterReads = 0;
    megahertz = GetParam().measured;
    tempra::testing::setTickSource(fakeTicks);
    tempra::testing::setCounterSource(fakeCounter);
    ProfOpenCalcQPCTime();
    ProfCloseCalcQPCTime();
    EXPECT_EQ(GetMHZ(), GetParam().shown);
    EXPECT_EQ(reads / 3, 68u);  // the tick changed 2 times to synchronise and 66 measured
}

INSTANTIATE_TEST_SUITE_P(Clock, ClockSnap,
                         ::testing::Values(SnapCase{398, 400}, SnapCase{397, 397}, SnapCase{35, 33},
                                           SnapCase{1000, 1000}, SnapCase{2096, 2096}, SnapCase{531, 533}));

TEST_F(Clock, SnapTable)
{
    EXPECT_EQ(tempra::snapClock(398), 400);
    EXPECT_EQ(tempra::snapClock(402.9), 400);
    EXPECT_EQ(tempra::snapClock(403), 403);
    EXPECT_EQ(tempra::snapClock(30.1), 33);
}

TEST_F(Clock, CyclesOptionKeepsTheMeasuredClock)
{
    Host host({"CYCLES=1"}, {"1,U-A"});
    host.start(false);
    reads = counterReads = 0;
    megahertz = 398;
    tempra::testing::setTickSource(fakeTicks);
    tempra::testing::setCounterSource(fakeCounter);
    ProfOpenCalcQPCTime();
    ProfCloseCalcQPCTime();
    EXPECT_EQ(GetMHZ(), 400);
    EXPECT_EQ(g.divisor, 1.0);
    EXPECT_EQ(tempra::formatTime(1234), "         1234");
}

TEST_F(Clock, WindowMeasuresInSlotZeroAndLeavesMeasuringOff)
{
    Host host({"THREADS=1"}, {"1,U-A"});
    host.start(false);
    ProfSetStartKorrEnter(5);
    ProfSetAssKorr(1, 2, 3);
    reads = counterReads = 0;
    megahertz = 100;
    tempra::testing::setTickSource(fakeTicks);
    tempra::testing::setCounterSource(fakeCounter);
    ProfOpenCalcQPCTime();
    EXPECT_TRUE(ProfIstAktiv());
    EXPECT_EQ(g.startKorrEnter, 0);  // the plain corrections are measured anew
    EXPECT_EQ(g.assKorrStop, 1);     // the others stay
    EXPECT_EQ(g.threadIds[0], tempra::currentThreadId());
    enter(1, 0);
    EXPECT_EQ(tempra::depthOf(0), 1);
    ProfCloseCalcQPCTime();
    EXPECT_FALSE(ProfIstAktiv());
    EXPECT_EQ(tempra::depthOf(0), 0);
    EXPECT_TRUE(g.threads);
}

TEST_F(Clock, PauseTakesItsTimeOutOfTheCaller)
{
    Host host({}, {"1,U-A"});
    host.start();
    tempra::testing::setCounterSource(settableCounter);
    enter(1, 0);
    counterValue = 10;
    StopCounting();  // the caller's slice ends 3 cycles before the reading
    EXPECT_EQ(tempra::depthOf(0), 2);
    counterValue = 50;
    ContinueCounting();
    leave(1, 60);
    EXPECT_EQ(g.records[1].own, 7 + 10);
    EXPECT_EQ(g.records[1].children, 0);
    EXPECT_EQ(g.records[10001].own, 0);
}

uint64_t steppingCounter()
{
    counterValue += 100;
    return counterValue;
}

TEST_F(Clock, PauseFollowsTheHookContractInItsOrder)
{
    Host host({}, {"1,U-A"});
    host.start();
    enter(1, 0);
    counterValue = 1000;
    tempra::testing::setCounterSource(steppingCounter);
    StopCounting();      // reads 1100 (the caller's slice ends 3 before) and 1200
    ContinueCounting();  // reads 1300 for the exit, then 1400: the caller resumes there
    tempra::testing::setCounterSource(nullptr);
    leave(1, 1500);
    EXPECT_EQ(g.records[1].own, 1097 + 100);
    EXPECT_EQ(g.records[10001].own, 0);
}

TEST_F(Clock, PauseDoesNothingWhileMeasuringIsOff)
{
    Host host({}, {"1,U-A"});
    host.start(false);
    StopCounting();
    ContinueCounting();
    EXPECT_EQ(g.records[10001].calls, 0);
    EXPECT_EQ(tempra::depthOf(0), 0);
}

int handled = 0;
int processed = 0;
int depthSeen = 0;
void handleOne(void* object)
{
    handled += *static_cast<int*>(object);
    depthSeen = tempra::depthOf(0);
}
void processAll(void* object) { processed += *static_cast<int*>(object); }

TEST_F(Clock, MessagePumpRunsTheRegisteredMethodsInsideAPause)
{
    Host host({}, {"1,U-A"});
    host.start();
    int one = 1, ten = 10;
    handled = processed = depthSeen = 0;
    enter(1, 0);
    HandleMessage();  // nothing registered: only the pause
    EXPECT_EQ(handled, 0);
    RegisterApplication(handleOne, &one, processAll, &ten);
    HandleMessage();
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(depthSeen, 2);  // inside the pause pseudo-procedure
    ProcessMessages();
    EXPECT_EQ(processed, 10);
    EXPECT_EQ(tempra::depthOf(0), 1);
    EXPECT_EQ(g.records[10001].calls, 3);
    // A code address below 64 KiB counts as no method.
    RegisterApplication(reinterpret_cast<TempraMethodCode>(0x1234), &one, nullptr, nullptr);
    HandleMessage();
    ProcessMessages();
    EXPECT_EQ(handled, 1);
}

}  // namespace
