// Failures: what the user is told, and that no half or stale file is left behind.
#include "generator/core/Generator.h"
#include "generator/testsupport/GeneratorTestSupport.h"
#include "generator/core/tests/UnitContents.h"
#include "platform/dbengine/Engine.h"
#include "platform/rtl/SysCalls.h"
#include "platform/rtl/TextFile.h"
#include "platform/testsupport/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tavirexo::testing {
namespace {

using namespace dbengine;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

// Runs the generator over an engine with three sales tables and checks what a user would see after
// a failure: the message boxes, the files in a temporary output folder and whether the viewer
// opened. A test prepares the engine, puts it in use through a ScopedEngine that must live until
// Generate returns, and then hands its input and a recorder to the generator. Failures come from
// three places: table data or engine calls that go wrong, input that cannot be used, and system
// calls replaced for the length of a block. A partial failure still writes the unit without the
// tables concerned, while a failed write must leave the earlier files as they were.
const std::vector<std::string> kSalesTables = {"CLIENTES.DB", "LOG.DB", "PEDIDOS.DB"};
// The other three files of a run. Indexar.Pas is not among them because the tests look at it
// separately, often by its contents and not just its presence.
const char* const kProjectFiles[] = {"u_index.Pas", "IndexAll.DPR", "u_index.dfm"};

// Tests that loop over cases create one of these per case, because the recorder accumulates:
// messages and progress counts of an earlier case would otherwise spoil the exact counts checked
// later.
struct TFixture {
    testsupport::TempDir out;
    TRecorder recorder;

