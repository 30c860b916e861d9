// Display and real indexes over the sorted list of hidden lines.
#include "grid/ZebGridIndex.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace zebgrid {

// Maps between display and real indexes by binary search over a sorted vector of hidden real
// indexes, and rewrites that vector as lines are hidden, shown, inserted, removed or moved. Find
// yields the first entry not below a real index, which serves as match, insertion point and count
// of hidden lines before it. The searches depend on the entries being strictly increasing, so each
// edit has to keep that order.
std::vector<HiddenLines::Line>::const_iterator HiddenLines::Find(int real) const
{
    return std::lower_bound(lines_.begin(), lines_.end(), real, [](const Line& line, int r) { return line.real < r; });
}

int HiddenLines::ToReal(int display) const
{
    // With k hidden lines before it, a shown line's real index is display + k; the hidden
    // line h_k lies before it exactly when h_k - k <= display, which grows with k.
    const auto it = std::partition_point(lines_.begin(), lines_.end(), [&, first = lines_.begin()](const Line& line) {
        // The pointer difference is k. With 2, 3 and 6 hidden, h_k - k is 2, 2, 4, so display 2
        // passes two entries and maps to real 4.
        return line.real - int(&line - &*first) <= display;
    });
    return display + int(it - lines_.begin());
}

// A hidden line gets the display index of the next shown one: with 2 and 3 hidden, reals 2, 3 and
// 4 all give 2.
int HiddenLines::ToDisplay(int real) const { return real - int(Find(real) - lines_.begin()); }

bool HiddenLines::Contains(int real) const
{
    const auto it = Find(real);
    return it != lines_.end() && it->real == real;
}

void HiddenLines::Add(int real, int value)
{
    const auto it = Find(real);
    if (it != lines_.end() && it->real == real)
        throw std::logic_error("line already hidden");
    lines_.insert(it, Line{real, value});
}

int HiddenLines::Remove(int real)
{
    const auto it = Find(real);
    if (it == lines_.end() || it->real != real)
        throw std::logic_error("line not hidden");
    // Read before the erase, which invalidates the iterator.
    const int value = it->value;
    lines_.erase(it);
    return value;
}

int HiddenLines::Value(int real) const
{
    const auto it = Find(real);
    // 0 also stands for a line that is not hidden; Contains tells the two apart.
    return it != lines_.end() && it->real == real ? it->value : 0;
}

void HiddenLines::InsertShown(int real, int count)
{
    // A hidden line at real itself moves too, so the new lines stand before it.
    for (Line& line : lines_)
        if (line.real >= real)
            line.real += count;
}

void HiddenLines::RemoveShown(int real)
{
    if (Contains(real))
        throw std::logic_error("removing a hidden line as shown");
    // No two entries can collide: real is not hidden, so the entry at real + 1 finds its new place
    // free.
    for (Line& line : lines_)
        if (line.real > real)
            --line.real;
}

void HiddenLines::AddAll(const std::vector<int>& reals)
{
    // Merged into a separate vector, so a throw leaves lines_ as it was.
    std::vector<Line> merged;
    merged.reserve(lines_.size() + reals.size());
    auto it = lines_.begin();
    for (int real : reals) {
        while (it != lines_.end() && it->real < real)
            merged.push_back(*it++);
        if (it != lines_.end() && it->real == real)
            throw std::logic_error("line already hidden");
        // Catches unsorted input and repeats: for 4, 4 the second finds 4 already at the back.
        if (!merged.empty() && merged.back().real >= real)
            throw std::logic_error("lines out of order");
        merged.push_back(Line{real, 0});
    }
    merged.insert(merged.end(), it, lines_.end());
    lines_ = std::move(merged);
}

void HiddenLines::RemoveAll(const std::vector<int>& reals)
{
    // out never passes in, so compacting in place overwrites no entry still to be read.
    std::size_t out = 0;
    auto next = reals.begin();
    for (std::size_t in = 0; in < lines_.size(); ++in) {
        while (next != reals.end() && *next < lines_[in].real)
            throw std::logic_error("line not hidden");
        if (next != reals.end() && *next == lines_[in].real) {
            ++next;
            continue;
        }
        lines_[out++] = lines_[in];
    }
    // Whatever is left over matched no hidden line.
    if (next != reals.end())
        throw std::logic_error("line not hidden");
    lines_.resize(out);
}

void HiddenLines::RemoveShownLines(const std::vector<int>& reals)
{
    auto next = reals.begin();
    // Both lists use the numbering before the removal, so each entry is compared first and then
    // lowered. Hidden 3, 6, 9 with 1, 4, 5 removed become 2, 3, 6.
    int removed = 0;
    for (Line& line : lines_) {
        while (next != reals.end() && *next < line.real) {
            ++removed;
            ++next;
        }
        if (next != reals.end() && *next == line.real)
            throw std::logic_error("removing a hidden line as shown");
        line.real -= removed;
    }
}

void HiddenLines::MoveShown(int from, int to)
{
    if (Contains(from))
        throw std::logic_error("moving a hidden line as shown");
    for (Line& line : lines_) {
        // to is the index after the move. From 1 to 4, hidden 3, 4, 6 become 2, 3, 6; the place
        // freed at from absorbs the shift, keeping the order strict.
        if (from < to && line.real > from && line.real <= to)
            --line.real;
        else if (from > to && line.real >= to && line.real < from)
            ++line.real;
    }
}

std::vector<int> HiddenLines::ToReals(int display, int count) const
{
    std::vector<int> reals;
    // Clamped because a negative count would turn into a huge size.
    reals.reserve(std::size_t(std::max(count, 0)));
    if (count <= 0)
        return reals;
    int real = ToReal(display);
    auto it = Find(real);
    for (int k = 0; k < count; ++k) {
        reals.push_back(real);
        ++real;
        while (it != lines_.end() && it->real < real)
            ++it;
        // Steps over a whole run of adjacent hidden lines. With 2, 3 and 6 hidden, four lines from
        // display 1 give 1, 4, 5, 7.
        while (it != lines_.end() && it->real == real) {
            ++real;
            ++it;
        }
    }
    return reals;
}

std::vector<int> HiddenLines::Reals() const
{
    std::vector<int> reals;
    reals.reserve(lines_.size());
    for (const Line& line : lines_)
        reals.push_back(line.real);
    return reals;
}

void HiddenLines::checkConsistency() const
{
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].real < 0)
            throw std::logic_error("negative hidden index " + std::to_string(lines_[i].real));
        if (i > 0 && lines_[i - 1].real >= lines_[i].real)
            throw std::logic_error("hidden indexes out of order at " + std::to_string(lines_[i].real));
    }
}

}  // namespace zebgrid
