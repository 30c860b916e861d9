// The Paradox reader over the real sample tables (index definitions, refusals, rules, checks), and
// over tables of our own for locking, companions found ignoring case and a key without its .PX.
#include "platform/dbengine/DbEngine.h"
#include "platform/dbengine/ParadoxFixture.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysCalls.h"
#include "platform/testsupport/FrozenTimes.h"
#include "platform/testsupport/TempDir.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <thread>
#include <gtest/gtest.h>

using namespace dbengine;
namespace fs = std::filesystem;
namespace px = paradoxfixture;

namespace {

using testsupport::sharedSamples;
fs::path samples() { return testsupport::privateSamples(); }

// Names, fields and options are copied into plain records because the table closes when this
// returns. An exception from Open or Update is not caught, so a table that fails to open ends the
// calling test.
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

// Keeps the order of the definitions, so a comparison of two such texts also pins the order. A
// primary index has an empty name: one on ID reads "[|ID|3]", where 3 is ixPrimary and ixUnique
// together. No indexes give an empty text.
std::string describe(const std::vector<IndexDesc>& indexes)
{
    std::string s;
    for (const auto& i : indexes)
        s += "[" + i.Name + "|" + i.Fields + "|" + std::to_string(i.Options) + "]";
    return s;
}

// Writes the bytes as decimal numbers, separated by spaces, up to the last one that is not zero. A
// 16-bit 1 is stored as the bytes 1 and 0 and reads "1"; zeros between other bytes stay, and a
// value of zeros alone reads as nothing.
std::string hex(const DBIVCHK& value)
{
    std::size_t end = sizeof(DBIVCHK);
    while (end > 0 && value[end - 1] == 0)
        --end;
    std::string s;
    for (std::size_t i = 0; i < end; ++i)
        s += (i ? " " : "") + std::to_string(value[i]);
    return s;
}

// One line per descriptor, so a mismatch shows what differs.
std::string describe(const RINTDesc& d)
{
    // Two-way choices: whatever is not rintDEPENDENT prints as master, and whatever is not
    // rintCASCADE as restrict.
    std::string s = std::to_string(d.iRintNum) + (d.eType == rintDEPENDENT ? " dependent " : " master ") +
                    d.szRintName + " -> " + d.szTblName + (d.eModOp == rintCASCADE ? " cascade" : " restrict");
    // This table's field comes first in each pair: "2>1" ties field 2 here to field 1 of the other
    // table. A key of several fields gives several pairs, as in "2>1 4>2".
    for (int i = 0; i < d.iFldCount; ++i)
        s += " " + std::to_string(d.aiThisTabFld[i]) + ">" + std::to_string(d.aiOthTabFld[i]);
    return s;
}

std::string describe(const VCHKDesc& d)
{
    // Starts with the field the check belongs to, not with the check's own number. The other parts
    // follow in a fixed order when they are present, so a required field with a default reads "1
    // required default[1]".
    std::string s = std::to_string(d.iFldNum);
    if (d.bRequired)
        s += " required";
    if (d.bHasMinVal)
        s += " min[" + hex(d.aMinVal) + "]";
    if (d.bHasMaxVal)
        s += " max[" + hex(d.aMaxVal) + "]";
    if (d.bHasDefVal)
        s += " default[" + hex(d.aDefVal) + "]";
    // Picture and lookup table have no flag of their own as the minimum, maximum and default have;
    // a first character of zero means there is none.
    if (*d.szPict)
        s += std::string(" picture ") + d.szPict;
    if (*d.szLkupTblName)
        s += std::string(" lookup ") + d.szLkupTblName;
    return s;
}

struct Descriptors {
    std::vector<std::string> rules, checks;
};

Descriptors descriptorsOf(ParadoxEngine& engine, const fs::path& folder, const std::string& table)
{
    // The table and the Dbi calls below are not told which engine to use, so the caller's engine
    // is made the current one for this scope. The empty deleter matters: the engine belongs to the
    // caller, and the shared_ptr must not destroy it. Being declared before the table, this
    // outlives it, so the table closes while the engine is still current.
    ScopedEngine use(std::shared_ptr<Engine>(&engine, [](Engine*) {}));
    TTable t;
    t.SetDatabaseName(folder.string());
    t.SetTableName(table);
    t.Open();
    // Zeroed so that both counts are 0 and the loops do nothing if the call below fails. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    CURProps props{};
    EXPECT_EQ(DbiGetCursorProps(t.Handle(), props), DBIERR_NONE);
    Descriptors result;
    // Descriptors are numbered from 1, so the count itself is the last valid number.
    for (std::uint16_t n = 1; n <= props.RefIntCount; ++n) {
        RINTDesc d;
        // A failed read then still leaves terminated strings and a field count of 0 for describe
        // to work on.
        std::memset(&d, 0, sizeof d);
        EXPECT_EQ(ReadRIntDesc(t.Handle(), n, d), DBIERR_NONE);
        result.rules.push_back(describe(d));
    }
    for (std::uint16_t n = 1; n <= props.ValCheckCount; ++n) {
        VCHKDesc d;
        std::memset(&d, 0, sizeof d);
        EXPECT_EQ(ReadVChkDesc(t.Handle(), n, d), DBIERR_NONE);
        result.checks.push_back(describe(d));
    }
    // One past the last rule must be refused, which ties the count in the cursor properties to
    // what can be read. For a table without rules this asks for number 1.
    RINTDesc beyond;
    EXPECT_EQ(ReadRIntDesc(t.Handle(), static_cast<std::uint16_t>(props.RefIntCount + 1), beyond), DBIERR_OUTOFRANGE);
    return result;
}

// Without the sample folder the tests are skipped, not failed: a skip in SetUp keeps the test body
// from running.
class ParadoxReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::is_directory(sharedSamples()))
            GTEST_SKIP() << "sample tables not found at " << sharedSamples();
    }
    // The path of the alias file does not exist, so the tests do not depend on aliases set up on
    // the machine and name their databases by folder.
    ParadoxEngine engine_{fs::path("/nonexistent/aliases.ini")};
};

