// Control-level vocabulary of the class library shared by the grid and the forms:
// cursors, border and scroll-bar styles, component state, hint information.
//
// Replaces the Controls unit's TCursor and the screen's cursor table (Screen.Cursors),
// and CM_HINTSHOW's THintInfo. Cursor numbers keep the class library's values; numbers
// a program registers (its own cursor resources) map to QCursors it supplies.
#pragma once

#include "platform/vcl/AppServices.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/Types.h"

#include <QCursor>
#include <QString>

namespace vcl {

// TCursor and the class library's cursor numbers come with the application services.
inline constexpr TCursor crNone = -1;

// The screen's cursor table: a program registers its own cursors under its own numbers.
void RegisterCursor(TCursor id, const QCursor& cursor);
bool IsCursorRegistered(TCursor id);
// The Qt cursor of a class-library or registered cursor number (the arrow when unknown).
QCursor CursorToQCursor(TCursor id);

enum TBorderStyle { bsNone, bsSingle };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TScrollBarKind { sbHorizontal, sbVertical };

enum TComponentStateMember { csLoading, csReading, csWriting, csDestroying, csDesigning };
using TComponentState = TSet<TComponentStateMember>;

// What CM_HINTSHOW lets a control change before its hint shows.
struct THintInfo {
    QString HintStr;
    TColor HintColor = clInfoBk;
    TPoint HintPos;        // screen coordinates of the hint window's top-left
    TPoint CursorPos;      // client coordinates of the mouse
    TRect CursorRect;      // moving out of it hides the hint
    int HintMaxWidth = 0;  // 0: no limit
    bool Show = true;      // false keeps the hint away
};

}  // namespace vcl
