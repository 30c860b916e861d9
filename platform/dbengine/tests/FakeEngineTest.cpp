// The in-memory engine: injected failures, locking between cursors and scoped installation.
#include "platform/dbengine/DbEngine.h"
#include "platform/testsupport/FakeEngine.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

using namespace dbengine;

namespace {

// A.DB has one rule and one validity check, so reading descriptor 1 of either kind succeeds unless
// a failure is injected. B.DB is bare and serves as the second table for tests on matching and
// locking.
std::shared_ptr<FakeEngine> twoTables()
{
    auto fake = std::make_shared<FakeEngine>();
    FakeTable a;
    a.RefInts = {MakeRIntDesc(1, "r", rintDEPENDENT, "B.DB", rintRESTRICT, {1}, {1})};
    a.ValChecks = {MakeVChkDesc(1, true, {}, {}, {}, "")};
    fake->AddTable("/d", "A.DB", a);
    fake->AddTable("/d", "B.DB", {});
    return fake;
}

// Uses `EXPECT_EQ` because googletest's fatal assertions can't be used in a function that returns
// a value. After a failed open the test therefore carries on with whatever handle came back.
hDBICur open(FakeEngine& engine, const std::string& name, bool exclusive = false)
{
    hDBICur cursor{};
    EXPECT_EQ(engine.OpenTable("/d", name, exclusive, cursor), DBIERR_NONE);
    return cursor;
}

}  // namespace

TEST(FakeEngine, FailureInjectedIntoEachCall)
{
    // Every call a caller makes can be made to fail once; the next call succeeds again.
    const FakeCall calls[] = {
        FakeCall::Init,          FakeCall::Exit,           FakeCall::ReadSysVersion, FakeCall::DecodeEngineDate,
        FakeCall::GetAliasNames, FakeCall::GetAliasParams, FakeCall::OpenTable,      FakeCall::CloseCursor,
        FakeCall::GetIndexDescs, FakeCall::GetCursorProps, FakeCall::ReadRIntDesc,   FakeCall::ReadVChkDesc,
        FakeCall::GetObjFromObj};
    for (FakeCall call : calls) {
        // A fresh engine for each call keeps one pass's failures and open cursors out of the next.
        auto fake = twoTables();
        fake->AddAlias("X", {"PATH=/d"});
        // The 1 and false mean the failure strikes on the first matching call and then is spent.
        // The text given last is what `ErrorMessage` must return, unchanged.
        fake->InjectFailure({call, DBIERR_READERR, "", 1, false, "Read failure.\nwhere"});
        // Makes the one call under test and returns its result. Calls that need no cursor return
        // early; the others open A.DB first.
        auto run = [&]() -> DBIResult {
            hDBICur cursor{};
            if (call == FakeCall::OpenTable)
                return fake->OpenTable("/d", "A.DB", false, cursor);
            if (call == FakeCall::Init)
                return fake->Init();
            if (call == FakeCall::Exit)
                return fake->Exit();
            if (call == FakeCall::ReadSysVersion) {
                EngineVersionInfo i;
                return fake->ReadSysVersion(i);
            }
            if (call == FakeCall::DecodeEngineDate) {
                std::uint16_t m, d;
                std::int16_t y;
                return fake->DecodeEngineDate(EncodeEngineDate(2000, 1, 1), m, d, y);
            }
            if (call == FakeCall::GetAliasNames) {
                std::vector<std::string> n;
                return fake->GetAliasNames(n);
            }
            if (call == FakeCall::GetAliasParams) {
                std::vector<std::string> p;
                return fake->GetAliasParams("X", p);
            }
            // This open must succeed on both runs, which also shows that a failure injected into
            // another call leaves `OpenTable` alone.
            EXPECT_EQ(fake->OpenTable("/d", "A.DB", false, cursor), DBIERR_NONE);
            DBIResult r = DBIERR_NONE;
            // Closing is itself the call under test here, so its result is returned directly
            // instead of reaching the shared clean-up below.
            if (call == FakeCall::CloseCursor)
                return fake->CloseCursor(cursor);
            if (call == FakeCall::GetIndexDescs) {
                std::vector<IndexDesc> x;
                r = fake->GetIndexDescs(cursor, x);
            }
            if (call == FakeCall::GetCursorProps) {
                CURProps p;
                r = fake->GetCursorProps(cursor, p);
            }
            if (call == FakeCall::ReadRIntDesc) {
                RINTDesc d;
                r = fake->ReadRIntDesc(cursor, 1, d);
            }
            if (call == FakeCall::ReadVChkDesc) {
                VCHKDesc d;
                r = fake->ReadVChkDesc(cursor, 1, d);
            }
            if (call == FakeCall::GetObjFromObj) {
                hDBIObj o;
                r = fake->GetObjFromObj(cursor, objDATABASE, o);
            }
            // The result is already held in `r`, so the outcome of this close is ignored and can't
            // hide it.
            fake->CloseCursor(cursor);
            return r;
        };
        // The first run uses up the injected failure, so the second run, on the same engine, must
        // succeed.
        EXPECT_EQ(run(), DBIERR_READERR) << static_cast<int>(call);
        EXPECT_EQ(fake->ErrorMessage(DBIERR_READERR), "Read failure.\nwhere");
        EXPECT_EQ(run(), DBIERR_NONE) << static_cast<int>(call);
    }
}

