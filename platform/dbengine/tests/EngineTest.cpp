// Engine calls, Check, engine dates and the database layer, over the in-memory engine.
#include "platform/dbengine/DbEngine.h"
#include "platform/testsupport/FakeEngine.h"
#include "platform/rtl/Exceptions.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace dbengine;

namespace {

// Most tests here start from this one table, and they assert its exact contents: two indexes, two
// referential rules, one validity check and one alias. Adding an entry changes the counts checked
// elsewhere, such as `RefIntCount` being 2.
std::shared_ptr<FakeEngine> demoEngine()
{
    auto fake = std::make_shared<FakeEngine>();
    FakeTable orders;
    orders.Indexes = {{"", "Order No", ixPrimary | ixUnique}, {"Cliente Nº", "Customer No", ixCaseInsensitive}};
    // The field lists come back by position: {2} is later read as `aiThisTabFld[0] == 2`, and its
    // single entry gives an `iFldCount` of 1.
    orders.RefInts = {MakeRIntDesc(1, "ord_cust", rintDEPENDENT, "CUSTOMER.DB", rintCASCADE, {2}, {1}),
                      MakeRIntDesc(2, "item_ord", rintMASTER, "ITEMS.DB", rintRESTRICT, {1}, {1})};
    // Only the minimum is supplied. The two empty values after it must be reported as no maximum
    // and no default, while {7, 0, 12} is checked through its last byte, 12.
    orders.ValChecks = {MakeVChkDesc(3, true, {7, 0, 12}, {}, {}, "&*?")};
    fake->AddTable("/data/demos", "ORDERS.DB", orders);
    fake->AddAlias("DBDEMOS", {"PATH=/data/demos", "DEFAULT DRIVER=PARADOX"});
    return fake;
}

}  // namespace

TEST(EngineDates, DayNumbersRoundTrip)
{
    // A `day` of 0 means no expected number is known, so that date is checked only by the round
    // trip. The numbers count from 1 January of year 1: its 365 days make 1 January of year 2 day
    // 366.
    struct Case {
        int y, m, d;
        DBIDATE day;
    } cases[] = {{1, 1, 1, 1},    {1, 12, 31, 365}, {2, 1, 1, 366},
                 {1998, 6, 9, 0}, {2000, 2, 29, 0}, {9999, 12, 31, 3652059}};
    for (const auto& c : cases) {
        DBIDATE date = EncodeEngineDate(c.y, c.m, c.d);
        if (c.day) {
            EXPECT_EQ(date, c.day) << c.y << "-" << c.m << "-" << c.d;
        }
        int y, m, d;
        ASSERT_TRUE(SplitEngineDate(date, y, m, d));
        EXPECT_EQ(std::tie(y, m, d), std::tie(c.y, c.m, c.d));
    }
    // Valid day numbers run from 1 to 3652059, so these two calls try the values just outside each
    // end.
    int y, m, d;
    EXPECT_FALSE(SplitEngineDate(0, y, m, d));
    EXPECT_FALSE(SplitEngineDate(3652060, y, m, d));
    // The day after 28 February 1900 is 1 March: 1900 is no leap year.
    EXPECT_EQ(EncodeEngineDate(1900, 3, 1) - EncodeEngineDate(1900, 2, 28), 1u);
}

TEST(EngineCalls, CheckRaisesTheEnginesMessage)
{
    // `ScopedEngine` makes the fake the current engine, which is how a `TTable` built without an
    // engine argument and the free functions reach it.
    auto fake = demoEngine();
    ScopedEngine use(fake);
    EXPECT_NO_THROW(Check(DBIERR_NONE));

    TTable table;
    table.SetDatabaseName("/data/demos");
    table.SetTableName("MISSING.DB");
    try {
        table.Open();
        FAIL() << "opened a missing table";
    } catch (const rtl::EDatabaseError& e) {
        EXPECT_EQ(e.ErrorCode(), DBIERR_NOSUCHTABLE);
        // A failed open adds the table's full path on a second line of the message.
        EXPECT_EQ(e.Message(), "Table does not exist.\nTable: /data/demos/MISSING.DB");
    }
    try {
        // No engine call produced this code, so the message is the plain text with no table line,
        // even though an open failed just before.
        Check(DBIERR_FILEBUSY);
        FAIL();
    } catch (const rtl::EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Table is busy.");
        EXPECT_EQ(e.ErrorCode(), DBIERR_FILEBUSY);
    }
}

