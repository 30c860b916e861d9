// Speed and memory of the grid's cell store and block operations beside QTableWidget, in one
// run on the same data. Prints one line per figure.
//
//   QT_QPA_PLATFORM=offscreen build/grid/zebgrid_bench [fill rows] [block sizes...]
//
// Fill: rows x 10 short texts written through Cells (setItem for QTableWidget), then read back;
// memory is what the allocator holds for the filled grid. Block operations, each at every size:
// deleting half the rows (removeRows; the middle of three runs), filtering every other row out
// and back (setRowHidden), and folding and unfolding a node over all rows (setRowHidden over the
// same rows).
#include "grid/ZebGrid.h"
#include "grid/bench/BenchSupport.h"

#include <QApplication>
#include <QTableWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using namespace zebgrid;

namespace {

constexpr int kFillCols = 10;
constexpr int kBlockCols = 3;

using zebbench::HeapInUse;
using zebbench::Seconds;

QString ShortText(int row, int col) { return QStringLiteral("R%1C%2").arg(row).arg(col); }

struct Figures {
    double fill = 0;
    double read = 0;
    std::size_t bytes = 0;
};

// Fills a new view through write(view, row, col, text) and reads it back through read(view, row, col).
template <class View, class Write, class Read>
Figures Measure(int rows, Write write, Read read)
{
    Figures f;
    const std::size_t before = HeapInUse();
    auto view = std::make_unique<View>();
    f.fill = Seconds([&] {
        view->setColumnCount(kFillCols);
        view->setRowCount(rows);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kFillCols; ++c)
                write(*view, r, c, ShortText(r, c));
    });
    f.bytes = HeapInUse() - before;
    qsizetype sum = 0;
    f.read = Seconds([&] {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kFillCols; ++c)
                sum += read(*view, r, c).size();
    });
    if (sum == 0)
        std::printf("(nothing read)\n");
    return f;
}

// The grid with QTableWidget's names for the counts.
class CountedGrid : public TZebStringGrid {
public:
    void setColumnCount(int n) { SetColCount(n); }
    void setRowCount(int n) { SetRowCount(n); }
};

void Fill(int rows)
{
    std::printf("fill %d x %d short texts\n", rows, kFillCols);
    const Figures grid = Measure<CountedGrid>(
        rows, [](CountedGrid& g, int r, int c, const QString& text) { g.SetCells(c, r, text); },
        [](const CountedGrid& g, int r, int c) { return g.Cells(c, r); });
    const Figures table = Measure<QTableWidget>(
        rows, [](QTableWidget& t, int r, int c, const QString& text) { t.setItem(r, c, new QTableWidgetItem(text)); },
        [](const QTableWidget& t, int r, int c) { return t.item(r, c)->text(); });
    const double mb = 1024.0 * 1024.0;
    std::printf("  fill   grid %8.3f s   QTableWidget %8.3f s   QTableWidget/grid %5.2f\n", grid.fill, table.fill,
                table.fill / grid.fill);
    std::printf("  read   grid %8.3f s   QTableWidget %8.3f s   QTableWidget/grid %5.2f\n", grid.read, table.read,
                table.read / grid.read);
    std::printf("  memory grid %8.1f MB  QTableWidget %8.1f MB  QTableWidget/grid %5.2f\n", grid.bytes / mb,
                table.bytes / mb, double(table.bytes) / double(grid.bytes));
}

// A grid and a table of rows x 3 cells; column 1 alternates "even" and "odd".
std::unique_ptr<TZebStringGrid> BlockGrid(int rows)
{
    auto grid = std::make_unique<TZebStringGrid>();
    grid->SetEnableGraphics(true);
    grid->SetColCount(kBlockCols);
    grid->SetRowCount(rows);
    grid->BeginUpdate();
    for (int r = 0; r < rows; ++r) {
        grid->SetCells(0, r, QString::number(r));
        grid->SetCells(1, r, r % 2 ? QStringLiteral("odd") : QStringLiteral("even"));
    }
    grid->EndUpdate();
    TFilterData& condition = grid->Filter().Add();
    condition.SetColumn(1);
    condition.SetCondition(QStringLiteral("even"));
    return grid;
}

std::unique_ptr<QTableWidget> BlockTable(int rows)
{
    auto table = std::make_unique<QTableWidget>(rows, kBlockCols);
    for (int r = 0; r < rows; ++r) {
        table->setItem(r, 0, new QTableWidgetItem(QString::number(r)));
        table->setItem(r, 1, new QTableWidgetItem(r % 2 ? QStringLiteral("odd") : QStringLiteral("even")));
    }
    return table;
}

void Line(const char* what, int rows, double grid, double table)
{
    std::printf("  %-28s %8d rows  grid %9.4f s  QTableWidget %9.4f s  grid/QTableWidget %6.2f\n", what, rows, grid,
                table, grid / table);
}

// The grid's figure shows before QTableWidget's work starts. Hiding rows one by one takes
// QTableWidget time that grows with the square of the rows (100 000 rows: seconds; a million:
// most of an hour), so above kMostHiddenTableRows its side is left out.
constexpr int kMostHiddenTableRows = 200000;

void Line(const char* what, int rows, const std::function<void()>& grid, const std::function<void()>& table)
{
    const double g = Seconds(grid);
    std::printf("  %-28s %8d rows  grid %9.4f s", what, rows, g);
    if (rows > kMostHiddenTableRows) {
        std::printf("  QTableWidget left out (setRowHidden row by row)\n");
        return;
    }
    std::fflush(stdout);
    const double t = Seconds(table);
    std::printf("  QTableWidget %9.4f s  grid/QTableWidget %6.2f\n", t, g / t);
}

void Blocks(int rows)
{
    {
        // A few milliseconds each: the middle of three runs on fresh views, so one stall of a
        // busy machine does not decide the figure.
        std::vector<double> grid;
        std::vector<double> table;
        for (int run = 0; run < 3; ++run) {
            auto g = BlockGrid(rows);
            grid.push_back(Seconds([&] { g->DeleteRows(1, rows / 2); }));
            auto t = BlockTable(rows);
            table.push_back(Seconds([&] { t->model()->removeRows(1, rows / 2); }));
        }
        std::sort(grid.begin(), grid.end());
        std::sort(table.begin(), table.end());
        Line("delete half the rows", rows, grid[1], table[1]);
    }
    {
        auto grid = BlockGrid(rows);
        auto table = BlockTable(rows);
        Line(
            "filter every other row out", rows, [&] { grid->SetFilterActive(true); },
            [&] {
                for (int r = 1; r < rows; r += 2)
                    table->setRowHidden(r, true);
            });
        Line(
            "filter off", rows, [&] { grid->SetFilterActive(false); },
            [&] {
                for (int r = 1; r < rows; r += 2)
                    table->setRowHidden(r, false);
            });
    }
    {
        auto grid = BlockGrid(rows);
        auto table = BlockTable(rows);
        grid->AddNodeRow(1, rows - 1);
        Line(
            "contract a node of all rows", rows, [&] { grid->ContractNodeRow(1); },
            [&] {
                for (int r = 2; r < rows; ++r)
                    table->setRowHidden(r, true);
            });
        Line(
            "expand it", rows, [&] { grid->ExpandNodeRow(1); },
            [&] {
                for (int r = 2; r < rows; ++r)
                    table->setRowHidden(r, false);
            });
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is measured
    const int fillRows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {10000, 100000, 1000000};
    if (fillRows > 0)
        Fill(fillRows);
    std::printf("block operations\n");
    for (int rows : sizes)
        Blocks(rows);
    return 0;
}