TEST(FakeEngine, FailureForOneTableOnItsNthCall)
{
    auto fake = twoTables();
    // The name matches in any case, and the 2 counts only calls for that table. In the order a, b,
    // a, b below, the failure falls on the fourth call overall, which is the second for B.DB.
    fake->InjectFailure({FakeCall::GetCursorProps, DBIERR_HEADERCORRUPT, "b.db", 2});
    hDBICur a = open(*fake, "A.DB"), b = open(*fake, "B.DB");
    CURProps props;
    EXPECT_EQ(fake->GetCursorProps(a, props), DBIERR_NONE);
    EXPECT_EQ(fake->GetCursorProps(b, props), DBIERR_NONE);
    EXPECT_EQ(fake->GetCursorProps(a, props), DBIERR_NONE);
    EXPECT_EQ(fake->GetCursorProps(b, props), DBIERR_HEADERCORRUPT);
    // With no text injected, the engine supplies its own message and adds the table's name as
    // registered, not as spelled in the injection.
    EXPECT_EQ(fake->ErrorMessage(DBIERR_HEADERCORRUPT), "Corrupt table/index header.\nTable: B.DB");
    EXPECT_EQ(fake->GetCursorProps(b, props), DBIERR_NONE);
    // The count covers both tables and includes the call that failed.
    EXPECT_EQ(fake->CallCount(FakeCall::GetCursorProps), 5);
}

TEST(FakeEngine, AlwaysFailingCallThroughTheDatabaseLayer)
{
    auto fake = twoTables();
    // The final true keeps the failure in force after it strikes, so all three passes of the loop
    // meet it, each with a new `TTable`.
    fake->InjectFailure({FakeCall::OpenTable, DBIERR_FILEBUSY, "A.DB", 1, true});
    ScopedEngine use(fake);
    for (int i = 0; i < 3; ++i) {
        TTable table;
        table.SetDatabaseName("/d");
        table.SetTableName("A.DB");
        try {
            table.Open();
            FAIL();
        } catch (const rtl::EDatabaseError& e) {
            EXPECT_EQ(e.Message(), "Table is busy.\nTable: A.DB");
        }
    }
    // A repeating failure doesn't run out, so it has to be cleared before the same open can
    // succeed.
    fake->ClearFailures();
    TTable table;
    table.SetDatabaseName("/d");
    table.SetTableName("A.DB");
    EXPECT_NO_THROW(table.Open());
}

TEST(FakeEngine, ExclusiveOpensConflictSharedOnesDoNot)
{
    auto fake = twoTables();
    hDBICur cursor{};
    // Two shared cursors on one table may coexist, and the lower-case name counts as the same
    // table. Both must be closed before the exclusive open further down is granted.
    hDBICur shared1 = open(*fake, "A.DB"), shared2 = open(*fake, "a.db");
    EXPECT_EQ(fake->OpenTable("/d", "A.DB", true, cursor), DBIERR_FILEBUSY);
    fake->CloseCursor(shared1);
    fake->CloseCursor(shared2);
    hDBICur exclusive = open(*fake, "A.DB", true);
    // The lock works in both directions: an exclusive cursor also keeps out a shared open.
    EXPECT_EQ(fake->OpenTable("/d", "A.DB", false, cursor), DBIERR_FILEBUSY);
    EXPECT_EQ(fake->OpenTable("/d", "B.DB", true, cursor), DBIERR_NONE);  // another table is free
    fake->CloseCursor(exclusive);
    // A closed handle is no longer valid, so closing it again is reported as an error.
    EXPECT_EQ(fake->CloseCursor(exclusive), DBIERR_INVALIDHNDL);
}

TEST(FakeEngine, ScopedEngineRestoresThePreviousOne)
{
    auto outer = twoTables();
    auto inner = std::make_shared<FakeEngine>();
    // The scopes nest: the inner one takes over until its block ends, and its destructor then puts
    // back the outer engine. Comparing addresses proves it is the same object, not merely an equal
    // one.
    ScopedEngine useOuter(outer);
    {
        ScopedEngine useInner(inner);
        EXPECT_EQ(&CurrentEngine(), inner.get());
    }
    EXPECT_EQ(&CurrentEngine(), outer.get());
}
