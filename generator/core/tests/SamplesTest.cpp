// The command-line driver over the real Paradox sample folders: the units it writes carry the
// index definitions, dependent rules and validity checks the database engine reads from those
// tables (the same values the engine's own tests pin).
#include "generator/core/tests/UnitContents.h"
#include "platform/testsupport/RunProgram.h"
#include "platform/rtl/TextCodec.h"
#include "platform/rtl/TextFile.h"
#include "platform/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace tavirexo::testing {
namespace {

namespace fs = std::filesystem;

// Opening locks the tables: work on this program's own copy.
fs::path Samples() { return testsupport::privateSamples(); }

// Runs the generator executable as a separate process over folders of sample tables and checks its
// exit code, its messages and the unit it writes. Generate starts the driver in directory mode and
// hands the written Indexar.Pas to ParseUnit, so the tests compare short entries per table instead
// of Pascal source. The alias and unreadable-folder tests start the driver directly, as they need
// other arguments or the exact output. The fixture skips its tests when the sample tables are
// absent; the folder test uses plain TEST because it makes its own folders.
class DriverOverSamples : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip raised in SetUp also keeps the test body from running, so a machine without the
        // samples reports skipped tests and not failures.
        if (!fs::is_directory(testsupport::sharedSamples()))
            GTEST_SKIP() << "sample tables not found at " << testsupport::sharedSamples();
    }

    // Runs the driver over one folder; its exit code, and the unit when one was written.
    int Generate(const std::string& folder, TUnitContents& contents, std::string& output)
    {
        testsupport::TempDir out;
        const auto run = testsupport::RunProgram(
            {TAVIREXO_GEN, "--dir", (Samples() / folder).string(), "--lang", "en", "--out", out.path().string()},
            out.path());
        output = run.out;
        // When no unit was written, contents keeps what the caller passed in. The callers pass
        // empty contents, so a run that writes nothing compares equal to an empty list of tables.
        if (fs::exists(out / "Indexar.Pas"))
            contents = ParseUnit(rtl::ReadAnsiLines(out / "Indexar.Pas"));
        return run.exitCode;
    }
};

