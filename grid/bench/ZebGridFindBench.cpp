// Finding a text that no cell holds, in a big grid beside QStandardItemModel::match, on the same
// data. Prints one line per figure.
//
//   QT_QPA_PLATFORM=offscreen build/grid/zebgrid_find_bench [rows]
//
// The data: rows x 10 short words drawn from a fixed seed. The grid runs FindFirst with its
// default options (every column, case ignored); the model runs match with MatchContains (case
// ignored) down each column, so both read every cell once. Each is timed three times; the best
// time counts.
#include "grid/ZebGrid.h"
#include "grid/bench/BenchSupport.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QStandardItemModel>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace zebgrid;

namespace {

constexpr int kCols = 10;
constexpr int kRuns = 3;

QString Word(QRandomGenerator& random) { return QString::number(random.generate64(), 36).left(8); }

double Best(const std::function<void()>& work)
{
    double best = 1e9;
    for (int i = 0; i < kRuns; ++i)
        best = std::min(best, zebbench::Seconds(work));
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const QString absent = QStringLiteral("no such text");
    std::printf("find an absent text in %d rows x %d columns\n", rows, kCols);

    double grid = 0;
    {
        QRandomGenerator random(5001);
        TZebStringGrid g;
        g.SetColCount(kCols);
        g.SetFixedCols(0);
        g.SetFixedRows(0);
        g.SetRowCount(rows);
        g.BeginUpdate();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kCols; ++c)
                g.SetCells(c, r, Word(random));
        g.EndUpdate();
        grid = Best([&] {
            if (g.FindFirst(absent, TGridFindOptions()).X >= 0)
                std::printf("  found?\n");
        });
    }
    std::printf("  grid FindFirst                  %8.3f s\n", grid);

    double model = 0;
    {
        QRandomGenerator random(5001);
        QStandardItemModel m(rows, kCols);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kCols; ++c)
                m.setItem(r, c, new QStandardItem(Word(random)));
        model = Best([&] {
            for (int c = 0; c < kCols; ++c)
                if (!m.match(m.index(0, c), Qt::DisplayRole, absent, -1, Qt::MatchContains).isEmpty())
                    std::printf("  found?\n");
        });
    }
    std::printf("  QStandardItemModel::match       %8.3f s\n", model);
    std::printf("  QStandardItemModel/grid %6.2f (goal >= 1)\n", model / grid);
    return 0;
}
