// From .VAL contents to the engine's descriptors: record-format values become logical values.
//
// Paradox stores check values like record fields: big-endian with the sign bit flipped so bytes
// sort like numbers. The engine hands callers logical values instead: native little-endian
// numbers, dates as day numbers, text zero-terminated. DESIGN.md has the table of types.
#pragma once

#include "platform/dbengine/ParadoxFormat.h"
#include "platform/dbengine/ParadoxTable.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace dbengine::paradox {

// The logical form of one record-format value of the field; raises FormatError for a width that
// does not fit the field or a type that cannot carry a check.
std::vector<std::uint8_t> LogicalValue(const Field& field, std::string_view record);

// Appends the .VAL's validity checks and rules to meta, resolved against the table's fields.
void BuildDescriptors(const ValFile& val, const Header& table, TableMeta& meta);

}  // namespace dbengine::paradox