// A keyed table with a secondary index and a foreign key on its parent, and that parent, which
// records the rule too: tables of our own for what our reader does beyond the real files.
px::TableDef childTable(const std::string& fileName)
{
    // The last number counts the key fields, so ID alone is the key.
    px::TableDef t{fileName, {{"ID", px::fldLong, 4}, {"FK", px::fldLong, 4}}, 1};
    // Field numbers start at 1: this is an index on FK, which is written to the table's .X02 file.
    t.secondaryIndexes = {{2}};
    // True stands for cascade. Field 2 here refers to field 1 of the parent, which the engine
    // reports as "2>1".
    t.rules = {{"reference", "PRIMARY.DB", true, {2}, {1}}};
    return t;
}

px::TableDef parentTable(const std::string& fileName)
{
    px::TableDef t{fileName, {{"ID", px::fldLong, 4}, {"NAME", px::fldAlpha, 20}}, 1};
    // False, for restrict, contradicts the child's rule on purpose, so a test can tell whose
    // record was used. The child is recorded as fk1.DB whatever the case of its file's name on
    // disk.
    t.dependents = {{"reference", "fk1.DB", false, {2}}};
    return t;
}

}  // namespace

TEST_F(ParadoxReader, IndexDefinitionsOfEverySampleTable)
{
    // Primary indexes carry both flags and an empty name, and come before the secondary ones. The
    // fields of a composite key are joined by semicolons in key order, as in "ID1;ID2".
    const unsigned pu = ixPrimary | ixUnique;
    struct Case {
        const char* folder;
        const char* table;
        std::vector<IndexDesc> expected;
    } cases[] = {
        {"areas", "AREACODE.DB", {}},
        {"areas", "STATES.DB", {{"", "Abv", pu}}},  // keyed, no .PX: the header names the key
        {"areas", "ZIPCODES.DB", {{"", "Zip", pu}}},
        {"db", "AREACODE.DB", {{"", "Area Code", pu}}},
        {"db", "AREACODES.DB", {{"", "AC", pu}, {"ste", "State", ixCaseInsensitive}}},
        {"db", "CONTACTS.DB", {}},
        {"db", "CUSTOMER.DB", {{"", "CustNo", pu}, {"City", "City", 0}}},
        {"db", "DECIMAL.DB", {}},
        {"db", "GENERAL.DB", {{"", "ID", pu}}},
        {"db", "HERCULES.DB", {{"", "TEMPLATE", pu}}},
        {"db", "ORDERS.DB", {{"", "Order No", pu}}},
        {"db", "ROMAN8.db", {}},
        {"db", "SERVER.DB", {{"", "REQTYPE;URI", pu}}},
        {"fields", "bcd.db", {}},
        {"fields", "bytes.db", {}},
        {"fields", "date35.db", {}},
        {"fields", "date4.db", {}},
        {"fields", "date5.db", {}},
        {"fields", "date7.db", {}},
        {"fields", "fmemo.db", {{"", "Id", pu}}},
        {"fields", "graphic.db", {{"", "Id", pu}}},
        {"fields", "graphic240.db", {{"", "Id", pu}}},
        {"fields", "logical.db", {}},
        {"fields", "long.db", {{"", "Id", pu}}},
        {"fields", "memo.db", {{"", "Id", pu}}},
        {"fields", "ole.db", {{"", "Id", pu}}},
        {"fields", "time.db", {}},
        {"fields", "timestamp.db", {}},
        {"geog", "County.DB", {{"", "CountyID", pu}}},
        {"geog", "tblAC.DB", {{"", "AreaCode", pu}}},
        {"geog", "tblsttes.DB", {{"", "State", pu}}},
        {"joins", "A.db", {{"", "A", pu}}},
        {"joins", "B.db", {{"", "B", pu}}},
        {"joins", "C.DB", {{"", "C", pu}, {"A", "A", 0}, {"B", "B", 0}}},
        {"joins", "case.db", {{"C", "C", 0}}},  // not maintained, on an unkeyed table
        {"joins", "destination.db", {}},
        {"joins", "fk1.db", {{"", "ID", pu}, {"FK", "FK", 0}}},
        {"joins", "fk2.db", {{"", "ID", pu}, {"FK", "FK", 0}}},
        {"joins", "fk3.db", {{"", "ID", pu}, {"FK2", "FK2", 0}}},
        // A named index without the case-insensitive flag: the flag is read, not assumed.
        {"joins", "fk4.db", {{"", "ID", pu}, {"reference", "FK1;FK", 0}}},
        {"joins", "indexed.db", {{"Descending", "Indexed", ixCaseInsensitive | ixDescending}}},
        {"joins", "joina.db", {}},
        {"joins", "joinb.db", {}},
        {"joins", "multiple.db", {{"", "ID", pu}, {"FK", "FK", 0}, {"FK2", "FK2", 0}}},
        {"joins", "origin.db", {}},
        {"joins", "paradox-ascii.db", {}},
        {"joins", "primary.db", {{"", "ID", pu}}},
        {"joins", "to_multiple.db", {{"", "ID", pu}, {"FK", "FK", 0}}},
        {"joins", "two.db", {{"", "ID1;ID2", pu}}},
        {"mtdemo", "AMOUNT.DB", {{"", "Date;Customer #", pu}}},
    };
    // Both sides are compared as text, so a failure prints the definitions found beside those
    // expected.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + "/" + c.table);
        EXPECT_EQ(describe(indexesOf(engine_, samples() / c.folder, c.table)), describe(c.expected));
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
        // A new table object for each case, so that a refused open cannot affect the next one.
        TTable t(&engine_);
        t.SetDatabaseName((samples() / c.folder).string());
        t.SetTableName(c.table);
        try {
            t.Open();
            // Reached when Open does not throw. ADD_FAILURE records the failure and goes on, so
            // the remaining cases still run.
            ADD_FAILURE() << "opened";
        } catch (const rtl::EDatabaseError& e) {
            EXPECT_EQ(e.ErrorCode(), c.code) << e.Message();
            // The message has to name the table as it was asked for, not just give the reason.
            EXPECT_NE(e.Message().find(c.table), std::string::npos) << e.Message();
        }
    }
}

