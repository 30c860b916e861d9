// The calibration driven by made-up counter readings against the runtime's hooks, and the
// library's link to Tempracore.
#include "profiler/calibration/ProfAdj.h"
#include "profiler/testsupport/ProfilerTestSupport.h"

#include "platform/testsupport/RunProgram.h"
#include "platform/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

using namespace tempratest;
using tempra::g;

// The counter the calibration reads in this test program: `step` cycles per reading, a jump
// of `slowBy` at reading `slowAt`, and `earlyStep` for the first `earlyReads` readings. With a
// `quantum`, a reading shows the time rounded down to a multiple of it, as a counter that moves
// in steps does, and each reading costs `step` give or take `jitter` (a fixed pseudo-random row).
namespace fake {
int64_t now = 1000000000;
int64_t step = 10;
int64_t earlyStep = 10;
uint64_t earlyReads = 0;
uint64_t reads = 0;
uint64_t slowAt = 0;
int64_t slowBy = 0;
int64_t quantum = 1;
int64_t jitter = 0;
uint32_t seed = 1;
void reset(int64_t s)
{
    now = 1000000000;
    step = earlyStep = s;
    earlyReads = reads = slowAt = 0;
    slowBy = jitter = 0;
    quantum = 1;
    seed = 1;
}
}  // namespace fake

uint64_t fakeCounter()
{
    ++fake::reads;
    fake::now += fake::reads <= fake::earlyReads ? fake::earlyStep : fake::step;
    if (fake::jitter > 0) {
        fake::seed = fake::seed * 1103515245u + 12345u;
        fake::now += static_cast<int64_t>(fake::seed >> 16) % (2 * fake::jitter + 1) - fake::jitter;
    }
    if (fake::reads == fake::slowAt)
        fake::now += fake::slowBy;
    return static_cast<uint64_t>(fake::now - fake::now % fake::quantum);
}

