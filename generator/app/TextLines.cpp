// A list box of many read-only lines.
#include "generator/app/TextLines.h"

#include <algorithm>
#include <utility>

namespace tavirexo {

void TTextLines::SetNames(std::shared_ptr<const dbengine::AliasNames> names, rtl::LargeVector<std::uint32_t> order)
{
    beginResetModel();
    names_ = std::move(names);
    order_ = std::move(order);
    endResetModel();
}

std::string_view TTextLines::line(int row) const
{
    const auto at = static_cast<std::size_t>(row);
    return (*names_)[order_[at]];
}

int TTextLines::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return names_ ? static_cast<int>(names_->size()) : 0;
}

QVariant TTextLines::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole) {
        const std::string_view text = line(index.row());
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    return {};
}

TTextListBox::TTextListBox(QWidget* parent) : QListView(parent), lines_(new TTextLines(this)) { setModel(lines_); }

TTextListBox::TTextListBox(QWidget* parent, QAbstractListModel* rows) : QListView(parent) { setModel(rows); }

int TTextListBox::count() const { return model()->rowCount(); }

QString TTextListBox::text(int row) const { return model()->index(row, 0).data(Qt::DisplayRole).toString(); }

QRect TTextListBox::visualItemRect(int row) const { return visualRect(model()->index(row, 0)); }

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
    selectionModel()->setCurrentIndex(model()->index(row, 0), command);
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

rtl::LargeVector<std::uint32_t> TextOrder(const dbengine::AliasNames& lines)
{
    // What every line starts with decides nothing: it is skipped. Sorted by the next eight bytes
    // of each line as one number of their ranks (a shorter line padded with 0, the lowest rank,
    // as a prefix sorts first), whole lines compared only on a tie: the numbers sit side by
    // side, where the lines would be fetched from all over memory.
    std::size_t common = lines.empty() ? 0 : lines[0].size();
    for (std::size_t i = 1; i < lines.size() && common > 0; ++i) {
        const std::string_view first = lines[0].substr(0, common);
        const std::string_view line = lines[i];
        common = static_cast<std::size_t>(std::mismatch(first.begin(), first.end(), line.begin(), line.end()).first -
                                          first.begin());
    }
    rtl::LargeVector<std::uint64_t> prefixes(lines.size());
    rtl::LargeVector<std::uint32_t> order(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i].substr(common);
        std::uint64_t prefix = 0;
        for (std::size_t j = 0; j < 8; ++j)
            prefix = prefix << 8 | (j < line.size() ? rank(line[j]) : 0u);
        prefixes[i] = prefix;
        order[i] = static_cast<std::uint32_t>(i);
    }
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return prefixes[a] != prefixes[b] ? prefixes[a] < prefixes[b]
                                          : TextLess(lines[a].substr(common), lines[b].substr(common));
    });
    return order;
}

}  // namespace tavirexo
