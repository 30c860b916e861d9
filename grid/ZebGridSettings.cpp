// ZebGrid: the settings objects' writes that act on the grid.
#include "grid/ZebGridSettings.h"

#include "grid/ZebGrid.h"

#include "platform/rtl/Exceptions.h"

#include <string>

namespace zebgrid {

// Carries out the settings writes that need more than a store. Node type and background writes end
// in a repaint through the grid pointer the object was built with, so that pointer must be valid
// whenever they run. A node type equal to the stored one returns early, while a background write
// repaints even for an unchanged value. The filter's indexed methods check the range first and
// throw EListError outside it; no filter method here touches the grid.
void TCellNode::SetNodeType(TNodeType value)
{
    if (value == nodeType_)
        return;
    nodeType_ = value;
    grid_->Repaint();
}

void TBackGround::changed() { grid_->Repaint(); }

void TBackGround::Assign(const TBackGround& other)
{
    // The fields are written directly, not through the setters, so four values cost one repaint.
    top_ = other.top_;
    left_ = other.left_;
    display_ = other.display_;
    bitmap_.Assign(other.bitmap_);
    changed();
}

void TBackGround::SetTop(int value)
{
    top_ = value;
    changed();
}

void TBackGround::SetLeft(int value)
{
    left_ = value;
    changed();
}

void TBackGround::SetDisplay(TBackGroundDisplay value)
{
    display_ = value;
    changed();
}

void TBackGround::SetBitmap(const vcl::TBitmap& value)
{
    bitmap_.Assign(value);
    changed();
}

namespace {
[[noreturn]] void BadFilterIndex(int index)
{
    throw rtl::EListError("List index out of bounds (" + std::to_string(index) + ")");
}
}  // namespace

TFilterData& TFilter::Items(int Index)
{
    if (Index < 0 || Index >= Count())
        BadFilterIndex(Index);
    return *items_[std::size_t(Index)];
}

const TFilterData& TFilter::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        BadFilterIndex(Index);
    return *items_[std::size_t(Index)];
}

TFilterData& TFilter::Add()
{
    items_.push_back(std::make_unique<TFilterData>());
    return *items_.back();
}

void TFilter::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        BadFilterIndex(Index);
    items_.erase(items_.begin() + Index);
}

}  // namespace zebgrid