namespace {

struct Minimum {
    int64_t a, b, result;
};

TEST(Calibration, Min64KeepsTheSmallestNonNegative)
{
    const Minimum cases[] = {{5, 7, 5}, {9, 7, 7}, {-3, 7, 7}, {7, 7, 7}, {0, 7, 0}, {-1, -2, -2}};
    for (const Minimum& c : cases)
        EXPECT_EQ(temprazero::Min64(c.a, c.b), c.result) << c.a << ", " << c.b;
}

struct Plain {
    int64_t startEnter, stopExit, startExit, threadEnter, threadExit;
    bool operator==(const Plain&) const = default;
};

Plain calibrate()
{
    CalcQPCTime();
    return {g.startKorrEnter, g.stopKorrExit, g.startKorrExit, g.threadKorrEnter, g.threadKorrExit};
}

class Calibrate : public ::testing::Test {
protected:
    Host host_{{}, {"1,U-A"}};
    void SetUp() override
    {
        host_.start(false);
        // The clock measurement reads the runtime's own counter: a fast fake one.
        tempra::testing::setCounterSource(fakeCounter);
        tempra::testing::setTickSource(+[]() -> uint64_t { return fake::reads++; });
    }
    void TearDown() override
    {
        tempra::testing::setCounterSource(nullptr);
        tempra::testing::setTickSource(nullptr);
        tempra::testing::setCpuSource(nullptr);
    }
};

TEST_F(Calibrate, EachCorrectionIsTheCostOfItsPathInReadings)
{
    fake::reset(10);
    const Plain p = calibrate();
    // Entry: the reading in the body is one step after the reading that started the time.
    EXPECT_EQ(p.startEnter, 10);
    // With that removed, an empty probe measures no time.
    EXPECT_EQ(p.stopExit, 0);
    EXPECT_FALSE(ProfIstAktiv());
    EXPECT_EQ(tempra::depthOf(0), 0);
    EXPECT_GT(g.records[9].calls, 0);  // the calibration's own procedure, cleared by ProfGlobalInit2
    ProfGlobalInit2();
    EXPECT_EQ(g.records[9].calls, 0);
}

TEST_F(Calibrate, TheSmallestRunCountsNotTheLast)
{
    fake::reset(10);
    fake::earlyStep = 7;
    fake::earlyReads = 300;  // within the first measurement's runs, then slower readings
    EXPECT_EQ(calibrate().startEnter, 7);
}

TEST_F(Calibrate, ASingleSlowRunChangesNoCorrection)
{
    fake::reset(10);
    const Plain steady = calibrate();
    for (uint64_t at : {500u, 1500u, 2500u, 4000u, 6000u}) {
        ProfGlobalInit1();
        fake::reset(10);
        fake::slowAt = at;
        fake::slowBy = 5000000;
        EXPECT_EQ(calibrate(), steady) << "slow reading " << at;
    }
}

// The hooks' own cost as the calibration leaves it in an empty procedure: the mean own time of
// `calls` calls with the full contract on the fake counter.
double emptyProcedureOwn(int calls)
{
    ProfResetSingleRuntime(1);
    for (int i = 0; i < calls; ++i) {
        ProfStop(fakeCounter());
        int64_t* start = ProfEnter(nullptr, 1);
        *start += static_cast<int64_t>(fakeCounter());
        int64_t* resume = ProfExit(fakeCounter(), 1);
        *resume += static_cast<int64_t>(fakeCounter());
    }
    return static_cast<double>(ProfGetSingleRuntime(1)) / calls;
}

struct SteppedCase {
    const char* mode;
    bool threads;
    int64_t processorQuery;  // cycles the THREADS hooks' question for the processor costs
};

// A counter that moves in steps of 20 while a reading costs 36 on average reads a reading's cost
// as 20 or 40: the smallest run is a step below the typical one, and the empty procedure kept
// 16 cycles a call. The own-time corrections are the mean of the undisturbed runs, in every
// mode; without the C library's processor area (a vDSO call of ~150 cycles) the THREADS hooks'
// question for the processor lies outside every own time and is measured into ThreadKorr.
TEST_F(Calibrate, OnACounterThatMovesInStepsAnEmptyProcedureKeepsUnderFiveCycles)
{
    const SteppedCase cases[] = {
        {"THREADS off", false, 0},
        {"THREADS on, processor from the rseq area", true, 0},
        {"THREADS on, processor from the vDSO", true, 150},
    };
    for (const SteppedCase& c : cases) {
        SCOPED_TRACE(c.mode);
        host_.dir.write("PROFILE.INI", c.threads ? "[PROFILER]\r\nTHREADS=1\r\n" : "[PROFILER]\r\n");
        host_.start(false);
        static int64_t query;
        query = c.processorQuery;
        tempra::testing::setCpuSource(+[] {
            fake::now += query;
            return 0;
        });
        fake::reset(36);
        fake::jitter = 3;
        fake::quantum = 20;
        const Plain p = calibrate();
        EXPECT_NEAR(p.startEnter, 36, 2);
        EXPECT_LE(p.stopExit, 2);
        ProfActivate();
        EXPECT_LT(emptyProcedureOwn(20000), 5.0);
        if (c.threads) {
            EXPECT_GE(p.threadEnter, c.processorQuery);
            EXPECT_GE(p.threadExit, c.processorQuery);
            EXPECT_LT(p.threadEnter, c.processorQuery + 60);
            EXPECT_LT(p.threadExit, c.processorQuery + 60);
        }
        ProfDeActivate();
    }
}

TEST_F(Calibrate, WithoutAValidRunACorrectionIsZero)
{
    fake::reset(-10);  // a counter running backwards gives only negative values
    const Plain p = calibrate();
    EXPECT_EQ(p.startEnter, 0);
    EXPECT_EQ(p.stopExit, 0);
    EXPECT_EQ(p.startExit, 0);
    EXPECT_LT(g.threadKorrEnter, 1000000);
    EXPECT_LT(g.threadKorrExit, 1000000);
}

// The dynamic symbols nm lists with `filter` (--defined-only, --undefined-only): the last word of
// each line, without the C library's own (leading "_" or a version after "@").
std::set<std::string> dynamicSymbols(const std::string& library, const std::string& filter)
{
    const auto nm = testsupport::RunProgram({"nm", "-D", filter, library}, {}, testsupport::ErrorStream::Apart);
    EXPECT_EQ(nm.exitCode, 0) << nm.err;
    std::set<std::string> out;
    std::istringstream lines(nm.out);
    for (std::string line; std::getline(lines, line);) {
        const auto start = line.find_last_of(' ');
        const std::string name = start == std::string::npos ? line : line.substr(start + 1);
        if (!name.empty() && name[0] != '_' && name.find('@') == std::string::npos)
            out.insert(name);
    }
    return out;
}

// The names the linker's version script exports ("global:" up to "local:").
std::set<std::string> exportMap(const std::string& file)
{
    std::string text = testsupport::readFile(file);
    for (std::size_t open; (open = text.find("/*")) != std::string::npos;)
        text.erase(open, text.find("*/", open) + 2 - open);
    const auto global = text.find("global:"), local = text.find("local:");
    std::istringstream names(text.substr(global + 7, local - global - 7));
    std::set<std::string> out;
    for (std::string name; std::getline(names >> std::ws, name, ';');)
        out.insert(name.substr(0, name.find_last_not_of(" \t\r\n") + 1));
    out.erase("");
    return out;
}

TEST(CalibrationLibrary, ImportsExactlyItsFourteenFunctionsFromTempracore)
{
    const std::string lib = TEMPRAZERO_FILE;
    const auto imported = dynamicSymbols(lib, "--undefined-only");
    const std::set<std::string> expected = {"ProfStop",
                                            "ProfEnter",
                                            "ProfExit",
                                            "ProfOpenCalcQPCTime",
                                            "ProfCloseCalcQPCTime",
                                            "ProfGetEntryTime",
                                            "ProfGetStopAct",
                                            "ProfGetSingleRuntime",
                                            "ProfResetSingleRuntime",
                                            "ProfSetStartKorrEnter",
                                            "ProfSetStartKorrExit",
                                            "ProfSetStopKorrExit",
                                            "ProfSetAssKorr",
                                            "ProfSetThreadKorr"};
    EXPECT_EQ(imported, expected);
    EXPECT_NE(testsupport::RunProgram({"readelf", "-d", lib}).out.find("Shared library: [libtempracore.so]"),
              std::string::npos);
    EXPECT_EQ(dynamicSymbols(lib, "--defined-only"), std::set<std::string>{"CalcQPCTime"});
}

TEST(CalibrationLibrary, TempracoreExportsExactlyItsExportMap)
{
    const auto mapped = exportMap(SUITE_SOURCE_DIR "/profiler/runtime/tempracore.map");
    EXPECT_EQ(mapped.count("ProfEnter"), 1u) << "the export map was not read";
    EXPECT_EQ(dynamicSymbols(TEMPRACORE_FILE, "--defined-only"), mapped);
}

// Tempracore's calls to its own exports (a pause wrapper to the hooks) are bound to itself and
// everything at load: nothing is resolved lazily, nor reached through the PLT, in a wrapper.
TEST(CalibrationLibrary, TempracoreBindsItsOwnCallsAtLoad)
{
    EXPECT_NE(testsupport::RunProgram({"readelf", "-d", TEMPRACORE_FILE}).out.find("BIND_NOW"), std::string::npos);
    const auto relocations = testsupport::RunProgram({"readelf", "-rW", TEMPRACORE_FILE});
    ASSERT_EQ(relocations.exitCode, 0);
    const auto exported = exportMap(SUITE_SOURCE_DIR "/profiler/runtime/tempracore.map");
    std::istringstream lines(relocations.out);
    for (std::string line; std::getline(lines, line);)
        for (const std::string& name : exported)
            EXPECT_FALSE(line.find("JUMP_SLO") != std::string::npos && line.find(" " + name + " ") != std::string::npos)
                << line;
}

}  // namespace
