// The result files of a run, written from made-up counter values: .TX2, .TXT, .SWO and the
// ASCII report, against golden files and tables of cases.
#include "profiler/testsupport/ProfilerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace tempratest;
using tempra::g;

namespace {

// Drives the hooks with invented counter values through enter and leave, lets ProfAppendResults
// write the run, and compares the files' bytes. Host supplies a directory with options and a
// procedure list. A test builds the Host, starts it, sets g.displayClock if it needs times, makes
// its calls and appends. The runtime state g and the message list are shared by the tests, so the
// fixture empties the messages before a test and zeroes the clock after it. The parameterized
// suites check time formatting and hit list length by tables, and the last test compares a whole
// report with a stored one.
class Results : public ::testing::Test {
protected:
    void SetUp() override
    {
        messages.clear();
        tempra::testing::setMessageSink(record);
    }
    // Tests that set no clock expect 0 in the .TX2 line, such as "2;0;", so a clock set by one
    // test must not stay behind.
    void TearDown() override { g.displayClock = 0; }
};

struct TimeCase {
    // Made-up counter difference; the table includes a negative one, whose sign is dropped in the
    // text.
    double cycles;
    // In cycles per microsecond: 500 cycles at 200 give 2.5 µs.
    double clock;
    // True forces cycles even though a clock is set.
    bool cycleOption;
    const char* text;
};

class TimeText : public ::testing::TestWithParam<TimeCase> {};

// Clock and cycle option are globals, so both are put back at the end. EXPECT_EQ lets the test run
// on after a mismatch, so the reset happens then too.
TEST_P(TimeText, FormatsCyclesAsTimeOrCycles)
{
    const TimeCase& c = GetParam();
    Host host;
    g.displayClock = c.clock;
    g.options.cycles = c.cycleOption;
    EXPECT_EQ(tempra::formatTime(c.cycles), c.text);
    g.displayClock = 0;
    g.options.cycles = false;
}

// The unit follows from the microseconds: 2e6 cycles at 1000 are 2000 µs and show as 2.000 ms,
// while 999 µs stay µs. Exactly 60 minutes stay minutes, and 120 minutes become 2 h. Cycle texts
// are right-aligned to 13 characters, but a value too large is capped at fifteen nines, which is
// wider than that column.
const TimeCase kTimes[] = {
    {500, 200, false, "     2.500 µS"},
    {1.5e9, 500, false, "     3.000 s "},
    {1234, 200, true, "         1234"},
    {-1234, 200, true, "         1234"},
    {1e16, 200, true, "999999999999999"},
    {2e6, 1000, false, "     2.000 ms"},
    {0, 1000, false, "     0.000 µS"},
    {999, 1, false, "   999.000 µS"},
    {120e6, 1, false, "     2.000 m "},
    {3600e6, 1, false, "    60.000 m "},
    {7200e6, 1, false, "     2.000 h "},
    // Never calibrated: no clock to divide by, the text shows cycles.
    {1234, 0, false, "         1234"},
};

INSTANTIATE_TEST_SUITE_P(Results, TimeText, ::testing::ValuesIn(kTimes));

// The names cover the ways a row is split: unit, class and method; no class, shown as ---; and no
// dash at all, shown as No Unit. Number 12 is for a procedure that is never called.
const std::vector<std::string> kResultsList = {"0,U-TA.Run", "5,U-Proc", "9,NoDash", "12,V-TB.Go"};

// Procedure 0 calls 5; then 9 alone: own 200/100/100, children of 0 100.
void threeProcedures(int64_t base = 0)
{
    enter(0, base + 0);
    enter(5, base + 100);
    leave(5, base + 200);
    leave(0, base + 300);
    enter(9, base + 400);
    leave(9, base + 500);
}

// Percentages are shares of the run's summed own time. In run 1 that is 200+100+100 = 400, so
// procedure 0 has 50.00 own and 300/400 = 75.00 with children. In run 2 the extra call of 9 makes
// it 500, which gives 40.00 and 60.00. Procedure 12 has no calls and gets no row.
TEST_F(Results, RowsOfTheCalledProceduresInNumberOrderRunAfterRun)
{
    Host host({}, kResultsList);
    host.start();
    g.displayClock = 100;
    // Set once but written with both runs. The UTF-8 ä arrives in the file as the single byte E4.
    ProfSetComment("Erster Lauf ä");
    threeProcedures();
    ProfAppendResults();
    threeProcedures(1000);
    enter(9, 2000);
    leave(9, 2100);
    ProfAppendResults();
    EXPECT_EQ(host.file("TX2"), "1;100;Erster Lauf \xE4\r\n2;100;Erster Lauf \xE4\r\n");
    EXPECT_EQ(host.file("TXT"), "1;U;TA;Run;50.00;1;200;200;300;300;75.00\r\n"
                                "1;U;---;Proc;25.00;1;100;100;100;100;25.00\r\n"
                                "1;No Unit;---;NoDash;25.00;1;100;100;100;100;25.00\r\n"
                                "2;U;TA;Run;40.00;1;200;200;300;300;60.00\r\n"
                                "2;U;---;Proc;20.00;1;100;100;100;100;20.00\r\n"
                                "2;No Unit;---;NoDash;40.00;2;100;200;100;200;40.00\r\n");
    EXPECT_TRUE(messages.empty());
    // The statistics are empty again, and every record is back at its index.
    for (int k = 0; k < tempra::kProcedureCount; ++k) {
        ASSERT_EQ(g.records[k].number, k);
        ASSERT_EQ(g.records[k].calls, 0);
    }
}

// The empty run still takes number 1, so the first lines in the files carry number 2.
TEST_F(Results, ARunWithoutCallsWritesNothingButUsesItsNumber)
{
    Host host({"ASCIIEXPORT=1"}, kResultsList);
    host.start();
    ProfAppendResults();
    EXPECT_EQ(host.file("TX2"), "");
    EXPECT_EQ(host.file("TXT"), "");
    EXPECT_EQ(host.file("BEN"), "");
    enter(5, 0);
    leave(5, 10);
    ProfAppendResults();
    EXPECT_EQ(host.file("TX2"), "2;0;\r\n");
    EXPECT_EQ(host.file("TXT"), "2;U;---;Proc;100.00;1;10;10;10;10;100.00\r\n");
}

// The summed own time is the divisor of the percentages and is 0 here. The row must still appear,
// because the procedure was called once.
TEST_F(Results, AllOwnTimesZeroGiveZeroPercentages)
{
    Host host({}, kResultsList);
    host.start();
    enter(5, 10);
    leave(5, 10);
    ProfAppendResults();
    EXPECT_EQ(host.file("TXT"), "1;U;---;Proc;0.00;1;0;0;0;0;0.00\r\n");
}

TEST_F(Results, StartTruncatesTheResultFiles)
{
    Host host({"ASCIIEXPORT=1"}, kResultsList);
    host.dir.write("host.TXT", "old");
    host.dir.write("host.TX2", "old");
    host.dir.write("host.BEN", "old");
    host.dir.write("host.SWO", "U-Keep\r\n");
    host.start();
    EXPECT_EQ(host.file("TXT"), "");
    EXPECT_EQ(host.file("TX2"), "");
    EXPECT_EQ(host.file("BEN"), "");
    EXPECT_EQ(host.file("SWO"), "U-Keep\r\n");  // never truncated
}

// Appending does not create a file that is gone. The header is written first, and without it the
// rows are left out too, so .TXT never holds rows of a run that .TX2 does not know. The ASCII
// report does not depend on either.
TEST_F(Results, MissingFilesAreReportedAndSkipped)
{
    Host host({"ASCIIEXPORT=1"}, kResultsList);
    host.start();
    std::filesystem::remove(host.dir / "host.TX2");
    enter(5, 0);
    leave(5, 10);
    ProfAppendResults();
    EXPECT_EQ(messages, std::vector<std::string>{"Tempra - ERROR: Writing to result header file"});
    EXPECT_EQ(host.file("TXT"), "");  // skipped with the header
    EXPECT_NE(host.file("BEN"), "");  // the report is still written

    messages.clear();
    std::filesystem::remove(host.dir / "host.TXT");
    std::filesystem::remove(host.dir / "host.BEN");
    host.dir.write("host.TX2", "");
    enter(5, 0);
    leave(5, 10);
    ProfAppendResults();
    EXPECT_EQ(messages, (std::vector<std::string>{"Tempra - ERROR: Writing to result file",
                                                  "Tempra - ERROR: Writing to result-file"}));
    // The run whose header failed used up number 1, so this one is 2.
    EXPECT_EQ(host.file("TX2"), "2;0;\r\n");
    // Cleared in every case.
    EXPECT_EQ(g.records[5].calls, 0);
}

TEST_F(Results, NamesKeepEveryByteNulIncluded)
{
    // The explicit length 11 is needed: built from the bare literal, the string would end at the
    // first NUL.
    const std::string name("U\0X-TA.R\0un", 11);
    Host host({"DEACTIVATE=1"}, {"3," + name});
    host.start();
    g.displayClock = 100;
    // Ten calls of 10 cycles at clock 100 take 0.1 µs each, short and frequent enough to put the
    // name on the deactivation list.
    for (int i = 0; i < 10; ++i) {
        enter(3, i * 100);
        leave(3, i * 100 + 10);
    }
    ProfAppendResults();
    EXPECT_EQ(host.file("TXT"), "1;" + std::string("U\0X;TA;R\0un", 11) + ";100.00;10;10;100;10;100;100.00\r\n");
    EXPECT_EQ(host.file("SWO"), name + "\r\n");
    // The next start finds the name on the deactivation list.
    host.start();
    EXPECT_TRUE(g.records[3].deactivated);
}

// At clock 100 one microsecond is 100 cycles, so 99 and 100 lie on either side of the time limit,
// and 9 and 10 calls on either side of the count limit. Both conditions must hold. The second
// round shows that a name already listed is not appended again.
TEST_F(Results, ShortFrequentProceduresAreDeactivatedOnce)
{
    Host host({"DEACTIVATE=1"}, {"1,U-Short", "2,U-Rare", "3,U-Long"});
    host.start();
    g.displayClock = 100;
    auto calls = [](int n, int count, int64_t each) {
        for (int i = 0; i < count; ++i) {
            enter(n, i * 1000);
            leave(n, i * 1000 + each);
        }
    };
    calls(1, 10, 99);   // under one microsecond, 10 calls
    calls(2, 9, 50);    // too few calls
    calls(3, 10, 100);  // not under one microsecond
    ProfAppendResults();
    EXPECT_EQ(host.file("SWO"), "U-Short\r\n");
    EXPECT_TRUE(g.records[1].deactivated);
    calls(1, 10, 99);
    ProfAppendResults();
    EXPECT_EQ(host.file("SWO"), "U-Short\r\n");
    EXPECT_EQ(lines(host.file("TXT")).size(), 3u);  // the deactivated procedure is not counted again
}

// Lines of the hit list that starts with title, up to the next empty line.
std::vector<std::string> hitList(const std::string& report, const std::string& title)
{
    auto all = lines(report);
    auto it = std::find(all.begin(), all.end(), title);
    std::vector<std::string> out;
    if (it == all.end())
        return out;
    for (++it; it != all.end() && !it->empty(); ++it)
        out.push_back(*it);
    return out;
}

struct HitCase {
    // Procedures that are listed and called once each.
    int procedures;
    // Expected lines in both hit lists. Names are short here, so a procedure takes one line.
    std::size_t rows;
};

class HitListLength : public ::testing::TestWithParam<HitCase> {};

// A tenth of the procedures, at least 10 and at most 30, but no more than were called: 150 give
// 15, 400 would give 40 and are cut to 30, and 5 give 5 because there are no more to show.
TEST_P(HitListLength, IsATenthBetweenTenAndThirty)
{
    messages.clear();
    tempra::testing::setMessageSink(record);
    std::vector<std::string> list;
    for (int k = 0; k < GetParam().procedures; ++k)
        list.push_back(std::to_string(k) + ",U-P" + std::to_string(k));
    Host host({"ASCIIEXPORT=1", "SUMMARY=1"}, list);
    host.start();
    for (int k = 0; k < GetParam().procedures; ++k) {
        enter(k, k * 100);
        // Own times differ, 10 + k cycles, so the runtime list has no ties.
        leave(k, k * 100 + 10 + k);
    }
    ProfAppendResults();
    const std::string report = host.file("BEN");
    EXPECT_EQ(hitList(report, "****** Hit List in calls   :").size(), GetParam().rows);
    EXPECT_EQ(hitList(report, "****** Hit List in runtime sum :").size(), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Results, HitListLength,
                         ::testing::Values(HitCase{5, 5}, HitCase{150, 15}, HitCase{400, 30}, HitCase{2, 2}));

// A long name takes two lines, the method with its figures and then the rest after " in ". The
// split is at the dot before the method, not at the one in UnitX.INC. The third name has no dot
// and adds no line, so three called procedures give four.
TEST_F(Results, LongNamesInHitListsAreSplitAtTheirMethod)
{
    Host host({"ASCIIEXPORT=1", "SUMMARY=1"},
              {"1,UnitX-TVeryLongClassNameForTesting.MethodName", "2,UnitX.INC-TVeryLongClassNameForTests.MethodName",
               "3,UnitX-AVeryLongProcedureNameWithoutAnyDotInIt"});
    host.start();
    g.displayClock = 100;
    for (int k = 1; k <= 3; ++k) {
        enter(k, k * 100);
        leave(k, k * 100 + 10 * k);
    }
    ProfAppendResults();
    auto calls = hitList(host.file("BEN"), "****** Hit List in calls   :");
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].substr(0, 41), ".MethodName                              ");
    EXPECT_EQ(calls[1], " in UnitX-TVeryLongClassNameForTesting");
    EXPECT_EQ(calls[2].substr(0, 11), ".MethodName");
    EXPECT_EQ(calls[3], " in UnitX.INC-TVeryLongClassNameForTests");
}

