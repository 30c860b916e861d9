// The grid's scrolling state: the flat bars and the thumb hint, the wheel's rest and the
// zoom's debts, and the panning that runs from a middle press.
#pragma once

#include "grid/ZebGrid.h"

#include <QCursor>
#include <QPoint>
#include <unordered_map>

namespace zebgrid {

struct TZebStringGrid::ScrollState {
    struct ZoomDebt {
        int size;  // the size the zoom gave the line
        int debt;  // what it could not take (negative): the next steps in the other way pay it first
    };
    bool flatActive = false;
    bool scrollHintUp = false;
    int wheelLines = 3;
    int wheelRest = 0;  // wheel delta turned so far short of a notch (fine-grained wheels)
    int zoomOffset = 0;
    std::unordered_map<int, ZoomDebt> colZoomDebts;
    std::unordered_map<int, ZoomDebt> rowZoomDebts;
    bool panning = false;
    bool panHeld = false;     // the middle button that started panning is still down
    bool panDragged = false;  // and has left the dead zone: its release ends panning
    QPoint panOrigin;
    QPoint panMouse;  // the mouse in client pixels, as the last event placed it
    vcl::TCursor panCursor = 0;
    QCursor panSavedCursor;
    bool panSavedShowHint = false;
};

}  // namespace zebgrid
