// The file list's row model.
#include "explorer/VornFileExplorer26ListModel.h"

#include "platform/shell/ShellFileInfo.h"
#include "platform/vcl/FileNames.h"

#include <algorithm>
#include <numeric>

namespace vorn {

int TVornFileListView26::Model::rowCount(const QModelIndex& parent) const
{
    // The rows form a flat table: a valid parent is a cell, and a cell has no children.
    return parent.isValid() ? 0 : int(rows.size());
}

int TVornFileListView26::Model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(captions.size());
}

// Rows are completed here, when a view first asks for one: views ask only for the rows they show.
const TVornListItem& TVornFileListView26::Model::completed(int row) const
{
    // The completion fills in texts that were left for later; the row stays the same row.
    auto& item = const_cast<TVornListItem&>(rows[row]);
    owner_.CompleteItem(item);
    return item;
}

QVariant TVornFileListView26::Model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return {};
    int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const TVornListItem& item = completed(index.row());
        if (column == 0)
            return vcl::DisplayName(item.Caption);
        // Column 0 is the caption, so column n shows SubItems[n - 1]: column 1 reads SubItems[0].
        // With six texts, column 7 would ask for index 6 and gets an empty string.
        return column - 1 < item.SubItems.size() ? item.SubItems[column - 1] : QString();
    }
    case Qt::DecorationRole: {
        if (column != 0)
            return {};
        const TVornListItem& item = completed(index.row());
        // A negative ImageIndex means no icon; the view then gets an empty value.
        return item.ImageIndex >= 0 ? QVariant(shell::IconAt(item.ImageIndex)) : QVariant();
    }
    case Qt::TextAlignmentRole:
        if (column < alignments.size())
            return int(alignments[column] | Qt::AlignVCenter);
        return {};
    default: return {};
    }
}

QVariant TVornFileListView26::Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= captions.size())
        return {};
    if (role == Qt::DisplayRole)
        return captions[section];
    if (role == Qt::TextAlignmentRole)
        return int(alignments[section] | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags TVornFileListView26::Model::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the caption column can be edited, and the list decides row by row through CanEdit.
    if (index.column() == 0 && owner_.CanEdit(index.row()))
        result |= Qt::ItemIsEditable;
    return result;
}

bool TVornFileListView26::Model::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != 0)
        return false;
    // Nothing is stored here. EditCommitted queues Edit, which sets the caption through setCaption
    // and does the rename, so true means the text was taken, not that the file has its new name.
    owner_.EditCommitted(index.row(), value.toString());
    return true;
}

// Must be paired with endRefill. The reset is announced before the rows are cleared, as Qt
// requires, and until it ends sortRows sorts in place without layout signals.
void TVornFileListView26::Model::beginRefill()
{
    beginResetModel();
    refilling_ = true;
    rows.clear();
}

void TVornFileListView26::Model::endRefill()
{
    // Cleared before the reset is announced, so whatever reacts to that signal already finds the
    // model in its normal state.
    refilling_ = false;
    endResetModel();
}

// Outside a refill the views' persistent indexes (selection, focus mark, an open editor) move
// with their rows. During one they still carry the old rows' numbers, which may lie beyond the
// new rows: they are dropped by the reset's end and must not be mapped.
void TVornFileListView26::Model::sortRows(const std::function<bool(const TVornListItem&, const TVornListItem&)>& less)
{
    if (refilling_) {
        std::stable_sort(rows.begin(), rows.end(), less);
        return;
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Row numbers are sorted instead of the rows, so that each row's move is known afterwards.
    // Equal rows keep their present order.
    std::vector<int> order(size_t(rows.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(rows[a], rows[b]); });
    // The inverse of `order`: old row to new row. Rows C, A, B sorted by name give order 1, 2, 0
    // and newRowOf 2, 0, 1, so a selection on C moves from row 0 to row 2.
    std::vector<int> newRowOf(order.size());
    QVector<TVornListItem> sorted;
    sorted.reserve(rows.size());
    for (size_t i = 0; i < order.size(); ++i) {
        newRowOf[size_t(order[i])] = int(i);
        sorted.append(rows[order[i]]);
    }
    rows = std::move(sorted);
    QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    // `from` and `to` are matched by position, so each old index adds exactly one entry; a row
    // beyond the table becomes an invalid index, which drops it.
    for (const QModelIndex& old : from)
        to.append(old.row() < int(newRowOf.size()) ? index(newRowOf[size_t(old.row())], old.column()) : QModelIndex());
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool TVornFileListView26::Model::checkConsistency() const
{
    // False throughout a refill, so it is meaningful only after endRefill. Each column needs its
    // own alignment, since headerData reads both lists with one section number.
    if (refilling_ || alignments.size() != captions.size())
        return false;
    for (const QModelIndex& kept : persistentIndexList()) {
        if (kept.isValid() && (kept.model() != this || kept.row() >= rows.size() || kept.column() >= captions.size()))
            return false;
    }
    for (const TVornListItem& item : rows) {
        if (item.SubItems.size() != 6)
            return false;
    }
    return true;
}

void TVornFileListView26::Model::setCaption(int row, const QString& caption)
{
    if (row < 0 || row >= rows.size())
        return;
    rows[row].Caption = caption;
    // NameKey is the upper-case form of the caption and has to change with it. The row keeps its
    // place; no sort happens here.
    rows[row].NameKey = caption.toUpper();
    emit dataChanged(index(row, 0), index(row, 0));
}

}  // namespace vorn
