// A grid of many rows to print: "R<r>C<c>" in every cell under one fixed header row
// "Column<c>", and a page look; shared by the print tests, the print benchmark and the show window.
#pragma once

#include "grid/ZebGrid.h"

namespace zebtest {

inline void FillPrintRows(zebgrid::TZebStringGrid& grid, int cols, int rows)
{
    grid.SetColCount(cols);
    grid.SetRowCount(rows + 1);
    grid.SetFixedCols(0);
    grid.SetFixedRows(1);
    for (int c = 0; c < cols; ++c) {
        grid.SetCells(c, 0, QStringLiteral("Column%1").arg(c));
        for (int r = 1; r <= rows; ++r)
            grid.SetCells(c, r, QStringLiteral("R%1C%2").arg(r).arg(c));
    }
}

// Pages as a user would set them up: title, time, date and page number ("page n/total"), rules,
// the header row on every page, margins, and the columns shrunk to the paper when too wide.
inline void SetPrintLook(zebgrid::TPrintsettings& ps, const QString& title)
{
    ps.SetTitleText(title);
    ps.SetTitle(zebgrid::ppTopCenter);
    ps.SetDate(zebgrid::ppTopRight);
    ps.SetTime(zebgrid::ppTopLeft);
    ps.SetPageNr(zebgrid::ppBottomCenter);
    ps.SetPagePrefix(QStringLiteral("page"));
    ps.SetBorders(zebgrid::pbSingle);
    ps.SetRepeatFixedRows(true);
    ps.SetFitToPage(zebgrid::fpShrink);
    ps.SetHeaderSize(60);
    ps.SetFooterSize(60);
    ps.SetLeftSize(100);
    ps.SetRightSize(100);
    ps.HeaderFont().SetSize(14);
    ps.HeaderFont().SetStyle({vcl::fsBold});
    ps.HeaderFont().SetColor(vcl::clPurple);
    ps.FooterFont().SetStyle({vcl::fsItalic});
    ps.Font().SetSize(9);
}

}  // namespace zebtest
