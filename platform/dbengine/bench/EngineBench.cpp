// Figures of the engine's work that must grow in proportion to its input, one line each:
// listing 100 000 aliases and reading each one's parameters, opening 10 000 tables of one folder
// (and their index definitions), and refusing an alias file too big to be one.
//
//   dbengine_bench [FOLDER]   (default: a new folder under the system's temporary folder)
#include "platform/dbengine/AliasFile.h"
#include "platform/dbengine/DbEngine.h"
#include "platform/dbengine/ParadoxFixture.h"
#include "platform/rtl/Exceptions.h"

#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace dbengine;
namespace fs = std::filesystem;

namespace {

// Elapsed and processor seconds since a start: a loaded machine stretches only the first.
struct Start {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    std::clock_t cpu = std::clock();
};

std::string seconds(const Start& since)
{
    char text[80];
    std::snprintf(text, sizeof text, "%.3f s (%.3f s of processor time)",
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - since.wall).count(),
                  static_cast<double>(std::clock() - since.cpu) / CLOCKS_PER_SEC);
    return text;
}

void aliases(const fs::path& dir, int count)
{
    const fs::path file = dir / "aliases.ini";
    {
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < count; ++i)
            out << "[ALIAS" << i << "]\r\nTYPE=STANDARD\r\nPATH=/data/alias/" << i << "\r\n";
    }
    ParadoxEngine engine(file);
    const Start start;
    std::vector<std::string> names, params;
    Check(engine.GetAliasNames(names));
    std::size_t lines = 0;
    for (const auto& name : names) {
        Check(engine.GetAliasParams(name, params));
        lines += params.size();
    }
    std::printf("aliases: %zu names and %zu parameter lines in %s (%.1f MB file)\n", names.size(), lines,
                seconds(start).c_str(), static_cast<double>(fs::file_size(file)) / 1e6);
}

void tables(const fs::path& dir, int count)
{
    const fs::path folder = dir / "tables";
    paradoxfixture::WriteNumberedTables(folder, count);
    ParadoxEngine engine(dir / "none.ini");
    const Start start;
    std::size_t indexes = 0;
    for (int i = 0; i < count; ++i) {
        TTable table(&engine);
        table.SetDatabaseName(folder.string());
        table.SetTableName("t" + std::to_string(i) + ".db");  // found without regard to case
        table.SetExclusive(true);
        table.Open();
        table.IndexDefs().Update();
        indexes += static_cast<std::size_t>(table.IndexDefs().Count());
    }
    std::printf("tables: %d opened with %zu index definitions in %s\n", count, indexes, seconds(start).c_str());
}

void oversized(const fs::path& dir)
{
    const fs::path file = dir / "huge.ini";
    {
        std::ofstream out(file, std::ios::binary);
        const std::string line = "[A]\r\nPATH=/x\r\n" + std::string(1000, ';') + "\r\n";
        while (static_cast<std::size_t>(out.tellp()) <= AliasFile::kMaxBytes)
            out << line;
    }
    ParadoxEngine engine(file);
    const Start start;
    std::vector<std::string> names;
    const DBIResult result = engine.GetAliasNames(names);
    std::printf("oversized alias file: %.1f MB refused in %s: %s\n", static_cast<double>(fs::file_size(file)) / 1e6,
                seconds(start).c_str(), result == DBIERR_NONE ? "NOT REFUSED" : engine.ErrorMessage(result).c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    const fs::path dir =
        argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / ("dbengine-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    try {
        aliases(dir, 100000);
        tables(dir, 10000);
        oversized(dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (argc <= 1)
        fs::remove_all(dir);
    return 0;
}
