// Checked reads of the engine's descriptors.
#include "generator/core/Descriptors.h"

#include "generator/core/Messages.h"
#include "platform/dbengine/Engine.h"
#include "platform/rtl/Exceptions.h"

#include <cstring>

namespace tavirexo {

namespace {

// The search for a zero byte is bounded by N, so a field filled to its last byte is reported
// instead of being read past its end. ReadRule and ReadCheck test names with it before they return
// a descriptor, because FieldText later copies up to the first zero.
template <std::size_t N>
bool Terminated(const char (&field)[N])
{
    return std::memchr(field, 0, N) != nullptr;
}

// The engine's error, with the table and what was being read in front.
void CheckRead(dbengine::DBIResult result, const std::string& table, const std::string& what)
{
    // Only the text changes on the way out: the engine's error code is passed on, so a handler can
    // still tell failures apart by ErrorCode.
    try {
        dbengine::Check(result);
    } catch (const rtl::EDatabaseError& e) {
        throw rtl::EDatabaseError(DescriptorReadFailedText(table, what, e.Message()), e.ErrorCode());
    }
}

// Raises the same exception type as a failed read, with DBIERR_FILECORRUPT as its code, so one
// handler covers both.
[[noreturn]] void Damaged(const std::string& table, const std::string& what, const std::string& fault)
{
    throw rtl::EDatabaseError(DescriptorDamagedText(table, what, fault), dbengine::DBIERR_FILECORRUPT);
}

}  // namespace

dbengine::CURProps ReadCursorProps(dbengine::hDBICur cursor, const std::string& table)
{
    dbengine::CURProps props{};
    CheckRead(dbengine::DbiGetCursorProps(cursor, props), table, "cursor properties");
    return props;
}

dbengine::RINTDesc ReadRule(dbengine::hDBICur cursor, int n, int count, const std::string& table)
{
    const std::string what = "referential-integrity rule " + std::to_string(n);
    dbengine::RINTDesc desc{};
    CheckRead(dbengine::ReadRIntDesc(cursor, static_cast<std::uint16_t>(n), desc), table, what);
    // The number stored in the rule is held against count, not against n: with a count of 3, the
    // numbers 1 to 3 pass, while 0 and 4 raise.
    if (desc.iRintNum < 1 || desc.iRintNum > count)
        Damaged(table, what, "number " + std::to_string(desc.iRintNum) + " outside 1.." + std::to_string(count));
    if (desc.iFldCount > 16)
        Damaged(table, what, std::to_string(desc.iFldCount) + " fields (at most 16)");
    if (!Terminated(desc.szRintName) || !Terminated(desc.szTblName))
        Damaged(table, what, "name without terminator");
    return desc;
}

dbengine::VCHKDesc ReadCheck(dbengine::hDBICur cursor, int n, const std::string& table)
{
    const std::string what = "validity check " + std::to_string(n);
    dbengine::VCHKDesc desc{};
    CheckRead(dbengine::ReadVChkDesc(cursor, static_cast<std::uint16_t>(n), desc), table, what);
    if (desc.iFldNum < 1)
        Damaged(table, what, "no field number");
    if (!Terminated(desc.szPict))
        Damaged(table, what, "picture without terminator");
    if (!Terminated(desc.szLkupTblName))
        Damaged(table, what, "lookup table name without terminator");
    // A lookup the unit cannot write would be deleted with the .VAL and never come back.
    const bool lookupKind = desc.elkupType >= dbengine::lkupPRIVATE && desc.elkupType <= dbengine::lkupALLCORRESPHELP;
    if (desc.szLkupTblName[0] != '\0' && !lookupKind)
        Damaged(table, what, "table lookup of the unknown kind " + std::to_string(desc.elkupType));
    // Together with the test above, this makes name and kind agree: a table name needs a known
    // lookup kind, and an empty name needs lkupNONE.
    if (desc.szLkupTblName[0] == '\0' && desc.elkupType != dbengine::lkupNONE)
        Damaged(table, what, "table lookup without a table");
    return desc;
}

}  // namespace tavirexo
