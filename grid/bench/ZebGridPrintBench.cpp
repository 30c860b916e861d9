// Printing 2 000 rows x 12 columns into a PDF file: pages per second of the whole print (the
// counting pass and the printing pass), and of drawing preview pages: the first paint (which
// lays the pages out), a repaint and Next. Prints one line per figure, the middle of three runs.
//
//   QT_QPA_PLATFORM=offscreen build/grid/zebgrid_print_bench [rows] [preview]   (default 2 000;
//   "preview": the preview paint figures alone)
#include "grid/ZebGrid.h"
#include "grid/testsupport/ZebGridPrintRows.h"

#include "platform/vcl/Canvas.h"
#include "platform/vcl/Printers.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

using namespace zebgrid;

namespace {

double MiddleSeconds(const std::function<void()>& work)
{
    std::vector<double> runs;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(runs.begin(), runs.end());
    return runs[1];
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int cols = 12;
    TZebStringGrid grid;
    zebtest::FillPrintRows(grid, cols, rows);
    zebtest::SetPrintLook(grid.PrintSettings(), QStringLiteral("Print benchmark"));

    QTemporaryDir dir;
    vcl::Printer().SetOutputFileName(dir.filePath(QStringLiteral("bench.pdf")));
    QImage window(600, 850, QImage::Format_RGB32);
    auto paintPage = [&](int p) {
        QPainter painter(&window);
        vcl::TQtCanvas canvas(&painter, 96);
        grid.SetPreviewPage(p);
        grid.PrintPreview(canvas, {0, 0, window.width(), window.height()});
    };
    {
        // A change of the settings makes the next paint lay the pages out again.
        int size = 0;
        const double first = MiddleSeconds([&] {
            grid.PrintSettings().SetHeaderSize(++size);
            paintPage(1);
        });
        const double again = MiddleSeconds([&] { paintPage(1); });
        int page = 1;
        const double next = MiddleSeconds([&] { paintPage(++page); });
        std::printf("preview paint: first (lays out) %.1f ms, repaint %.1f ms, Next %.1f ms\n", first * 1000,
                    again * 1000, next * 1000);
    }
    if (argc > 2 && std::strcmp(argv[2], "preview") == 0)
        return 0;
    int pages = 0;
    grid.OnPrintStart = [&](QObject*, int count, int&, int&) { pages = count; };
    const double print = MiddleSeconds([&] { grid.Print(); });
    std::printf("print %d rows x %d columns to PDF: %d pages in %.3f s, %.1f pages/s\n", rows, cols, pages, print,
                pages / print);

    const double count = MiddleSeconds([&] {
        QImage none(10, 10, QImage::Format_RGB32);
        QPainter painter(&none);
        vcl::TQtCanvas canvas(&painter, vcl::Printer().PixelsPerInch());
        grid.SetPrintPageRect(grid.PrinterPaperRect());
        grid.SetPrintRange({0, 0, cols - 1, rows});
        grid.PrintPages(canvas, TZebStringGrid::pmCountForPrint, -1);
    });
    std::printf("count the pages alone: %.3f s\n", count);

    const double preview = MiddleSeconds([&] {
        for (int p = 1; p <= pages; ++p) {
            QPainter painter(&window);
            vcl::TQtCanvas canvas(&painter, 96);
            grid.SetPreviewPage(p);
            grid.PrintPreview(canvas, {0, 0, window.width(), window.height()});
        }
    });
    std::printf("preview every page: %d pages in %.3f s, %.1f pages/s\n", pages, preview, pages / preview);
    return 0;
}
