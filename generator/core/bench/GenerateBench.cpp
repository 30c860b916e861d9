// Figure of "&Gerar" over a folder of 10 000 tables (each keyed, with a secondary index): the
// time to pre-scan, read every table's indexes and write the four files, one line.
//
//   generatorcore_bench [FOLDER]   (default: a new folder under the system's temporary folder)
#include "generator/core/Generator.h"
#include "generator/core/TableFiles.h"
#include "platform/dbengine/ParadoxFixture.h"

#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Writes the tables, then times one generation over them.
void generate(const fs::path& dir, int count)
{
    for (int i = 0; i < count; ++i) {
        paradoxfixture::TableDef t{"T" + std::to_string(i) + ".DB",
                                   {{"CODE", paradoxfixture::fldLong, 4}, {"NAME", paradoxfixture::fldAlpha, 20}}, 1};
        t.secondaryIndexes = {{2}};
        paradoxfixture::WriteTable(dir, t);
    }
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpu = std::clock();
    tavirexo::TGenerationInput input;
    input.Directory = dir.string();
    input.Tables = tavirexo::TableFiles(dir);
    std::string error;
    tavirexo::TGeneratorServices services;
    services.ShowError = [&](const std::string& message) { error = message; };
    const bool written = tavirexo::TIndexarGenerator(input, services).Generate();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpuSeconds = static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC;
    std::printf("generation: %zu tables, %s in %.3f s, %.3f s of processor time (Indexar.Pas %.1f MB)\n",
                input.Tables.size(), written ? "four files written" : error.c_str(), seconds, cpuSeconds,
                written ? static_cast<double>(fs::file_size(dir / "Indexar.Pas")) / 1e6 : 0.0);
}

}  // namespace

int main(int argc, char** argv)
{
    const bool own = argc <= 1;
    const fs::path dir = own ? fs::temp_directory_path() / ("generator-bench-" + std::to_string(::getpid()))
                             : fs::path(argv[1]);
    int rc = 0;
    try {
        generate(dir, 10000);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "generation: %s\n", e.what());
        rc = 1;
    }
    if (own)
        fs::remove_all(dir);
    return rc;
}
