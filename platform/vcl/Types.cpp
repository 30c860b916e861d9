// Rectangle helpers and TObject.
#include "platform/vcl/Types.h"

#include <algorithm>

namespace vcl {

TObject::~TObject() = default;

bool IntersectRect(TRect& result, const TRect& a, const TRect& b)
{
    // Worked out in a local, so result may be the same object as a or b. Rectangles that only
    // touch, such as 0..10 and 10..20, give Left 10 and Right 10, which counts as empty.
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
    if (r.IsEmpty()) {
        result = {};
        return false;
    }
    result = r;
    return true;
}

bool UnionRect(TRect& result, const TRect& a, const TRect& b)
{
    if (a.IsEmpty()) {
        result = b.IsEmpty() ? TRect{} : b;
        return !b.IsEmpty();
    }
    if (b.IsEmpty()) {
        result = a;
        return true;
    }
    result = {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
              std::max(a.Bottom, b.Bottom)};
    return true;
}

void InflateRect(TRect& r, int dx, int dy)
{
    // Each side moves, so a width of 10 with dx 2 becomes 14; negative values shrink.
    r.Left -= dx;
    r.Right += dx;
    r.Top -= dy;
    r.Bottom += dy;
}

void OffsetRect(TRect& r, int dx, int dy)
{
    r.Left += dx;
    r.Right += dx;
    r.Top += dy;
    r.Bottom += dy;
}

}  // namespace vcl
