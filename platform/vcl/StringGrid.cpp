// TCustomDrawGrid's events and TStringGrid's cell store.
#include "platform/vcl/Grids.h"

#include "platform/vcl/GridsInternal.h"

#include <algorithm>
#include <utility>

namespace vcl {

// --- TCustomDrawGrid -----------------------------------------------------------------------

TCustomDrawGrid::TCustomDrawGrid(QWidget* parent) : TCustomGrid(parent) {}

void TCustomDrawGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    if (OnDrawCell)
        OnDrawCell(this, ACol, ARow, ARect, AState);
}

bool TCustomDrawGrid::SelectCell(int ACol, int ARow)
{
    // Starts as true, so without a handler every cell can be selected.
    bool can = true;
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, can);
    return can;
}

QString TCustomDrawGrid::GetEditMask(int ACol, int ARow)
{
    QString mask;
    if (OnGetEditMask)
        OnGetEditMask(this, ACol, ARow, mask);
    return mask;
}

QString TCustomDrawGrid::GetEditText(int ACol, int ARow)
{
    QString text;
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, text);
    return text;
}

void TCustomDrawGrid::SetEditText(int ACol, int ARow, const QString& Value)
{
    if (OnSetEditText)
        OnSetEditText(this, ACol, ARow, Value);
}

void TCustomDrawGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    if (OnColumnMoved)
        OnColumnMoved(this, FromIndex, ToIndex);
}

void TCustomDrawGrid::RowMoved(int FromIndex, int ToIndex)
{
    if (OnRowMoved)
        OnRowMoved(this, FromIndex, ToIndex);
}

