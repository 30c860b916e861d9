// Shows the print preview of a grid with one cell of every kind, or prints grids into PDF files,
// for looking at printed pages (screenshots under Xvfb, pdftoppm).
//   zebgrid_print_show                   the preview window of every kind of cell
//   zebgrid_print_show FILE.pdf [rows]   prints rows (default 2 000) x 12 columns into FILE.pdf
//   zebgrid_print_show --kinds FILE.pdf  prints every kind of cell into FILE.pdf
//   zebgrid_print_show --preview [rows]  the preview window of rows x 12 columns
#include "grid/ZebGridPreview.h"
#include "grid/tests/ZebGridPrintRows.h"
#include "grid/tests/ZebGridShowcase.h"

#include "platform/vcl/AppServices.h"
#include "platform/vcl/Printers.h"

#include <QApplication>

#include <cstdio>

using namespace zebgrid;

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
        zebtest::SetPrintLook(grid.PrintSettings(), QStringLiteral("Every kind of cell"));
        grid.PrintSettings().SetPrintGraphics(true);
        grid.PrintSettings().SetCentered(true);
        grid.PrintSettings().SetFitToPage(fpNever);
    } else {
        const int rows = args.value(1, QStringLiteral("2000")).toInt();
        zebtest::FillPrintRows(grid, 12, rows);
        zebtest::SetPrintLook(grid.PrintSettings(), QStringLiteral("%1 rows x 12 columns").arg(rows));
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
