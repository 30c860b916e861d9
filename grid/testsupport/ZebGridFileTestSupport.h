// The one small grid of awkward cells that every file writer is checked on, a snapshot of a
// grid's whole state for "the grid is unchanged" checks, and golden-file comparison.
#pragma once

#include "grid/testsupport/ZebGridTestSupport.h"

#include "platform/testsupport/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

using namespace zebgrid;

namespace zebtest {

// 5 real columns with real column 3 hidden, a fixed row and a fixed column, multi-line cells
// on, numbers right-aligned. Cells: empty, a,b, say "hi", x CR LF y, <&>, é, ~, ^ and 42.
inline void FillAwkward(TZebStringGrid& grid)
{
    grid.SetColCount(5);
    grid.SetRowCount(4);
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    grid.SetMultilinecells(true);
    grid.SetAutoNumAlign(true);
    const int widths[] = {30, 64, 80, 50, 70};
    for (int c = 0; c < 5; ++c)
        grid.SetColWidths(c, widths[c]);
    const char* cells[4][5] = {
        {"", "Name", "Note", "Hidden", "Amount"},
        {"1", "a,b", "say \"hi\"", "secret", "42"},
        {"2", "x\r\ny", "<&>", "h2", "\xC3\xA9"},
        {"3", "~", "^", "", ""},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            grid.SetCells(c, r, QString::fromUtf8(cells[r][c]));
    grid.HideColumn(3);
}

// A grid without fixed cells.
inline void MakePlain(TZebStringGrid& grid, int cols, int rows)
{
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);
    grid.SetColCount(cols);
    grid.SetRowCount(rows);
}

// Everything a load may change: counts, fixed counts, hidden columns with their widths, the
// widths of the shown columns and every real cell.
struct GridState {
    int colCount = 0, rowCount = 0, fixedCols = 0, fixedRows = 0;
    std::vector<int> hidden;
    std::vector<int> widths;
    std::vector<std::vector<QString>> cells;  // [row][real column]
    friend bool operator==(const GridState&, const GridState&) = default;
};

inline GridState StateOf(const TZebStringGrid& grid)
{
    GridState s;
    s.colCount = grid.ColCount();
    s.rowCount = grid.RowCount();
    s.fixedCols = grid.FixedCols();
    s.fixedRows = grid.FixedRows();
    for (int c = 0; c < grid.RealColCount(); ++c)
        if (grid.IsColumnHidden(c))
            s.hidden.push_back(c);
    s.widths = ColWidthList(grid);
    for (int r = 0; r < grid.RowCount(); ++r) {
        s.cells.emplace_back();
        for (int c = 0; c < grid.RealColCount(); ++c)
            s.cells.back().push_back(grid.Cells(c, r));
    }
    return s;
}

inline void PrintTo(const GridState& s, std::ostream* os)
{
    *os << s.colCount << "x" << s.rowCount << " fixed " << s.fixedCols << "," << s.fixedRows << " hidden";
    for (int h : s.hidden)
        *os << " " << h;
    *os << "\n";
    for (const auto& row : s.cells) {
        for (const QString& cell : row)
            *os << "[" << cell.toStdString() << "]";
        *os << "\n";
    }
}

// The real cells of a grid, row by row.
inline std::vector<std::vector<QString>> CellsOf(const TZebStringGrid& grid) { return StateOf(grid).cells; }

// Compares produced bytes with tests/data/<name>; ZEBGRID_UPDATE_GOLDEN=1 rewrites the golden
// file from the output instead (then read it).
inline void ExpectGolden(const std::string& bytes, const std::string& name)
{
    const std::filesystem::path golden = std::filesystem::path(SUITE_TEST_DATA_DIR) / name;
    if (std::getenv("ZEBGRID_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << bytes;
        return;
    }
    EXPECT_EQ(bytes, testsupport::readFile(golden)) << "differs from " << golden;
}

// The bytes of the awkward grid saved by one of the grid's writers, after `adjust` (if any).
inline std::string AwkwardFile(const std::function<void(TZebStringGrid&, const QString&)>& save,
                               const std::function<void(TZebStringGrid&)>& adjust = {})
{
    TestGrid grid;
    FillAwkward(grid);
    if (adjust)
        adjust(grid);
    testsupport::TempDir dir;
    save(grid, QString::fromStdString((dir / "awkward").string()));
    return testsupport::readFile(dir / "awkward");
}

// Every prefix of a good file, and copies with each byte replaced by each of `bytes`.
inline std::vector<std::string> DamagedCopies(const std::string& good, std::initializer_list<char> bytes)
{
    std::vector<std::string> damaged;
    for (std::size_t n = 0; n <= good.size(); ++n)
        damaged.push_back(good.substr(0, n));
    for (std::size_t i = 0; i < good.size(); ++i)
        for (char b : bytes) {
            std::string d = good;
            d[i] = b;
            damaged.push_back(d);
        }
    return damaged;
}

inline QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace zebtest
