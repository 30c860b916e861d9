// One scroll step of a 1 000 000-row grid, event to painted viewport: the grid beside a
// QTableView over a QAbstractTableModel of the same texts and cell sizes, in the same run. A
// wheel notch (3 rows) and a Page Down press, each followed by rendering the whole control
// (cells, headers, frame and bars) into an image of its size. Before the timings, the heap in use is printed around 10
// 000 wheel notches and 10 000 Page Down presses of the grid (it should not grow).
//
//   QT_QPA_PLATFORM=offscreen build/grid/zebgrid_scroll_bench [--benchmark_filter=...]
#include "grid/ZebGrid.h"

#include "grid/bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QTableView>
#include <QWheelEvent>

#include <cstdio>
#include <memory>

using namespace zebgrid;

namespace {

constexpr int kRows = 1000000;
constexpr int kCols = 10;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

QString CellText(int col, int row) { return QStringLiteral("r%1 c%2").arg(row, 7, 10, QLatin1Char('0')).arg(col); }

class Model : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& = {}) const override { return kRows; }
    int columnCount(const QModelIndex& = {}) const override { return kCols; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return CellText(index.column(), index.row());
    }
};

TZebStringGrid& Grid()
{
    // Kept to the end of the program (never destroyed after the application).
    static TZebStringGrid* grid = [] {
        auto* g = new TZebStringGrid;
        g->resize(kWidth, kHeight);
        g->SetColCount(kCols);
        g->SetRowCount(kRows);
        g->BeginUpdate();
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                g->SetCells(c, r, CellText(c, r));
        g->EndUpdate();
        g->show();
        return g;
    }();
    return *grid;
}

QTableView& View()
{
    static QTableView* view = [] {
        auto* v = new QTableView;
        v->setModel(new Model);
        // The grid's cell sizes: 64 x 21 and a one-pixel line, one header row and column.
        v->verticalHeader()->setDefaultSectionSize(22);
        v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        v->horizontalHeader()->setDefaultSectionSize(65);
        v->resize(kWidth, kHeight);
        v->show();
        v->setFocus();
        return v;
    }();
    return *view;
}

void WheelNotch(QWidget* target)
{
    const QPointF at(100, 100);
    QWheelEvent e(at, target->mapToGlobal(at), QPoint(0, 0), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}

void PageDown(QWidget* target)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// Near the end the steps would stop scrolling: back to the middle, untimed.
void GridStep(benchmark::State& state, bool wheel)
{
    TZebStringGrid& grid = Grid();
    grid.SetRow(kRows / 2);
    QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        if (grid.Row() > kRows - 1000) {
            state.PauseTiming();
            grid.SetRow(kRows / 2);
            state.ResumeTiming();
        }
        if (wheel)
            WheelNotch(grid.viewport());
        else
            PageDown(&grid);
        grid.render(&image);
    }
}

void ViewStep(benchmark::State& state, bool wheel)
{
    QTableView& view = View();
    const auto middle = [&] {
        view.setCurrentIndex(view.model()->index(kRows / 2, 1));
        view.scrollTo(view.currentIndex());
    };
    middle();
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        if (view.rowAt(0) > kRows - 1000) {
            state.PauseTiming();
            middle();
            state.ResumeTiming();
        }
        if (wheel)
            WheelNotch(view.viewport());
        else
            PageDown(&view);
        view.render(&image);
    }
}

void GridWheelStep(benchmark::State& state) { GridStep(state, true); }
void TableViewWheelStep(benchmark::State& state) { ViewStep(state, true); }
void GridPageDown(benchmark::State& state) { GridStep(state, false); }
void TableViewPageDown(benchmark::State& state) { ViewStep(state, false); }

BENCHMARK(GridWheelStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(TableViewWheelStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(GridPageDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(TableViewPageDown)->Unit(benchmark::kMicrosecond);

// The heap in use before and after 10 000 steps of each kind, each step painted (after a first
// round of 1 000 that lets the caches settle).
void PrintHeapGrowth()
{
    TZebStringGrid& grid = Grid();
    const auto round = [&](bool wheel, int steps) {
        grid.SetRow(1);
        for (int i = 0; i < steps; ++i) {
            if (wheel)
                WheelNotch(grid.viewport());
            else
                PageDown(&grid);
            grid.viewport()->repaint();
        }
    };
    for (bool wheel : {true, false}) {
        round(wheel, 1000);
        const std::size_t before = zebbench::HeapInUse();
        round(wheel, 10000);
        const std::size_t after = zebbench::HeapInUse();
        std::printf("heap growth over 10000 %s: %lld bytes (in use %.1f MB), cursor at row %d\n",
                    wheel ? "wheel notches" : "Page Down presses",
                    static_cast<long long>(after) - static_cast<long long>(before), double(after) / 1e6, grid.Row());
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setWheelScrollLines(3);
    benchmark::Initialize(&argc, argv);
    PrintHeapGrowth();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
