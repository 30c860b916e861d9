// A list box of many read-only lines (the aliases, the generated unit), on a model that keeps
// them as UTF-8 and makes a QString of a line only when the list shows or asks for it: an item
// object per line made 100 000 aliases or 260 000 lines slower to list than to read.
#pragma once

#include "platform/dbengine/AliasNames.h"
#include "platform/rtl/LargeAllocator.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QListView>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavirexo {

class TTextLines : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces every line; every item gets the size `itemSize` when it is valid.
    void SetLines(std::vector<std::string> lines, QSize itemSize = {});
    // Replaces every line with the engine's alias names, shown in `order` (their TextOrder).
    void SetNames(std::shared_ptr<const dbengine::AliasNames> names, rtl::LargeVector<std::uint32_t> order);
    const dbengine::AliasNames* Names() const { return names_.get(); }  // nullptr: lines were set

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::string_view line(int row) const;

    std::vector<std::string> lines_;
    std::shared_ptr<const dbengine::AliasNames> names_;  // shown instead of lines_ when set
    rtl::LargeVector<std::uint32_t> order_;              // row -> name
    QSize itemSize_;
};

// The list box's calls, by row, as the class library's list box has them.
class TTextListBox : public QListView {
public:
    explicit TTextListBox(QWidget* parent = nullptr);

    TTextLines* Lines() const { return lines_; }  // nullptr on a list of another model
    int count() const;
    QString text(int row) const;  // "" outside the list
    QRect visualItemRect(int row) const;
    int currentRow() const;   // -1 when none
    int selectedRow() const;  // -1 when none
    bool IsCurrentSelected() const;
    // The row becomes current; ClearAndSelect also makes it the only one selected.
    void setCurrentRow(int row, QItemSelectionModel::SelectionFlags command = QItemSelectionModel::ClearAndSelect);

protected:
    // The same calls over the rows of another list model.
    TTextListBox(QWidget* parent, QAbstractListModel* rows);

private:
    TTextLines* lines_ = nullptr;
};

// QString's order (by UTF-16 code unit) of two UTF-8 texts, without converting them: the order
// of their bytes, except that characters U+E000-U+FFFF come after those beyond U+FFFF.
bool TextLess(std::string_view a, std::string_view b);
// The positions of `names` in TextLess order.
rtl::LargeVector<std::uint32_t> TextOrder(const dbengine::AliasNames& names);

}  // namespace tavirexo
