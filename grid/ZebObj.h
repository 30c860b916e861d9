// ZebObj: small objects the grid keeps in its cells.
//
// TIntList is the list of image indexes of an image-list cell; it remembers its cell so that
// adding an image can tell the grid which cell to repaint.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace zebgrid {

class TIntList {
public:
    using TIntListChangeEvent = std::function<void(TIntList* Sender, int ACol, int ARow)>;

    TIntList(int ACol, int ARow) : col_(ACol), row_(ARow) {}
    TIntList(const TIntList&) = delete;
    TIntList& operator=(const TIntList&) = delete;

    // Called by Add only; Delete and Clear change the list silently.
    TIntListChangeEvent OnChange;

    std::int32_t Items(int Index) const { return items_.at(std::size_t(Index)); }
    void SetItems(int Index, std::int32_t Value) { items_.at(std::size_t(Index)) = Value; }
    int Count() const { return int(items_.size()); }
    // Appends and reports the change; answers the new item's index.
    int Add(std::int32_t Value);
    void Delete(int Index);
    void Clear() { items_.clear(); }

    int Col() const { return col_; }
    int Row() const { return row_; }
    // The grid moves the list with its cell.
    void SetCell(int ACol, int ARow)
    {
        col_ = ACol;
        row_ = ARow;
    }

private:
    std::vector<std::int32_t> items_;
    int col_;
    int row_;
};

}  // namespace zebgrid
