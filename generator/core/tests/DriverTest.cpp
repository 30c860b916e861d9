// The command-line driver over tables of our own: how it ends when the files cannot be written.
#include "platform/dbengine/ParadoxFixture.h"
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

}  // namespace
}  // namespace tavirexo::testing
