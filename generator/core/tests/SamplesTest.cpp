// The command-line driver over the real Paradox sample folders: the units it writes carry the
// index definitions, dependent rules and validity checks the database engine reads from those
// tables (the same values the engine's own tests pin).
#include "platform/testsupport/RunProgram.h"
#include "platform/rtl/TextCodec.h"
#include "platform/rtl/TextFile.h"
#include "platform/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>

namespace tavirexo::testing {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Opening locks the tables: work on this program's own copy.
fs::path Samples() { return testsupport::privateSamples(); }

// What a unit says about each table, in the words of the engine's tests.
struct TUnitContents {
    std::map<std::string, Lines> indexes;  // AddIndex lines without their indent
    std::map<std::string, Lines> rules;    // "1 dependent reference -> primary.db cascade 2>1"
    std::map<std::string, Lines> checks;   // "1 required min[1 0] picture ###"
};

std::string Literal(const std::string& quoted)
{
    return std::regex_replace(quoted, std::regex("''"), "'");
}

TUnitContents Parse(const Lines& unit)
{
    static const std::regex tableName("^      TableName := '(.*)';$");
    static const std::regex blockTable("^      StrPCopy\\(szTblName, '(.*)'\\);$");
    static const std::regex field("^        (\\w+)(?:\\[\\d+\\])? := (.*);$");
    static const std::regex ruleName("^        StrPCopy\\(szRIntName,'(.*)'\\);$");
    static const std::regex otherTable("^        StrPCopy\\(szTblName, '(.*)'\\);$");
    static const std::regex value("^        EnCodeValueCheck\\(\\[(.*)\\], a(Min|Max|Def)Val\\) ;$");
    static const std::regex picture("^        szPict  := '(.*)';$");
    TUnitContents contents;
    enum { None, Idx, RI, VC } section = None;
    std::string table, entry, flags;
    Lines thisFields, otherFields;
    std::smatch m;
    for (const auto& line : unit) {
        if (line == "procedure Idx;")
            section = Idx;
        else if (line == "procedure CreateRI;")
            section = RI;
        else if (line == "procedure CreateVC;")
            section = VC;
        else if (line.rfind("procedure ", 0) == 0 || line.rfind("function ", 0) == 0)
            section = None;
        else if (section == Idx && std::regex_match(line, m, tableName))
            table = Literal(m[1]);
        else if (section == Idx && line.rfind("        AddIndex(", 0) == 0)
            contents.indexes[table].push_back(line.substr(8));
        else if ((section == RI || section == VC) && std::regex_match(line, m, blockTable))
            table = Literal(m[1]);
        else if (section == RI && std::regex_match(line, m, ruleName))
            entry += " " + Literal(m[1]);
        else if (section == RI && std::regex_match(line, m, otherTable))
            entry += " -> " + Literal(m[1]);
        else if (section == RI && std::regex_match(line, m, field)) {
            if (m[1] == "iRintNum")
                entry = m[2].str() + " dependent";
            else if (m[1] == "eModOp")
                flags = m[2] == "rintCASCADE" ? " cascade" : " restrict";
            else if (m[1] == "aiThisTabFld")
                thisFields.push_back(m[2]);
            else if (m[1] == "aiOthTabFld")
                otherFields.push_back(m[2]);
        } else if (section == VC && std::regex_match(line, m, field)) {
            if (m[1] == "iFldNum")
                entry = m[2];
            else if (m[1] == "bRequired" && m[2] == "true")
                entry += " required";
        } else if (section == VC && std::regex_match(line, m, value)) {
            std::string bytes = std::regex_replace(m[1].str(), std::regex(","), " ");
            const std::string name = m[2] == "Min" ? "min" : m[2] == "Max" ? "max" : "default";
            if (bytes != "0")
                entry += " " + name + "[" + bytes + "]";
        } else if (section == VC && std::regex_match(line, m, picture)) {
            if (!m[1].str().empty())
                entry += " picture " + Literal(m[1]);
        } else if (line == "      end;" && !entry.empty()) {
            if (section == RI) {
                std::string fields;
                for (std::size_t i = 0; i < thisFields.size() && i < otherFields.size(); ++i)
                    fields += " " + thisFields[i] + ">" + otherFields[i];
                contents.rules[table].push_back(entry + flags + fields);
            } else if (section == VC) {
                contents.checks[table].push_back(entry);
            }
            entry.clear();
            flags.clear();
            thisFields.clear();
            otherFields.clear();
        }
    }
    return contents;
}

class DriverOverSamples : public ::testing::Test {
protected:
    void SetUp() override
    {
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
        if (fs::exists(out / "Indexar.Pas"))
            contents = Parse(rtl::ReadAnsiLines(out / "Indexar.Pas"));
        return run.exitCode;
    }
};

TEST_F(DriverOverSamples, UnitsCarryWhatTheEngineReads)
{
    struct Table {
        const char* folder;
        const char* table;
        Lines indexes, rules, checks;
    };
    const Table tables[] = {
        {"areas", "ZIPCODES.DB", {"AddIndex('PrimaryKey','Zip', [ixPrimary, ixUnique ]);"}, {},
         {"1 picture #####", "2 picture &&"}},
        {"areas", "STATES.DB", {"AddIndex('PrimaryKey','Abv', [ixPrimary, ixUnique ]);"}, {}, {}},
        {"areas", "AREACODE.DB", {}, {}, {}},
        {"db", "AREACODE.DB", {"AddIndex('PrimaryKey','Area Code', [ixPrimary, ixUnique ]);"}, {},
         {"1 picture ###", "4 picture &&"}},
        {"db", "AREACODES.DB",
         {"AddIndex('PrimaryKey','AC', [ixPrimary, ixUnique ]);", "AddIndex('ste','State', [ixCaseInsensitive ]);"},
         {}, {}},
        {"db", "CUSTOMER.DB",
         {"AddIndex('PrimaryKey','CustNo', [ixPrimary, ixUnique ]);", "AddIndex('City','City', []);"}, {}, {}},
        {"db", "SERVER.DB", {"AddIndex('PrimaryKey','REQTYPE;URI', [ixPrimary, ixUnique ]);"}, {}, {}},
        {"db", "ORDERS.DB", {"AddIndex('PrimaryKey','Order No', [ixPrimary, ixUnique ]);"}, {}, {}},
        {"fields", "logical.db", {}, {}, {"1 required default[1]"}},
        {"joins", "C.DB",
         {"AddIndex('PrimaryKey','C', [ixPrimary, ixUnique ]);", "AddIndex('A','A', []);", "AddIndex('B','B', []);"},
         {"1 dependent Reference A -> A.db cascade 2>1", "2 dependent Reference B -> B.db cascade 3>1"},
         {"1 required", "2 required"}},
        {"joins", "case.db", {"AddIndex('C','C', []);"}, {}, {}},
        {"joins", "fk1.db", {"AddIndex('PrimaryKey','ID', [ixPrimary, ixUnique ]);", "AddIndex('FK','FK', []);"},
         {"1 dependent reference -> primary.db cascade 2>1"}, {}},
        {"joins", "fk2.db", {}, {"1 dependent reference -> primary.db restrict 2>1"}, {}},
        {"joins", "fk3.db", {"AddIndex('PrimaryKey','ID', [ixPrimary, ixUnique ]);", "AddIndex('FK2','FK2', []);"},
         {"1 dependent reference -> primary.db restrict 3>1"}, {}},
        {"joins", "fk4.db",
         {"AddIndex('PrimaryKey','ID', [ixPrimary, ixUnique ]);", "AddIndex('reference','FK1;FK', []);"},
         {"1 dependent reference -> two.db cascade 2>1 4>2"}, {}},
        {"joins", "indexed.db", {"AddIndex('Descending','Indexed', [ixDescending, ixCaseInsensitive ]);"}, {}, {}},
        {"joins", "multiple.db",
         {"AddIndex('PrimaryKey','ID', [ixPrimary, ixUnique ]);", "AddIndex('FK','FK', []);",
          "AddIndex('FK2','FK2', []);"},
         {"1 dependent fk2 -> primary.db cascade 4>1", "2 dependent fk_multiple_primary -> primary.db cascade 2>1"},
         {"2 required", "3 picture [(*3{#}) ]*3{#}-*4{#}"}},
        {"joins", "to_multiple.db", {}, {"1 dependent to_multiple -> multiple.DB cascade 2>1"}, {}},
        {"joins", "two.db", {"AddIndex('PrimaryKey','ID1;ID2', [ixPrimary, ixUnique ]);"}, {}, {}},
        {"joins", "primary.db", {}, {}, {}},
        {"joins", "A.db", {}, {}, {}},  // master side only: no block in CreateRI
        // Lookups are not part of what the unit re-creates: the checks stay, without them.
        {"joins", "joinb.db", {}, {}, {"1"}},
        {"joins", "origin.db", {}, {}, {"2"}},
        {"joins", "paradox-ascii.db", {}, {}, {"1 required"}},
    };
    std::map<std::string, TUnitContents> units;
    for (const char* folder : {"areas", "db", "fields", "geog", "joins"}) {
        std::string output;
        EXPECT_EQ(Generate(folder, units[folder], output), 0) << folder << ": " << output;
    }
    for (const auto& t : tables) {
        SCOPED_TRACE(std::string(t.folder) + "/" + t.table);
        auto& unit = units[t.folder];
        // Tables whose index lines the engine's tests pin; the others are only checked for rules and checks.
        if (!t.indexes.empty() || std::string(t.table) == "AREACODE.DB") {
            EXPECT_EQ(unit.indexes[t.table], t.indexes);
        }
        EXPECT_EQ(unit.rules[t.table], t.rules);
        EXPECT_EQ(unit.checks[t.table], t.checks);
    }
}

// A folder with a table the engine refuses gets no unit, and the driver says why.
TEST_F(DriverOverSamples, RefusedTableLeavesNoUnit)
{
    for (const char* folder : {"mtdemo", "encrypt"}) {
        TUnitContents unit;
        std::string output;
        EXPECT_EQ(Generate(folder, unit, output), 1) << folder;
        EXPECT_NE(output.find("Table: "), std::string::npos) << output;
        EXPECT_TRUE(unit.indexes.empty());
    }
}

// Alias mode: the folder comes from the alias's PATH; an alias without one is refused.
TEST_F(DriverOverSamples, AliasMode)
{
    testsupport::TempDir work;
    const auto ini = work.write("aliases.ini", "[JOINS]\r\nTYPE=STANDARD\r\nPATH=" + (Samples() / "joins").string() +
                                                   "\r\n[NOPATH]\r\nTYPE=STANDARD\r\n");
    setenv("TAVIREXO_ALIASES", ini.c_str(), 1);
    auto run = testsupport::RunProgram(
        {TAVIREXO_GEN, "--alias", "JOINS", "--lang", "pt", "--out", work.path().string()}, work.path());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string unit = rtl::Windows1252ToUtf8(testsupport::readFile(work / "Indexar.Pas"));
    EXPECT_NE(unit.find("      DataBaseName := 'JOINS';\r\n"), std::string::npos);
    EXPECT_NE(unit.find("      sPath := fcGetAliasPath('JOINS');\r\n"), std::string::npos);
    EXPECT_NE(unit.find("        StrPCopy(szTblName, sPath + 'primary.db');\r\n"), std::string::npos);
    EXPECT_NE(unit.find("\r\n\r\n\r\n{ Esta função tem como objetivo obter o Path do Banco de dados / To obtain the path of "
                        "the database }\r\n\r\nfunction fcGetAliasPath( sAlias : String) : String;\r\n"),
              std::string::npos);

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
    work.write("vazio/LEIAME.txt", "");
    const std::string tooLong = (work / std::string(300, 'x')).string();
    struct Case {
        std::string folder;
        std::string message;
    };
    const Case cases[] = {
        {(work / "sumiu").string(), "Cannot open directory: " + (work / "sumiu").string() + ": No such file or directory\n"},
        {tooLong, "Cannot open directory: " + tooLong + ": File name too long\n"},
        {(work / "vazio/LEIAME.txt").string(),
         "Cannot open directory: " + (work / "vazio/LEIAME.txt").string() + ": Not a directory\n"},
        {(work / "vazio").string(), "No tables (*.db) in " + (work / "vazio").string() + "\n"},
    };
    for (const auto& c : cases) {
        const auto run = testsupport::RunProgram({TAVIREXO_GEN, "--dir", c.folder, "--lang", "en"}, work.path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, c.message);
    }
}

}  // namespace
}  // namespace tavirexo::testing
