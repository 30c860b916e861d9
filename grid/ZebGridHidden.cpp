// ZebGrid: real and display indexes, hidden columns, parked rows and node rows.
#include "grid/ZebGrid.h"

#include "grid/ZebGridInputState.h"

#include <algorithm>

namespace zebgrid {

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
    EditorChangeScope editorScope(*this);
    if (ToCol < FromCol)
        return;
    UpdateGuard update(*this);
    OwnCounts own(*this);
    StretchHold hold(*this);
    for (int c = std::max(FromCol, 0); c <= ToCol; ++c) {
        // The last shown column stays, and so does one column beside the fixed ones: hiding
        // never lowers FixedCols.
        if (IsColumnHidden(c) || c >= RealColCount() || ColCount() <= 1 || ColCount() - 1 <= FixedCols())
            continue;
        const int d = ColToDisplay(c);
        const int width = ColWidths(d);
        for (int i = d; i < ColCount() - 1; ++i)
            SetColWidths(i, ColWidths(i + 1));
        hiddenCols_.Add(c, width);
        SetColCount(ColCount() - 1);
    }
    Repaint();
}

void TZebStringGrid::HideColumn(int RealCol) { HideColumns(RealCol, RealCol); }

void TZebStringGrid::ShowColumns(int FromCol, int ToCol)
{
    EditorChangeScope editorScope(*this);
    UpdateGuard update(*this);
    OwnCounts own(*this);
    StretchHold hold(*this);
    for (int c = std::max(FromCol, 0); c <= ToCol; ++c) {
        if (!IsColumnHidden(c))
            continue;
        const int width = hiddenCols_.Remove(c);
        SetColCount(ColCount() + 1);
        const int d = ColToDisplay(c);
        for (int i = ColCount() - 1; i > d; --i)
            SetColWidths(i, ColWidths(i - 1));
        SetColWidths(d, width);
    }
    Repaint();
}

void TZebStringGrid::ShowColumn(int RealCol) { ShowColumns(RealCol, RealCol); }

// ---- Parked rows
//
// Rows leave the store whole (texts, objects, height and mark of every real column) into a
// TGridItem and come back at their own real index. Both directions work on many rows in one
// pass: the grid base deletes or opens all their display rows at once.

namespace {
// Display indexes (sorted) as runs of consecutive indexes.
vcl::TLineRuns RunsOf(const std::vector<int>& indexes)
{
    vcl::TLineRuns runs;
    for (int i : indexes) {
        if (!runs.empty() && runs.back().Index + runs.back().Count == i)
            ++runs.back().Count;
        else
            runs.push_back({i, 1});
    }
    return runs;
}
}  // namespace

void TZebStringGrid::parkRows(std::vector<int> reals)
{
    // The grid keeps one row in view.
    if (int(reals.size()) >= RowCount())
        reals.resize(std::size_t(RowCount() - 1));
    if (reals.empty())
        return;
    UpdateGuard update(*this);
    std::vector<int> displays;
    displays.reserve(reals.size());
    for (int real : reals)
        displays.push_back(RowToDisplay(real));
    std::vector<std::unique_ptr<TGridItem>> items;
    items.reserve(reals.size());
    for (std::size_t k = 0; k < reals.size(); ++k) {
        const int d = displays[k];
        auto item = std::make_unique<TGridItem>();
        item->idx_ = reals[k];
        item->seq_ = ++hideSeq_;
        item->height_ = RowHeights(d);
        item->selected_ = std::size_t(d) < rowSelection_.size() && rowSelection_[std::size_t(d)];
        item->cells_ = TakeRow(d);
        items.push_back(std::move(item));
    }
    const vcl::TLineRuns runs = RunsOf(displays);
    if (!rowSelection_.empty()) {
        rowSelection_.resize(std::size_t(RowCount()), false);
        std::vector<bool> kept;
        kept.reserve(rowSelection_.size());
        auto next = displays.begin();
        for (std::size_t d = 0; d < rowSelection_.size(); ++d) {
            if (next != displays.end() && *next == int(d))
                ++next;
            else
                kept.push_back(rowSelection_[d]);
        }
        rowSelection_ = std::move(kept);
    }
    const int fixedRows = FixedRows();
    {
        OwnCounts own(*this);
        DeleteRowRuns(runs);
    }
    // The store cannot keep as many fixed rows as rows; they come back with the rows.
    if (FixedRows() < fixedRows)
        keptFixedRows_ = std::max(keptFixedRows_, fixedRows);
    // Both lists stay sorted by real row: merge.
    hiddenRowIndex_.AddAll(reals);
    std::vector<std::unique_ptr<TGridItem>> merged;
    merged.reserve(hiddenRows_.size() + items.size());
    auto a = hiddenRows_.begin();
    for (auto& item : items) {
        while (a != hiddenRows_.end() && (*a)->idx_ < item->idx_)
            merged.push_back(std::move(*a++));
        merged.push_back(std::move(item));
    }
    while (a != hiddenRows_.end())
        merged.push_back(std::move(*a++));
    hiddenRows_ = std::move(merged);
}