void TCustomDrawGrid::TopLeftChanged()
{
    // The inherited work comes first, so the handler runs after the grid has dealt with its new
    // position.
    TCustomGrid::TopLeftChanged();
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

// --- TStringGrid ------------------------------------------------------------------------------

TStringGrid::TStringGrid(QWidget* parent) : TDrawGrid(parent) { rows_.resize(std::size_t(RowCount())); }

TStringGrid::~TStringGrid() = default;

// The way to a row for changing it: handing out the reference already counts as a change of
// content. Pure reads go to rows_ directly so as not to move the stamp. A bad index throws before
// the stamp changes.
TStringGridRow& TStringGrid::row(int ARow)
{
    if (ARow < 0 || ARow >= int(rows_.size()))
        throw EInvalidGridOperation(kIndexOutOfRange);
    ++contentStamp_;
    return rows_[std::size_t(ARow)];
}

const TStringGridRow& TStringGrid::StoredRow(int ARow) const
{
    if (ARow < 0 || ARow >= int(rows_.size()))
        throw EInvalidGridOperation(kIndexOutOfRange);
    return rows_[std::size_t(ARow)];
}

// Reading outside the stored rows gives an empty text, while StoredRow and the setters throw.
QString TStringGrid::Cells(int ACol, int ARow) const
{
    if (ARow < 0 || ARow >= int(rows_.size()))
        return QString();
    return rows_[std::size_t(ARow)].Text(ACol);
}

// Repaints the cell and refreshes the open editor when it stands on that cell. While editUpdate_
// is set the new text is coming from the editor itself, so the editor is left alone.
void TStringGrid::cellChanged(int ACol, int ARow)
{
    InvalidateCell(ACol, ARow);
    if (editUpdate_ == 0 && ACol == Col() && ARow == Row() && EditorMode())
        InvalidateEditor();
}

void TStringGrid::SetCells(int ACol, int ARow, const QString& value)
{
    // Only a negative column is refused here; the upper bound is not compared with ColCount(). The
    // row is checked by row().
    if (ACol < 0)
        throw EInvalidGridOperation(kIndexOutOfRange);
    row(ARow).SetText(ACol, value);
    cellChanged(ACol, ARow);
}

TObject* TStringGrid::Objects(int ACol, int ARow) const
{
    if (ARow < 0 || ARow >= int(rows_.size()))
        return nullptr;
    return rows_[std::size_t(ARow)].Object(ACol);
}

void TStringGrid::SetObjects(int ACol, int ARow, TObject* value)
{
    if (ACol < 0)
        throw EInvalidGridOperation(kIndexOutOfRange);
    TStringGridRow& r = row(ARow);
    // Storing the same pointer again as a foreign object would lose the slot's ownership, so it is
    // left as it is.
    if (value && r.Owns(ACol) && r.Object(ACol) == value)
        return;  // the object the slot already owns
    r.SetForeign(ACol, value);
    cellChanged(ACol, ARow);
}

void TStringGrid::SetOwnedObject(int ACol, int ARow, std::unique_ptr<TObject> value)
{
    if (ACol < 0)
        throw EInvalidGridOperation(kIndexOutOfRange);
    // The grid takes the object over. If row() throws, the object is destroyed along with the
    // parameter.
    row(ARow).SetOwned(ACol, std::move(value));
    cellChanged(ACol, ARow);
}

// Hands an owned object back to the caller. The result is null for a row outside the store and for
// a slot that gives up nothing, and then nothing is repainted.
std::unique_ptr<TObject> TStringGrid::TakeObject(int ACol, int ARow)
{
    if (ARow < 0 || ARow >= int(rows_.size()))
        return nullptr;
    std::unique_ptr<TObject> out = rows_[std::size_t(ARow)].TakeOwned(ACol);
    if (out)
        cellChanged(ACol, ARow);
    return out;
}

bool TStringGrid::OwnsObject(int ACol, int ARow) const
{
    return ARow >= 0 && ARow < int(rows_.size()) && rows_[std::size_t(ARow)].Owns(ACol);
}

int TStringGrid::StoredColCount(int ARow) const
{
    if (ARow < 0 || ARow >= int(rows_.size()))
        return 0;
    return rows_[std::size_t(ARow)].Count();
}

QStringList TStringGrid::RowTexts(int ARow) const
{
    QStringList out;
    // Covers stored cells beyond the visible columns: 3 columns with 5 cells stored give 5 texts.
    // A row outside the store gives one empty text for each column.
    int n = std::max(ColCount(), StoredColCount(ARow));
    for (int c = 0; c < n; ++c)
        out << Cells(c, ARow);
    return out;
}

TStringGridRow TStringGrid::TakeRow(int ARow)
{
    // The row is emptied explicitly after the move, so the slot is an ordinary blank row again.
    // The row count does not change.
    TStringGridRow out = std::move(row(ARow));
    rows_[std::size_t(ARow)] = TStringGridRow();
    InvalidateRow(ARow);
    if (editUpdate_ == 0 && ARow == Row() && EditorMode())
        InvalidateEditor();
    return out;
}

void TStringGrid::PutRow(int ARow, TStringGridRow cells)
{
    // Whatever the row held before is replaced, objects it owned included.
    row(ARow) = std::move(cells);
    InvalidateRow(ARow);
    if (editUpdate_ == 0 && ARow == Row() && EditorMode())
        InvalidateEditor();
}

void TStringGrid::ExchangeRows(int ARow1, int ARow2)
{
    // Both indexes are checked before the swap, so a bad one throws with the rows untouched.
    std::swap(row(ARow1), row(ARow2));
    InvalidateRow(ARow1);
    InvalidateRow(ARow2);
}

void TStringGrid::ExchangeCells(int ACol1, int ARow1, int ACol2, int ARow2)
{
    if (ACol1 < 0 || ACol2 < 0)
        throw EInvalidGridOperation(kIndexOutOfRange);
    TStringGridRow::SwapCells(row(ARow1), ACol1, row(ARow2), ACol2);
    cellChanged(ACol1, ARow1);
    cellChanged(ACol2, ARow2);
}

// Holds when there is one stored row for each grid row and every row passes its own check.
bool TStringGrid::CheckConsistency() const
{
    if (int(rows_.size()) != RowCount())
        return false;
    for (const TStringGridRow& r : rows_)
        if (!r.Consistent())
            return false;
    return true;
}

void TStringGrid::storeCountsChanged(int, int)
{
    ++contentStamp_;
    // Rows beyond the count go with everything they own; new rows start empty.
    rows_.resize(std::size_t(RowCount()));
}

void TStringGrid::StoreLinesDeleted(bool columns, const TLineRuns& runs)
{
    ++contentStamp_;
    if (columns) {
        DeleteStoreColumns(runs);
        return;
    }
    // One pass: the kept rows close up, the deleted ones go with what they own.
    std::size_t out = runs.empty() ? rows_.size() : std::size_t(runs.front().Index);
    // The runs must be in ascending order, with indexes counted before the deletion. Rows ahead of
    // the first run stay put. With rows 0 to 6 and the runs (1, 2) and (5, 1), rows 3 and 4 move
    // to 1 and 2, row 6 moves to 3, and the store shrinks to 4 rows.
    std::size_t in = out;
    for (const TLineRun& run : runs) {
        for (; in < std::size_t(run.Index); ++in)
            rows_[out++] = std::move(rows_[in]);
        in = std::size_t(run.Index + run.Count);
    }
    for (; in < rows_.size(); ++in)
        rows_[out++] = std::move(rows_[in]);
    rows_.resize(out);
}

void TStringGrid::StoreLinesInserted(bool columns, const TLineRuns& runs)
{
    ++contentStamp_;
    if (columns) {
        InsertStoreColumns(runs);
        return;
    }
    int added = 0;
    for (const TLineRun& run : runs)
        added += run.Count;
    const std::size_t oldCount = rows_.size();
    rows_.resize(oldCount + std::size_t(added));
    // From the end down: each kept row moves by the rows opened before it.
    std::size_t out = rows_.size();
    std::size_t in = oldCount;
    // Going backwards keeps a row from being overwritten before it has moved. Indexes count in the
    // old store: A B C D with the runs (1, 1) and (3, 2) grows to 7 rows. D moves to 6, 5 and 4
    // become blank, C and B move to 3 and 2, and 1 becomes blank, giving A, blank, B, C, blank,
    // blank, D.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        while (in > std::size_t(run->Index))
            rows_[--out] = std::move(rows_[--in]);
        for (int k = 0; k < run->Count; ++k)
            rows_[--out] = TStringGridRow();
    }
}