    // The defaults give directory mode in Portuguese. Mode 1 also fills in the alias DADOS, so a
    // test about a different alias has to overwrite that field afterwards.
    TGenerationInput Input(int mode = 0, int isPortuguese = 1) const
    {
        return TGenerationInput{mode, kDataDir, mode == 1 ? "DADOS" : "", kSalesTables, isPortuguese, out.path()};
    }
    // A new generator is built for each call, but the recorder is the fixture's own. A test that
    // runs twice and wants only the second run's messages must pass a recorder of its own.
    bool Generate(const TGenerationInput& input) { return TIndexarGenerator(input, recorder.Services()).Generate(); }
    bool Exists(const char* name) const { return fs::exists(out / name); }
    // The one error box the run showed.
    std::string Error() const
    {
        // Texts are joined without a separator, so a second error box would break the tests that
        // compare the whole text. Boxes not recorded as errors are skipped, and the result is
        // empty when there was no error box.
        std::string text;
        for (const auto& m : recorder.Messages)
            if (m.IsError)
                text += m.Text;
        return text;
    }
    // Covers the screen as well as the folder: the progress display must have been hidden exactly
    // once and the last cursor set must be the default one, so a refused run does not leave the
    // program looking busy.
    void ExpectNothingWritten() const
    {
        EXPECT_FALSE(Exists("Indexar.Pas"));
        for (auto name : kProjectFiles)
            EXPECT_FALSE(Exists(name)) << name;
        EXPECT_FALSE(recorder.ViewerShown);
        EXPECT_EQ(recorder.HideProgressCount, 1);
        // Stops here when no cursor was recorded, since calling back() on an empty vector is
        // undefined.
        ASSERT_FALSE(recorder.Cursors.empty());
        EXPECT_EQ(recorder.Cursors.back(), crDefault);
    }
};

// A table that cannot be read completely is left out of every part of the unit, and so is a
// table that shares a rule with it; the others are written, and the run fails naming each table
// left out and why. (PEDIDOS.DB depends on CLIENTES.DB; LOG.DB stands alone.)
TEST(LeftOut, TableReadInPartIsLeftOutOfEveryBlock)
{
    const std::vector<std::string> sales = {"CLIENTES.DB", "PEDIDOS.DB"};
    const std::vector<std::string> log = {"LOG.DB"};
    // The damage functions capture nothing, which is what lets a lambda convert to a plain
    // function pointer. The last member is only a part of the expected message, enough to tell
    // this reason from the others.
    struct Case {
        const char* what;
        void (*damage)(FakeEngine&);
        std::vector<std::string> leftOut;
        const char* why;
    } cases[] = {
        {"busy table",
         [](FakeEngine& e) {
             e.InjectFailure({FakeCall::OpenTable, DBIERR_FILEBUSY, "PEDIDOS.DB", 1, true, ""});
         },
         sales, "busy"},
        {"index definitions",
         [](FakeEngine& e) {
             // The text planted with the failure is the one expected back in the message, which
             // shows that the engine's own wording reaches the user.
             e.InjectFailure({FakeCall::GetIndexDescs, DBIERR_INDEXOUTOFDATE, "CLIENTES.DB", 1, true, "Bad index"});
         },
         sales, "Bad index"},
        {"failed rule read",
         [](FakeEngine& e) {
             e.InjectFailure({FakeCall::ReadRIntDesc, DBIERR_READERR, "PEDIDOS.DB", 1, true, ""});
         },
         sales, "rule 1"},
        {"failed check read",
         [](FakeEngine& e) {
             // This failure sits on CLIENTES.DB, the rule's master, whereas the failed rule read
             // above sits on PEDIDOS.DB, its dependent. Both must take out the same pair, so
             // leaving out works in either direction along a rule.
             e.InjectFailure({FakeCall::ReadVChkDesc, DBIERR_READERR, "CLIENTES.DB", 1, true, ""});
         },
         sales, "validity check 1"},
        {"failed cursor properties",
         [](FakeEngine& e) {
             e.InjectFailure({FakeCall::GetCursorProps, DBIERR_READERR, "LOG.DB", 1, true, ""});
         },
         log, "cursor properties"},
        {"rule number outside the count",
         [](FakeEngine& e) {
             // The table has a single rule, so the accepted numbers run from 1 to 1 and a rule
             // numbered 2 is one too high.
             FakeTable t;
             t.RefInts = {MakeRIntDesc(2, "R", rintDEPENDENT, "X.DB", rintRESTRICT, {1}, {1})};
             e.AddTable(kDataDir, "LOG.DB", t);
         },
         log, "number 2 outside 1..1"},
        {"rule number zero",
         [](FakeEngine& e) {
             // The lower bound: rule numbers start at 1, so zero is refused even though it is
             // below the count. The rule is a master one here, so the check is not limited to
             // dependents.
             FakeTable t;
             t.RefInts = {MakeRIntDesc(0, "R", rintMASTER, "X.DB", rintRESTRICT, {1}, {1})};
             e.AddTable(kDataDir, "LOG.DB", t);
         },
         log, "number 0 outside 1..1"},
        {"more than 16 fields",
         [](FakeEngine& e) {
             FakeTable t;
             auto rule = MakeRIntDesc(1, "R", rintDEPENDENT, "X.DB", rintRESTRICT, {1}, {1});
             // Only the count is changed, to one more than the 16 fields allowed; the field lists
             // passed to MakeRIntDesc still have one entry each.
             rule.iFldCount = 17;
             t.RefInts = {rule};
             e.AddTable(kDataDir, "LOG.DB", t);
         },
         log, "17 fields"},
        {"rule name without terminator",
         [](FakeEngine& e) {
             FakeTable t;
             auto rule = MakeRIntDesc(1, "R", rintDEPENDENT, "X.DB", rintRESTRICT, {1}, {1});
             // Fills the array to its last byte, leaving no zero in it. Reading it as an ordinary
             // C string would run on into whatever follows, so the length has to be bounded by the
             // array's size.
             std::memset(rule.szRintName, 'N', sizeof rule.szRintName);
             t.RefInts = {rule};
             e.AddTable(kDataDir, "LOG.DB", t);
         },
         log, "terminator"},
        {"picture without terminator",
         [](FakeEngine& e) {
             FakeTable t;
             auto check = MakeCheck(1, false, {}, {}, {}, "");
             std::memset(check.szPict, '#', sizeof check.szPict);
             t.ValChecks = {check};
             e.AddTable(kDataDir, "LOG.DB", t);
         },
         log, "terminator"},
        {"table lookup of an unknown kind",
         [](FakeEngine& e) {
             FakeTable t;
             auto check = MakeCheck(1, false, {}, {}, {}, "");
             // The table name is valid, so the unknown kind is the only thing wrong. The next case
             // is the reverse, a known kind with no table named.
             check.elkupType = 5;
             std::strcpy(check.szLkupTblName, "UF.DB");
             t.ValChecks = {check};
             e.AddTable(kDataDir, "LOG.DB", t);
         },
         log, "unknown kind 5"},
        {"table lookup kind without a table",
         [](FakeEngine& e) {
             FakeTable t;
             auto check = MakeCheck(1, false, {}, {}, {}, "");
             check.elkupType = lkupHELP;
             t.ValChecks = {check};
             e.AddTable(kDataDir, "LOG.DB", t);
         },
         log, "lookup without a table"},
        {"lookup table name without terminator",
         [](FakeEngine& e) {
             FakeTable t;
             auto check = MakeCheck(1, false, {}, {}, {}, "");
             check.elkupType = lkupHELP;
             // The kind is a known one, so the check gets past it and the unterminated name is
             // what must be refused.
             std::memset(check.szLkupTblName, 'U', sizeof check.szLkupTblName);
             t.ValChecks = {check};
             e.AddTable(kDataDir, "LOG.DB", t);
         },
         log, "terminator"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case, because the damage stays in the engine it was applied to.
        auto engine = SalesEngine();
        c.damage(*engine);
        ScopedEngine use(engine);
        TFixture f;
        EXPECT_FALSE(f.Generate(f.Input(0, 0)));
        EXPECT_THAT(f.Error(), HasSubstr("Tables left out of the generated code"));
        EXPECT_THAT(f.Error(), HasSubstr(c.why));
        const auto unit = ParseUnit(rtl::ReadAnsiLines(f.out / "Indexar.Pas"));
        for (auto name : kProjectFiles)
            EXPECT_TRUE(f.Exists(name)) << name;
        EXPECT_TRUE(f.recorder.ViewerShown);
        std::vector<std::string> kept;
        for (const auto& table : kSalesTables) {
            const bool leftOut = std::find(c.leftOut.begin(), c.leftOut.end(), table) != c.leftOut.end();
            // The line break before the name and the colon after it match the table's own entry in
            // the list, not a mention of it inside another table's reason.
            EXPECT_EQ(f.Error().find("\n" + table + ": ") != std::string::npos, leftOut) << table;
            EXPECT_EQ(unit.named.count(table), leftOut ? 0u : 1u) << table;
            // The unit's delete list holds names without the extension, in the order of the input:
            // when the sales pair is left out only LOG remains, and when LOG.DB is left out
            // CLIENTES and PEDIDOS remain.
            if (!leftOut)
                kept.push_back(table.substr(0, table.find('.')));
        }
        EXPECT_EQ(unit.deleted, kept);
    }
}

// The box of an index read error is the Portuguese box (OK and Help), or the English text
// (OK), before the table is left out.
TEST(LeftOut, IndexReadErrorShowsTheBox)
{
    for (int pt : {1, 0}) {
        auto engine = SalesEngine();
        engine->InjectFailure({FakeCall::GetIndexDescs, DBIERR_HEADERCORRUPT, "LOG.DB", 1, true, "Bad index"});
        ScopedEngine use(engine);
        TFixture f;
        EXPECT_FALSE(f.Generate(f.Input(0, pt)));
        // One box when the index read fails and one at the end listing the tables left out. It
        // must be an ASSERT because the first message is indexed next.
        ASSERT_EQ(f.recorder.Messages.size(), 2u);
        const auto& m = f.recorder.Messages[0];
        // The first box has the error dialog type but is not recorded with IsError, so Error()
        // returns only the closing list and the two can be checked apart.
        EXPECT_FALSE(m.IsError);
        EXPECT_EQ(m.DlgType, TMsgDlgType::mtError);
        if (pt) {
            EXPECT_EQ(m.Text,
                      "Não consigo acessar os índices,  Verifique no Database Desktop o seguinte erro é Bad index");
            EXPECT_EQ(m.Buttons, Buttons({mbOK, mbHelp}));
            EXPECT_THAT(f.Error(), HasSubstr("Tabelas deixadas de fora do código gerado"));
        } else {
            EXPECT_EQ(m.Text, "Error Bad index");
            EXPECT_EQ(m.Buttons, Buttons({mbOK}));
        }
        EXPECT_THAT(f.Error(), HasSubstr("\nLOG.DB: Bad index"));
    }
}

// When no table can be read, nothing is written and the old files stay.
TEST(LeftOut, NoTableReadLeavesTheOldFilesUntouched)
{
    auto engine = SalesEngine();
    engine->InjectFailure({FakeCall::OpenTable, DBIERR_FILEBUSY, "", 1, true, ""});
    ScopedEngine use(engine);
    TFixture f;
    f.out.write("Indexar.Pas", "older unit\r\n");
    EXPECT_FALSE(f.Generate(f.Input()));
    EXPECT_EQ(testsupport::readFile(f.out / "Indexar.Pas"), "older unit\r\n");
    // The failure is planted once, yet each of the three tables must get an entry of its own in
    // the box.
    for (const auto& table : kSalesTables)
        EXPECT_THAT(f.Error(), HasSubstr("\n" + table + ": "));
    // ExpectNothingWritten insists that Indexar.Pas is absent, so the old unit is removed first.
    // This has to come after its contents were compared.
    fs::remove(f.out / "Indexar.Pas");
    f.ExpectNothingWritten();
}

// Each refusal is compared as a whole text, not by a part of it, so a change of wording in either
// language fails here.
TEST(AliasMode, RefusesWithoutAliasOrPath)
{
    struct Case {
        const char* alias;
        std::vector<std::string> params;
        int pt;
        const char* expected;
    } cases[] = {
        {"", {}, 1, "Selecione um alias antes de gerar o código."},
        {"", {}, 0, "Select an alias before generating the code."},
        {"SEMPATH", {"DEFAULT DRIVER=PARADOX"}, 1, "O alias SEMPATH não tem PATH: o código não foi gerado."},
        {"SEMPATH", {"PATH="}, 0, "The alias SEMPATH has no PATH: the code was not generated."},
    };
    for (const auto& c : cases) {
        auto engine = SalesEngine();
        engine->AddAlias("SEMPATH", c.params);
        ScopedEngine use(engine);
        TFixture f;
        auto input = f.Input(1, c.pt);
        // Replaces the DADOS that Input fills in for mode 1.
        input.Alias = c.alias;
        EXPECT_FALSE(f.Generate(input));
        EXPECT_EQ(f.Error(), c.expected);
        f.ExpectNothingWritten();
    }
}

// The unit is Windows-1252 only: a name it cannot hold leaves its table out, and the message
// names the table and what holds the name, not a line of a file that was never written. A name
// whose bytes are not UTF-8 is said to be so, not to hold the replacement character.
TEST(Output, NameOutsideWindows1252LeavesItsTableOut)
{
    struct Case {
        const char* indexName;
        int portuguese;
        const char* expected;
    };
    // In the first two names the accented letter exists in Windows-1252 and only the arrow does
    // not, so the arrow's code is the one reported. In the last two the byte CD opens a two-byte
    // UTF-8 sequence, but the next byte is the letter n, 6E, outside the 80 to BF range a
    // continuation needs.
    const Case cases[] = {
        {"Índice→", 0,
         "\nLOG.DB: the name of index 2 (Índice→) has the character U+2192, which cannot be written in "
         "Windows-1252"},
        {"Índice→", 1,
         "\nLOG.DB: o nome do índice 2 (Índice→) tem o caractere U+2192, que não pode ser escrito em "
         "Windows-1252"},
        {"\xCDndice", 0, "\nLOG.DB: the name of index 2 (\xCDndice) is not valid UTF-8 text"},
        {"\xCDndice", 1, "\nLOG.DB: o nome do índice 2 (\xCDndice) não é texto UTF-8 válido"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.indexName) + (c.portuguese ? " pt" : " en"));
        auto engine = SalesEngine();
        FakeTable t;
        // The primary index comes first and has nothing wrong with it, which makes the bad name
        // index 2 in the messages.
        t.Indexes = {{"", "A", ixPrimary}, {c.indexName, "A", 0}};
        engine->AddTable(kDataDir, "LOG.DB", t);
        ScopedEngine use(engine);
        TFixture f;
        EXPECT_FALSE(f.Generate(f.Input(0, c.portuguese)));
        EXPECT_THAT(f.Error(), HasSubstr(c.expected));
        // U+FFFD would appear if the name had been decoded with replacement characters before it
        // was checked, hiding the real cause from the user.
        EXPECT_THAT(f.Error(), Not(HasSubstr("U+FFFD")));
        EXPECT_THAT(f.Error(), Not(HasSubstr("Line ")));
        EXPECT_TRUE(f.Exists("Indexar.Pas"));
        EXPECT_THAT(testsupport::readFile(f.out / "Indexar.Pas"), Not(HasSubstr("'LOG.DB'")));
    }
}

TEST(Output, UnwritableFolderIsReported)
{
    ScopedEngine use(SalesEngine());
    TFixture f;
    auto input = f.Input();
    // Two levels that do not exist, so the run would have to create both to succeed; it is
    // expected to fail instead.
    input.OutputDirectory = f.out / "missing" / "folder";
    EXPECT_FALSE(f.Generate(input));
    EXPECT_THAT(f.Error(), HasSubstr("Indexar.Pas"));
    EXPECT_FALSE(f.recorder.ViewerShown);
}

// A write that fails halfway keeps the previous project files and reports the failure.
TEST(Output, FailedWriteKeepsThePreviousFiles)
{
    ScopedEngine use(SalesEngine());
    TFixture f;
    ASSERT_TRUE(f.Generate(f.Input()));
    const std::string unit = testsupport::readFile(f.out / "Indexar.Pas");
    const std::string dfm = testsupport::readFile(f.out / "u_index.dfm");
    // The first run succeeded and used the fixture's recorder. A separate one keeps the message
    // count and the viewer flag below about the failing run alone.
    TRecorder second;
    {
        // The block limits the replaced call to the run itself, so that the comparisons after it
        // work with the real calls again.
        rtl::SysCalls calls;
        // Fails on every call and for every descriptor. errno must be set before returning -1, as
        // the real call does, because that is where the reason for the failure is found.
        calls.write = [](int, const void*, std::size_t) -> long {
            errno = ENOSPC;
            return -1;
        };
        rtl::ScopedSysCalls inject(calls);
        // Runs in English over files generated in Portuguese. With the same language the new unit
        // could equal the old one, and finding it unchanged would prove nothing.
        EXPECT_FALSE(TIndexarGenerator(f.Input(0, 0), second.Services()).Generate());
    }
    ASSERT_EQ(second.Messages.size(), 1u);
    EXPECT_TRUE(second.Messages[0].IsError);
    // The file as the user knows it, not the name it was staged under.
    EXPECT_THAT(second.Messages[0].Text, HasSubstr((f.out / "Indexar.Pas").string() + ": "));
    EXPECT_THAT(second.Messages[0].Text, Not(HasSubstr(".new")));
    EXPECT_EQ(testsupport::readFile(f.out / "Indexar.Pas"), unit);
    EXPECT_EQ(testsupport::readFile(f.out / "u_index.dfm"), dfm);
    EXPECT_FALSE(second.ViewerShown);
    // Also catches staged files left in the folder, since a name ending in .new is not among the
    // four.
    for (const auto& entry : fs::directory_iterator(f.out.path()))
        EXPECT_THAT(std::vector<std::string>({"Indexar.Pas", "u_index.Pas", "IndexAll.DPR", "u_index.dfm"}),
                    Contains(entry.path().filename().string()));
}

// The four files go together: when any of them cannot be put in place, or its previous version
// cannot be kept aside first (a hard link refused: no links on the volume, too many links), the
// previous four stay as they were (never three new ones beside an old fourth), and nothing else is
// left behind.
TEST(Output, AnyFileFailingKeepsAllFourPreviousFiles)
{
    ScopedEngine use(SalesEngine());
    TFixture f;
    ASSERT_TRUE(f.Generate(f.Input()));
    const std::vector<std::string> names = {"Indexar.Pas", "u_index.Pas", "IndexAll.DPR", "u_index.dfm"};
    std::vector<std::string> before;
    for (const auto& name : names)
        before.push_back(testsupport::readFile(f.out / name));
    // The call that fails, by the name of the file it would make.
    const struct {
        const char* call;
        const char* suffix;  // of the name the call makes
        int error;
    } cases[] = {{"rename", "", EIO}, {"link", ".old", EPERM}, {"link", ".old", EMLINK}};
    // Three kinds of failure for each of four files make twelve runs in one folder. Each must
    // leave the folder as it found it, which is why the contents read once before the loop serve
    // for all of them.
    for (const auto& c : cases) {
        for (const auto& failing : names) {
            SCOPED_TRACE(std::string(c.call) + " " + failing + " " + std::strerror(c.error));
            // For u_index.Pas this is u_index.Pas itself when rename fails, and u_index.Pas.old
            // when link fails.
            const std::string made = failing + c.suffix;
            // Holds references to the loop's own variables, so its copies inside the replaced
            // calls must not outlive this iteration. It compares the file name alone, without the
            // folder.
            auto refuse = [&made, &c](const char* to) {
                if (fs::path(to).filename() != made)
                    return false;
                errno = c.error;
                return true;
            };
            TRecorder second;
            {
                rtl::SysCalls calls;
                // The real call is captured before the replacement is installed; fetched later it
                // would be the replacement calling itself. Other targets go through, so some new
                // files may already be in place when the chosen one is refused and must then be
                // undone. Each rename onto that name is refused, not just the first.
                if (std::string(c.call) == "rename")
                    calls.rename = [refuse, real = rtl::Sys().rename](const char* from, const char* to) {
                        return refuse(to) ? -1 : real(from, to);
                    };
                else
                    calls.link = [refuse, real = rtl::Sys().link](const char* from, const char* to) {
                        return refuse(to) ? -1 : real(from, to);
                    };
                rtl::ScopedSysCalls inject(calls);
                EXPECT_FALSE(TIndexarGenerator(f.Input(0, 0), second.Services()).Generate());
            }
            ASSERT_EQ(second.Messages.size(), 1u);
            EXPECT_THAT(second.Messages[0].Text, HasSubstr(failing));
            EXPECT_THAT(second.Messages[0].Text, HasSubstr(std::strerror(c.error)));
            EXPECT_FALSE(second.ViewerShown);
            for (std::size_t i = 0; i < names.size(); ++i)
                EXPECT_EQ(testsupport::readFile(f.out / names[i]), before[i]) << names[i];
            // Finds any backup or staged file that the undo did not remove, since those names are
            // not in the list.
            for (const auto& entry : fs::directory_iterator(f.out.path()))
                EXPECT_THAT(names, Contains(entry.path().filename().string()));
        }
    }
    // Without a failure all four are replaced.
    ASSERT_TRUE(TIndexarGenerator(f.Input(0, 0), f.recorder.Services()).Generate());
    // Portuguese before, English now: the unit has to differ, which also shows that the unchanged
    // contents in the loop above were not a coincidence.
    EXPECT_NE(testsupport::readFile(f.out / "Indexar.Pas"), before[0]);
}

// An empty list is turned down without any message, unlike the alias refusals, which show an error
// box.
TEST(Generate, EmptyTableListChangesNothing)
{
    ScopedEngine use(SalesEngine());
    TFixture f;
    auto input = f.Input();
    input.Tables.clear();
    EXPECT_FALSE(f.Generate(input));
    EXPECT_TRUE(f.recorder.Messages.empty());
    EXPECT_FALSE(f.Exists("Indexar.Pas"));
}

}  // namespace
}  // namespace tavirexo::testing
