// A grid for tests: counts the graphics it makes and frees, opens protected hooks, and fills
// cells with texts that name their place.
#pragma once

#include "grid/ZebGrid.h"

#include "platform/testsupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <QString>
#include <ostream>
#include <vector>

using namespace zebgrid;

namespace zebtest {

// Graphics alive and made since the last Reset.
struct GraphicCounter {
    static inline int alive = 0;
    static inline int made = 0;
    static inline int freed = 0;
    static void Reset() { alive = made = freed = 0; }
};

class CountingGraphic : public TCellGraphic {
public:
    CountingGraphic()
    {
        ++GraphicCounter::alive;
        ++GraphicCounter::made;
    }
    ~CountingGraphic() override
    {
        --GraphicCounter::alive;
        ++GraphicCounter::freed;
    }
};

// An object of another class in a cell's slot.
class ForeignObject : public vcl::TObject {};

class TestGrid : public TZebStringGrid {
public:
    explicit TestGrid(QWidget* owner = nullptr, bool designing = false) : TZebStringGrid(owner, designing) {}

    using TZebStringGrid::CreateWnd;
    using TZebStringGrid::GetEditText;
    using TZebStringGrid::KeyPress;
    using TZebStringGrid::Loaded;
    using TZebStringGrid::MoveColumn;
    using TZebStringGrid::MoveRow;
    using TZebStringGrid::SetEditText;
    using TZebStringGrid::TimerActive;

    int restored = 0;                        // RestoreEditCellText calls
    std::vector<std::vector<int>> advances;  // AdvanceCell calls: col, row
    void RestoreEditCellText() override { ++restored; }
    void AdvanceCell(int ACol, int ARow, bool, bool, bool) override { advances.push_back({ACol, ARow}); }

    std::vector<QString> lookups;  // prefixes the type-ahead asked for
    int lookupAnswer = -1;
    int LookupRow(const QString& AText) override
    {
        lookups.push_back(AText);
        return lookupAnswer;
    }

protected:
    std::unique_ptr<TCellGraphic> NewCellGraphic() override { return std::make_unique<CountingGraphic>(); }
};

// "c,r" in every cell of the real columns and the display rows.
inline void FillNamed(TZebStringGrid& grid)
{
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.RealColCount(); ++c)
            grid.SetCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
}

// The counts in one call.
inline void SetSize(TZebStringGrid& grid, int cols, int rows)
{
    grid.SetColCount(cols);
    grid.SetRowCount(rows);
}

// texts[r] into the real column at display row r.
inline void FillColumn(TZebStringGrid& grid, int realCol, const QStringList& texts)
{
    for (int r = 0; r < int(texts.size()); ++r)
        grid.SetCells(realCol, r, texts[r]);
}

// The texts of one column down the display rows.
inline std::vector<QString> ColumnTexts(const TZebStringGrid& grid, int realCol)
{
    std::vector<QString> texts;
    for (int r = 0; r < grid.RowCount(); ++r)
        texts.push_back(grid.Cells(realCol, r));
    return texts;
}

inline std::vector<int> ColWidthList(const TZebStringGrid& grid)
{
    std::vector<int> widths;
    for (int c = 0; c < grid.ColCount(); ++c)
        widths.push_back(grid.ColWidths(c));
    return widths;
}

// Every test ends with no graphic alive and each one freed once.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override { GraphicCounter::Reset(); }
    void TearDown() override
    {
        EXPECT_EQ(GraphicCounter::alive, 0) << "graphics leaked";
        EXPECT_EQ(GraphicCounter::made, GraphicCounter::freed);
    }
};

}  // namespace zebtest
