// Start-up: options from PROFILE.INI, the procedure list, inherited groups, the
// deactivation list and the management exports.
#include "profiler/testsupport/ProfilerTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tempratest;
using tempra::g;

namespace {

// Writes small option, list and deactivation files into a Host directory, starts the runtime and
// inspects the resulting global state g. Start-up has two steps: ProfGlobalInit1 reads the
// options, and after ProfGlobalInit2 the measuring state, the files and the cleared statistics can
// be checked. Tests of a single step call these themselves, the others use host.start(false). The
// name lookup here yields null for a number without a procedure, which tests use to tell what was
// registered and that names were freed.
const char* nameOf(int n) { return g.names[n].text; }

// A missing file is not an error: the first step still returns true, and without AUTOSTART
// measuring stays off after the second.
TEST(Startup, WithoutProfileIniEveryOptionIsOff)
{
    Host host;
    std::filesystem::remove(host.dir / "PROFILE.INI");
    EXPECT_TRUE(ProfGlobalInit1());
    const auto& o = g.options;
    EXPECT_FALSE(o.inherited || o.autostart || o.pmr || o.summary || o.details || o.threads || o.deactivate ||
                 o.asciiExport || o.cycles);
    ProfGlobalInit2();
    EXPECT_FALSE(ProfIstAktiv());
}

// A negative number counts as on, and text without leading digits, such as x, reads as 0 and is
// off. A key that is not in the file, here PMR, stays off.
TEST(Startup, OptionsAreIntegersAndAnyValueButZeroSwitchesOn)
{
    Host host({"INHERITED=1", "AUTOSTART=2", "SUMMARY=-1", "DETAILS=0", "threads=1", "DEACTIVATE=x", "ASCIIEXPORT=1",
               "CYCLES=7"});
    EXPECT_TRUE(ProfGlobalInit1());
    const auto& o = g.options;
    EXPECT_TRUE(o.inherited);
    EXPECT_TRUE(o.autostart);
    EXPECT_TRUE(o.summary);
    EXPECT_FALSE(o.details);
    EXPECT_TRUE(o.threads);  // key names ignore letter case
    EXPECT_FALSE(o.deactivate);
    EXPECT_TRUE(o.asciiExport);
    EXPECT_TRUE(o.cycles);
    EXPECT_FALSE(o.pmr);
    ProfGlobalInit2();
    EXPECT_TRUE(ProfIstAktiv());  // AUTOSTART
}

// value is the raw text after the equals sign, and may be empty.
struct OptionCase {
    const char* value;
    bool on;
};

class OptionValue : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionValue, IsOnForAnyNumberButZero)
{
    Host host({std::string("ASCIIEXPORT=") + GetParam().value});
    ProfGlobalInit1();
    EXPECT_EQ(g.options.asciiExport, GetParam().on);
}

// Leading digits are enough, so 12abc is on. 4294967296 is 2^32 and 8589934592000 is 1000 × 2^33:
// their low 32 bits are all zero, so cutting the number to 32 bits would switch the option off.
// The last value does not even fit 64 bits and must still count as on.
INSTANTIATE_TEST_SUITE_P(Startup, OptionValue,
                         ::testing::Values(OptionCase{"0", false}, OptionCase{"000", false}, OptionCase{"", false},
                                           OptionCase{"1", true}, OptionCase{"12abc", true},
                                           OptionCase{"4294967296", true}, OptionCase{"-4294967296", true},
                                           OptionCase{"8589934592000", true},
                                           OptionCase{"99999999999999999999999", true}));

// False from the first step does not end the start-up: the second step is still called, and the
// review file is there after it.
TEST(Startup, PostMortemModeReportsFalseAndCreatesTheReviewFile)
{
    Host host({"PMR=1"}, {"1,U-A"});
    EXPECT_FALSE(ProfGlobalInit1());
    ProfGlobalInit2();
    EXPECT_TRUE(std::filesystem::exists(host.dir / "host.PMR"));
    EXPECT_FALSE(std::filesystem::exists(host.dir / "host.TXT"));  // no result files in this mode
}

