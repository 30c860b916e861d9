// The generated project against a real Pascal compiler: Free Pascal in Delphi mode compiles
// Indexar.Pas, u_index.Pas and IndexAll.DPR against small stand-ins of the class library's units
// (tests/data/fpc), and its own form-resource converter reads u_index.dfm back.
#include "generator/core/Generator.h"
#include "generator/core/TableFiles.h"
#include "generator/testsupport/GeneratorTestSupport.h"
#include "platform/testsupport/RunProgram.h"
#include "platform/dbengine/Engine.h"
#include "platform/testsupport/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

namespace tavirexo::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const fs::path kStubs = fs::path(SUITE_TEST_DATA_DIR) / "fpc";

class FreePascal : public ::testing::Test {
protected:
    void SetUp() override
    {
        fpc_ = testsupport::FindProgram("fpc");
        if (fpc_.empty())
            GTEST_SKIP() << "Free Pascal (fpc) is not installed: scripts/packages/generator.txt lists it";
        fs::create_directory(units_);
    }

    // Compiles one source in `dir` (units into their own folder, like a project's output).
    void Compile(const fs::path& dir, const std::string& source, bool link = false)
    {
        std::vector<std::string> args = {fpc_.string(),
                                         "-Mdelphi",
                                         "-dwin32",
                                         "-vew",
                                         "-Fu" + kStubs.string(),
                                         "-Fu" + units_.string(),
                                         "-FU" + units_.string(),
                                         "-FE" + units_.string()};
        if (!link)
            args.push_back("-Cn");
        args.push_back(source);
        const auto run = testsupport::RunProgram(args, dir);
        EXPECT_EQ(run.exitCode, 0) << source << ":\n" << run.out;
    }

    fs::path fpc_;
    testsupport::TempDir work_;
    fs::path units_ = work_ / "units";
};

struct CompileCase {
    const char* name;
    std::string directory;
    int mode;
    int isPortuguese;
    bool oddNames;
};

void PrintTo(const CompileCase& c, std::ostream* os) { *os << c.name; }

class GeneratedProject : public FreePascal, public ::testing::WithParamInterface<CompileCase> {};

// Names with apostrophes, braces and accents next to ordinary ones.
void AddOddTable(dbengine::FakeEngine& engine, const std::string& directory)
{
    using namespace dbengine;
    FakeTable t;
    t.Indexes = {{"", "CÓDIGO", ixPrimary | ixUnique}, {"D'Ávila}", "SOBRE'NOME;X", ixCaseInsensitive}};
    t.RefInts = {MakeRIntDesc(1, "Rule'1}", rintDEPENDENT, "C:\\O'NEIL\\PEDIDOS.DB", rintCASCADE, {1}, {1})};
    t.ValChecks = {MakeCheck(2, true, {}, {}, {}, "'{#}'\t é")};
    t.ValChecks[0].elkupType = lkupHELP;
    std::strcpy(t.ValChecks[0].szLkupTblName, "C:\\D'ÁVILA\\UF}.DB");
    engine.AddTable(directory, "O'BRIEN}.DB", t);
}

TEST_P(GeneratedProject, Compiles)
{
    const auto& c = GetParam();
    auto engine = SalesEngine(c.directory);
    engine->AddAlias("Bob's}", {"PATH=" + c.directory});
    std::vector<std::string> tables = {"CLIENTES.DB", "LOG.DB", "PEDIDOS.DB"};
    if (c.oddNames) {
        AddOddTable(*engine, c.directory);
        tables.insert(tables.begin(), "O'BRIEN}.DB");
    }
    dbengine::ScopedEngine use(engine);
    const fs::path project = work_ / "project";
    fs::create_directory(project);
    TRecorder recorder;
    TGenerationInput input{c.mode, c.directory, c.mode == 1 ? "Bob's}" : "", tables, c.isPortuguese, project};
    ASSERT_TRUE(TIndexarGenerator(input, recorder.Services()).Generate());

    Compile(project, "Indexar.Pas");
    // The unit loads its form as u_index.DFM, and the project names its units in lower case:
    // on Windows these are the same files.
    fs::copy_file(project / "u_index.dfm", project / "u_index.DFM");
    Compile(project, "u_index.Pas");
    fs::copy_file(project / "u_index.Pas", project / "u_index.pas");
    fs::copy_file(project / "Indexar.Pas", project / "indexar.pas");
    // The IDE makes the project's own resource; an empty one stands for it. The project's
    // "windows" unit is the platform's.
    work_.write("project/IndexAll.RES",
                std::string("\0\0\0\0\x20\0\0\0\xFF\xFF\0\0\xFF\xFF\0\0", 16) + std::string(16, '\0'));
    work_.write("units/windows.pas", "unit windows;\ninterface\nimplementation\nend.\n");
    Compile(project, "IndexAll.DPR");
}

INSTANTIATE_TEST_SUITE_P(Generator, GeneratedProject,
                         ::testing::Values(CompileCase{"dir_pt_odd_names", "/srv/d'Ávila}", 0, 1, true},
                                           CompileCase{"alias_en_odd_names", "/srv/dados", 1, 0, true},
                                           CompileCase{"dir_en", "/srv/dados", 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sample tables' own rules and table lookups, as the engine reads them.
TEST_F(FreePascal, CompilesTheSampleRulesAndLookups)
{
    const fs::path joins = testsupport::privateSamples() / "joins";
    if (!fs::is_directory(joins))
        GTEST_SKIP() << "sample tables not found at " << testsupport::sharedSamples();
    TRecorder recorder;
    TGenerationInput input{0, joins.string(), "", TableFiles(joins), 0, work_.path()};
    ASSERT_TRUE(TIndexarGenerator(input, recorder.Services()).Generate());
    EXPECT_THAT(testsupport::readFile(work_ / "Indexar.Pas"), HasSubstr("StrPCopy(szLkupTblName, 'joina.db');"));
    Compile(work_.path(), "Indexar.Pas");
}

TEST_F(FreePascal, ReadsTheFormResourceBack)
{
    dbengine::ScopedEngine use(SalesEngine());
    TRecorder recorder;
    TGenerationInput input{0, kDataDir, "", {"LOG.DB"}, 1, work_.path()};
    ASSERT_TRUE(TIndexarGenerator(input, recorder.Services()).Generate());
    Compile(work_.path(), (kStubs / "dfm2txt.pas").string(), true);
    const auto run =
        testsupport::RunProgram({(units_ / "dfm2txt").string(), (work_ / "u_index.dfm").string()}, work_.path());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string& text = run.out;
    for (const char* line : {"object Form1: TForm1\n", "  object Gauge1: TGauge\n", "  object Label1: TLabel\n",
                             "  object Label2: TLabel\n", "  object BitBtn1: TBitBtn\n", "  object BitBtn2: TBitBtn\n",
                             "    OnClick = BitBtn1Click\n", "    OnClick = BitBtn2Click\n",
                             "  Caption = 'Ferramenta de Manuten'#231#227'o - Maintence Tools'\n"})
        EXPECT_THAT(text, HasSubstr(line));
}

}  // namespace
}  // namespace tavirexo::testing
