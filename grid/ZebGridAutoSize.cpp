// TZebStringGrid: columns sized to their widest cell, rows to their wrapped texts or to a
// number of lines, and running numbers in a column.
#include "grid/ZebGrid.h"

#include "grid/ZebRichEdit.h"

#include "platform/vcl/Canvas.h"

#include <algorithm>

namespace zebgrid {

void TZebStringGrid::NumberRows(int ACol)
{
    // Footer rows hold totals and the like: they keep their texts.
    UpdateGuard update(*this);
    for (int r = FixedRows(), n = 1; r < RowCount() - fixedFooters_; ++r, ++n)
        setCellText(ColToReal(ACol), r, QString::number(n));
}

void TZebStringGrid::AutoSizeColumns(bool DoFixedCols, int Padding)
{
    UpdateGuard update(*this);
    for (int c = DoFixedCols ? 0 : FixedCols(); c < ColCount(); ++c) {
        SizeColumnToText(c, false);
        if (Padding != 0)
            SetColWidths(c, ColWidths(c) + Padding);
    }
}

void TZebStringGrid::AutoSizeColumn(int ACol) { SizeColumnToText(ACol, false); }

// The canvas takes the font a cell is drawn in: the fixed font in the fixed areas, the
// application's colour handler may change it.
static void useCellFont(TZebStringGrid& grid, int ACol, int ARow)
{
    vcl::TCanvas& canvas = grid.Canvas();
    const bool fixed = ACol < grid.FixedCols() || ARow < grid.FixedRows();
    canvas.Font() = fixed ? grid.FixedFont() : grid.Font();
    if (grid.OnGetCellColor)
        grid.OnGetCellColor(&grid, ARow, ACol, {}, canvas.Brush(), canvas.Font());
}

void TZebStringGrid::SizeColumnToText(int ACol, bool OnlyGrow)
{
    const int real = ColToReal(ACol);
    int widest = 0;
    for (int r = 0; r < RowCount(); ++r) {
        useCellFont(*this, ACol, r);
        ApplyZoom(Canvas().Font());
        int textWidth = 0;
        int textHeight = 0;
        GetCellTextSize(real, r, textWidth, textHeight);
        int graphicWidth = 0;
        int graphicHeight = 0;
        if (enableGraphics_)
            GetCellGraphicSize(real, r, graphicWidth, graphicHeight);
        widest = std::max(widest, textWidth + graphicWidth);
    }
    if (!OnlyGrow || ColWidths(ACol) < widest + 4)
        SetColWidths(ACol, widest + 4);
}

void TZebStringGrid::AutoSizeRow(int ARow)
{
    int height = DefaultRowHeight();
    for (int c = 0; c < ColCount(); ++c) {
        useCellFont(*this, c, ARow);
        const int real = ColToReal(c);
        QString text = cellText(real, ARow);
        if (text.contains(QLatin1String("{\\"))) {
            CellToRichEdit(real, ARow, cellRichEdit_);
            text = cellRichEdit_->Text();
        }
        vcl::TRect box{0, 0, ColWidths(c) - 4, DefaultRowHeight()};
        int needed = Canvas().DrawText(text, box,
                                       vcl::DT_CALCRECT | vcl::DT_WORDBREAK | vcl::DT_NOPREFIX | vcl::DT_NOCLIP |
                                           vcl::DT_EXPANDTABS | unsigned(verticalTextFlag_));
        int graphicWidth = 0;
        int graphicHeight = 0;
        if (enableGraphics_)
            GetCellGraphicSize(real, ARow, graphicWidth, graphicHeight);
        needed = std::max(needed, graphicHeight);
        if (height < needed + 2)
            height = needed + 4;
    }
    SetRowHeights(ARow, height);
}

void TZebStringGrid::SetRowLines(int ARow, int Lines, int Extra)
{
    const int h = Canvas().TextHeight(QStringLiteral("gh"));
    SetRowHeights(ARow, Extra + Lines * (h + h / 4));
}

}  // namespace zebgrid
