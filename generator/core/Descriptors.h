// Checked reads of the engine's descriptors: a failed read or a value outside its range stops
// the generation with a clear message instead of writing zeros or garbage into the user's unit.
#pragma once

#include "platform/dbengine/DbiTypes.h"

#include <string>

namespace tavirexo {

// Cursor properties of an open table.
dbengine::CURProps ReadCursorProps(dbengine::hDBICur cursor, const std::string& table);

// Rule n of `count`; raises rtl::EDatabaseError when the read fails or the rule is damaged.
dbengine::RINTDesc ReadRule(dbengine::hDBICur cursor, int n, int count, const std::string& table);

// Check n; raises rtl::EDatabaseError when the read fails or the check is damaged.
dbengine::VCHKDesc ReadCheck(dbengine::hDBICur cursor, int n, const std::string& table);

// A zero-terminated name field as a string (the caller has checked the terminator).
template <std::size_t N>
std::string FieldText(const char (&field)[N])
{
    return std::string(field);
}

}  // namespace tavirexo
