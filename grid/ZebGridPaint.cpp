// ZebGrid: what the grid draws of a cell, and the Tessmark cells' plain text and size.
#include "grid/ZebGrid.h"

#include "grid/ZebHTML.h"

#include "platform/vcl/Canvas.h"

QString TZebStringGrid::CellPlainText(int ACol, int ARow)
{
    const QString text = cellText(ACol, ARow);
    if (!text.contains(QLatin1String("</")))
        return text;
    vcl::TCanvas& canvas = Canvas();
    QString anchor, plain;
    int width = 0, height = 0;
    RenderHTMLCell(canvas, text, {0, 0, ClientWidth(), ClientHeight()}, GridImages(), 0, 0, false, true, false, 1.0,
                   URLColor_, anchor, plain, width, height);
    return plain;
}

void TZebStringGrid::MeasureHTMLCell(const QString& text, int& Width, int& Height)
{
    QString anchor, plain;
    RenderHTMLCell(Canvas(), text, {0, 0, 65535, 65535}, GridImages(), 0, 0, false, true, false, 1.0, URLColor_, anchor,
                   plain, Width, Height);
}
