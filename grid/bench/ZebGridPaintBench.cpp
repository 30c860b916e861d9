// Repainting a full 1920 x 1080 viewport of short texts: the grid beside a QTableView over a
// QAbstractTableModel of the same data, at 1 000 and 1 000 000 rows of 20 columns, at the top and
// scrolled to the middle. Painting should cost the same whatever the row count.
//
//   QT_QPA_PLATFORM=offscreen build/grid/zebgrid_paint_bench [--benchmark_filter=...]
//
// Each grid is filled once per row count (the fill is not timed); a repaint draws the whole
// viewport into an image of its size.
#include "grid/ZebGrid.h"

#include "platform/vcl/Canvas.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTableView>

#include <map>
#include <memory>

using namespace zebgrid;

namespace {

constexpr int kCols = 20;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The same length in every row, so the top and the middle draw the same amount of text.
QString CellText(int col, int row) { return QStringLiteral("r%1 c%2").arg(row, 7, 10, QLatin1Char('0')).arg(col); }

class Model : public QAbstractTableModel {
public:
    explicit Model(int rows) : rows_(rows) {}
    int rowCount(const QModelIndex& = {}) const override { return rows_; }
    int columnCount(const QModelIndex& = {}) const override { return kCols; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return CellText(index.column(), index.row());
    }

private:
    int rows_;
};

TZebStringGrid& Grid(int rows)
{
    // Kept to the end of the program (never destroyed after the application).
    static auto* grids = new std::map<int, std::unique_ptr<TZebStringGrid>>;
    auto& grid = (*grids)[rows];
    if (!grid) {
        grid = std::make_unique<TZebStringGrid>();
        grid->SetBorderStyle(vcl::bsNone);
        grid->SetScrollBars(vcl::ssNone);
        grid->resize(kWidth, kHeight);
        grid->show();
        grid->SetColCount(kCols);
        grid->SetRowCount(rows);
        grid->BeginUpdate();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kCols; ++c)
                grid->SetCells(c, r, CellText(c, r));
        grid->EndUpdate();
    }
    return *grid;
}

QTableView& View(int rows)
{
    static auto* views = new std::map<int, std::unique_ptr<QTableView>>;
    static auto* models = new std::map<int, std::unique_ptr<Model>>;
    auto& view = (*views)[rows];
    if (!view) {
        (*models)[rows] = std::make_unique<Model>(rows);
        view = std::make_unique<QTableView>();
        view->setModel((*models)[rows].get());
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The same cell sizes as the grid's: 64 x 21, with one header row and column.
        view->verticalHeader()->setDefaultSectionSize(22);
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->horizontalHeader()->setDefaultSectionSize(65);
        view->resize(kWidth, kHeight);
        view->show();
    }
    return *view;
}

// Args: rows, and 0 for the top or 1 for the middle.
void GridRepaint(benchmark::State& state)
{
    const int rows = int(state.range(0));
    TZebStringGrid& grid = Grid(rows);
    grid.SetTopRow(state.range(1) ? rows / 2 : grid.FixedRows());
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        vcl::TQtCanvas canvas(&painter);
        grid.PaintTo(canvas);
    }
    state.counters["cells"] = double(grid.VisibleRowCount() * grid.VisibleColCount());
}

void TableViewRepaint(benchmark::State& state)
{
    const int rows = int(state.range(0));
    QTableView& view = View(rows);
    view.scrollTo(view.model()->index(state.range(1) ? rows / 2 : 0, 0), QAbstractItemView::PositionAtTop);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        view.render(&image);
    state.counters["cells"] = double(view.rowAt(kHeight - 1) - view.rowAt(0) + 1) * kCols;
}

void Args(benchmark::internal::Benchmark* b)
{
    for (int rows : {1000, 1000000})
        for (int middle : {0, 1})
            b->Args({rows, middle});
    b->ArgNames({"rows", "middle"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(GridRepaint)->Apply(Args);
BENCHMARK(TableViewRepaint)->Apply(Args);

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
