// Shows the print preview of a grid with one cell of every kind, or prints grids into PDF files,
// for looking at printed pages (screenshots under Xvfb, pdftoppm).
//   zebgrid_print_show                   the preview window of every kind of cell
//   zebgrid_print_show FILE.pdf [rows]   prints rows (default 2 000) x 12 columns into FILE.pdf
//   zebgrid_print_show --kinds FILE.pdf  prints every kind of cell into FILE.pdf
//   zebgrid_print_show --preview [rows]  the preview window of rows x 12 columns
#include "grid/ZebGridPreview.h"
#include "grid/tests/ZebGridShowcase.h"

#include "platform/vcl/AppServices.h"
#include "platform/vcl/Printers.h"

#include <QApplication>

#include <cstdio>

namespace {

void PageLook(TPrintsettings& ps, const QString& title)
{
    ps.SetTitleText(title);
    ps.SetTitle(ppTopCenter);
    ps.SetDate(ppTopRight);
    ps.SetTime(ppTopLeft);
    ps.SetPageNr(ppBottomCenter);
    ps.SetPagePrefix(QStringLiteral("page"));
    ps.SetBorders(pbSingle);
    ps.SetRepeatFixedRows(true);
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

}  // namespace

int main(int argc, char** argv)
{
    vcl::TGuardedApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    zebtest::Showcase show;
    TZebStringGrid grid;
    const bool kinds = args.value(0) == QLatin1String("--kinds");
    const bool previewRows = args.value(0) == QLatin1String("--preview");
    if (args.isEmpty() || kinds) {
        zebtest::FillShowcase(grid, show);
        PageLook(grid.PrintSettings(), QStringLiteral("Every kind of cell"));
        grid.PrintSettings().SetPrintGraphics(true);
        grid.PrintSettings().SetCentered(true);
    } else {
        const int rows = args.value(1, QStringLiteral("2000")).toInt();
        grid.SetColCount(12);
        grid.SetRowCount(rows + 1);
        grid.SetFixedRows(1);
        grid.SetFixedCols(0);
        for (int c = 0; c < 12; ++c) {
            grid.SetCells(c, 0, QStringLiteral("Column %1").arg(c));
            for (int r = 1; r <= rows; ++r)
                grid.SetCells(c, r, QStringLiteral("R%1C%2").arg(r).arg(c));
        }
        PageLook(grid.PrintSettings(), QStringLiteral("%1 rows x 12 columns").arg(rows));
        grid.PrintSettings().SetFitToPage(fpShrink);
    }
    if (!args.isEmpty() && !previewRows) {
        vcl::Printer().SetOutputFileName(args.value(kinds ? 1 : 0));
        int pages = 0;
        grid.OnPrintStart = [&](QObject*, int count, int&, int&) { pages = count; };
        grid.Print();
        std::printf("%d pages\n", pages);
        return 0;
    }
    grid.SetPreviewPage(1);
    TPagePreview preview(nullptr, &grid);
    preview.show();
    return app.exec();
}
