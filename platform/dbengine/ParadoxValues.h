// Record-format values to the engine's logical values.
//
// Paradox stores check values like record fields: big-endian with the sign bit flipped so bytes
// sort like numbers. The engine hands callers logical values instead: native little-endian
// numbers, dates as day numbers, text zero-terminated in the table's code page.
#pragma once

#include "platform/dbengine/ParadoxFormat.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace dbengine::paradox {

// The logical form of one record-format value of the field (at most 256 bytes). Raises
// FormatError: DBIERR_FILECORRUPT when the width does not fit the field, DBIERR_NOTSUPPORTED
// for a type whose logical form this engine does not produce (BCD, bytes, memos, pictures).
std::vector<std::uint8_t> LogicalValue(const Field& field, std::string_view record);

}  // namespace dbengine::paradox