void TZebStringGrid::unparkRows(const std::vector<int>& reals)
{
    if (reals.empty())
        return;
    UpdateGuard update(*this);
    // Each row opens before the display row that follows it now; then it takes its cells.
    std::vector<int> before;
    before.reserve(reals.size());
    for (int real : reals)
        before.push_back(RowToDisplay(real));
    vcl::TLineRuns runs;
    for (int d : before) {
        if (!runs.empty() && runs.back().Index == d)
            ++runs.back().Count;
        else
            runs.push_back({d, 1});
    }
    std::vector<std::unique_ptr<TGridItem>> items;
    items.reserve(reals.size());
    {
        std::vector<std::unique_ptr<TGridItem>> kept;
        kept.reserve(hiddenRows_.size() - reals.size());
        auto next = reals.begin();
        for (auto& item : hiddenRows_) {
            if (next != reals.end() && *next == item->idx_) {
                items.push_back(std::move(item));
                ++next;
            } else {
                kept.push_back(std::move(item));
            }
        }
        hiddenRows_ = std::move(kept);
    }
    hiddenRowIndex_.RemoveAll(reals);
    std::vector<int> heights;
    heights.reserve(items.size());
    for (const auto& item : items)
        heights.push_back(item->height_);
    {
        OwnCounts own(*this);
        InsertRowRuns(runs, &heights);
    }
    if (!rowSelection_.empty())
        rowSelection_.resize(std::size_t(RowCount() - int(reals.size())), false);
    std::vector<bool> marks;
    const bool anyMark = !rowSelection_.empty() ||
                         std::any_of(items.begin(), items.end(), [](const auto& item) { return item->selected_; });
    if (anyMark)
        marks.reserve(std::size_t(RowCount()));
    std::size_t old = 0, k = 0;
    for (int d = 0; anyMark && d < RowCount(); ++d) {
        if (k < items.size() && RowToDisplay(items[k]->idx_) == d)
            marks.push_back(items[k++]->selected_);
        else
            marks.push_back(old < rowSelection_.size() && rowSelection_[old++]);
    }
    if (anyMark)
        rowSelection_ = std::move(marks);
    for (auto& item : items) {
        const int d = RowToDisplay(item->idx_);
        PutRow(d, std::move(item->cells_));
    }
    restoreFixedRows();
}

void TZebStringGrid::parkRange(int FromRow, int ToRow)
{
    ToRow = std::min(ToRow, RealRowCount() - 1);
    std::vector<int> reals;
    for (int r = std::max(FromRow, 0); r <= ToRow; ++r)
        if (!IsRowHidden(r))
            reals.push_back(r);
    parkRows(std::move(reals));
}

void TZebStringGrid::HideRow(int RealRow) { HideRowRange(RealRow, RealRow); }

void TZebStringGrid::HideRowRange(int FromRow, int ToRow)
{
    EditorChangeScope editorScope(*this);
    // Rows of the range that are parked already (a folded node inside) stay where they are.
    if (FromRow < 0 || FromRow >= RealRowCount() || IsRowHidden(FromRow))
        return;
    parkRange(FromRow, ToRow);
}

void TZebStringGrid::ShowRow(int RealRow) { ShowRowRange(RealRow, RealRow); }

void TZebStringGrid::ShowRowRange(int FromRow, int ToRow)
{
    EditorChangeScope editorScope(*this);
    if (!IsRowHidden(FromRow))
        return;
    std::vector<int> reals;
    for (int real : hiddenRowIndex_.Reals())
        if (real >= FromRow && real <= ToRow)
            reals.push_back(real);
    unparkRows(reals);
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
    EditorChangeScope editorScope(*this);
    // Every row goes back to its own place, so the order of hiding does not matter.
    unparkRows(hiddenRowIndex_.Reals());
}

const TGridItem& TZebStringGrid::HiddenRowItem(int Index) const
{
    std::vector<const TGridItem*> order;
    order.reserve(hiddenRows_.size());
    for (const auto& item : hiddenRows_)
        order.push_back(item.get());
    std::sort(order.begin(), order.end(), [](const TGridItem* a, const TGridItem* b) { return a->seq_ < b->seq_; });
    return *order.at(std::size_t(Index));
}

