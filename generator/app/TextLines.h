// A list box of many read-only lines (the aliases, the generated unit), on a model that keeps
// them as UTF-8 and makes a QString of a line only when the list shows or asks for it: an item
// object per line made 100 000 aliases or 260 000 lines slower to list than to read.
#pragma once

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QListView>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavirexo {

class TTextLines : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces every line; every item gets the size `itemSize` when it is valid.
    void SetLines(std::vector<std::string> lines, QSize itemSize = {});
    // Replaces every line, shown in TextLess order.
    void SetSortedLines(std::vector<std::string> lines);
    const std::vector<std::string>& Lines() const { return lines_; }  // in the order given

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const std::string& line(int row) const;

    std::vector<std::string> lines_;
    std::vector<std::uint32_t> order_;  // row -> line when sorted; empty: as given
    QSize itemSize_;
};

// The list box's calls, by row, as the class library's list box has them.
class TTextListBox : public QListView {
public:
    explicit TTextListBox(QWidget* parent = nullptr);

    TTextLines* Lines() const { return lines_; }
    int count() const;
    QString text(int row) const;  // "" outside the list
    QRect visualItemRect(int row) const;
    int currentRow() const;   // -1 when none
    int selectedRow() const;  // -1 when none
    bool IsCurrentSelected() const;
    // The row becomes current; ClearAndSelect also makes it the only one selected.
    void setCurrentRow(int row, QItemSelectionModel::SelectionFlags command = QItemSelectionModel::ClearAndSelect);

private:
    TTextLines* lines_;
};

// QString's order (by UTF-16 code unit) of two UTF-8 texts, without converting them: the order
// of their bytes, except that characters U+E000-U+FFFF come after those beyond U+FFFF.
bool TextLess(std::string_view a, std::string_view b);
// The positions of `lines` in TextLess order.
std::vector<std::uint32_t> TextOrder(const std::vector<std::string>& lines);

}  // namespace tavirexo