struct ListCase {
    // One line of the list, as written to the file.
    const char* line;
    int number;  // -1: nothing registered
    const char* name;
};

class ProcedureList : public ::testing::TestWithParam<ListCase> {};

TEST_P(ProcedureList, ReadsNumberCommaName)
{
    const ListCase& c = GetParam();
    Host host({}, {c.line});
    host.start(false);
    // Scans the whole table rather than looking at the expected number, so a line registered under
    // a wrong number is noticed too.
    int registered = -1;
    for (int k = 0; k < tempra::kProcedureCount; ++k)
        if (nameOf(k))
            registered = k;
    EXPECT_EQ(registered, c.number);
    if (c.number >= 0) {
        EXPECT_STREQ(nameOf(c.number), c.name);
        EXPECT_EQ(g.highest, c.number);
    }
}

// The number may be decimal or hexadecimal with $ or 0x, with leading blanks or a plus sign, but a
// blank before the comma rejects the line. The name is everything after the first comma, further
// commas included. Rejected lines are skipped without a registration.
const ListCase kListCases[] = {
    {"12,Unit1-TForm1.Button1Click", 12, "Unit1-TForm1.Button1Click"},
    {"A1,Foo", -1, ""},
    {"Foo", -1, ""},
    {",Foo", -1, ""},
    {"$0A,Unit1-Proc", 10, "Unit1-Proc"},
    {"0x1F,U-Hex", 31, "U-Hex"},
    {"  7,U-Blanks", 7, "U-Blanks"},
    {"+8,U-Sign", 8, "U-Sign"},
    {"9 ,U-Trailing", -1, ""},
    {"10000,U-Last", 10000, "U-Last"},
    {"-3,U-Negative", -1, ""},
    {"5,U-Name,with,commas", 5, "U-Name,with,commas"},
    {"6,Ünïcode-Prozedur.Größe", 6, "Ünïcode-Prozedur.Größe"},
};

INSTANTIATE_TEST_SUITE_P(Startup, ProcedureList, ::testing::ValuesIn(kListCases));

// The cut applies to the whole line, number and comma included. The highest number is a maximum,
// not the last one read: 3 comes after 12 and leaves it at 12.
TEST(Startup, FirstLineOfANumberWinsAndLongLinesAreCut)
{
    Host host({}, {"12,U-First", "12,U-Second", "3," + std::string(300, 'x')});
    host.start(false);
    EXPECT_STREQ(nameOf(12), "U-First");
    EXPECT_EQ(std::string(nameOf(3)).size(), 253u);  // 255 characters with "3,"
    EXPECT_EQ(g.highest, 12);
}

// The bytes FC and E4 stand alone here, which is not valid UTF-8. The names must come out as UTF-8
// all the same, like those from a UTF-8 list.
TEST(Startup, ListInWindows1252IsReadAsSuch)
{
    Host host;
    host.dir.write("PROFLST.ASC", "4,M\xFC"
                                  "ller-TK\xE4se.Run\r\n");
    host.start(false);
    EXPECT_STREQ(nameOf(4), "Müller-TKäse.Run");
}

// Groups are numbered from 1 in the order in which a method name first appears: Create is 1, Free
// is 2. A name without a class, such as U-Proc, gets 0. A method that no other class shares still
// gets a group of its own, as create does with 3.
TEST(Startup, InheritedGroupsJoinEqualMethodNames)
{
    Host host({"INHERITED=1"},
              {"3,U-TA.Create", "5,U-TA.Free", "6,U-Proc", "7,U-TB.Create", "8,U-TB.create", "9,U-TC.Free"});
    host.start(false);
    EXPECT_EQ(g.records[3].group, 1);
    EXPECT_EQ(g.records[7].group, 1);
    EXPECT_EQ(g.records[5].group, 2);
    EXPECT_EQ(g.records[9].group, 2);
    EXPECT_EQ(g.records[6].group, 0);
    EXPECT_EQ(g.records[8].group, 3);  // letter case counts
    EXPECT_EQ(g.records[10001].group, -2);
}

