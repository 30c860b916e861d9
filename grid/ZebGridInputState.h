// The grid's mouse and keyboard state: the press a gesture started from, the sizing and moving
// under way, the cells hints and markers point at, and the floating header and arrow markers.
#pragma once

#include "grid/ZebGrid.h"

#include <QPoint>

namespace zebgrid {

struct TZebStringGrid::InputState {
    bool mouseSelecting = false;
    bool ctrlPressOnSelected = false;
    bool movedDuringPress = false;
    bool sizedDuringPress = false;
    bool columnSized = false;
    bool allColumnSizing = false;
    bool headerDblClickHandled = false;
    bool internalCursorChange = false;
    bool dragging = false;
    int moveSource = -1;
    vcl::TGridCoord pressCell{-1, -1};
    vcl::TGridCoord sizingCell{-1, -1};
    vcl::TGridCoord markerCell{-1, -1};
    vcl::TGridCoord hintCell{-1, -1};
    QPoint pressAt;
    QPoint pressInCell;   // the press's offset from its cell's top-left
    QPoint pressToEdges;  // the press's offset from the sizing cell's right and bottom edges
    QPoint caretPressAt;
    vcl::TGridRect lastSelection;
    int lastSortTime = 0;
    TGridButton* floatingHeader = nullptr;
    TArrowWindow* arrowMarkers[4] = {nullptr, nullptr, nullptr, nullptr};
};

}  // namespace zebgrid