TEST(ReaderOnOurTables, ExclusiveOpensConflictSharedOnesDoNot)
{
    testsupport::TempDir dir;
    px::WriteTable(dir.path(), childTable("primary.db"));
    ParadoxEngine engine{fs::path("/nonexistent/aliases.ini")};
    const std::string folder = dir.path().string();
    // The tables are held by pointer so that several can be open at once and be closed one by one.
    // They are created after the engine and so destroyed before it.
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
    // Caught by hand and not with EXPECT_THROW, because the error code and the wording are checked
    // as well.
    try {
        exclusive->Open();
        FAIL() << "exclusive open beside shared ones";
    } catch (const rtl::EDatabaseError& e) {
        EXPECT_EQ(e.ErrorCode(), DBIERR_FILEBUSY);
        // rfind with position 0 can match at the start alone, so this tests that the message
        // begins with the text.
        EXPECT_EQ(e.Message().rfind("Table is busy.", 0), 0u) << e.Message();
    }
    // Both shared opens have to end before the exclusive one can succeed. The object that was
    // refused above is then opened again, so a failed open must leave it usable.
    shared1->Close();
    shared2->Close();
    EXPECT_NO_THROW(exclusive->Open());
    // Another engine (another program) sees the lock too.
    ParadoxEngine other{fs::path("/nonexistent/aliases.ini")};
    auto second = std::make_unique<TTable>(&other);
    second->SetDatabaseName(folder);
    // In capitals although the file is primary.db: the lock has to be found however the name is
    // spelled.
    second->SetTableName("PRIMARY.DB");
    second->SetExclusive(true);
    EXPECT_THROW(second->Open(), rtl::EDatabaseError);
    // Once the first engine lets go of the table, the second open must succeed on the very object
    // that was just refused.
    exclusive->Close();
    EXPECT_NO_THROW(second->Open());
}