// Own times in cycles: Button1Click 2000, Run 15000, Step 3 × 7500 = 22500, Lookup 3 × 500 = 1500,
// Paint 6000 and Gcd 40 × 150 = 6000, together 53000 or 265 µs. Paint and Gcd tie, so the order of
// equal entries is part of what the stored report fixes.
TEST_F(Results, ReportMatchesGoldenFile)
{
    Host host({"ASCIIEXPORT=1", "SUMMARY=1", "DETAILS=1"},
              {"1,Main-TForm1.Button1Click", "2,Main-TForm1.Paint", "3,Main-Helper", "4,Calc-TSolver.Run",
               "5,Calc-TSolver.Step", "6,Calc-TCache.Lookup", "7,Calc-Gcd"});
    host.start();
    g.displayClock = 200;
    ProfSetComment("Golden run");
    // Button1Click calls the solver, which steps 3 times with a cache lookup each; Paint
    // twice; Gcd 40 times; Helper never (no row).
    enter(1, 0);
    enter(4, 1000);
    for (int i = 0; i < 3; ++i) {
        const int64_t t = 2000 + i * 10000;
        enter(5, t);
        enter(6, t + 2000);
        leave(6, t + 2500);
        leave(5, t + 8000);
    }
    leave(4, 40000);
    leave(1, 41000);
    for (int i = 0; i < 2; ++i) {
        enter(2, 50000 + i * 5000);
        leave(2, 53000 + i * 5000);
    }
    for (int i = 0; i < 40; ++i) {
        enter(7, 100000 + i * 1000);
        leave(7, 100150 + i * 1000);
    }
    ProfAppendResults();
    const std::string golden = testsupport::readFile(std::filesystem::path(SUITE_TEST_DATA_DIR) / "report.BEN");
    // The new report goes to a separate .new file in binary mode, keeping its line ends. The
    // comparison below still uses the stored one, so accepting a changed report means replacing
    // that file by hand.
    if (std::getenv("TEMPRA_WRITE_GOLDEN"))
        std::ofstream(std::filesystem::path(SUITE_TEST_DATA_DIR) / "report.BEN.new", std::ios::binary)
            << host.file("BEN");
    EXPECT_EQ(host.file("BEN"), golden);
}

}  // namespace
