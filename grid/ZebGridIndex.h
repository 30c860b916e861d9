// The two numberings of the grid: display indexes (what the grid shows) and real indexes
// (where the data lives, hidden columns and parked rows included).
//
// HiddenLines keeps the real indexes of the hidden columns, or of the parked rows, sorted,
// so that mapping costs a binary search over the hidden ones. There is no upper limit on the
// index: real indexes past the last hidden one are simply shown. Block changes (a filter
// parking thousands of rows) go through the operations on several lines, one pass each.
#pragma once

#include <vector>

namespace zebgrid {

class HiddenLines {
public:
    // The real index of a display index (display >= 0; past the end maps past the end).
    int ToReal(int display) const;
    // real minus the number of hidden lines below it.
    int ToDisplay(int real) const;
    bool Contains(int real) const;
    int Count() const { return int(lines_.size()); }

    // Marks a shown line hidden, remembering a value with it (a column's width).
    void Add(int real, int value = 0);
    // Marks a hidden line shown and answers the value it was hidden with.
    int Remove(int real);
    int Value(int real) const;

    // Several lines at once (sorted, increasing): marked hidden with value 0, or shown again.
    void AddAll(const std::vector<int>& reals);
    void RemoveAll(const std::vector<int>& reals);

    // Shown lines inserted or removed: the hidden lines behind them move along.
    // count shown lines now stand at real .. real + count - 1.
    void InsertShown(int real, int count);
    // The shown line at real is gone.
    void RemoveShown(int real);
    // The shown lines at reals (sorted, increasing) are gone.
    void RemoveShownLines(const std::vector<int>& reals);
    // The shown line at from moves to to (those between close up); the hidden ones between
    // keep their order with the lines around them.
    void MoveShown(int from, int to);
    // The real indexes of count display indexes from display on (one pass).
    std::vector<int> ToReals(int display, int count) const;

    // Real indexes in increasing order.
    std::vector<int> Reals() const;
    void Clear() { lines_.clear(); }

    // Throws std::logic_error when the invariants do not hold (sorted, unique, non-negative).
    void checkConsistency() const;

private:
    struct Line {
        int real;
        int value;
    };
    std::vector<Line> lines_;  // sorted by real
    std::vector<Line>::const_iterator Find(int real) const;
};

// The end of a node's group for contraction: the display row after the last row the node
// covers. A span above 0 counts the node row itself and is cut at rowCount; otherwise the
// group runs to the next node row or to the end.
template <class IsNodeRow>
int NodeGroupEnd(int nodeRow, int span, int rowCount, IsNodeRow isNodeRow)
{
    if (span > 0) {
        const long long end = static_cast<long long>(nodeRow) + span;
        return end < rowCount ? int(end) : rowCount;
    }
    int end = nodeRow + 1;
    while (end < rowCount && !isNodeRow(end))
        ++end;
    return end;
}

}  // namespace zebgrid
