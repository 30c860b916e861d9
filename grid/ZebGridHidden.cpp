// ZebGrid: real and display indexes, hidden columns, parked rows and node rows.
#include "grid/ZebGrid.h"

#include <algorithm>

// ---- Numberings

int TZebStringGrid::ColToReal(int DisplayCol) const { return hiddenCols_.ToReal(DisplayCol); }
int TZebStringGrid::ColToDisplay(int RealCol) const { return hiddenCols_.ToDisplay(RealCol); }
int TZebStringGrid::RowToReal(int DisplayRow) const { return hiddenRowIndex_.ToReal(DisplayRow); }
int TZebStringGrid::RowToDisplay(int RealRow) const { return hiddenRowIndex_.ToDisplay(RealRow); }
bool TZebStringGrid::IsColumnHidden(int RealCol) const { return hiddenCols_.Contains(RealCol); }
bool TZebStringGrid::IsRowHidden(int RealRow) const { return hiddenRowIndex_.Contains(RealRow); }

// ---- Hidden columns

void TZebStringGrid::HideColumns(int FromCol, int ToCol)
{
    if (ToCol < FromCol) return;
    StretchHold hold(*this);
    for (int c = std::max(FromCol, 0); c <= ToCol; ++c) {
        // The last shown column stays, and so does one column beside the fixed ones: hiding
        // never lowers FixedCols.
        if (IsColumnHidden(c) || c >= RealColCount() || ColCount() <= 1 || ColCount() - 1 <= FixedCols()) continue;
        const int d = ColToDisplay(c);
        const int width = ColWidths(d);
        for (int i = d; i < ColCount() - 1; ++i) SetColWidths(i, ColWidths(i + 1));
        hiddenCols_.Add(c, width);
        SetColCount(ColCount() - 1);
    }
    Repaint();
}

void TZebStringGrid::HideColumn(int RealCol) { HideColumns(RealCol, RealCol); }

void TZebStringGrid::ShowColumns(int FromCol, int ToCol)
{
    StretchHold hold(*this);
    for (int c = std::max(FromCol, 0); c <= ToCol; ++c) {
        if (!IsColumnHidden(c)) continue;
        const int width = hiddenCols_.Remove(c);
        SetColCount(ColCount() + 1);
        const int d = ColToDisplay(c);
        for (int i = ColCount() - 1; i > d; --i) SetColWidths(i, ColWidths(i - 1));
        SetColWidths(d, width);
    }
    Repaint();
}

void TZebStringGrid::ShowColumn(int RealCol) { ShowColumns(RealCol, RealCol); }

// ---- Parked rows

void TZebStringGrid::HideRow(int RealRow) { HideRowRange(RealRow, RealRow); }

void TZebStringGrid::HideRowRange(int FromRow, int ToRow)
{
    if (FromRow < 0 || IsRowHidden(FromRow)) return;
    ToRow = std::min(ToRow, RealRowCount() - 1);
    if (ToRow < FromRow) return;
    // Rows of the range that are parked already (a folded node inside) stay where they are;
    // the shown ones form one run of display rows.
    const int display = RowToDisplay(FromRow);
    std::vector<int> reals;
    for (int r = FromRow; r <= ToRow; ++r)
        if (!IsRowHidden(r)) reals.push_back(r);
    // The grid keeps one row in view.
    if (int(reals.size()) >= RowCount()) reals.resize(std::size_t(RowCount() - 1));
    const int shown = int(reals.size());
    if (shown == 0) return;
    std::vector<std::unique_ptr<TGridItem>> items;
    for (int k = 0; k < shown; ++k) {
        auto item = std::make_unique<TGridItem>();
        item->Idx_ = reals[std::size_t(k)];
        item->height_ = RowHeights(display + k);
        item->cells_ = TakeRow(display + k);
        items.push_back(std::move(item));
    }
    const int fixedRows = FixedRows();
    {
        ParkingScope parking(*this);
        DeleteRows(display, shown);
    }
    // The store cannot keep as many fixed rows as rows; they come back with the rows.
    if (FixedRows() < fixedRows) keptFixedRows_ = std::max(keptFixedRows_, fixedRows);
    for (auto& item : items) {
        hiddenRowIndex_.Add(item->Idx_);
        hiddenRows_.push_back(std::move(item));
    }
}

void TZebStringGrid::ShowRow(int RealRow) { ShowRowRange(RealRow, RealRow); }

