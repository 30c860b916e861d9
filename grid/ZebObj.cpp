// ZebObj: the image-index list of an image-list cell.
#include "grid/ZebObj.h"

#include "platform/rtl/Exceptions.h"

#include <string>

namespace zebgrid {

int TIntList::Add(std::int32_t Value)
{
    items_.push_back(Value);
    if (OnChange)
        OnChange(this, col_, row_);
    return int(items_.size()) - 1;
}

void TIntList::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        throw rtl::EListError("List index out of bounds (" + std::to_string(Index) + ")");
    items_.erase(items_.begin() + Index);
}

}  // namespace zebgrid
