// A list box of many read-only lines.
#include "generator/app/TextLines.h"

#include <algorithm>
#include <utility>

namespace tavirexo {

void TTextLines::SetLines(std::vector<std::string> lines, QSize itemSize)
{
    beginResetModel();
    lines_ = std::move(lines);
    itemSize_ = itemSize;
    endResetModel();
}

int TTextLines::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant TTextLines::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromStdString(lines_[static_cast<std::size_t>(index.row())]);
    if (role == Qt::SizeHintRole && itemSize_.isValid())
        return itemSize_;
    return {};
}

TTextListBox::TTextListBox(QWidget* parent) : QListView(parent), lines_(new TTextLines(this)) { setModel(lines_); }

int TTextListBox::count() const { return lines_->rowCount(); }

QString TTextListBox::text(int row) const { return lines_->data(lines_->index(row), Qt::DisplayRole).toString(); }

QRect TTextListBox::visualItemRect(int row) const { return visualRect(lines_->index(row)); }

int TTextListBox::currentRow() const { return currentIndex().row(); }

int TTextListBox::selectedRow() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

bool TTextListBox::IsCurrentSelected() const
{
    return currentIndex().isValid() && selectionModel()->isSelected(currentIndex());
}

void TTextListBox::setCurrentRow(int row, QItemSelectionModel::SelectionFlags command)
{
    selectionModel()->setCurrentIndex(lines_->index(row), command);
}

bool TextLess(std::string_view a, std::string_view b)
{
    const auto [i, j] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (j == b.end())
        return false;
    if (i == a.end())
        return true;
    // Lead bytes 0xEE and 0xEF start U+E000-U+FFFF, one UTF-16 unit above the surrogates that
    // the lead bytes 0xF0-0xF4 become; no valid UTF-8 has 0xF6 or 0xF7.
    const auto rank = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u == 0xEE || u == 0xEF ? u + 8 : u;
    };
    return rank(*i) < rank(*j);
}

}  // namespace tavirexo