// The same rule is read from either table with its fields swapped. fk1.db reports "2>1" to
// primary.db, and primary.db lists that rule as its number 4 with "1>2". multiple.db has both
// roles, and its rules share one numbering. The expected order pins the descriptor numbers too.
TEST_F(ParadoxReader, ReferentialIntegrityOfBothRoles)
{
    using V = std::vector<std::string>;
    struct Case {
        const char* folder;
        const char* table;
        V rules;
    } cases[] = {
        {"joins", "fk1.db", {"1 dependent reference -> primary.db cascade 2>1"}},
        {"joins", "fk2.db", {"1 dependent reference -> primary.db restrict 2>1"}},
        {"joins", "fk3.db", {"1 dependent reference -> primary.db restrict 3>1"}},
        {"joins", "fk4.db", {"1 dependent reference -> two.db cascade 2>1 4>2"}},
        // two.val records "restrict" for this rule, fk4.val "cascade": the child's record wins.
        {"joins", "two.db", {"1 master reference -> fk4.DB cascade 1>2 2>4"}},
        {"joins",
         "primary.db",
         {"1 master fk_multiple_primary -> multiple.DB cascade 1>2", "2 master reference -> fk2.DB restrict 1>2",
          "3 master reference -> fk3.db restrict 1>3", "4 master reference -> fk1.DB cascade 1>2",
          "5 master fk2 -> multiple.DB cascade 1>4"}},
        {"joins",
         "multiple.db",
         {"1 dependent fk2 -> primary.db cascade 4>1", "2 dependent fk_multiple_primary -> primary.db cascade 2>1",
          "3 master to_multiple -> to_multiple.db cascade 1>2"}},
        {"joins", "to_multiple.db", {"1 dependent to_multiple -> multiple.DB cascade 2>1"}},
        {"joins", "A.db", {"1 master Reference A -> C.DB cascade 1>2"}},
        {"joins", "B.db", {"1 master Reference B -> C.DB cascade 1>3"}},
        {"joins",
         "C.DB",
         {"1 dependent Reference A -> A.db cascade 2>1", "2 dependent Reference B -> B.db cascade 3>1"}},
        {"joins", "case.db", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + "/" + c.table);
        EXPECT_EQ(descriptorsOf(engine_, samples() / c.folder, c.table).rules, c.rules);
    }
}

