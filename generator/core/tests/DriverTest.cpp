// The command-line driver over tables of our own: how it ends when a table is left out or the
// files cannot be written, and a field renamed after its indexes were built.
#include "generator/core/tests/UnitContents.h"
#include "platform/dbengine/ParadoxFixture.h"
#include "platform/rtl/TextFile.h"
#include "platform/testsupport/RunProgram.h"
#include "platform/testsupport/TempDir.h"

#include <gtest/gtest.h>

namespace tavirexo::testing {
namespace {

namespace fs = std::filesystem;

// A file-size limit below the unit's size: the driver reports the write error and exits 1
// (it was killed by SIGXFSZ, exit 153, with a half-written temporary file left behind); the
// previous four files stay as they were.
TEST(Driver, FileSizeLimitIsAWriteErrorLikeAnyOther)
{
    const fs::path prlimit = testsupport::FindProgram("prlimit");
    if (prlimit.empty())
        GTEST_SKIP() << "prlimit (util-linux) not installed";
    testsupport::TempDir tables, out;
    paradoxfixture::WriteSamples(tables.path());
    const auto first = testsupport::RunProgram(
        {TAVIREXO_GEN, "--dir", tables.path().string(), "--lang", "pt", "--out", out.path().string()}, out.path());
    ASSERT_EQ(first.exitCode, 0) << first.out;
    std::vector<std::pair<fs::path, std::string>> before;
    for (const auto& entry : fs::directory_iterator(out.path()))
        before.emplace_back(entry.path(), testsupport::readFile(entry.path()));
    ASSERT_EQ(before.size(), 4u);

    const auto run = testsupport::RunProgram({prlimit.string(), "--fsize=2000", TAVIREXO_GEN, "--dir",
                                              tables.path().string(), "--lang", "en", "--out", out.path().string()},
                                             out.path());
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.out.find("Indexar.Pas"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("File too large"), std::string::npos) << run.out;
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(out.path())) {
        ++files;
        bool kept = false;
        for (const auto& [path, bytes] : before)
            kept = kept || (path == entry.path() && testsupport::readFile(path) == bytes);
        EXPECT_TRUE(kept) << entry.path();
    }
    EXPECT_EQ(files, 4u);
}

// A table whose index file is damaged is left out of the unit (it would lose the index), the
// others are written, and the driver lists the table and why, and exits 1.
TEST(Driver, TableLeftOutIsListedAndTheExitCodeIs1)
{
    testsupport::TempDir tables, out;
    paradoxfixture::WriteSamples(tables.path());
    paradoxfixture::WriteTable(
        tables.path(),
        {"AVULSA.DB", {{"CODIGO", paradoxfixture::fldLong, 4}, {"NOME", paradoxfixture::fldAlpha, 20}}, 1, {{2}}});
    fs::resize_file(tables / "AVULSA.X02", 100);
    const auto run = testsupport::RunProgram(
        {TAVIREXO_GEN, "--dir", tables.path().string(), "--lang", "en", "--out", out.path().string()}, out.path());
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.out.find("Tables left out of the generated code"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nAVULSA.DB: Corrupt table/index header.\n    Table: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n    AVULSA.X02: header size 2048 beyond the file\n"), std::string::npos) << run.out;
    const auto unit = ParseUnit(rtl::ReadAnsiLines(out / "Indexar.Pas"));
    EXPECT_EQ(unit.deleted, (Lines{"CLIENTES", "ITENS", "notas", "PEDIDOS", "PRODUTOS"}));
    EXPECT_FALSE(unit.named.count("AVULSA.DB"));
    for (const char* name : {"u_index.Pas", "IndexAll.DPR", "u_index.dfm"})
        EXPECT_TRUE(fs::exists(out / name)) << name;
}

// A key field and an indexed field renamed after the indexes were built: every index is still
// written, under the table's names.
TEST(Driver, RenamedFieldsKeepTheirIndexes)
{
    testsupport::TempDir tables, out;
    paradoxfixture::WriteSamples(tables.path());
    std::string bytes = testsupport::readFile(tables / "PRODUTOS.DB");
    const std::string names("CODIGO\0DESCRICAO\0", 17);
    ASSERT_NE(bytes.find(names), std::string::npos);
    bytes.replace(bytes.find(names), names.size(), std::string("CODIGA\0DESCRICAX\0", 17));
    tables.write("PRODUTOS.DB", bytes);
    const auto run = testsupport::RunProgram(
        {TAVIREXO_GEN, "--dir", tables.path().string(), "--lang", "en", "--out", out.path().string()}, out.path());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto unit = ParseUnit(rtl::ReadAnsiLines(out / "Indexar.Pas"));
    EXPECT_EQ(unit.indexes.at("PRODUTOS.DB"), (Lines{"AddIndex('PrimaryKey','CODIGA', [ixPrimary, ixUnique ]);",
                                                     "AddIndex('DESCRICAX','DESCRICAX', [ixCaseInsensitive ]);"}));
}

}  // namespace
}  // namespace tavirexo::testing
