// Figure of "&Gerar" over a folder of 10 000 tables (each keyed, with a secondary index): the
// time to pre-scan, read every table's indexes and write the four files, one line.
//
//   generatorcore_bench [FOLDER]   (default: a new folder under the system's temporary folder)
#include "generator/core/Generator.h"
#include "generator/core/TableFiles.h"
#include "platform/dbengine/ParadoxFixture.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct ProcessorTime {
    double user = 0;
    double system = 0;
};

ProcessorTime processorTime()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

// Writes the tables, then times one generation over them.
void generate(const fs::path& dir, int count)
{
    paradoxfixture::WriteNumberedTables(dir, count);
    const auto start = std::chrono::steady_clock::now();
    const ProcessorTime before = processorTime();
    tavirexo::TGenerationInput input;
    input.Directory = dir.string();
    input.Tables = tavirexo::TableFiles(dir);
    std::string error;
    tavirexo::TGeneratorServices services;
    services.ShowError = [&](const std::string& message) { error = message; };
    const bool written = tavirexo::TIndexarGenerator(input, services).Generate();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const ProcessorTime after = processorTime();
    std::printf("generation: %zu tables, %s in %.3f s, %.3f s of processor time (%.3f user, %.3f system) "
                "(Indexar.Pas %.1f MB)\n",
                input.Tables.size(), written ? "four files written" : error.c_str(), seconds,
                after.user + after.system - before.user - before.system, after.user - before.user,
                after.system - before.system,
                written ? static_cast<double>(fs::file_size(dir / "Indexar.Pas")) / 1e6 : 0.0);
}

}  // namespace

int main(int argc, char** argv)
{
    const bool own = argc <= 1;
    const fs::path dir =
        own ? fs::temp_directory_path() / ("generator-bench-" + std::to_string(::getpid())) : fs::path(argv[1]);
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
