// ZebGrid: where the parts of a cell are drawn, and the origin of rotated text.
//
// Painting lays a cell out once (TZebStringGrid::CellLayout gives the same layout), then draws
// from it; the mouse and the printer read the same layout, so a click lands where the user sees
// a check box, a radio button, a node box, the sort glyph or an anchor.
#pragma once

#include "platform/vcl/Types.h"

#include <cstdint>
#include <vector>

namespace vcl {
class TImageList;
}  // namespace vcl

namespace zebgrid {

struct TCellLayout {
    vcl::TRect Cell;  // the cell's rectangle
    int RealCol = 0;
    std::uint8_t Kind = 10;                // the kind of the cell's graphic (10: none)
    bool TextDrawn = false;                // the cell text is drawn as text (not for data check boxes, data
                                           // images, rotated text and radio groups)
    vcl::TRect Text;                       // the rectangle a plain cell's text is drawn in
    vcl::TRect Markup;                     // a Tessmark cell's area (the cell moved in by 2 at the left and top)
    vcl::TRect Graphic;                    // the graphic at its placement, in its layout size
    vcl::TRect CheckBox;                   // the 15 x 15 box of a check-box cell
    std::vector<vcl::TRect> RadioButtons;  // the 10 x 10 box of each radio button
    vcl::TRect NodeBox;                    // the node's box, or its glyph
    bool SortGlyph = false;
    vcl::TPoint SortGlyphAt;  // the sort glyph's centre
};

class TCellGraphic;

// The size a cell's graphic takes in the cell's layout, in screen pixels, whatever its placement.
void CellGraphicSize(const TCellGraphic& graphic, const vcl::TImageList* images, int& Width, int& Height);

// Sets r's Left and Top to the origin of text rotated by angle degrees, whose rotated extents
// are A, B, C, D (see PlaceRotatedText), aligned in r: halign 0 left, 1 right, 2 centre; valign
// 0 centre, 1 top, 2 bottom (another valign leaves Top as it is).
void RotatedTextOrigin(vcl::TRect& r, int halign, int valign, int A, int B, int C, int D, int angle);

}  // namespace zebgrid
