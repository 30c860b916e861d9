// The Paradox reader over the real sample tables: index definitions, refusals and locking.
#include "platform/dbengine/DbEngine.h"
#include "platform/rtl/Exceptions.h"
#include "platform/testsupport/TempDir.h"

#include <gtest/gtest.h>

using namespace dbengine;
namespace fs = std::filesystem;

namespace {

fs::path samples() { return testsupport::sharedDir() / "paradox" / "samples"; }

struct Sample {
    const char* folder;
    const char* table;
};

std::vector<IndexDesc> indexesOf(ParadoxEngine& engine, const fs::path& folder, const std::string& table)
{
    TTable t(&engine);
    t.SetDatabaseName(folder.string());
    t.SetTableName(table);
    t.Open();
    t.IndexDefs().Update();
    std::vector<IndexDesc> result;
    for (int i = 0; i < t.IndexDefs().Count(); ++i) {
        const auto& def = t.IndexDefs()[i];
        result.push_back({def.Name(), def.Fields(), def.Options()});
    }
    return result;
}

std::string describe(const std::vector<IndexDesc>& indexes)
{
    std::string s;
    for (const auto& i : indexes)
        s += "[" + i.Name + "|" + i.Fields + "|" + std::to_string(i.Options) + "]";
    return s;
}

class ParadoxReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::is_directory(samples()))
            GTEST_SKIP() << "sample tables not found at " << samples();
    }
    ParadoxEngine engine{fs::path("/nonexistent/aliases.ini")};
};

}  // namespace

TEST_F(ParadoxReader, IndexDefinitionsOfEveryTableWithCompanions)
{
    const unsigned pu = ixPrimary | ixUnique;
    struct Case {
        const char* folder;
        const char* table;
        std::vector<IndexDesc> expected;
    } cases[] = {
        {"areas", "ZIPCODES.DB", {{"", "Zip", pu}}},
        {"areas", "STATES.DB", {{"", "Abv", pu}}},  // keyed, no .PX: the header names the key
        {"areas", "AREACODE.DB", {}},
        {"db", "AREACODE.DB", {{"", "Area Code", pu}}},
        {"db", "AREACODES.DB", {{"", "AC", pu}, {"ste", "State", ixCaseInsensitive}}},
        {"db", "CUSTOMER.DB", {{"", "CustNo", pu}, {"City", "City", 0}}},
        {"db", "SERVER.DB", {{"", "REQTYPE;URI", pu}}},
        {"db", "ORDERS.DB", {{"", "Order No", pu}}},
        {"joins", "C.DB", {{"", "C", pu}, {"A", "A", 0}, {"B", "B", 0}}},
        {"joins", "case.db", {{"C", "C", 0}}},
        {"joins", "fk1.db", {{"", "ID", pu}, {"FK", "FK", 0}}},
        {"joins", "fk3.db", {{"", "ID", pu}, {"FK2", "FK2", 0}}},
        {"joins", "fk4.db", {{"", "ID", pu}, {"reference", "FK1;FK", 0}}},
        {"joins", "indexed.db", {{"Descending", "Indexed", ixCaseInsensitive | ixDescending}}},
        {"joins", "multiple.db", {{"", "ID", pu}, {"FK", "FK", 0}, {"FK2", "FK2", 0}}},
        {"joins", "two.db", {{"", "ID1;ID2", pu}}},
        {"mtdemo", "AMOUNT.DB", {{"", "Date;Customer #", pu}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + "/" + c.table);
        EXPECT_EQ(describe(indexesOf(engine, samples() / c.folder, c.table)), describe(c.expected));
    }
}

TEST_F(ParadoxReader, RefusesEncryptedMissingAndOrphanedTables)
{
    struct Case {
        const char* folder;
        const char* table;
        DBIResult code;
    } cases[] = {
        {"encrypt", "encrypted.db", DBIERR_NOTSUFFTABLERIGHTS},
        {"encrypt", "encrypted35.db", DBIERR_NOTSUFFTABLERIGHTS},
        {"encrypt", "encryptedmemo.db", DBIERR_NOTSUFFTABLERIGHTS},
        {"geog", "tblZCode.DB", DBIERR_NOSUCHTABLE},  // only its index files are there
        {"joins", "nothere.db", DBIERR_NOSUCHTABLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        TTable t(&engine);
        t.SetDatabaseName((samples() / c.folder).string());
        t.SetTableName(c.table);
        try {
            t.Open();
            ADD_FAILURE() << "opened";
        } catch (const rtl::EDatabaseError& e) {
            EXPECT_EQ(e.ErrorCode(), c.code) << e.Message();
            EXPECT_NE(e.Message().find(c.table), std::string::npos) << e.Message();
        }
    }
}

TEST_F(ParadoxReader, ExclusiveOpensConflictSharedOnesDoNot)
{
    const std::string folder = (samples() / "joins").string();
    auto make = [&](bool exclusive) {
        auto t = std::make_unique<TTable>(&engine);
        t->SetDatabaseName(folder);
        t->SetTableName("primary.db");
        t->SetExclusive(exclusive);
        return t;
    };
    auto shared1 = make(false), shared2 = make(false);
    shared1->Open();
    EXPECT_NO_THROW(shared2->Open());
    auto exclusive = make(true);
    try {
        exclusive->Open();
        FAIL() << "exclusive open beside shared ones";
    } catch (const rtl::EDatabaseError& e) {
        EXPECT_EQ(e.ErrorCode(), DBIERR_FILEBUSY);
        EXPECT_EQ(e.Message().rfind("Table is busy.", 0), 0u) << e.Message();
    }
    shared1->Close();
    shared2->Close();
    EXPECT_NO_THROW(exclusive->Open());
    // Another engine (another program) sees the lock too.
    ParadoxEngine other{fs::path("/nonexistent/aliases.ini")};
    auto second = std::make_unique<TTable>(&other);
    second->SetDatabaseName(folder);
    second->SetTableName("PRIMARY.DB");
    second->SetExclusive(true);
    EXPECT_THROW(second->Open(), rtl::EDatabaseError);
    exclusive->Close();
    EXPECT_NO_THROW(second->Open());
}
