// ZebGrid: inserting, deleting and clearing rows and columns.
//
// Cells move with their rows and columns, hidden-column cells included; a cell's graphic
// moves with it and is freed exactly once, when its cell is cleared, deleted or the grid goes.
#include "grid/ZebGrid.h"

#include <algorithm>

namespace zebgrid {

// ---- Clearing

void TZebStringGrid::ClearCellRange(int Col1, int Row1, int Col2, int Row2)
{
    EditorChangeScope editorScope(*this);
    if (Row2 < Row1 || Col2 < Col1)
        return;
    for (int r = std::max(Row1, 0); r <= Row2 && r < RowCount(); ++r) {
        for (int c = std::max(Col1, 0); c <= Col2; ++c) {
            if (!cellText(c, r).isEmpty())
                setCellText(c, r, QString());
            if (enableGraphics_)
                freeCellGraphic(c, r);
        }
    }
}

void TZebStringGrid::ClearCells()
{
    EditorChangeScope editorScope(*this);
    if (RowCount() > 0 && ColCount() > 0)
        ClearCellRange(0, 0, RealColCount() - 1, RowCount() - 1);
}

void TZebStringGrid::ClearRows(int Index, int Count)
{
    EditorChangeScope editorScope(*this);
    if (RowCount() > 0 && ColCount() > 0 && Count > 0)
        ClearCellRange(0, Index, RealColCount() - 1, Index + Count - 1);
}

void TZebStringGrid::ClearCols(int Index, int Count)
{
    EditorChangeScope editorScope(*this);
    if (RowCount() > 0 && ColCount() > 0 && Count > 0)
        ClearCellRange(Index, 0, Index + Count - 1, RowCount() - 1);
}

// ---- Rows

void TZebStringGrid::DeleteRows(int Index, int Count)
{
    EditorChangeScope editorScope(*this);
    // Steps: remember the cursor and the top row; the rows go in one block (the rows below
    // move up with every real column, their objects, heights and marks; the deleted rows'
    // graphics go with them); parked rows behind them close up; put the cursor back.
    if (Index < 0 || Index >= RowCount() || Count <= 0)
        return;
    Count = std::min(Count, RowCount() - Index);
    // A grid keeps one row: asked to delete them all, the last one is emptied instead.
    const bool emptyLast = Count == RowCount();
    if (emptyLast)
        --Count;
    UpdateGuard update(*this);
    const int topRow = TopRow();
    const int cursorRow = Row();
    if (Count > 0) {
        const std::vector<int> reals = hiddenRowIndex_.ToReals(Index, Count);
        if (std::size_t(Index) < rowSelection_.size())
            rowSelection_.erase(rowSelection_.begin() + Index,
                                rowSelection_.begin() +
                                    std::min<std::size_t>(rowSelection_.size(), std::size_t(Index + Count)));
        {
            OwnCounts own(*this);
            DeleteRowRuns({{Index, Count}});
        }
        hiddenRowIndex_.RemoveShownLines(reals);
        syncParkedIdx();
        relinkImageLists();
    }
    if (emptyLast)
        ClearRows(Index, 1);
    if (cursorRow < RowCount() && cursorRow >= FixedRows()) {
        SetRow(cursorRow);
        SetTopRow(std::min(topRow, RowCount() - 1));
    }
}

void TZebStringGrid::InsertRows(int Index, int Count)
{
    EditorChangeScope editorScope(*this);
    if (Index < 0 || Index > RowCount() || Count <= 0)
        return;
    UpdateGuard update(*this);
    const int real = RowToReal(Index);
    {
        OwnCounts own(*this);
        InsertRowRuns({{Index, Count}});
    }
    if (std::size_t(Index) < rowSelection_.size())
        rowSelection_.insert(rowSelection_.begin() + Index, std::size_t(Count), false);
    hiddenRowIndex_.InsertShown(real, Count);
    syncParkedIdx();
    relinkImageLists();
}

// ---- Columns (display indexes; the store moves in real columns, hidden ones and parked
// rows included: see StoreLinesDeleted and StoreLinesInserted)

void TZebStringGrid::DeleteCols(int Index, int Count)
{
    EditorChangeScope editorScope(*this);
    if (Index < 0 || Index >= ColCount() || Count <= 0)
        return;
    Count = std::min(Count, ColCount() - Index);
    UpdateGuard update(*this);
    StretchHold hold(*this);
    for (int d = Index; d < Index + Count; ++d)
        ClearCols(ColToReal(d), 1);
    // A grid keeps one column: asked to delete them all, the last one stays, emptied (parked
    // rows' cells too).
    if (Count == ColCount()) {
        --Count;
        const int kept = ColToReal(Index + Count);
        for (int r = 0; r < RowCount(); ++r)
            SetObjects(kept, r, nullptr);
        for (auto& item : hiddenRows_) {
            item->cells_.SetText(kept, QString());
            item->cells_.SetForeign(kept, nullptr);
        }
    }
    if (Count > 0) {
        OwnCounts own(*this);
        DeleteColRuns({{Index, Count}});
    }
    relinkImageLists();
}

void TZebStringGrid::InsertCols(int Index, int Count)
{
    EditorChangeScope editorScope(*this);
    if (Index < 0 || Index > ColCount() || Count <= 0)
        return;
    UpdateGuard update(*this);
    StretchHold hold(*this);
    {
        OwnCounts own(*this);
        InsertColRuns({{Index, Count}});
    }
    relinkImageLists();
}

}  // namespace zebgrid
