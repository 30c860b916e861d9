// Sorting a big grid beside QTableWidget::sortItems and a QSortFilterProxyModel, in one run on
// the same data. Prints one line per figure.
//
//   QT_QPA_PLATFORM=offscreen build/grid/zebgrid_sort_bench [rows] [handler]
//
// The data: a header row, then rows of a whole number (column 0), a short word (column 1) and
// the row's number (column 2), drawn from a fixed seed. Each view sorts column 0 as numbers
// (the grid's sfNumber, numbers as numbers in the table) and column 1 as texts (sfText).
// Memory: the heap the filled view holds, and the peak resident size the sort adds on top.
// Then the columns a format handler names (numbers, prefixed numbers, dates), each beside
// QTableWidget sorting the same values; "handler" runs these alone.
#include "grid/ZebGrid.h"
#include "grid/bench/BenchSupport.h"

#include "platform/rtl/DateTime.h"

#include <QApplication>
#include <QDate>
#include <QRandomGenerator>
#include <QSortFilterProxyModel>
#include <QTableWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

using namespace zebgrid;

namespace {

constexpr int kCols = 3;

using zebbench::HeapInUse;
using zebbench::Seconds;

// A line of /proc/self/status in bytes (VmRSS, VmHWM).
std::size_t StatusBytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::size_t(std::atoll(line.c_str() + key.size() + 1)) * 1024;
    return 0;
}

// Runs the work and answers how far the resident size rose above where it stood before.
std::size_t PeakAbove(const std::function<void()>& work)
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";  // the high-water mark starts again here
    const std::size_t before = StatusBytes("VmRSS");
    work();
    const std::size_t peak = StatusBytes("VmHWM");
    return peak > before ? peak - before : 0;
}

struct Row {
    int number;
    QString word;
};

std::vector<Row> Data(int rows)
{
    QRandomGenerator random(2501);
    std::vector<Row> data(static_cast<std::size_t>(rows));
    for (Row& row : data) {
        row.number = int(random.bounded(10000000));
        row.word = QString::number(random.generate64(), 36).left(8);
    }
    return data;
}

constexpr double kMB = 1024.0 * 1024.0;

struct Figures {
    double number = 0;
    double text = 0;
    std::size_t bytes = 0;
    std::size_t numberPeak = 0;
    std::size_t textPeak = 0;
};

void Print(const char* what, const Figures& f)
{
    std::printf("  %-22s sfNumber %7.3f s  sfText %7.3f s  held %7.1f MB  sort peak +%6.1f MB / +%6.1f MB\n", what,
                f.number, f.text, f.bytes / kMB, f.numberPeak / kMB, f.textPeak / kMB);
}

Figures Grid(const std::vector<Row>& data, bool asking)
{
    Figures f;
    const std::size_t before = HeapInUse();
    auto grid = std::make_unique<TZebStringGrid>();
    grid->SetColCount(kCols);
    grid->SetFixedCols(0);
    grid->SetRowCount(int(data.size()) + 1);
    grid->BeginUpdate();
    for (std::size_t r = 0; r < data.size(); ++r) {
        grid->SetCells(0, int(r) + 1, QString::number(data[r].number));
        grid->SetCells(1, int(r) + 1, data[r].word);
        grid->SetCells(2, int(r) + 1, QString::number(r));
    }
    grid->EndUpdate();
    f.bytes = HeapInUse() - before;
    // With a format handler the grid asks it at every comparison, as applications expect.
    TSortStyle style = sfNumber;
    if (asking)
        grid->OnGetFormat = [&](QObject*, int, TSortStyle& s, QString&, QString&) { s = style; };
    f.numberPeak = PeakAbove([&] {
        grid->SetSortColumn(0);
        f.number = Seconds([&] { grid->SortRows(); });
    });
    style = sfText;
    grid->SetSortAutoFormat(false);
    f.textPeak = PeakAbove([&] {
        grid->SetSortColumn(1);
        f.text = Seconds([&] { grid->SortRows(); });
    });
    return f;
}

std::unique_ptr<QTableWidget> Table(const std::vector<Row>& data)
{
    auto table = std::make_unique<QTableWidget>(int(data.size()), kCols);
    for (std::size_t r = 0; r < data.size(); ++r) {
        auto* number = new QTableWidgetItem;
        number->setData(Qt::DisplayRole, data[r].number);
        table->setItem(int(r), 0, number);
        table->setItem(int(r), 1, new QTableWidgetItem(data[r].word));
        table->setItem(int(r), 2, new QTableWidgetItem(QString::number(r)));
    }
    return table;
}