void TZebStringGrid::syncParkedIdx()
{
    const std::vector<int> reals = hiddenRowIndex_.Reals();
    for (std::size_t i = 0; i < hiddenRows_.size(); ++i)
        hiddenRows_[i]->idx_ = reals[i];
}

// ---- Node rows

void TZebStringGrid::AddNodeRow(int RealRow, int Span)
{
    if (RealRow < 0 || IsRowHidden(RealRow))
        return;
    const int b = RowToDisplay(RealRow);
    if (b >= RowCount())
        return;
    TCellGraphic* graphic = attachGraphic(0, b);
    graphic->Kind = cellgraphic::Node;
    graphic->State = false;
    graphic->Index = Span;
    ++nodeRowCount_;
    if (Col() == 0 && ColCount() > 1)
        SetCol(1);
}

bool TZebStringGrid::IsNodeRow(int DisplayRow) const { return GetCellGraphicKind(0, DisplayRow) == cellgraphic::Node; }

TCellGraphic* TZebStringGrid::nodeGraphic(int realRow) const
{
    if (!enableGraphics_)
        return nullptr;
    vcl::TObject* object = nullptr;
    if (IsRowHidden(realRow)) {
        const auto it = std::lower_bound(hiddenRows_.begin(), hiddenRows_.end(), realRow,
                                         [](const auto& item, int r) { return item->idx_ < r; });
        object = (*it)->cells_.Object(0);
    } else {
        object = Objects(0, RowToDisplay(realRow));
    }
    auto* graphic = dynamic_cast<TCellGraphic*>(object);
    return graphic && graphic->Kind == cellgraphic::Node ? graphic : nullptr;
}

int TZebStringGrid::nodeLastRow(int realRow, int span) const
{
    // Spans count real rows, so a node folded inside another does not stretch the outer one.
    if (span > 0)
        return int(std::min<long long>(static_cast<long long>(realRow) + span - 1, RealRowCount() - 1));
    const int e =
        zebgrid::NodeGroupEnd(RowToDisplay(realRow), 0, RowCount(), [this](int row) { return IsNodeRow(row); });
    return RowToReal(e) - 1;
}

void TZebStringGrid::ContractNodeRow(int RealRow)
{
    EditorChangeScope editorScope(*this);
    if (RealRow < 0 || IsRowHidden(RealRow) || RealRow >= RealRowCount())
        return;
    TCellGraphic* node = nodeGraphic(RealRow);
    if (!node)
        return;
    node->State = true;
    parkRange(RealRow + 1, nodeLastRow(RealRow, node->Index));
}

void TZebStringGrid::ExpandNodeRow(int RealRow)
{
    EditorChangeScope editorScope(*this);
    if (RealRow < 0 || IsRowHidden(RealRow) || RealRow >= RealRowCount())
        return;
    TCellGraphic* node = nodeGraphic(RealRow);
    if (!node)
        return;
    node->State = false;
    const int last = nodeLastRow(RealRow, node->Index);
    // The parked rows of the group come back; a folded node inside keeps its own rows folded.
    std::vector<int> reals;
    int k = RealRow + 1;
    while (k <= last) {
        if (IsRowHidden(k))
            reals.push_back(k);
        const TCellGraphic* inner = nodeGraphic(k);
        if (inner && inner->State) {
            int end = k + 1;
            if (inner->Index > 0)
                end = k + inner->Index;
            else
                while (end < RealRowCount() && !nodeGraphic(end))
                    ++end;
            k = std::max(end, k + 1);
        } else {
            ++k;
        }
    }
    unparkRows(reals);
}

void TZebStringGrid::ExpandAll()
{
    EditorChangeScope editorScope(*this);
    UpdateGuard update(*this);
    const int last = HiddenRowCount() + RowCount() - 1;
    for (int r = 1; r <= last; ++r)
        ExpandNodeRow(r);
}

void TZebStringGrid::ContractAll()
{
    EditorChangeScope editorScope(*this);
    UpdateGuard update(*this);
    const int last = HiddenRowCount() + RowCount() - 1;
    for (int r = last; r >= 1; --r)
        ContractNodeRow(r);
}

// ---- Moves and count changes keep real cells, hidden columns and parked rows together

void TZebStringGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    if (FromIndex != ToIndex && FromIndex >= 0 && ToIndex >= 0) {
        // The column goes to the real place of its target; hidden columns keep their order
        // with the columns around them.
        const int from = ColToReal(FromIndex), to = ColToReal(ToIndex);
        MoveStoreColumn(from, to);
        for (auto& item : hiddenRows_)
            item->cells_.MoveColumn(from, to);
        hiddenCols_.MoveShown(from, to);
        relinkImageLists();
        followSortColumn(from, to);
        Invalidate();
    }
    // The store has moved by real columns: only the event is left to the class library.
    vcl::TDrawGrid::ColumnMoved(FromIndex, ToIndex);
}

