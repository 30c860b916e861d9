// TCustomDrawGrid's events and TStringGrid's cell store.
#include "platform/vcl/Grids.h"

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
    TCustomGrid::TopLeftChanged();
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

// --- TStringGrid ------------------------------------------------------------------------------

namespace {
const char* const kIndexOutOfRange = "Grid index out of range";
}

TStringGrid::TStringGrid(QWidget* parent) : TDrawGrid(parent) { rows_.resize(std::size_t(RowCount())); }

TStringGrid::~TStringGrid() = default;

const TStringGridCell* TStringGrid::findCell(int ACol, int ARow) const
{
    if (ACol < 0 || ARow < 0 || ARow >= int(rows_.size()))
        return nullptr;
    const TStringGridRow& row = rows_[std::size_t(ARow)];
    if (ACol >= int(row.size()))
        return nullptr;
    return &row[std::size_t(ACol)];
}

TStringGridCell& TStringGrid::cell(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0 || ARow >= RowCount())
        throw EInvalidGridOperation(kIndexOutOfRange);
    TStringGridRow& row = rows_[std::size_t(ARow)];
    if (ACol >= int(row.size()))
        row.resize(std::size_t(ACol) + 1);
    return row[std::size_t(ACol)];
}

QString TStringGrid::Cells(int ACol, int ARow) const
{
    const TStringGridCell* c = findCell(ACol, ARow);
    return c ? c->Text : QString();
}

void TStringGrid::cellChanged(int ACol, int ARow)
{
    InvalidateCell(ACol, ARow);
    if (editUpdate_ == 0 && ACol == Col() && ARow == Row() && EditorMode())
        InvalidateEditor();
}

void TStringGrid::SetCells(int ACol, int ARow, const QString& value)
{
    cell(ACol, ARow).Text = value;
    cellChanged(ACol, ARow);
}

TObject* TStringGrid::Objects(int ACol, int ARow) const
{
    const TStringGridCell* c = findCell(ACol, ARow);
    return c ? c->Object() : nullptr;
}

void TStringGrid::SetObjects(int ACol, int ARow, TObject* value)
{
    TStringGridCell& c = cell(ACol, ARow);
    if (value && c.Owned.get() == value)
        return;  // the object the slot already owns
    c.Owned.reset();
    c.Foreign = value;
    cellChanged(ACol, ARow);
}

void TStringGrid::SetOwnedObject(int ACol, int ARow, std::unique_ptr<TObject> value)
{
    TStringGridCell& c = cell(ACol, ARow);
    c.Foreign = nullptr;
    c.Owned = std::move(value);
    cellChanged(ACol, ARow);
}

std::unique_ptr<TObject> TStringGrid::TakeObject(int ACol, int ARow)
{
    if (!findCell(ACol, ARow))
        return nullptr;
    TStringGridCell& c = cell(ACol, ARow);
    std::unique_ptr<TObject> out = std::move(c.Owned);
    if (out)
        cellChanged(ACol, ARow);
    return out;
}

bool TStringGrid::OwnsObject(int ACol, int ARow) const
{
    const TStringGridCell* c = findCell(ACol, ARow);
    return c && c->Owned;
}

int TStringGrid::StoredColCount(int ARow) const
{
    if (ARow < 0 || ARow >= int(rows_.size()))
        return 0;
    return int(rows_[std::size_t(ARow)].size());
}

QStringList TStringGrid::RowTexts(int ARow) const
{
    QStringList out;
    int n = std::max(ColCount(), StoredColCount(ARow));
    for (int c = 0; c < n; ++c)
        out << Cells(c, ARow);
    return out;
}

TStringGridRow TStringGrid::TakeRow(int ARow)
{
    if (ARow < 0 || ARow >= RowCount())
        throw EInvalidGridOperation(kIndexOutOfRange);
    TStringGridRow out = std::move(rows_[std::size_t(ARow)]);
    rows_[std::size_t(ARow)].clear();
    InvalidateRow(ARow);
    if (editUpdate_ == 0 && ARow == Row() && EditorMode())
        InvalidateEditor();
    return out;
}

