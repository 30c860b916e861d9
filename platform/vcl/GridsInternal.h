// Private geometry and line numbering of the class library's grid, shared by its source files.
#pragma once

#include "platform/vcl/Grids.h"

namespace vcl {

// The message of EInvalidGridOperation for a column or row index out of range.
inline constexpr char kIndexOutOfRange[] = "Grid index out of range";

// One axis of the grid as the class library's draw info describes it.
struct TCustomGrid::Axis {
    int EffectiveLineWidth = 0;
    int FixedBoundary = 0;        // first pixel after the fixed cells and their lines
    int GridBoundary = 0;         // first pixel after the last (partly) visible cell and its line
    int GridExtent = 0;           // client extent
    int LastFullVisibleCell = 0;  // at least FirstGridCell, as the class library keeps it
    bool AnyFullVisible = false;  // whether FirstGridCell itself is completely visible
    int FixedCellCount = 0;
    int FirstGridCell = 0;
    int GridCellCount = 0;
    const TCustomGrid* grid = nullptr;
    bool horizontal = true;
    int Extent(int i) const { return horizontal ? grid->ColWidths(i) : grid->RowHeights(i); }
};

struct TCustomGrid::DrawInfo {
    Axis Horz;
    Axis Vert;
};

// Start pixel of a cell on one axis; -1 when it is scrolled out or starts beyond the extent.
int GridLinePos(const TCustomGrid::Axis& a, int line);
// The cell under a pixel on one axis; -1 outside. A line pixel belongs to the cell before it.
int GridCoordFromPoint(const TCustomGrid::Axis& a, int n);
// The first scrollable cell from which `start` is still completely visible.
int GridMaxCell(const TCustomGrid::Axis& a, int start);

// Where a line lands when lines open before the runs' indexes.
int LineAfterInsert(int index, const TLineRuns& runs);

}  // namespace vcl
