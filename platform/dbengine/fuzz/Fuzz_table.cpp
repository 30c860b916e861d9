// Fuzz target: a whole table opened through the engine. The input holds a table's files: three
// 16-bit little-endian lengths (.DB, .PX, index file), a byte choosing .X02 or .XG0, then the
// files' bytes, the rest being the .VAL. They are written into a folder of this process (in
// /dev/shm when there is one); every failure must be an engine error with a message, and what
// opens must hand out only descriptors the callers can use.
#include "platform/dbengine/DbEngine.h"
#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace dbengine;
namespace fs = std::filesystem;

namespace {

const fs::path& folder()
{
    static const fs::path dir = [] {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("dbengine-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

void put(const std::string& name, const std::uint8_t* data, std::size_t size, bool present)
{
    std::error_code ec;
    fs::remove(folder() / name, ec);
    if (present)
        std::ofstream(folder() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

template <std::size_t N>
bool terminated(const char (&text)[N])
{
    return std::memchr(text, 0, N) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 7)
        return 0;
    std::size_t lengths[3];
    for (int i = 0; i < 3; ++i)
        lengths[i] = static_cast<std::size_t>(data[2 * i] | data[2 * i + 1] << 8);
    const bool grouped = data[6] & 1;
    std::size_t at = 7;
    const char* names[3] = {"T.DB", "T.PX", grouped ? "T.XG0" : "T.X02"};
    for (int i = 0; i < 3; ++i) {
        const std::size_t n = std::min(lengths[i], size - at);
        put(names[i], data + at, n, i == 0 || n > 0);
        at += n;
    }
    put(grouped ? "T.X02" : "T.XG0", nullptr, 0, false);
    put("T.VAL", data + at, size - at, size > at);

    static ParadoxEngine engine{fs::path("/nonexistent/aliases.ini")};
    try {
        TTable table(&engine);
        table.SetDatabaseName(folder().string());
        table.SetTableName("T.DB");
        table.Open();
        CURProps props{};
        if (engine.GetCursorProps(table.Handle(), props) != DBIERR_NONE)
            std::abort();
        for (std::uint16_t n = 1; n <= props.RefIntCount; ++n) {
            RINTDesc rule{};
            if (engine.ReadRIntDesc(table.Handle(), n, rule) != DBIERR_NONE || rule.iFldCount < 1 ||
                rule.iFldCount > 16 || !terminated(rule.szRintName) || !terminated(rule.szTblName) ||
                rule.szRintName[0] == 0 || rule.szTblName[0] == 0)
                std::abort();
        }
        for (std::uint16_t n = 1; n <= props.ValCheckCount; ++n) {
            VCHKDesc check{};
            if (engine.ReadVChkDesc(table.Handle(), n, check) != DBIERR_NONE || !terminated(check.szPict) ||
                check.iFldNum < 1)
                std::abort();
        }
        table.IndexDefs().Update();
        for (int i = 0; i < table.IndexDefs().Count(); ++i) {
            const TIndexDef& def = table.IndexDefs()[i];
            if (def.Options() > 31 || def.Fields().empty() || (i > 0 && def.Name().empty()))
                std::abort();
        }
    } catch (const rtl::EDatabaseError& e) {
        if (e.Message().empty())
            std::abort();
    }
    return 0;
}