void TStringGrid::PutRow(int ARow, TStringGridRow cells)
{
    if (ARow < 0 || ARow >= RowCount())
        throw EInvalidGridOperation(kIndexOutOfRange);
    rows_[std::size_t(ARow)] = std::move(cells);
    InvalidateRow(ARow);
    if (editUpdate_ == 0 && ARow == Row() && EditorMode())
        InvalidateEditor();
}

void TStringGrid::ExchangeRows(int ARow1, int ARow2)
{
    if (ARow1 < 0 || ARow2 < 0 || ARow1 >= RowCount() || ARow2 >= RowCount())
        throw EInvalidGridOperation(kIndexOutOfRange);
    std::swap(rows_[std::size_t(ARow1)], rows_[std::size_t(ARow2)]);
    InvalidateRow(ARow1);
    InvalidateRow(ARow2);
}

void TStringGrid::ExchangeCells(int ACol1, int ARow1, int ACol2, int ARow2)
{
    // Growing a row for one cell would move the other when both share the row: grow first.
    cell(ACol1, ARow1);
    TStringGridCell& b = cell(ACol2, ARow2);
    TStringGridCell& a = cell(ACol1, ARow1);
    std::swap(a.Text, b.Text);
    std::swap(a.Owned, b.Owned);
    std::swap(a.Foreign, b.Foreign);
    cellChanged(ACol1, ARow1);
    cellChanged(ACol2, ARow2);
}

bool TStringGrid::CheckConsistency() const
{
    if (int(rows_.size()) != RowCount())
        return false;
    for (const TStringGridRow& row : rows_)
        for (const TStringGridCell& c : row)
            if (c.Owned && c.Foreign)
                return false;
    return true;
}

void TStringGrid::storeCountsChanged(int, int)
{
    // Rows beyond the count go with everything they own; new rows start empty.
    rows_.resize(std::size_t(RowCount()));
}

void TStringGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    if (DefaultDrawing())
        Canvas().TextRect(ARect, ARect.Left + 2, ARect.Top + 2, Cells(ACol, ARow));
    TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

QString TStringGrid::GetEditText(int ACol, int ARow)
{
    QString text = Cells(ACol, ARow);
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, text);
    return text;
}

void TStringGrid::SetEditText(int ACol, int ARow, const QString& Value)
{
    ++editUpdate_;
    struct Done {
        int& n;
        ~Done() { --n; }
    } done{editUpdate_};
    if (Value != Cells(ACol, ARow))
        SetCells(ACol, ARow, Value);
    TDrawGrid::SetEditText(ACol, ARow, Value);
}

void TStringGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    if (FromIndex != ToIndex && FromIndex >= 0 && ToIndex >= 0) {
        const std::size_t need = std::size_t(std::max(FromIndex, ToIndex)) + 1;
        for (TStringGridRow& row : rows_) {
            if (row.size() <= std::size_t(std::min(FromIndex, ToIndex)))
                continue;  // nothing stored in the range
            if (row.size() < need)
                row.resize(need);
            if (FromIndex < ToIndex)
                std::rotate(row.begin() + FromIndex, row.begin() + FromIndex + 1, row.begin() + ToIndex + 1);
            else
                std::rotate(row.begin() + ToIndex, row.begin() + FromIndex, row.begin() + FromIndex + 1);
        }
        Invalidate();
    }
    TDrawGrid::ColumnMoved(FromIndex, ToIndex);
}

void TStringGrid::RowMoved(int FromIndex, int ToIndex)
{
    if (FromIndex != ToIndex && FromIndex >= 0 && ToIndex >= 0 && FromIndex < int(rows_.size()) &&
        ToIndex < int(rows_.size())) {
        if (FromIndex < ToIndex)
            std::rotate(rows_.begin() + FromIndex, rows_.begin() + FromIndex + 1, rows_.begin() + ToIndex + 1);
        else
            std::rotate(rows_.begin() + ToIndex, rows_.begin() + FromIndex, rows_.begin() + FromIndex + 1);
        Invalidate();
    }
    TDrawGrid::RowMoved(FromIndex, ToIndex);
}

}  // namespace vcl
