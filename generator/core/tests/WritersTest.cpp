// What the writers make of particular tables: rules, checks, index options, odd names, progress.
#include "generator/core/Generator.h"
#include "generator/testsupport/GeneratorTestSupport.h"
#include "platform/dbengine/Engine.h"
#include "platform/rtl/TextCodec.h"
#include "platform/testsupport/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace tavirexo::testing {
namespace {

using namespace dbengine;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs TIndexarGenerator in-process against a fake database engine and checks the Pascal lines it
// produces for hand-made tables. A test fills a FakeTable, OneTable puts it into an engine, and
// GenerateFor installs that engine, runs the generator and returns a TRun with the lines and what
// the recording services saw. Tests that need their own clock, directory or output files build the
// generator themselves. Mode 0 addresses tables by directory and mode 1 by alias, which decides
// between a literal path and sPath in the expected lines.
struct TRun {
    std::vector<std::string> Lines;
    TRecorder Recorder;
};

// Generates for the tables of `engine` in kDataDir and returns the unit's lines.
std::unique_ptr<TRun> GenerateFor(std::shared_ptr<FakeEngine> engine, std::vector<std::string> tables, int mode = 0,
                                  int isPortuguese = 1)
{
    ScopedEngine use(engine);
    // The alias points at the same directory as input.Directory, so a test can switch mode without
    // changing its tables.
    engine->AddAlias("DADOS", {"PATH=" + kDataDir});
    testsupport::TempDir out;
    auto run = std::make_unique<TRun>();
    TGenerationInput input;
    input.Mode = mode;
    input.Directory = kDataDir;
    input.Alias = "DADOS";
    input.Tables = std::move(tables);
    input.IsPortuguese = isPortuguese;
    input.OutputDirectory = out.path();
    TIndexarGenerator generator(input, run->Recorder.Services());
    // EXPECT is used because an ASSERT needs a function returning void. The first recorded message
    // is added to the failure text, as it is the likeliest to tell why generation stopped.
    EXPECT_TRUE(generator.Generate()) << (run->Recorder.Messages.empty() ? "" : run->Recorder.Messages[0].Text);
    // The lines are copied into the result because the generator is local and ends with this
    // function.
    run->Lines = generator.Text().Lines();
    return run;
}

std::shared_ptr<FakeEngine> OneTable(const std::string& name, FakeTable table)
{
    auto engine = std::make_shared<FakeEngine>();
    engine->AddTable(kDataDir, name, std::move(table));
    return engine;
}

TEST(IntegrityWriter, EntriesSitAtTheirRuleNumbersInArraysSizedByAllRules)
{
    FakeTable t;
    // Rules 1 and 3 are dependent and rule 2 is the master side. The count still covers three, and
    // an entry sits at its rule number minus one: slots 0 and 2 are filled and slot 1 is left
    // without crAdd.
    t.RefInts = {MakeRIntDesc(1, "A", rintDEPENDENT, "X.DB", rintRESTRICT, {1}, {1}),
                 MakeRIntDesc(2, "B", rintMASTER, "Y.DB", rintRESTRICT, {1}, {1}),
                 MakeRIntDesc(3, "C", rintDEPENDENT, "Z.DB", rintCASCADE, {2, 3}, {1, 2})};
    auto run = GenerateFor(OneTable("T.DB", t), {"T.DB"});
    const auto& l = run->Lines;
    EXPECT_THAT(l, Contains("      iRintCount := 3;"));
    EXPECT_THAT(l, Contains("      singleOp^[0] := crAdd;"));
    EXPECT_THAT(l, Not(Contains("      singleOp^[1] := crAdd;")));
    EXPECT_THAT(l, Contains("      singleOp^[2] := crAdd;"));
    EXPECT_THAT(l, Contains("        eModOp := rintRESTRICT;"));
    EXPECT_THAT(l, Contains("        eModOp := rintCASCADE;"));
    // Field arrays count from zero. Rule 3 maps fields {2, 3} to {1, 2}, so index 1 holds 3 on
    // this side and 2 on the other.
    EXPECT_THAT(l, Contains("        aiThisTabFld[1] := 3;"));
    EXPECT_THAT(l, Contains("        aiOthTabFld[1] := 2;"));
    // The two matches are the two dependent rules: the delete action is rintRESTRICT for both,
    // although rule 3 has rintCASCADE as its modify action.
    EXPECT_EQ(std::count(l.begin(), l.end(), "        eDelOp := rintRESTRICT;"), 2);
    EXPECT_EQ(std::count(l.begin(), l.end(), "procedure CreateRI;"), 2);  // declaration and body
}

TEST(IntegrityWriter, MasterOnlyRulesWriteNoCreateRI)
{
    FakeTable t;
    t.RefInts = {MakeRIntDesc(1, "A", rintMASTER, "X.DB", rintRESTRICT, {1}, {1})};
    auto run = GenerateFor(OneTable("T.DB", t), {"T.DB"});
    // A substring search over each line catches the declaration, the body and a call alike, so
    // none of them may remain when there is no dependent rule.
    for (const auto& line : run->Lines)
        EXPECT_THAT(line, Not(HasSubstr("CreateRI")));
}

TEST(IntegrityWriter, OtherTableNameByMode)
{
    // Mode 0 writes the stored name unchanged. Mode 1 keeps what follows the last separator and
    // puts sPath before it; backslash, slash and a drive colon count as separators, so
    // "D:CLIENTES.DB" gives CLIENTES.DB.
    struct Case {
        std::string stored;
        int mode;
        std::string line;
    } cases[] = {
        {"C:\\DADOS\\CLIENTES.DB", 0, "        StrPCopy(szTblName, 'C:\\DADOS\\CLIENTES.DB');"},
        {"C:\\DADOS\\CLIENTES.DB", 1, "        StrPCopy(szTblName, sPath + 'CLIENTES.DB');"},
        {"D:CLIENTES.DB", 1, "        StrPCopy(szTblName, sPath + 'CLIENTES.DB');"},
        {"/srv/dados/CLIENTES.DB", 1, "        StrPCopy(szTblName, sPath + 'CLIENTES.DB');"},
        {"CLIENTES.DB", 1, "        StrPCopy(szTblName, sPath + 'CLIENTES.DB');"},
    };
    for (const auto& c : cases) {
        FakeTable t;
        t.RefInts = {MakeRIntDesc(1, "R", rintDEPENDENT, c.stored, rintRESTRICT, {1}, {1})};
        auto run = GenerateFor(OneTable("T.DB", t), {"T.DB"}, c.mode);
        EXPECT_THAT(run->Lines, Contains(c.line)) << c.stored << " mode " << c.mode;
    }
}

TEST(CheckWriter, CheckValuesUpToTheLastNonZeroByte)
{
    // The three values cover the limits of trimming. The empty minimum is written as [0]; the
    // maximum, with its last non-zero byte at index 5, keeps the five zeros before the 9; the
    // default has no zero byte and is written with its full 256 numbers.
    std::vector<std::uint8_t> sixth(6, 0);
    sixth[5] = 9;
    std::vector<std::uint8_t> full(256, 255);
    FakeTable t;
    t.ValChecks = {MakeCheck(1, false, {}, sixth, full, "")};
    auto run = GenerateFor(OneTable("T.DB", t), {"T.DB"});
    // Starts with one number and adds 255 more, which makes the 256 entries of the full value
    // without a trailing comma.
    std::string all255 = "255";
    for (int i = 1; i < 256; ++i)
        all255 += ",255";
    EXPECT_THAT(run->Lines, Contains("        EnCodeValueCheck([0], aMinVal) ;"));
    EXPECT_THAT(run->Lines, Contains("        EnCodeValueCheck([0,0,0,0,0,9], aMaxVal) ;"));
    EXPECT_THAT(run->Lines, Contains("        EnCodeValueCheck([" + all255 + "], aDefVal) ;"));
    EXPECT_THAT(run->Lines, Contains("        bRequired := false;"));
    EXPECT_THAT(run->Lines, Contains("        bHasMaxVal := true;"));
}

TEST(CheckWriter, TableLookupWrittenWithItsCheck)
{
    struct Case {
        std::uint32_t kind;
        std::string table;
        int mode;
        std::vector<std::string> lines;  // after the picture line
    } cases[] = {
        {lkupALLCORRESP,
         "joina.db",
         0,
         {"        elkupType := lkupALLCORRESP;", "        StrPCopy(szLkupTblName, 'joina.db');"}},
        {lkupPRIVATE,
         "joina.db",
         1,
         {"        elkupType := lkupPRIVATE;", "        StrPCopy(szLkupTblName, sPath + 'joina.db');"}},
        {lkupHELP,
         "D'ÁVILA.DB",
         0,
         {"        elkupType := lkupHELP;", "        StrPCopy(szLkupTblName, 'D''ÁVILA.DB');"}},
        {lkupALLCORRESPHELP,
         "C:\\DADOS\\UF.DB",
         1,
         {"        elkupType := lkupALLCORRESPHELP;", "        StrPCopy(szLkupTblName, sPath + 'UF.DB');"}},
        {lkupNONE, "", 0, {}},
    };
    // The picture "#" gives each block a known line to search for. The lookup is set on the check
    // afterwards, because MakeCheck is not given one here.
    for (const auto& c : cases) {
        FakeTable t;
        t.ValChecks = {MakeCheck(1, true, {}, {}, {}, "#")};
        t.ValChecks[0].elkupType = c.kind;
        std::copy(c.table.begin(), c.table.end(), t.ValChecks[0].szLkupTblName);
        auto run = GenerateFor(OneTable("T.DB", t), {"T.DB"}, c.mode);
        auto picture = std::find(run->Lines.begin(), run->Lines.end(), "        szPict  := '#';");
        // This must be an ASSERT: the range built below starts one past the found line, which
        // would be out of bounds if the search had failed.
        ASSERT_NE(picture, run->Lines.end());
        std::vector<std::string> expected = c.lines;
        // The closing "end;" is part of the expected lines, so the comparison also shows that
        // nothing else follows the lookup. With lkupNONE it must come directly after the picture.
        expected.push_back("      end;");
        EXPECT_EQ(std::vector<std::string>(picture + 1, picture + 1 + static_cast<long>(expected.size())), expected)
            << c.table << " mode " << c.mode;
    }
}

TEST(IndexLines, AddIndexPerDefinition)
{
    // An index without a name is written as 'PrimaryKey', and spaces around a name are dropped. An
    // expression index keeps an empty field list. Options 31 is 1+2+4+8+16, so the five names
    // appear in bit order, and 0 leaves the brackets empty.
    FakeTable t;
    t.Indexes = {{"", "CODE", ixPrimary},
                 {"  Spaced  ", "A;B", ixUnique | ixDescending},
                 {"Expr", "", ixExpression},
                 {"All", "X", 31},
                 {"None", "Y", 0}};
    auto run = GenerateFor(OneTable("T.DB", t), {"T.DB"});
    EXPECT_THAT(run->Lines, Contains("        AddIndex('PrimaryKey','CODE', [ixPrimary ]);"));
    EXPECT_THAT(run->Lines, Contains("        AddIndex('Spaced','A;B', [ixUnique, ixDescending ]);"));
    EXPECT_THAT(run->Lines, Contains("        AddIndex('Expr','', [ixExpression ]);"));
    EXPECT_THAT(
        run->Lines,
        Contains(
            "        AddIndex('All','X', [ixPrimary, ixUnique, ixDescending, ixCaseInsensitive, ixExpression ]);"));
    EXPECT_THAT(run->Lines, Contains("        AddIndex('None','Y', []);"));
}

// Names reach the unit as literals and comments that still compile and say the same.
TEST(Names, QuotedAndCommentedSafely)
{
    // One table carries the awkward characters through each kind of place a name can reach. In a
    // literal the apostrophe is doubled and the brace stays; in a { } comment the apostrophe stays
    // and } becomes ), as a closing brace would end the comment early.
    FakeTable t;
    t.Indexes = {{"D'Ávila", "SOBRE'NOME", ixCaseInsensitive}};
    t.RefInts = {MakeRIntDesc(1, "Rule'1", rintDEPENDENT, "O'NEIL.DB", rintRESTRICT, {1}, {1})};
    t.ValChecks = {MakeCheck(1, false, {}, {}, {}, "'{#}'")};
    auto engine = OneTable("O'BRIEN}.DB", t);
    auto run = GenerateFor(engine, {"O'BRIEN}.DB"}, 0);
    const auto& l = run->Lines;
    EXPECT_THAT(l, Contains("      TableName := 'O''BRIEN}.DB';"));
    EXPECT_THAT(l, Contains("      { Criando Indice da Tabela / creating index of the table O'BRIEN).DB}"));
    EXPECT_THAT(l, Contains("          MessageDlg('Tabela O''BRIEN}.DB está em uso!',mterror, [mbok],0);"));
    EXPECT_THAT(l, Contains("        AddIndex('D''Ávila','SOBRE''NOME', [ixCaseInsensitive ]);"));
    EXPECT_THAT(l, Contains("        StrPCopy(szRIntName,'Rule''1');"));
    EXPECT_THAT(l, Contains("        StrPCopy(szTblName, 'O''NEIL.DB');"));
    // The picture '{#}' has an apostrophe at each end. Both are doubled inside the literal's own
    // quotes, which makes three in a row on either side.
    EXPECT_THAT(l, Contains("        szPict  := '''{#}''';"));
    // The deletion list takes the base name, so .DB is gone while the brace and the doubled
    // apostrophe remain.
    EXPECT_THAT(l, Contains("    'O''BRIEN}');"));
}

TEST(Names, DirectoryAndAliasQuoted)
{
    auto engine = std::make_shared<FakeEngine>();
    const std::string dir = "/srv/it's";
    engine->AddTable(dir, "T.DB", FakeTable{});
    engine->AddAlias("Bob's", {"PATH=" + dir});
    ScopedEngine use(engine);
    // Both modes get the same directory and alias, and the mode alone decides which one is
    // written. Each name has an apostrophe, so whichever is used must appear doubled.
    for (int mode : {0, 1}) {
        testsupport::TempDir out;
        TRecorder recorder;
        TGenerationInput input{mode, dir, "Bob's", {"T.DB"}, 0, out.path()};
        TIndexarGenerator generator(input, recorder.Services());
        ASSERT_TRUE(generator.Generate());
        const auto& l = generator.Text().Lines();
        if (mode == 0) {
            EXPECT_THAT(l, Contains("      DataBaseName := '/srv/it''s';"));
            EXPECT_THAT(l, Contains("      Del_IDX_RI('/srv/it''s');"));
        } else {
            EXPECT_THAT(l, Contains("      DataBaseName := 'Bob''s';"));
            EXPECT_THAT(l, Contains("      sPath := fcGetAliasPath('Bob''s');"));
        }
    }
}

TEST(Tables, ItemsAreTrimmedAndListedForDeletion)
{
    auto engine = std::make_shared<FakeEngine>();
    engine->AddTable(kDataDir, "A.DB", FakeTable{});
    engine->AddTable(kDataDir, "B.DB", FakeTable{});
    // The blanks and the tab have to go before the tables are looked up, since the engine knows
    // them as "A.DB" and "B.DB".
    auto run = GenerateFor(engine, {" A.DB\t", "B.DB  "});
    const auto& l = run->Lines;
    EXPECT_THAT(l, Contains("      TableName := 'A.DB';"));
    EXPECT_THAT(l, Contains("      TableName := 'B.DB';"));
    // The array bound is the number of tables. The two lines after it are read by position: a
    // comma follows each name but the last, which closes the list.
    auto pos = std::find(l.begin(), l.end(), "  Tabelas : array[1..2] of String = (");
    ASSERT_NE(pos, l.end());
    EXPECT_EQ(pos[1], "    'A',");
    EXPECT_EQ(pos[2], "    'B');");
}

TEST(Progress, OnePassPerWriterAndTheMeterHiddenAtTheEnd)
{
    auto run = GenerateFor(SalesEngine(), {"CLIENTES.DB", "LOG.DB", "PEDIDOS.DB"});
    // The position counts from zero and the maximum is the last index, so three tables run from
    // 0/2 to 2/2 and the meter is full at the last table.
    const std::vector<std::string> pass = {"0/2 CLIENTES.DB", "1/2 LOG.DB", "2/2 PEDIDOS.DB"};
    std::vector<std::string> expected;
    for (int i = 0; i < 5; ++i)  // reading, Idx, PassarPack, CreateRI, CreateVC
        expected.insert(expected.end(), pass.begin(), pass.end());
    // Five passes over three tables make 15 entries. Comparing the whole list fixes their order
    // too: a pass finishes its tables before the next one starts.
    EXPECT_EQ(run->Recorder.Progress, expected);
    EXPECT_EQ(run->Recorder.HideProgressCount, 1);
    ASSERT_FALSE(run->Recorder.Cursors.empty());
    // The first and last cursors are what matters: the hourglass is set at the start and the
    // default is back at the end, whatever happens in between.
    EXPECT_EQ(run->Recorder.Cursors.front(), crHourGlass);
    EXPECT_EQ(run->Recorder.Cursors.back(), crDefault);
}

TEST(Viewer, ShowsTheWrittenFileWithItsCaption)
{
    for (int pt : {1, 0}) {
        auto run = GenerateFor(PlainEngine(), {"PRODUTOS.DB"}, 0, pt);
        ASSERT_TRUE(run->Recorder.ViewerShown);
        EXPECT_EQ(run->Recorder.ViewerLines, run->Lines);
        EXPECT_EQ(run->Recorder.RefreshCount, 1);
        const std::string prefix = pt ? "Visualizando o código gerado - " : "View the genereted code - ";
        // rfind with position 0 can match at the start of the caption alone, so this is a
        // starts-with test.
        EXPECT_EQ(run->Recorder.ViewerCaption.rfind(prefix, 0), 0u) << run->Recorder.ViewerCaption;
        EXPECT_THAT(run->Recorder.ViewerCaption, ::testing::EndsWith("/Indexar.Pas"));
    }
}

// Each text file reads the clock for its own date line.
TEST(ProjectFiles, EachTextFileTakesItsOwnDate)
{
    ScopedEngine use(PlainEngine());
    testsupport::TempDir out;
    TRecorder recorder;
    auto services = recorder.Services();
    int second = 0;
    // The clock moves on one second per call, so the seconds show which call dated a file: 00 for
    // Indexar.Pas, 01 for u_index.Pas and 02 for IndexAll.DPR. An extra call to Now before or
    // between them would shift these values and fail the test.
    services.Now = [&second] { return rtl::EncodeDate(2026, 12, 17) + rtl::EncodeTime(10, 0, second++, 0); };
    TGenerationInput input{0, kDataDir, "", {"PRODUTOS.DB"}, 1, out.path()};
    ASSERT_TRUE(TIndexarGenerator(input, services).Generate());
    EXPECT_THAT(testsupport::readFile(out / "Indexar.Pas"), HasSubstr("{ Data.........: 17/12/2026 10:00:00 "));
    // 64 is the length of the whole first line: 42 characters up to the date, 19 for the date and
    // time, the closing brace, and \r\n.
    EXPECT_EQ(testsupport::readFile(out / "u_index.Pas").substr(0, 64),
              "{ Created for Tavirexo - By Ovald Tresque 17/12/2026 10:00:01}\r\n");
    EXPECT_EQ(testsupport::readFile(out / "IndexAll.DPR").substr(0, 64),
              "{ Created for Tavirexo - By Ovald Tresque 17/12/2026 10:00:02}\r\n");
}

// In Windows-1252 every line of the box is 60 characters when the date text has 19.
TEST(HeaderBox, SixtyCharactersWide)
{
    for (int pt : {1, 0}) {
        auto run = GenerateFor(PlainEngine(), {"PRODUTOS.DB"}, 0, pt);
        // The Portuguese box has one line more than the English one. The Unit line must follow the
        // box directly, so a line added to either box has to be counted here.
        const std::size_t boxLines = pt ? 16 : 15;
        ASSERT_GT(run->Lines.size(), boxLines);
        // The width is measured after conversion because the lines are held as UTF-8, where an
        // accented letter takes two bytes and would make its line look longer than 60.
        for (std::size_t i = 0; i < boxLines; ++i)
            EXPECT_EQ(rtl::Utf8ToWindows1252(run->Lines[i]).size(), 60u) << run->Lines[i];
        EXPECT_EQ(run->Lines[boxLines], "Unit Indexar;");
    }
}

}  // namespace
}  // namespace tavirexo::testing
