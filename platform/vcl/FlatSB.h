// The common controls' flat scroll bars: InitializeFlatSB, UninitializeFlatSB,
// FlatSB_SetScrollProp and FlatSB_GetScrollProp, on the two scroll bars of a scroll area.
//
// Replaces the comctl32 functions a control looked up by name. On Linux the bars stay the
// area's own QScrollBars; while flat bars are initialised, the properties become a style sheet
// on each bar: its width (height), its background colour and its look: regular (the
// platform's own), flat (a plain track with a flat thumb and no arrow buttons) or encarta
// (flat, the thumb lit under the mouse). Only the properties named below exist; the others answer false. Showing a
// bar and its scroll information stay with the control (a grid shows a bar exactly when its
// cells do not fit).
#pragma once

#include "platform/vcl/Colors.h"

class QAbstractScrollArea;

namespace vcl {

// Property codes (the common controls' own values).
enum : int {
    WSB_PROP_CYHSCROLL = 4,    // height of the horizontal bar, pixels
    WSB_PROP_CXVSCROLL = 8,    // width of the vertical bar, pixels
    WSB_PROP_VBKGCOLOR = 64,   // background colour of the vertical bar (TColor)
    WSB_PROP_HBKGCOLOR = 128,  // background colour of the horizontal bar
    WSB_PROP_VSTYLE = 256,     // look of the vertical bar (FSB_...)
    WSB_PROP_HSTYLE = 512      // look of the horizontal bar
};
enum : int { FSB_REGULAR_MODE = 0, FSB_ENCARTA_MODE = 1, FSB_FLAT_MODE = 2 };

// Flat bars on the area from now on (always available here); the properties start unset.
bool InitializeFlatSB(QAbstractScrollArea* area);
// The bars return to the platform's look.
void UninitializeFlatSB(QAbstractScrollArea* area);
bool FlatSB_IsInitialized(const QAbstractScrollArea* area);
// False when flat bars are not initialised on the area or the code is not one of the above.
bool FlatSB_SetScrollProp(QAbstractScrollArea* area, int index, int value);
bool FlatSB_GetScrollProp(const QAbstractScrollArea* area, int index, int& value);

}  // namespace vcl
