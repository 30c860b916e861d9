// ZebGrid: inserting, deleting and clearing rows and columns.
//
// Cells move with their rows and columns, hidden-column cells included; a cell's graphic
// moves with it and is freed exactly once, when its cell is cleared, deleted or the grid goes.
#include "grid/ZebGrid.h"

#include <algorithm>

// ---- Clearing

void TZebStringGrid::ClearCellRange(int Col1, int Row1, int Col2, int Row2)
{
    if (Row2 < Row1 || Col2 < Col1) return;
    for (int r = std::max(Row1, 0); r <= Row2 && r < RowCount(); ++r) {
        for (int c = std::max(Col1, 0); c <= Col2; ++c) {
            if (!cellText(c, r).isEmpty()) setCellText(c, r, QString());
            if (EnableGraphics_) freeCellGraphic(c, r);
        }
    }
}

void TZebStringGrid::ClearCells()
{
    if (RowCount() > 0 && ColCount() > 0) ClearCellRange(0, 0, RealColCount() - 1, RowCount() - 1);
}

void TZebStringGrid::ClearRows(int Index, int Count)
{
    if (RowCount() > 0 && ColCount() > 0 && Count > 0)
        ClearCellRange(0, Index, RealColCount() - 1, Index + Count - 1);
}

void TZebStringGrid::ClearCols(int Index, int Count)
{
    if (RowCount() > 0 && ColCount() > 0 && Count > 0) ClearCellRange(Index, 0, Index + Count - 1, RowCount() - 1);
}

// ---- Rows

void TZebStringGrid::DeleteRows(int Index, int Count)
{
    // Steps: remember the cursor and the top row; delete the rows one by one (the rows below
    // move up with every real column, their objects and heights; the deleted row's graphics go
    // with it); keep parked rows in place relative to the shown ones; put the cursor back.
    if (Index < 0 || Index >= RowCount() || Count <= 0) return;
    Count = std::min(Count, RowCount() - Index);
    // A grid keeps one row: asked to delete them all, the last one is emptied instead.
    const bool emptyLast = Count == RowCount();
    if (emptyLast) --Count;
    UpdateGuard update(*this);
    const int topRow = TopRow();
    const int cursorRow = Row();
    for (int k = 0; k < Count; ++k) {
        const int real = RowToReal(Index);
        DeleteRow(Index);
        if (std::size_t(Index) < rowSelection_.size()) rowSelection_.erase(rowSelection_.begin() + Index);
        if (!parking_) shiftParkedRows(real + 1, -1);
    }
    if (emptyLast) ClearRows(Index, 1);
    if (cursorRow < RowCount() && cursorRow >= FixedRows()) {
        SetRow(cursorRow);
        SetTopRow(std::min(topRow, RowCount() - 1));
    }
}

void TZebStringGrid::InsertRows(int Index, int Count)
{
    if (Index < 0 || Index > RowCount() || Count <= 0) return;
    const int real = RowToReal(Index);
    const int oldCount = RowCount();
    SetRowCount(oldCount + Count);
    // The new rows start empty at the end and are exchanged up to Index.
    for (int r = oldCount + Count - 1; r >= Index + Count; --r) {
        ExchangeRows(r, r - Count);
        SetRowHeights(r, RowHeights(r - Count));
    }
    for (int r = Index; r < Index + Count; ++r) SetRowHeights(r, DefaultRowHeight());
    ClearRows(Index, Count);
    if (std::size_t(Index) < rowSelection_.size())
        rowSelection_.insert(rowSelection_.begin() + Index, std::size_t(Count), false);
    if (!parking_) shiftParkedRows(real, Count);
}

// ---- Columns (display indexes; the store moves in real columns, hidden ones included)

void TZebStringGrid::DeleteCols(int Index, int Count)
{
    if (Index < 0 || Index >= ColCount() || Count <= 0) return;
    Count = std::min(Count, ColCount() - Index);
    StretchHold hold(*this);
    for (int d = Index; d < Index + Count; ++d) ClearCols(ColToReal(d), 1);
    // A grid keeps one column: asked to delete them all, the last one stays, emptied.
    if (Count == ColCount()) {
        --Count;
        for (int r = 0; r < RowCount(); ++r) SetObjects(ColToReal(Index + Count), r, nullptr);
    }
    for (int k = 0; k < Count; ++k) {
        const int real = ColToReal(Index);
        const int columns = RealColCount();
        for (int r = 0; r < RowCount(); ++r) {
            for (int c = real; c < columns - 1; ++c) ExchangeCells(c, r, c + 1, r);
            // The deleted cell, now last, goes whatever EnableGraphics says.
            setCellText(columns - 1, r, QString());
            SetObjects(columns - 1, r, nullptr);
        }
        for (int d = Index; d < ColCount() - 1; ++d) SetColWidths(d, ColWidths(d + 1));
        hiddenCols_.RemoveShown(real);
        SetColCount(ColCount() - 1);
    }
}

void TZebStringGrid::InsertCols(int Index, int Count)
{
    if (Index < 0 || Index > ColCount() || Count <= 0) return;
    const int real = Index < ColCount() ? ColToReal(Index) : RealColCount();
    const int columns = RealColCount();
    StretchHold hold(*this);
    SetColCount(ColCount() + Count);
    for (int r = 0; r < RowCount(); ++r)
        for (int c = columns - 1; c >= real; --c) ExchangeCells(c, r, c + Count, r);
    hiddenCols_.InsertShown(real, Count);
    for (int d = ColCount() - 1; d >= Index + Count; --d) SetColWidths(d, ColWidths(d - Count));
    for (int d = Index; d < Index + Count; ++d) SetColWidths(d, DefaultColWidth());
}