TEST(EngineCalls, DescriptorsComeThroughTheCursor)
{
    auto fake = demoEngine();
    ScopedEngine use(fake);
    TTable table;
    // The trailing slash and the lower-case table name must still find the table registered as
    // /data/demos and ORDERS.DB.
    table.SetDatabaseName("/data/demos/");
    table.SetTableName("orders.db");  // any case
    table.SetExclusive(true);
    table.Open();
    ASSERT_NE(table.Handle(), hDBICur::Null);

    CURProps props;
    // Filling the struct with 0xAB first means a zero found in the reserved bytes can only have
    // been written by the call.
    std::memset(&props, 0xAB, sizeof props);
    ASSERT_EQ(DbiGetCursorProps(table.Handle(), props), DBIERR_NONE);
    EXPECT_EQ(+props.RefIntCount, 2);
    EXPECT_EQ(+props.ValCheckCount, 1);
    EXPECT_EQ(props.reserved0[0], 0);  // the rest is zeroed

    RINTDesc rule{};
    ASSERT_EQ(ReadRIntDesc(table.Handle(), 1, rule), DBIERR_NONE);
    EXPECT_EQ(+rule.eType, rintDEPENDENT);
    EXPECT_STREQ(rule.szTblName, "CUSTOMER.DB");
    EXPECT_EQ(+rule.eModOp, rintCASCADE);
    EXPECT_EQ(+rule.iFldCount, 1);
    EXPECT_EQ(+rule.aiThisTabFld[0], 2);
    // Rules are numbered from 1, so with two of them both 3 and 0 are out of range.
    EXPECT_EQ(ReadRIntDesc(table.Handle(), 3, rule), DBIERR_OUTOFRANGE);
    EXPECT_EQ(ReadRIntDesc(table.Handle(), 0, rule), DBIERR_OUTOFRANGE);

    VCHKDesc check{};
    ASSERT_EQ(ReadVChkDesc(table.Handle(), 1, check), DBIERR_NONE);
    EXPECT_EQ(+check.iFldNum, 3);
    EXPECT_TRUE(check.bRequired && check.bHasMinVal && !check.bHasMaxVal && !check.bHasDefVal);
    EXPECT_EQ(check.aMinVal[2], 12);
    EXPECT_STREQ(check.szPict, "&*?");

    hDBIDb db{};
    EXPECT_NO_THROW(Check(DbiGetObjFromObj(table.Handle(), objDATABASE, db)));
    EXPECT_NE(db, hDBIDb::Null);

    table.Close();
    EXPECT_EQ(table.Handle(), hDBICur::Null);
    EXPECT_EQ(DbiGetCursorProps(hDBICur::Null, props), DBIERR_INVALIDHNDL);
}

TEST(DatabaseLayer, IndexDefsListWhatTheEngineReports)
{
    auto fake = demoEngine();
    ScopedEngine use(fake);
    TTable table;
    // This has to run before `Open`, since it checks that index definitions can't be loaded
    // without a cursor.
    EXPECT_THROW(table.IndexDefs().Update(), rtl::EDatabaseError);  // closed
    table.SetDatabaseName("/data/demos");
    table.SetTableName("ORDERS.DB");
    table.Open();
    table.IndexDefs().Update();
    ASSERT_EQ(table.IndexDefs().Count(), 2);
    EXPECT_EQ(table.IndexDefs().Items(0).Name(), "");
    EXPECT_EQ(table.IndexDefs().Items(0).Options(), TIndexOptions{ixPrimary | ixUnique});
    EXPECT_EQ(table.IndexDefs()[1].Name(), "Cliente Nº");
    EXPECT_EQ(table.IndexDefs()[1].Fields(), "Customer No");
    // Unlike descriptor numbers, these positions start at 0, so 2 is the first one past the end.
    EXPECT_THROW(table.IndexDefs().Items(2), rtl::EListError);
    EXPECT_THROW(table.SetTableName("X.DB"), rtl::EDatabaseError);  // not while open
    EXPECT_THROW(TTable().Open(), rtl::EDatabaseError);             // no table name
}

TEST(DatabaseLayer, FreeingTheTableClosesItsCursor)
{
    auto fake = demoEngine();
    ScopedEngine use(fake);
    {
        // `Close` isn't called: leaving the inner block destroys the table, and that alone must
        // bring the cursor count from 1 back to 0. The fake stays installed until after that.
        TTable table;
        table.SetDatabaseName("/data/demos");
        table.SetTableName("ORDERS.DB");
        table.Open();
        EXPECT_EQ(fake->OpenCursorCount(), 1);
    }
    EXPECT_EQ(fake->OpenCursorCount(), 0);
}

TEST(DatabaseLayer, SessionListsAliasesAndTheirParameters)
{
    auto fake = demoEngine();
    ScopedEngine use(fake);
    // The "stale" entries show that both calls replace the list's contents instead of appending to
    // them.
    std::vector<std::string> names{"stale"}, params{"stale"};
    Session().GetAliasNames(names);
    EXPECT_EQ(names, std::vector<std::string>{"DBDEMOS"});
    Session().GetAliasParams("dbdemos", params);
    EXPECT_EQ(params, (std::vector<std::string>{"PATH=/data/demos", "DEFAULT DRIVER=PARADOX"}));
    EXPECT_THROW(Session().GetAliasParams("NOPE", params), rtl::EDatabaseError);
}

TEST(EngineCalls, VersionAndDateOfTheEngine)
{
    auto fake = std::make_shared<FakeEngine>();
    fake->SetSysVersion(301, 1996, 9, 19);
    ScopedEngine use(fake);
    EXPECT_EQ(DbiInit(), DBIERR_NONE);
    EngineVersionInfo info{};
    ASSERT_EQ(ReadSysVersion(info), DBIERR_NONE);
    EXPECT_EQ(+info.Version, 301);
    std::uint16_t month = 0, day = 0;
    std::int16_t year = 0;
    // The decoder fills month, day, then year, while the comparison below ties them as year,
    // month, day.
    ASSERT_EQ(DecodeEngineDate(info.BuildDate, month, day, year), DBIERR_NONE);
    EXPECT_EQ(std::tie(year, month, day), std::make_tuple(std::int16_t{1996}, std::uint16_t{9}, std::uint16_t{19}));
    EXPECT_EQ(DbiExit(), DBIERR_NONE);
    EXPECT_EQ(fake->CallCount(FakeCall::Exit), 1);
}
