// The index definitions of one table, each index file checked against the table it claims.
//
// Internal to the reader: ParadoxTable.cpp loads the table, this file its indexes.
#pragma once

#include "platform/dbengine/ParadoxFormat.h"
#include "platform/dbengine/ParadoxTable.h"

#include <filesystem>
#include <string>
#include <vector>

namespace dbengine::paradox {

// At most `limit` bytes from the start of a file. Raises FormatError when it cannot be read.
std::string ReadHead(const std::filesystem::path& file, std::size_t limit);

// The header of a table or index file (its size is the 16-bit number at offset 2).
std::string ReadHeader(const std::filesystem::path& file);

// ASCII letters in upper case; other bytes as they are.
std::string UpperAscii(std::string text);

// Raises the error again with the file's name in front of its text.
[[noreturn]] void RethrowWithFile(const std::filesystem::path& file, const FormatError& error);

// The primary index (from the key fields, checked against the .PX when there is one), then the
// .Xnn and .XGn files in extension order. `names` are the table's decoded field names. Raises
// FormatError naming the file: DBIERR_INDEXOUTOFDATE for an index that does not fit the table
// (another table's, or older than it), DBIERR_HEADERCORRUPT for a damaged or inconsistent one,
// DBIERR_INVALIDFIELDNAME for an indexed field whose name a field list cannot hold.
std::vector<IndexDesc> LoadIndexes(const Folder& folder, const std::filesystem::path& dbFile, const Header& table,
                                   const std::vector<std::string>& names);

}  // namespace dbengine::paradox
