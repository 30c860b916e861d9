// A list box of many read-only lines, and its model of the session's aliases: the engine's names
// kept as UTF-8, a QString made of one only when the list shows or asks for it (an item object
// per line made 100 000 aliases slower to list than to read). The code viewer shows the
// generated unit in the same list box over a model of its own.
#pragma once

#include "platform/dbengine/AliasNames.h"
#include "platform/rtl/LargeAllocator.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QListView>
#include <cstdint>
#include <memory>
#include <string_view>

namespace tavirexo {

class TTextLines : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces every line with the engine's alias names, shown in `order` (their TextOrder).
    void SetNames(std::shared_ptr<const dbengine::AliasNames> names, rtl::LargeVector<std::uint32_t> order);
    const dbengine::AliasNames* Names() const { return names_.get(); }  // nullptr: none set yet

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::string_view line(int row) const;

    std::shared_ptr<const dbengine::AliasNames> names_;
    rtl::LargeVector<std::uint32_t> order_;  // row -> name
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