void TZebStringGrid::ShowRowRange(int FromRow, int ToRow)
{
    if (!IsRowHidden(FromRow)) return;
    // Each parked row goes back to its own place; runs of consecutive rows are inserted at once.
    std::vector<int> reals;
    for (int real : hiddenRowIndex_.Reals())
        if (real >= FromRow && real <= ToRow) reals.push_back(real);
    std::size_t i = 0;
    while (i < reals.size()) {
        std::size_t j = i + 1;
        while (j < reals.size() && reals[j] == reals[j - 1] + 1) ++j;
        const int first = reals[i];
        const int count = int(j - i);
        for (std::size_t k = i; k < j; ++k) hiddenRowIndex_.Remove(reals[k]);
        const int display = std::min(RowToDisplay(first), RowCount());
        {
            ParkingScope parking(*this);
            InsertRows(display, count);
        }
        for (std::size_t k = i; k < j; ++k) {
            const auto it = std::find_if(hiddenRows_.begin(), hiddenRows_.end(),
                                         [&](const auto& item) { return item->Idx_ == reals[k]; });
            PutRow(display + int(k - i), std::move((*it)->cells_));
            SetRowHeights(display + int(k - i), (*it)->height_);
            hiddenRows_.erase(it);
        }
        i = j;
    }
    restoreFixedRows();
}

void TZebStringGrid::restoreFixedRows()
{
    if (keptFixedRows_ > FixedRows() && keptFixedRows_ < RowCount()) {
        SetFixedRows(keptFixedRows_);
        keptFixedRows_ = 0;
    }
}

void TZebStringGrid::ShowAllRows()
{
    UpdateGuard update(*this);
    while (!hiddenRows_.empty()) ShowRow(hiddenRows_.front()->Idx_);
}

void TZebStringGrid::shiftParkedRows(int fromReal, int delta)
{
    if (parking_ || hiddenRows_.empty()) return;
    for (auto& item : hiddenRows_)
        if (item->Idx_ >= fromReal) item->Idx_ += delta;
    hiddenRowIndex_.Clear();
    for (auto& item : hiddenRows_) hiddenRowIndex_.Add(item->Idx_);
}

// ---- Node rows

void TZebStringGrid::AddNodeRow(int RealRow, int Span)
{
    if (RealRow < 0 || IsRowHidden(RealRow)) return;
    const int b = RowToDisplay(RealRow);
    if (b >= RowCount()) return;
    TCellGraphic* graphic = attachGraphic(0, b);
    graphic->Kind = cellgraphic::Node;
    graphic->State = false;
    graphic->Index = Span;
    ++nodeRowCount_;
    if (Col() == 0 && ColCount() > 1) SetCol(1);
}

bool TZebStringGrid::IsNodeRow(int DisplayRow) const
{
    return GetCellGraphicKind(0, DisplayRow) == cellgraphic::Node;
}

void TZebStringGrid::ContractNodeRow(int RealRow)
{
    if (RealRow < 0 || IsRowHidden(RealRow)) return;
    const int b = RowToDisplay(RealRow);
    if (b >= RowCount() || !IsNodeRow(b)) return;
    TCellGraphic* node = GetCellGraphic(0, b);
    node->State = true;
    const int e = zebgrid::NodeGroupEnd(b, node->Index, RowCount(), [this](int row) { return IsNodeRow(row); });
    HideRowRange(RowToReal(b) + 1, RowToReal(e) - 1);
}

void TZebStringGrid::ExpandNodeRow(int RealRow)
{
    if (RealRow < 0 || IsRowHidden(RealRow)) return;
    const int b = RowToDisplay(RealRow);
    if (b >= RowCount() || !IsNodeRow(b)) return;
    TCellGraphic* node = GetCellGraphic(0, b);
    node->State = false;
    int e = b + 1;
    if (node->Index == 0)
        while (e < RowCount() && !IsNodeRow(e)) ++e;
    ShowRowRange(RowToReal(b) + 1, RowToReal(e) - 1);
}

void TZebStringGrid::ExpandAll()
{
    UpdateGuard update(*this);
    const int last = HiddenRowCount() + RowCount() - 1;
    for (int r = 1; r <= last; ++r) ExpandNodeRow(r);
}

void TZebStringGrid::ContractAll()
{
    UpdateGuard update(*this);
    const int last = HiddenRowCount() + RowCount() - 1;
    for (int r = last; r >= 1; --r) ContractNodeRow(r);
}

// ---- The in-place editor reads and writes the real cell

QString TZebStringGrid::GetEditText(int ACol, int ARow)
{
    editTextRightAligned_ = GetCellAlignment(ColToReal(ACol), ARow) == vcl::taRightJustify;
    return vcl::TStringGrid::GetEditText(ColToReal(ACol), ARow);
}

void TZebStringGrid::SetEditText(int ACol, int ARow, const QString& Value)
{
    vcl::TStringGrid::SetEditText(ColToReal(ACol), ARow, Value);
}
