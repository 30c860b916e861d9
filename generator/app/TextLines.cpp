// A list box of many read-only lines.
#include "generator/app/TextLines.h"

#include <algorithm>
#include <utility>

namespace tavirexo {

void TTextLines::SetLines(std::vector<std::string> lines, QSize itemSize)
{
    beginResetModel();
    lines_ = std::move(lines);
    order_.clear();
    itemSize_ = itemSize;
    endResetModel();
}

void TTextLines::SetSortedLines(std::vector<std::string> lines)
{
    beginResetModel();
    order_ = TextOrder(lines);
    lines_ = std::move(lines);
    itemSize_ = {};
    endResetModel();
}

const std::string& TTextLines::line(int row) const
{
    const auto at = static_cast<std::size_t>(row);
    return lines_[order_.empty() ? at : order_[at]];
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
        return QString::fromStdString(line(index.row()));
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

namespace {

// A byte's place in TextLess's order. Lead bytes 0xEE and 0xEF start U+E000-U+FFFF, one UTF-16
// unit above the surrogates that the lead bytes 0xF0-0xF4 become; no valid UTF-8 has 0xF6 or 0xF7.
unsigned rank(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u == 0xEE || u == 0xEF ? u + 8u : u;
}

}  // namespace

bool TextLess(std::string_view a, std::string_view b)
{
    const auto [i, j] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (j == b.end())
        return false;
    if (i == a.end())
        return true;
    return rank(*i) < rank(*j);
}

std::vector<std::uint32_t> TextOrder(const std::vector<std::string>& lines)
{
    // Sorted by each line's first eight bytes as one number of their ranks (a shorter line padded
    // with 0, the lowest rank, as a prefix sorts first), whole lines compared only on a tie: the
    // numbers sit side by side, where the lines would be fetched from all over memory.
    struct Key {
        std::uint64_t prefix;
        std::uint32_t line;
    };
    std::vector<Key> keys(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::uint64_t prefix = 0;
        for (std::size_t j = 0; j < 8; ++j)
            prefix = prefix << 8 | (j < lines[i].size() ? rank(lines[i][j]) : 0u);
        keys[i] = {prefix, static_cast<std::uint32_t>(i)};
    }
    std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        return a.prefix != b.prefix ? a.prefix < b.prefix : TextLess(lines[a.line], lines[b.line]);
    });
    std::vector<std::uint32_t> order(keys.size());
    std::transform(keys.begin(), keys.end(), order.begin(), [](const Key& k) { return k.line; });
    return order;
}

}  // namespace tavirexo
