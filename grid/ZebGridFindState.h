// The grid's search state: what FindFirst was asked and where FindNext goes on from.
#pragma once

#include "grid/ZebGrid.h"

#include <QString>

namespace zebgrid {

struct TZebStringGrid::FindState {
    QString text;
    TGridFindOptions options;
    vcl::TPoint pos{-1, -1};  // the last cell found; (-1, -1) before the first or after the last
};

}  // namespace zebgrid