TEST_F(DriverOverSamples, UnitsCarryWhatTheEngineReads)
{
    // One row per table, in the notation ParseUnit builds. In a rule, "2>1 4>2" pairs this table's
    // field 2 with field 1 of the other table, and field 4 with field 2. A check starts with its
    // field number, so "4 picture &&" belongs to field 4.
    struct Table {
        const char* folder;
        const char* table;
        Lines indexes, rules, checks;
    };
    const Table tables[] = {
        {"areas",
         "ZIPCODES.DB",
         {"AddIndex('PrimaryKey','Zip', [ixPrimary, ixUnique ]);"},
         {},
         {"1 picture #####", "2 picture &&"}},
        {"areas", "STATES.DB", {"AddIndex('PrimaryKey','Abv', [ixPrimary, ixUnique ]);"}, {}, {}},
        {"areas", "AREACODE.DB", {}, {}, {}},
        {"db",
         "AREACODE.DB",
         {"AddIndex('PrimaryKey','Area Code', [ixPrimary, ixUnique ]);"},
         {},
         {"1 picture ###", "4 picture &&"}},
        {"db",
         "AREACODES.DB",
         {"AddIndex('PrimaryKey','AC', [ixPrimary, ixUnique ]);", "AddIndex('ste','State', [ixCaseInsensitive ]);"},
         {},
         {}},
        {"db",
         "CUSTOMER.DB",
         {"AddIndex('PrimaryKey','CustNo', [ixPrimary, ixUnique ]);", "AddIndex('City','City', []);"},
         {},
         {}},
        {"db", "SERVER.DB", {"AddIndex('PrimaryKey','REQTYPE;URI', [ixPrimary, ixUnique ]);"}, {}, {}},
        {"db", "ORDERS.DB", {"AddIndex('PrimaryKey','Order No', [ixPrimary, ixUnique ]);"}, {}, {}},
        {"fields", "logical.db", {}, {}, {"1 required default[1]"}},
        {"joins",
         "C.DB",
         {"AddIndex('PrimaryKey','C', [ixPrimary, ixUnique ]);", "AddIndex('A','A', []);", "AddIndex('B','B', []);"},
         {"1 dependent Reference A -> A.db cascade 2>1", "2 dependent Reference B -> B.db cascade 3>1"},
         {"1 required", "2 required"}},
        {"joins", "case.db", {"AddIndex('C','C', []);"}, {}, {}},
        {"joins",
         "fk1.db",
         {"AddIndex('PrimaryKey','ID', [ixPrimary, ixUnique ]);", "AddIndex('FK','FK', []);"},
         {"1 dependent reference -> primary.db cascade 2>1"},
         {}},
        {"joins", "fk2.db", {}, {"1 dependent reference -> primary.db restrict 2>1"}, {}},
        {"joins",
         "fk3.db",
         {"AddIndex('PrimaryKey','ID', [ixPrimary, ixUnique ]);", "AddIndex('FK2','FK2', []);"},
         {"1 dependent reference -> primary.db restrict 3>1"},
         {}},
        {"joins",
         "fk4.db",
         {"AddIndex('PrimaryKey','ID', [ixPrimary, ixUnique ]);", "AddIndex('reference','FK1;FK', []);"},
         {"1 dependent reference -> two.db cascade 2>1 4>2"},
         {}},
        {"joins", "indexed.db", {"AddIndex('Descending','Indexed', [ixDescending, ixCaseInsensitive ]);"}, {}, {}},
        {"joins",
         "multiple.db",
         {"AddIndex('PrimaryKey','ID', [ixPrimary, ixUnique ]);", "AddIndex('FK','FK', []);",
          "AddIndex('FK2','FK2', []);"},
         {"1 dependent fk2 -> primary.db cascade 4>1", "2 dependent fk_multiple_primary -> primary.db cascade 2>1"},
         {"2 required", "3 picture [(*3{#}) ]*3{#}-*4{#}"}},
        {"joins", "to_multiple.db", {}, {"1 dependent to_multiple -> multiple.DB cascade 2>1"}, {}},
        {"joins", "two.db", {"AddIndex('PrimaryKey','ID1;ID2', [ixPrimary, ixUnique ]);"}, {}, {}},
        {"joins", "primary.db", {}, {}, {}},
        {"joins", "A.db", {}, {}, {}},  // master side only: no block in CreateRI
        // Table lookups are re-created with their checks.
        {"joins", "joinb.db", {}, {}, {"1 lookup lkupALLCORRESP joina.db"}},
        {"joins", "origin.db", {}, {}, {"2 lookup lkupALLCORRESP destination.db"}},
        {"joins", "paradox-ascii.db", {}, {}, {"1 required"}},
    };
    // Each folder is generated once and its unit is shared by the rows below. No row names "geog":
    // for that folder the exit code 0 is the whole check.
    std::map<std::string, TUnitContents> units;
    for (const char* folder : {"areas", "db", "fields", "geog", "joins"}) {
        std::string output;
        EXPECT_EQ(Generate(folder, units[folder], output), 0) << folder << ": " << output;
    }
    for (const auto& t : tables) {
        SCOPED_TRACE(std::string(t.folder) + "/" + t.table);
        // operator[] on these maps yields an empty list for a table the unit has no entries for,
        // so a row with {} asserts that nothing was written for that table.
        auto& unit = units[t.folder];
        // Tables whose index lines the engine's tests pin; the others are only checked for rules and checks.
        if (!t.indexes.empty() || std::string(t.table) == "AREACODE.DB") {
            // Rows with an empty index list are skipped here, except areas/AREACODE.DB, where the
            // absence of AddIndex lines is itself asserted.
            EXPECT_EQ(unit.indexes[t.table], t.indexes);
        }
        EXPECT_EQ(unit.rules[t.table], t.rules);
        EXPECT_EQ(unit.checks[t.table], t.checks);
    }
}