// Descriptors exist for fields that have a check, so their number differs from the field's: the
// two checks of AREACODE.DB belong to fields 1 and 4. primary.db has rules but no checks and
// expects an empty list.
TEST_F(ParadoxReader, ValidityChecksAsLogicalValues)
{
    using V = std::vector<std::string>;
    struct Case {
        const char* folder;
        const char* table;
        V checks;
    } cases[] = {
        {"areas", "ZIPCODES.DB", {"1 picture #####", "2 picture &&"}},
        {"db", "AREACODE.DB", {"1 picture ###", "4 picture &&"}},
        {"fields", "logical.db", {"1 required default[1]"}},  // True as a 16-bit 1
        {"joins", "C.DB", {"1 required", "2 required"}},
        {"joins", "multiple.db", {"2 required", "3 picture [(*3{#}) ]*3{#}-*4{#}"}},
        {"joins", "joinb.db", {"1 lookup joina.db"}},
        {"joins", "origin.db", {"2 lookup destination.db"}},
        {"joins", "paradox-ascii.db", {"1 required"}},
        {"joins", "primary.db", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + "/" + c.table);
        EXPECT_EQ(descriptorsOf(engine_, samples() / c.folder, c.table).checks, c.checks);
    }
}

namespace {

// Copies sample files into dir under new names: {sample path, name in dir}.
void copyAs(const testsupport::TempDir& dir, std::initializer_list<std::pair<const char*, const char*>> files)
{
    // Companions that are not listed are absent from the folder, which the tests rely on.
    // copy_file throws if the target exists, so a name can be used once in a folder.
    for (const auto& [from, to] : files)
        fs::copy_file(samples() / from, dir / to);
}

// Replaces the first occurrence of `from` in the file by `to` (same length).
void patch(const fs::path& file, const std::string& from, const std::string& to)
{
    std::string bytes = testsupport::readFile(file);
    // The first match alone is changed, so the pattern must be long enough to hit the intended
    // place.
    const std::size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    // The length must stay the same so that everything behind the patched bytes keeps its position
    // in the file. A failed ASSERT leaves this function but not the test that called it.
    ASSERT_EQ(from.size(), to.size());
    bytes.replace(at, from.size(), to);
    // The stream is a temporary and closes at the end of the statement, so the bytes are written
    // before the engine opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

DBIResult openResult(ParadoxEngine& engine, const fs::path& folder, const std::string& table,
                     std::string* message = nullptr)
{
    // The table is local, so a successful open is closed again on return. Database errors become a
    // result code; any other exception goes on to the test. The message is left as it was when the
    // open succeeds.
    TTable t(&engine);
    t.SetDatabaseName(folder.string());
    t.SetTableName(table);
    try {
        t.Open();
        return DBIERR_NONE;
    } catch (const rtl::EDatabaseError& e) {
        if (message)
            *message = e.Message();
        return static_cast<DBIResult>(e.ErrorCode());
    }
}

// Opens the table and reads its index definitions: the error of whichever fails.
DBIResult indexResult(ParadoxEngine& engine, const fs::path& folder, const std::string& table, std::string* message)
{
    TTable t(&engine);
    t.SetDatabaseName(folder.string());
    t.SetTableName(table);
    try {
        t.Open();
        // Opening does not report a damaged index file; that shows when the definitions are read,
        // so both steps are inside the try.
        t.IndexDefs().Update();
        return DBIERR_NONE;
    } catch (const rtl::EDatabaseError& e) {
        *message = e.Message();
        return static_cast<DBIResult>(e.ErrorCode());
    }
}

}  // namespace

TEST_F(ParadoxReader, EverySampleTableOpensOrSaysWhyNot)
{
    // Tables whose opening fails; every other sample table opens.
    const std::map<std::string, DBIResult> refused = {
        {"encrypt/encrypted.db", DBIERR_NOTSUFFTABLERIGHTS},
        {"encrypt/encrypted35.db", DBIERR_NOTSUFFTABLERIGHTS},
        {"encrypt/encryptedmemo.db", DBIERR_NOTSUFFTABLERIGHTS},
        // Paradox 3 validity checks (file version 1) have a layout we do not know: refused, not dropped.
        {"mtdemo/CUSTOMER.DB", DBIERR_NOTSUPPORTED},
        {"mtdemo/EMPLOYEE.DB", DBIERR_NOTSUPPORTED},
        {"mtdemo/FILMS.DB", DBIERR_NOTSUPPORTED},
        {"mtdemo/KRENTAL.DB", DBIERR_NOTSUPPORTED},
        {"mtdemo/PAYMENT.DB", DBIERR_NOTSUPPORTED},
        {"mtdemo/RENTAL.DB", DBIERR_NOTSUPPORTED},
        {"mtdemo/STORE.DB", DBIERR_NOTSUPPORTED},
        {"mtdemo/TAXRATE.DB", DBIERR_NOTSUPPORTED},
        {"mtdemo/VIDORDER.DB", DBIERR_NOTSUPPORTED},
    };
    // Rules and checks of the tables that have any (pinned one by one in the tests above).
    const std::map<std::string, std::pair<std::size_t, std::size_t>> counts = {
        {"areas/ZIPCODES.DB", {0, 2}}, {"db/AREACODE.DB", {0, 2}},
        {"fields/logical.db", {0, 1}}, {"joins/A.db", {1, 0}},
        {"joins/B.db", {1, 0}},        {"joins/C.DB", {2, 2}},
        {"joins/fk1.db", {1, 0}},      {"joins/fk2.db", {1, 0}},
        {"joins/fk3.db", {1, 0}},      {"joins/fk4.db", {1, 0}},
        {"joins/joinb.db", {0, 1}},    {"joins/multiple.db", {3, 2}},
        {"joins/origin.db", {0, 1}},   {"joins/paradox-ascii.db", {0, 1}},
        {"joins/primary.db", {5, 0}},  {"joins/to_multiple.db", {1, 0}},
        {"joins/two.db", {1, 0}},
    };
    int tables = 0;
    // The directory order is not fixed, so the expected results are looked up by path and not by
    // position.
    for (const auto& entry : fs::recursive_directory_iterator(samples())) {
        std::string ext = entry.path().extension().string();
        if (ext != ".db" && ext != ".DB")
            continue;
        // The path relative to the samples, such as "joins/fk1.db", is the key of both maps, with
        // upper and lower case as on disk.
        const std::string name = fs::relative(entry.path(), samples()).string();
        auto it = refused.find(name);
        std::string message;
        EXPECT_EQ(openResult(engine_, entry.path().parent_path(), entry.path().filename().string(), &message),
                  it == refused.end() ? DBIERR_NONE : it->second)
            << name << ": " << message;
        // Tables expected to be refused are left out here, as descriptorsOf would throw on opening
        // them.
        if (it == refused.end()) {
            auto d = descriptorsOf(engine_, entry.path().parent_path(), entry.path().filename().string());
            using Counts = std::pair<std::size_t, std::size_t>;
            auto c = counts.find(name);
            // A table missing from the map must have no rules and no checks, so unexpected ones
            // are noticed too.
            const Counts expected = c == counts.end() ? Counts{} : c->second;
            EXPECT_EQ(Counts(d.rules.size(), d.checks.size()), expected) << name;
        }
        ++tables;
    }
    // Keeps the loop from passing on an incomplete sample folder. The number is the 50 tables of
    // the index definitions test and the 12 refused ones.
    EXPECT_EQ(tables, 62);

    std::string message;
    openResult(engine_, samples() / "mtdemo", "FILMS.DB", &message);
    EXPECT_NE(message.find("FILMS.VAL: validity checks of file version 1 cannot be read"), std::string::npos)
        << message;
    openResult(engine_, samples() / "encrypt", "encrypted.db", &message);
    EXPECT_EQ(message.rfind("Insufficient table rights for operation. Password is required.\nTable: ", 0), 0u)
        << message;
}

// A folder's listing made just after it changed is not kept: a table added in the same tick of
// the folder's coarse clock leaves its times as they were, and must still be found later.
TEST(ReaderOnOurTables, AFolderListedJustAfterAChangeIsListedAgain)
{
    testsupport::TempDir dir;
    auto table = [](const char* name) { return px::TableDef{name, {{"ID", px::fldLong, 4}}, 1}; };
    px::WriteTable(dir.path(), table("FIRST.DB"));
    // Installed before the engine is created, so its first listing of the folder already sees the
    // frozen times.
    rtl::ScopedSysCalls frozen(testsupport::FrozenTimes(dir.path()));
    ParadoxEngine engine{fs::path("/nonexistent/aliases.ini")};
    auto open = [&](const char* table) {
        TTable t(&engine);
        t.SetDatabaseName(dir.path().string());
        t.SetTableName(table);
        t.Open();
        t.Close();
    };
    // Makes the engine list the folder while SECOND.DB is not there yet.
    EXPECT_NO_THROW(open("FIRST.DB"));
    px::WriteTable(dir.path(), table("SECOND.DB"));
    // The second open comes clearly later, while the folder's times still read the same. It can
    // find SECOND.DB only if the first listing was not kept.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_NO_THROW(open("SECOND.DB"));
}

TEST(ReaderOnOurTables, CompanionsFoundWithoutRegardToCase)
{
    testsupport::TempDir dir;
    px::WriteTable(dir.path(), childTable("FK1.DB"));
    px::WriteTable(dir.path(), parentTable("PRIMARY.DB"));
    // The tables and FK1.VAL keep their names; the other companions get a spelling that differs
    // from their table's.
    for (const auto& [from, to] : {std::pair{"FK1.PX", "Fk1.Px"},
                                   {"FK1.X02", "fk1.X02"},
                                   {"PRIMARY.PX", "primary.PX"},
                                   {"PRIMARY.VAL", "Primary.Val"}})
        fs::rename(dir / from, dir / to);
    ParadoxEngine engine{fs::path("/nonexistent/aliases.ini")};
    EXPECT_EQ(describe(indexesOf(engine, dir.path(), "fk1.db")), "[|ID|3][FK|FK|0]");
    // The other table's name is reported as the rule records it, not as it is spelled on disk:
    // below, the parent gives fk1.DB for the file FK1.DB.
    EXPECT_EQ(descriptorsOf(engine, dir.path(), "fk1.db").rules,
              std::vector<std::string>{"1 dependent reference -> PRIMARY.DB cascade 2>1"});
    // The parent's record says restrict; the child's own record, read from FK1.VAL, says cascade.
    EXPECT_EQ(descriptorsOf(engine, dir.path(), "Primary.db").rules,
              std::vector<std::string>{"1 master reference -> fk1.DB cascade 1>2"});
    EXPECT_EQ(describe(indexesOf(engine, dir.path(), "primary.DB")), "[|ID|3]");
}

TEST(ReaderOnOurTables, KeyedTableWithoutPrimaryIndexFile)
{
    testsupport::TempDir dir;
    px::WriteTable(dir.path(), childTable("fk1.db"));
    px::WriteTable(dir.path(), parentTable("PRIMARY.DB"));
    // Asserted because remove returns false when there was no such file, and then the test would
    // prove nothing. The key must now come from the .DB header, while the FK index is still read
    // from its .X02.
    ASSERT_TRUE(fs::remove(dir / "fk1.PX"));
    ParadoxEngine engine{fs::path("/nonexistent/aliases.ini")};
    EXPECT_EQ(describe(indexesOf(engine, dir.path(), "fk1.db")), "[|ID|3][FK|FK|0]");
}

TEST_F(ParadoxReader, FieldNamesDecodedFromTheTablesCodePage)
{
    struct Case {
        const char* table;  // copied with its .X02
        const char* xfile;
        // The lengths are given because a literal that begins with a zero byte would otherwise
        // make an empty string. The zeros around a name keep a single letter from matching
        // somewhere else in the file.
        std::string from, to;    // a field name's bytes, changed in the .DB header
        std::string xfrom, xto;  // and in the index's copy of it
        std::uint16_t codePage;  // set in the .DB header; 0: the table's own
        std::string expected;    // the index definitions then
    } cases[] = {
        {"joins/fk1.db", "joins/fk1.x02", std::string("\0FK\0", 4), std::string("\0N\xa7\0", 4),  // code page 850
         std::string("\0FK\0", 4), std::string("\0N\xa7\0", 4), 0, "[|ID|3][Nº|Nº|0]"},
        {"joins/C.DB", "joins/C.X02", std::string("\0A\0B\0", 5), std::string("\0\xc9\0B\0", 5),  // code page 1252
         std::string("\0A\0C\0", 5), std::string("\0\xc9\0C\0", 5), 0, "[|C|3][É|É|0]"},
        // One-letter names in pages whose letters a converter may hold back for an accent.
        {"joins/C.DB", "joins/C.X02", std::string("\0A\0B\0", 5), std::string("\0\xe0\0B\0", 5),
         std::string("\0A\0C\0", 5), std::string("\0\xe0\0C\0", 5), 1255, "[|C|3][א|א|0]"},
        {"joins/C.DB", "joins/C.X02", std::string("\0A\0B\0", 5), std::string("\0\xe0\0B\0", 5),
         std::string("\0A\0C\0", 5), std::string("\0\xe0\0C\0", 5), 1258, "[|C|3][à|à|0]"},
    };
    for (const auto& c : cases) {
        // The expected text is the trace, since three of the cases use the same table.
        SCOPED_TRACE(c.expected);
        testsupport::TempDir dir;
        const std::string name = fs::path(c.table).filename().string();
        copyAs(dir, {{c.table, name.c_str()}});
        const std::string xname = fs::path(c.xfile).filename().string();
        // C.DB has a second index on B among the samples; its file is not copied, so the expected
        // definitions hold just one secondary index.
        copyAs(dir, {{c.xfile, xname.c_str()}});
        patch(dir / name, c.from, c.to);
        patch(dir / xname, c.xfrom, c.xto);
        if (c.codePage != 0) {
            std::string bytes = testsupport::readFile(dir / name);
            // The code page is stored low byte first: 1255 is 0x04E7, so 0xE7 goes to 0x6A and
            // 0x04 to 0x6B.
            bytes[0x6A] = static_cast<char>(c.codePage & 0xFF);
            bytes[0x6B] = static_cast<char>(c.codePage >> 8);
            std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << bytes;
        }
        EXPECT_EQ(describe(indexesOf(engine_, dir.path(), name)), c.expected);
    }
}

// A damaged or stale .VAL refuses the table; a damaged index file only its index definitions.
TEST_F(ParadoxReader, StaleOrDamagedCompanionsAreErrors)
{
    struct Case {
        const char* file;  // of the fk1 family, damaged
        // The .val case raises the change count in its first byte by one, so it no longer agrees
        // with the table's. The other two give each index file the leading byte that the other
        // kind has.
        std::string from, to;
        DBIResult code;
        const char* says;
    } cases[] = {
        {"fk1.val", std::string("\x4d\x0b", 2), std::string("\x4e\x0b", 2), DBIERR_OLDVERSION,
         "fk1.val: the validity checks are older than the table"},
        {"fk1.px", std::string("\x01\x02", 2), std::string("\x05\x02", 2), DBIERR_HEADERCORRUPT,
         "fk1.px: not a primary index"},
        {"fk1.x02", std::string("\x05\x02", 2), std::string("\x01\x02", 2), DBIERR_HEADERCORRUPT,
         "fk1.x02: not a secondary index"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        testsupport::TempDir dir;
        // Every case starts from an intact family in a new folder, so the patched file is the one
        // thing wrong.
        copyAs(dir, {{"joins/fk1.db", "fk1.db"},
                     {"joins/fk1.px", "fk1.px"},
                     {"joins/fk1.x02", "fk1.x02"},
                     {"joins/fk1.val", "fk1.val"},
                     {"joins/primary.db", "primary.db"}});
        patch(dir / c.file, c.from, c.to);
        std::string message;
        // The .val error comes from opening and the index errors from reading the definitions;
        // indexResult reports either.
        EXPECT_EQ(indexResult(engine_, dir.path(), "fk1.db", &message), c.code);
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_NE(message.find("Table: "), std::string::npos) << message;
    }
}