Figures TableSort(const std::vector<Row>& data)
{
    Figures f;
    const std::size_t before = HeapInUse();
    auto table = Table(data);
    f.bytes = HeapInUse() - before;
    f.numberPeak = PeakAbove([&] { f.number = Seconds([&] { table->sortItems(0); }); });
    f.textPeak = PeakAbove([&] { f.text = Seconds([&] { table->sortItems(1); }); });
    return f;
}

Figures ProxySort(const std::vector<Row>& data)
{
    Figures f;
    const std::size_t before = HeapInUse();
    auto table = Table(data);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(table->model());
    f.bytes = HeapInUse() - before;
    f.numberPeak = PeakAbove([&] { f.number = Seconds([&] { proxy.sort(0); }); });
    f.textPeak = PeakAbove([&] { f.text = Seconds([&] { proxy.sort(1); }); });
    return f;
}

// The columns a format handler names, as Qeldemo's does: numbers (sfNumber), prices with a
// prefix (sfNumber, prefix "$ ") and dates in the short date format (sfDate). QTableWidget sorts
// the same values held as numbers and dates.
void HandlerCases(const std::vector<Row>& data)
{
    const auto day = [](int number) { return 32874 + number % 14610; };  // 1990 to 2029
    const char* names[] = {"numbers", "prefixed numbers", "dates"};
    double grid[3] = {}, table[3] = {};
    {
        TZebStringGrid g;
        g.SetColCount(3);
        g.SetFixedCols(0);
        g.SetRowCount(int(data.size()) + 1);
        g.BeginUpdate();
        for (std::size_t r = 0; r < data.size(); ++r) {
            g.SetCells(0, int(r) + 1, QString::number(data[r].number));
            g.SetCells(1, int(r) + 1, QStringLiteral("$ ") + QString::number(data[r].number));
            g.SetCells(2, int(r) + 1, QString::fromStdString(rtl::DateToStr(day(data[r].number))));
        }
        g.EndUpdate();
        g.OnGetFormat = [](QObject*, int col, TSortStyle& style, QString& prefix, QString&) {
            style = col == 2 ? sfDate : sfNumber;
            if (col == 1)
                prefix = QStringLiteral("$ ");
        };
        for (int c = 0; c < 3; ++c) {
            g.SetSortColumn(c);
            grid[c] = Seconds([&] { g.SortRows(); });
        }
    }
    {
        QTableWidget t(int(data.size()), 3);
        const QDate base(1899, 12, 30);
        for (std::size_t r = 0; r < data.size(); ++r) {
            for (int c = 0; c < 2; ++c) {
                auto* item = new QTableWidgetItem;
                item->setData(Qt::DisplayRole, data[r].number);
                t.setItem(int(r), c, item);
            }
            auto* date = new QTableWidgetItem;
            date->setData(Qt::DisplayRole, base.addDays(day(data[r].number)));
            t.setItem(int(r), 2, date);
        }
        for (int c = 0; c < 3; ++c)
            table[c] = Seconds([&] { t.sortItems(c); });
    }
    std::printf("format handler, %zu rows\n", data.size());
    for (int c = 0; c < 3; ++c)
        std::printf("  %-18s grid %7.3f s  QTableWidget %7.3f s  QTableWidget/grid %5.2f (goal >= 1.5)\n", names[c],
                    grid[c], table[c], table[c] / grid[c]);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is measured
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const std::vector<Row> data = Data(rows);
    if (argc > 2 && std::string(argv[2]) == "handler") {
        HandlerCases(data);
        return 0;
    }
    std::printf("sort %d rows x %d columns\n", rows, kCols);
    const Figures grid = Grid(data, false);
    Print("grid", grid);
    Print("grid, format handler", Grid(data, true));
    const Figures table = TableSort(data);
    Print("QTableWidget", table);
    Print("QSortFilterProxyModel", ProxySort(data));
    std::printf("  QTableWidget/grid      sfNumber %7.2f    sfText %7.2f\n", table.number / grid.number,
                table.text / grid.text);
    HandlerCases(data);
    return 0;
}