void TStringGrid::DeleteStoreColumns(const TLineRuns& runs)
{
    ++contentStamp_;
    for (TStringGridRow& r : rows_)
        r.DeleteColumns(runs);
}

void TStringGrid::InsertStoreColumns(const TLineRuns& runs)
{
    ++contentStamp_;
    for (TStringGridRow& r : rows_)
        r.InsertColumns(runs);
}

void TStringGrid::MoveStoreColumn(int FromIndex, int ToIndex)
{
    ++contentStamp_;
    for (TStringGridRow& r : rows_)
        r.MoveColumn(FromIndex, ToIndex);
}

void TStringGrid::MoveStoreRow(int FromIndex, int ToIndex)
{
    ++contentStamp_;
    if (FromIndex == ToIndex || FromIndex < 0 || ToIndex < 0 || FromIndex >= int(rows_.size()) ||
        ToIndex >= int(rows_.size()))
        return;
    // Rotating shifts the rows in between by one and keeps their order. In A B C D E, moving 1 to
    // 3 gives A C D B E, and moving 3 to 1 gives A D B C E.
    if (FromIndex < ToIndex)
        std::rotate(rows_.begin() + FromIndex, rows_.begin() + FromIndex + 1, rows_.begin() + ToIndex + 1);
    else
        std::rotate(rows_.begin() + ToIndex, rows_.begin() + FromIndex, rows_.begin() + FromIndex + 1);
}

void TStringGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    // The text is drawn before the inherited call fires OnDrawCell, so a handler paints on top of
    // it.
    if (DefaultDrawing())
        Canvas().TextRect(ARect, ARect.Left + 2, ARect.Top + 2, Cells(ACol, ARow));
    TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

QString TStringGrid::GetEditText(int ACol, int ARow)
{
    // The handler receives the stored text and may replace it. The inherited method is not called,
    // as it would start from an empty text.
    QString text = Cells(ACol, ARow);
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, text);
    return text;
}

void TStringGrid::SetEditText(int ACol, int ARow, const QString& Value)
{
    // Tells cellChanged that the text comes from the editor. Done takes the count back even when a
    // handler throws, and a counter rather than a flag allows for nested calls.
    ++editUpdate_;
    struct Done {
        int& n;
        ~Done() { --n; }
    } done{editUpdate_};
    // An unchanged text is not stored again, which keeps the content stamp still; the event fires
    // either way.
    if (Value != Cells(ACol, ARow))
        SetCells(ACol, ARow, Value);
    TDrawGrid::SetEditText(ACol, ARow, Value);
}

void TStringGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    if (FromIndex != ToIndex && FromIndex >= 0 && ToIndex >= 0) {
        // The cells move before the event, so a handler already finds them in their new columns.
        MoveStoreColumn(FromIndex, ToIndex);
        Invalidate();
    }
    TDrawGrid::ColumnMoved(FromIndex, ToIndex);
}

void TStringGrid::RowMoved(int FromIndex, int ToIndex)
{
    if (FromIndex != ToIndex && FromIndex >= 0 && ToIndex >= 0) {
        // As with columns, the stored rows are in their new order when OnRowMoved fires.
        MoveStoreRow(FromIndex, ToIndex);
        Invalidate();
    }
    TDrawGrid::RowMoved(FromIndex, ToIndex);
}

}  // namespace vcl