void TZebStringGrid::RowMoved(int FromIndex, int ToIndex)
{
    if (FromIndex != ToIndex && FromIndex >= 0 && ToIndex >= 0 && FromIndex < RowCount() && ToIndex < RowCount()) {
        hiddenRowIndex_.MoveShown(RowToReal(FromIndex), RowToReal(ToIndex));
        syncParkedIdx();
        if (!rowSelection_.empty()) {
            rowSelection_.resize(std::size_t(RowCount()), false);
            const bool mark = rowSelection_[std::size_t(FromIndex)];
            rowSelection_.erase(rowSelection_.begin() + FromIndex);
            rowSelection_.insert(rowSelection_.begin() + ToIndex, mark);
        }
    }
    vcl::TStringGrid::RowMoved(FromIndex, ToIndex);
    relinkImageLists();
    input_->movedDuringPress = true;
}

namespace {
// Real indexes (sorted) as runs.
vcl::TLineRuns RealRuns(const std::vector<int>& reals) { return RunsOf(reals); }
}  // namespace

void TZebStringGrid::StoreLinesDeleted(bool columns, const vcl::TLineRuns& runs)
{
    if (!columns) {
        vcl::TStringGrid::StoreLinesDeleted(columns, runs);
        return;
    }
    // Display columns go: their real columns leave every row, parked ones included.
    std::vector<int> reals;
    for (const vcl::TLineRun& run : runs) {
        const std::vector<int> part = hiddenCols_.ToReals(run.Index, run.Count);
        reals.insert(reals.end(), part.begin(), part.end());
    }
    const vcl::TLineRuns realRuns = RealRuns(reals);
    DeleteStoreColumns(realRuns);
    for (auto& item : hiddenRows_)
        item->cells_.DeleteColumns(realRuns);
    hiddenCols_.RemoveShownLines(reals);
}

void TZebStringGrid::StoreLinesInserted(bool columns, const vcl::TLineRuns& runs)
{
    if (!columns) {
        vcl::TStringGrid::StoreLinesInserted(columns, runs);
        return;
    }
    // New columns open before the real column of each display index (past the end: after
    // every real column).
    vcl::TLineRuns realRuns;
    for (const vcl::TLineRun& run : runs)
        realRuns.push_back({ColToReal(run.Index), run.Count});
    InsertStoreColumns(realRuns);
    for (auto& item : hiddenRows_)
        item->cells_.InsertColumns(realRuns);
    for (auto run = realRuns.rbegin(); run != realRuns.rend(); ++run)
        hiddenCols_.InsertShown(run->Index, run->Count);
}

void TZebStringGrid::countsSetByApplication(int oldColCount, int oldRowCount)
{
    // The cut display columns and rows are the last ones; hidden columns and parked rows stay
    // and close up behind the kept ones. Grown counts open new lines after every real one.
    if (ColCount() < oldColCount) {
        const std::vector<int> reals = hiddenCols_.ToReals(ColCount(), oldColCount - ColCount());
        const vcl::TLineRuns realRuns = RealRuns(reals);
        DeleteStoreColumns(realRuns);
        for (auto& item : hiddenRows_)
            item->cells_.DeleteColumns(realRuns);
        hiddenCols_.RemoveShownLines(reals);
    }
    if (RowCount() < oldRowCount) {
        hiddenRowIndex_.RemoveShownLines(hiddenRowIndex_.ToReals(RowCount(), oldRowCount - RowCount()));
        syncParkedIdx();
        if (rowSelection_.size() > std::size_t(RowCount()))
            rowSelection_.resize(std::size_t(RowCount()));
    }
    relinkImageLists();
}

void TZebStringGrid::relinkImageLists()
{
    const auto relink = [](const vcl::TStringGridRow& row, int real) {
        if (!row.HasObjects())
            return;
        row.ForEachObject([real](int col, vcl::TObject* object, bool owned) {
            auto* graphic = owned ? dynamic_cast<TCellGraphic*>(object) : nullptr;
            if (graphic && graphic->ImageList)
                graphic->ImageList->SetCell(col, real);
        });
    };
    const std::vector<int> parked = hiddenRowIndex_.Reals();
    auto next = parked.begin();
    int real = 0;
    for (int d = 0; d < RowCount(); ++d, ++real) {
        while (next != parked.end() && *next == real) {
            ++real;
            ++next;
        }
        relink(StoredRow(d), real);
    }
    for (const auto& item : hiddenRows_)
        relink(item->cells_, item->idx_);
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

}  // namespace zebgrid
