// Shows the print preview of a grid with one cell of every kind, or prints grids into PDF files,
// for looking at printed pages (screenshots under Xvfb, pdftoppm).
//   zebgrid_print_show                   the preview window of every kind of cell
//   zebgrid_print_show FILE.pdf [rows]   prints rows (default 2 000) x 12 columns into FILE.pdf
//   zebgrid_print_show --kinds FILE.pdf  prints every kind of cell into FILE.pdf
//   zebgrid_print_show --preview [rows]  the preview window of rows x 12 columns
#include "grid/ZebGridPreview.h"
#include "grid/testsupport/ZebGridPrintRows.h"
#include "grid/testsupport/ShowCommandLine.h"
#include "grid/testsupport/ZebGridShowcase.h"

#include "platform/vcl/AppServices.h"
#include "platform/vcl/Printers.h"

#include <QApplication>

#include <cstdio>

using namespace zebgrid;

int main(int argc, char** argv)
{
    vcl::TGuardedApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption kindsOption(QStringLiteral("kinds"),
                                         QStringLiteral("Prints every kind of cell into FILE."));
    const QCommandLineOption previewOption(
        QStringLiteral("preview"), QStringLiteral("Shows the preview of ROWS x 12 columns (the first argument)."));
    parser.addOptions({kindsOption, previewOption});
    const QStringList args = zebtest::ShowArguments(
        parser, app, QStringLiteral("Shows the print preview of every kind of cell, or prints grids into PDF files."),
        {{QStringLiteral("file"), QStringLiteral("The PDF file to print into.")},
         {QStringLiteral("rows"), QStringLiteral("Rows to print (default 2000).")}});
    const bool kinds = parser.isSet(kindsOption);
    const bool previewRows = parser.isSet(previewOption);
    if (kinds && previewRows)
        zebtest::ShowUsageError(parser, QStringLiteral("--kinds and --preview exclude each other."));
    if (kinds && args.size() != 1)
        zebtest::ShowUsageError(parser, QStringLiteral("--kinds takes the FILE to print into, and nothing else."));
    // --preview [rows] shows what FILE [rows] prints.
    const QString file = previewRows ? QString() : args.value(0);
    const QString rowsText =
        previewRows ? args.value(0, QStringLiteral("2000")) : args.value(1, QStringLiteral("2000"));
    if (previewRows && args.size() > 1)
        zebtest::ShowUsageError(parser, QStringLiteral("Unexpected argument '%1'.").arg(args[1]));
    bool rowsOk = false;
    const int rows = rowsText.toInt(&rowsOk);
    if (!rowsOk || rows < 1)
        zebtest::ShowUsageError(parser, QStringLiteral("'%1' is no number of rows.").arg(rowsText));
    zebtest::Showcase show;
    TZebStringGrid grid;
    if ((file.isEmpty() && !previewRows) || kinds) {
        zebtest::FillShowcase(grid, show);
        zebtest::SetPrintLook(grid.PrintSettings(), QStringLiteral("Every kind of cell"));
        grid.PrintSettings().SetPrintGraphics(true);
        grid.PrintSettings().SetCentered(true);
        grid.PrintSettings().SetFitToPage(fpNever);
    } else {
        zebtest::FillPrintRows(grid, 12, rows);
        zebtest::SetPrintLook(grid.PrintSettings(), QStringLiteral("%1 rows x 12 columns").arg(rows));
    }
    if (!file.isEmpty()) {
        vcl::Printer().SetOutputFileName(file);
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
