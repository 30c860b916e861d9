// The grid's printing state: the range and page laid out, what the last run measured, the
// canvas that measures for counting and previewing, and the pages a preview keeps.
#pragma once

#include "grid/ZebGrid.h"

#include <memory>
#include <vector>

namespace zebgrid {

struct TZebStringGrid::PrintState {
    vcl::TGridRect range{0, 0, 0, 0};
    vcl::TRect pageRect{0, 0, 2100, 2970};
    double scale = 1.0;
    int printedWidth = 0;
    int printedFirstCol = 0;
    int printedLastCol = 0;
    int pageCount = 0;
    bool printing = false;
    std::vector<int> colWidths;
    std::unique_ptr<vcl::TCanvas> measureCanvas;
    int measureDpi = 0;
    // The pages the preview laid out, kept while the grid and the page settings stay the same.
    std::shared_ptr<PrintLayout> layout;
};

}  // namespace zebgrid
