// What the engine knows of one Paradox table: read from its .DB header and its companion files.
//
// Loading a table reads the .DB header and its companions (.VAL at once; .PX, .Xnn, .XGn when the
// index definitions are first asked for), found in the table's folder without regard to case, and
// turns them into the engine's descriptors. Damage to
// the table or its .VAL, a stale .VAL or an encrypted table raises paradox::FormatError with the
// code the engine reports. An index file that is damaged or does not belong to the table (another
// table's, or older than the table) is kept as the table's index error: the table still opens, and
// reading its index definitions fails with that error, as the engine does.
#pragma once

#include "platform/dbengine/DbiTypes.h"
#include "platform/dbengine/ParadoxFormat.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dbengine::paradox {

struct TableMeta {
    std::vector<std::string> fieldNames;  // UTF-8
    Header table;                         // the .DB header the index files are checked against
    bool indexesRead = false;             // LoadTableIndexes has run
    std::vector<IndexDesc> indexes;       // primary first, then .Xnn by number, then .XGn by slot
    DBIResult indexError = DBIERR_NONE;   // why the index definitions cannot be read
    std::string indexMessage;             // names the index file
    std::vector<RINTDesc> refInts;        // child-side rules first, then parent-side ones
    std::vector<VCHKDesc> valChecks;      // in the .VAL's order
};

// The files of one folder, listed once, found by name without regard to case.
class Folder {
public:
    explicit Folder(std::filesystem::path path);
    const std::filesystem::path& Path() const { return path_; }
    // The file of that name: the exact spelling if there is one, else the first that matches
    // ignoring case (in byte order, so the choice is the same every time); empty when none.
    std::filesystem::path Find(const std::string& fileName) const;
    // File names whose stem matches ignoring case, in byte order.
    std::vector<std::string> WithStem(const std::string& stem) const;

private:
    std::filesystem::path path_;
    std::vector<std::string> names_;                            // sorted
    std::unordered_map<std::string, std::size_t> byUpperName_;  // first in byte order
    std::unordered_map<std::string, std::vector<std::size_t>> byUpperStem_;
};

// Loads the table whose .DB file is dbFile in folder: dbBytes holds at least its header,
// fileSize is the whole file's size (checked against the blocks the header counts). The index
// files are read later, by LoadTableIndexes: opening a table to read its rules and checks, as a
// pre-scan over a folder does, never touches them.
TableMeta LoadTableMeta(const Folder& folder, const std::filesystem::path& dbFile, std::string_view dbBytes,
                        std::uint64_t fileSize);

// Reads the table's index files once: their definitions, or the error that keeps them from
// being read (indexError, indexMessage).
void LoadTableIndexes(const Folder& folder, const std::filesystem::path& dbFile, TableMeta& meta);

// A name from the files, in the table's DOS code page, as UTF-8 (code page 0: 437). Raises
// FormatError when the page is unknown and the name is not plain ASCII, or when a byte is not
// defined in the page.
std::string DecodeName(std::string_view bytes, std::uint16_t codePage);

}  // namespace dbengine::paradox
