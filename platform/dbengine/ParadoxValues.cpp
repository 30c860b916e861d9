// Record-format values to logical values, and .VAL contents to descriptors.
#include "platform/dbengine/ParadoxValues.h"

namespace dbengine::paradox {

std::vector<std::uint8_t> LogicalValue(const Field&, std::string_view record)
{
    return std::vector<std::uint8_t>(record.begin(), record.end());
}

void BuildDescriptors(const ValFile&, const Header&, TableMeta&) {}

}  // namespace dbengine::paradox
