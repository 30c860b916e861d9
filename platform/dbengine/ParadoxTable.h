// What the engine knows of one Paradox table: read from its .DB header and its companion files.
//
// Loading a table reads the .DB header and every companion (.PX, .Xnn, .XGn, .VAL), found in the
// table's folder without regard to case, and turns them into the engine's descriptors. Any damage,
// a stale .VAL or an encrypted table raises paradox::FormatError with the code the engine reports.
#pragma once

#include "platform/dbengine/DbiTypes.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dbengine::paradox {

struct TableMeta {
    std::vector<std::string> fieldNames;  // UTF-8
    std::vector<IndexDesc> indexes;       // primary first, then .Xnn by number, then .XGn by slot
    std::vector<RINTDesc> refInts;        // child-side rules first, then parent-side ones
    std::vector<VCHKDesc> valChecks;      // in the .VAL's order
};

// Loads the table whose .DB file is dbFile (its header bytes given, at least the header).
TableMeta LoadTableMeta(const std::filesystem::path& dbFile, std::string_view dbBytes);

// The companion of dbFile with the given extension (".PX", ".VAL"...), matched ignoring case;
// empty when there is none.
std::filesystem::path FindCompanion(const std::filesystem::path& dbFile, const std::string& extension);

// A name from the files, in the table's DOS code page, as UTF-8 (code page 0: 437).
std::string DecodeName(std::string_view bytes, std::uint16_t codePage);

}  // namespace dbengine::paradox
