// The grid's scrolling state: the flat bars and the thumb hint, the wheel's rest and the
// zoom, and the panning that runs from a middle press.
#pragma once

#include "grid/ZebGrid.h"

#include <QCursor>
#include <QPoint>

namespace zebgrid {

struct TZebStringGrid::ScrollState {
    bool flatActive = false;
    bool scrollHintUp = false;
    int wheelLines = 3;
    int wheelRest = 0;  // wheel delta turned so far short of a notch (fine-grained wheels)
    int zoomOffset = 0;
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