TEST(Startup, WithoutInheritedNoGroups)
{
    Host host({}, {"3,U-TA.Create", "7,U-TB.Create"});
    host.start(false);
    EXPECT_EQ(g.records[3].group, 0);
    EXPECT_EQ(g.records[7].group, 0);
}

TEST(Startup, DeactivationListIsCreatedWhenMissing)
{
    Host host({"DEACTIVATE=1"}, {"1,U-A"});
    host.start(false);
    EXPECT_TRUE(std::filesystem::exists(host.dir / "host.SWO"));
    EXPECT_EQ(host.file("SWO"), "");
    EXPECT_FALSE(g.records[1].deactivated);
}

TEST(Startup, DeactivationListDeactivatesNamedProcedures)
{
    // The names differ from the list's lines by letter case only, or by being too short, so one of
    // the four may match.
    Host host({"DEACTIVATE=1"}, {"1,U-A", "2,U-B", "3,U-a", "4,X"});
    host.dir.write("host.SWO", "U-A\r\nu-b\r\nX\r\n");
    host.start(false);
    EXPECT_TRUE(g.records[1].deactivated);
    EXPECT_FALSE(g.records[2].deactivated);  // letter case counts
    EXPECT_FALSE(g.records[3].deactivated);
    EXPECT_FALSE(g.records[4].deactivated);  // lines shorter than 2 characters are skipped
}

TEST(Startup, DeactivationListIgnoredWithoutTheOption)
{
    Host host({}, {"1,U-A"});
    host.dir.write("host.SWO", "U-A\r\n");
    host.start(false);
    EXPECT_FALSE(g.records[1].deactivated);
}

// The counter is shared by the whole process, so the test measures from where it finds it.
// Counting up returns the new value, counting down the value before the step: base+1, base+2, then
// base+2, base+1. The calls balance, leaving the counter at base for other tests.
TEST(Startup, ModuleCounter)
{
    const int32_t base = ProfIsInitialised() - 1;
    EXPECT_EQ(ProfIsInitialised(), base + 2);
    EXPECT_EQ(ProfMustBeUnInitialised(), base + 2);
    EXPECT_EQ(ProfMustBeUnInitialised(), base + 1);
}

TEST(Startup, ActivateAndDeactivateAlternate)
{
    Host host({}, {"1,U-A"});
    host.start(false);
    EXPECT_FALSE(ProfIstAktiv());
    ProfActivate();
    // Left open on purpose: deactivating must drop the unfinished call from the stacks of all
    // slots.
    enter(1, 0);
    EXPECT_TRUE(ProfIstAktiv());
    ProfDeActivate();
    EXPECT_FALSE(ProfIstAktiv());
    for (int slot = 0; slot < tempra::kSlotCount; ++slot)
        EXPECT_EQ(tempra::depthOf(slot), 0);
    ProfActivate();
    enter(1, 10);
    leave(1, 15);
    // 15 - 10 = 5. Had the call opened at 0 survived, it would still be on the stack beneath this
    // one.
    EXPECT_EQ(g.records[1].own, 5);
}

TEST(Startup, UnInitFreesTheNamesAndStopsMeasuring)
{
    Host host({"AUTOSTART=1"}, {"1,U-A"});
    host.start(false);
    ProfUnInitTimer();
    EXPECT_FALSE(ProfIstAktiv());
    EXPECT_EQ(nameOf(1), nullptr);
}

// Calls measured between the two start-up steps must not show up in the results of the real run,
// so the second step has to reset both count and time.
TEST(Startup, SecondStartClearsTheStatisticsOfTheCalibration)
{
    Host host({}, {"5,U-Probe"});
    ProfGlobalInit1();
    ProfActivate();
    enter(5, 0);
    leave(5, 10);
    ProfDeActivate();
    ProfGlobalInit2();
    EXPECT_EQ(g.records[5].calls, 0);
    EXPECT_EQ(g.records[5].own, 0);
}

}  // namespace
