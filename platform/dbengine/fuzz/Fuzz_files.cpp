// Fuzz target: the header and .VAL parsers on any bytes. The first byte picks the layout (table,
// primary index, secondary index, .VAL); a failure must be FormatError, and what parses must hold
// what the callers rely on.
#include "platform/dbengine/ParadoxFormat.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace dbengine::paradox;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        switch (data[0] % 4) {
        case 0:
        case 1:
        case 2: {
            const FileKind kind = data[0] % 4 == 0   ? FileKind::Table
                                  : data[0] % 4 == 1 ? FileKind::PrimaryIndex
                                                     : FileKind::SecondaryIndex;
            const Header h = ParseHeader(bytes, kind);
            if (h.fields.empty() || h.fields.size() > 255 || h.keyCount > h.fields.size() ||
                (!h.fieldIds.empty() && h.fieldIds.size() != h.fields.size()))
                std::abort();
            break;
        }
        default: {
            const ValFile val = ParseVal(bytes);
            for (const auto& check : val.checks)
                if (check.fieldIndex >= val.fields.size())
                    std::abort();
            for (const auto& rule : val.rules)
                if (rule.thisFields.size() != rule.otherFields.size() || rule.thisFields.empty() ||
                    rule.thisFields.size() > 16)
                    std::abort();
            break;
        }
        }
    } catch (const FormatError&) {
    }
    return 0;
}