// Tables the engine refuses (Paradox 3 checks, passwords) are left out of the unit and listed, and
// the driver exits 1; the folder's other tables are written.
TEST_F(DriverOverSamples, RefusedTablesAreLeftOut)
{
    struct Case {
        const char* folder;
        std::vector<std::string> refused;
        std::vector<std::string> written;
    };
    // The refused names carry their extension because they are looked up in the messages and in
    // the tables named by blocks. The written names are base names, as the deletion list drops the
    // extension: "AMOUNT".
    const Case cases[] = {
        {"mtdemo",
         {"CUSTOMER.DB", "EMPLOYEE.DB", "FILMS.DB", "KRENTAL.DB", "PAYMENT.DB", "RENTAL.DB", "STORE.DB", "TAXRATE.DB",
          "VIDORDER.DB"},
         {"AMOUNT"}},
        {"encrypt", {"encrypted.db", "encrypted35.db", "encryptedmemo.db"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        TUnitContents unit;
        std::string output;
        EXPECT_EQ(Generate(c.folder, unit, output), 1);
        EXPECT_EQ(unit.deleted, c.written);
        for (const auto& table : c.refused) {
            // The line break in front ties the name to the start of a line. Without it the message
            // for KRENTAL.DB would also satisfy the search for RENTAL.DB. It also means that some
            // line must come before the first refused table.
            EXPECT_NE(output.find("\n" + table + ": "), std::string::npos) << table << "\n" << output;
            EXPECT_FALSE(unit.named.count(table)) << table;
        }
    }
}

// Alias mode: the folder comes from the alias's PATH; an alias without one is refused.
TEST_F(DriverOverSamples, AliasMode)
{
    // The alias file gives JOINS a PATH and leaves NOPATH with a TYPE alone, so one file serves
    // both runs. The variable naming it is set in this process for the driver to inherit, and must
    // stay set until the second run is over.
    testsupport::TempDir work;
    const auto ini = work.write("aliases.ini", "[JOINS]\r\nTYPE=STANDARD\r\nPATH=" + (Samples() / "joins").string() +
                                                   "\r\n[NOPATH]\r\nTYPE=STANDARD\r\n");
    setenv("TAVIREXO_ALIASES", ini.c_str(), 1);
    auto run = testsupport::RunProgram(
        {TAVIREXO_GEN, "--alias", "JOINS", "--lang", "pt", "--out", work.path().string()}, work.path());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The unit is stored in Windows-1252 while the literals here are UTF-8, so without the
    // conversion "função" would never match. The file is searched as one string, not as lines,
    // which lets the searches cover the \r\n endings and the blank lines around the function
    // header.
    const std::string unit = rtl::Windows1252ToUtf8(testsupport::readFile(work / "Indexar.Pas"));
    EXPECT_NE(unit.find("      DataBaseName := 'JOINS';\r\n"), std::string::npos);
    EXPECT_NE(unit.find("      sPath := fcGetAliasPath('JOINS');\r\n"), std::string::npos);
    EXPECT_NE(unit.find("        StrPCopy(szTblName, sPath + 'primary.db');\r\n"), std::string::npos);
    EXPECT_NE(
        unit.find("\r\n\r\n\r\n{ Esta função tem como objetivo obter o Path do Banco de dados / To obtain the path of "
                  "the database }\r\n\r\nfunction fcGetAliasPath( sAlias : String) : String;\r\n"),
        std::string::npos);

    // A fresh directory is needed for the refusal: work already holds aliases.ini and the first
    // run's unit, so the is_empty check below could not pass there.
    testsupport::TempDir out;
    run = testsupport::RunProgram({TAVIREXO_GEN, "--alias", "NOPATH", "--lang", "pt", "--out", out.path().string()},
                                  out.path());
    unsetenv("TAVIREXO_ALIASES");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "O alias NOPATH não tem PATH: o código não foi gerado.\n");
    EXPECT_TRUE(fs::is_empty(out.path()));
}

// A folder that cannot be listed is reported as what it is, not as a folder without tables.
TEST(Driver, FolderThatCannotBeListedIsReportedAsSuch)
{
    testsupport::TempDir work;
    // One write prepares two cases: the folder "vazio" exists but has no *.db file, and the text
    // file in it serves as a path that is not a directory.
    work.write("vazio/LEIAME.txt", "");
    // A single name of 300 characters exceeds the 255 that common Linux file systems allow for one
    // path component, so opening it fails with "File name too long" and not with "No such file or
    // directory".
    const std::string tooLong = (work / std::string(300, 'x')).string();
    struct Case {
        std::string folder;
        std::string message;
    };
    const Case cases[] = {
        {(work / "sumiu").string(),
         "Cannot open directory: " + (work / "sumiu").string() + ": No such file or directory\n"},
        {tooLong, "Cannot open directory: " + tooLong + ": File name too long\n"},
        {(work / "vazio/LEIAME.txt").string(),
         "Cannot open directory: " + (work / "vazio/LEIAME.txt").string() + ": Not a directory\n"},
        {(work / "vazio").string(), "No tables (*.db) in " + (work / "vazio").string() + "\n"},
    };
    for (const auto& c : cases) {
        // No --out is given, since each of these runs ends before a unit is due. The output is
        // compared as a whole, so an additional message would fail the test as well.
        const auto run = testsupport::RunProgram({TAVIREXO_GEN, "--dir", c.folder, "--lang", "en"}, work.path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, c.message);
    }
}

}  // namespace
}  // namespace tavirexo::testing
