// The generated files, byte for byte, against golden files read line by line by a person.
//
// Set TAVIREXO_UPDATE_GOLDEN=1 to rewrite a golden file from the current output (then read it).
#include "generator/core/Generator.h"
#include "generator/testsupport/GeneratorTestSupport.h"
#include "platform/dbengine/Engine.h"
#include "platform/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace tavirexo::testing {
namespace {

namespace fs = std::filesystem;

void ExpectGolden(const fs::path& produced, const std::string& goldenName)
{
    const fs::path golden = fs::path(SUITE_TEST_DATA_DIR) / goldenName;
    const std::string bytes = testsupport::readFile(produced);
    if (std::getenv("TAVIREXO_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << bytes;
        return;
    }
    EXPECT_EQ(bytes, testsupport::readFile(golden)) << "differs from " << golden;
}

struct GoldenCase {
    const char* name;
    std::shared_ptr<dbengine::FakeEngine> (*engine)();
    int mode;
    int isPortuguese;
    std::vector<std::string> tables;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class IndexarGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(IndexarGolden, MatchesGoldenFile)
{
    const auto& c = GetParam();
    dbengine::ScopedEngine use(c.engine());
    testsupport::TempDir out;
    TRecorder recorder;
    TGenerationInput input;
    input.Mode = c.mode;
    input.Directory = kDataDir;
    input.Alias = c.mode == 1 ? "DADOS" : "";
    input.Tables = c.tables;
    input.IsPortuguese = c.isPortuguese;
    input.OutputDirectory = out.path();
    TIndexarGenerator generator(input, recorder.Services());
    ASSERT_TRUE(generator.Generate()) << (recorder.Messages.empty() ? "" : recorder.Messages.back().Text);
    EXPECT_TRUE(recorder.Messages.empty());
    ExpectGolden(out / "Indexar.Pas", std::string("Indexar_") + c.name + ".Pas");
}

INSTANTIATE_TEST_SUITE_P(
    Generator, IndexarGolden,
    ::testing::Values(
        // Rules and checks, a table without indexes, Portuguese comments.
        GoldenCase{"dir_pt", [] { return SalesEngine(); }, 0, 1, {"CLIENTES.DB", "LOG.DB", "PEDIDOS.DB"}},
        // sPath, fcGetAliasPath and the alias in DataBaseName; no Portuguese-only lines.
        GoldenCase{"alias_en", [] { return SalesEngine(); }, 1, 0, {"CLIENTES.DB", "LOG.DB", "PEDIDOS.DB"}},
        // Neither rules nor checks: no CreateRI, CreateVC or EnCodeValueCheck.
        GoldenCase{"dir_en", PlainEngine, 0, 0, {"LOG.DB", "PRODUTOS.DB"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProjectGolden, FormUnitAndProjectFile)
{
    dbengine::ScopedEngine use(PlainEngine());
    testsupport::TempDir out;
    TRecorder recorder;
    TGenerationInput input;
    input.Directory = kDataDir;
    input.Tables = {"PRODUTOS.DB"};
    input.OutputDirectory = out.path();
    ASSERT_TRUE(TIndexarGenerator(input, recorder.Services()).Generate());
    ExpectGolden(out / "u_index.Pas", "u_index.Pas");
    ExpectGolden(out / "IndexAll.DPR", "IndexAll.DPR");
}

}  // namespace
}  // namespace tavirexo::testing
