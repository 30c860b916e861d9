// Display and real indexes over the sorted list of hidden lines.
#include "grid/ZebGridIndex.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace zebgrid {

std::vector<HiddenLines::Line>::const_iterator HiddenLines::Find(int real) const
{
    return std::lower_bound(lines_.begin(), lines_.end(), real,
                            [](const Line& line, int r) { return line.real < r; });
}

int HiddenLines::ToReal(int display) const
{
    int real = display;
    for (const Line& line : lines_) {
        if (line.real > real) break;
        ++real;
    }
    return real;
}

int HiddenLines::ToDisplay(int real) const { return real - int(Find(real) - lines_.begin()); }

bool HiddenLines::Contains(int real) const
{
    const auto it = Find(real);
    return it != lines_.end() && it->real == real;
}

void HiddenLines::Add(int real, int value)
{
    const auto it = Find(real);
    if (it != lines_.end() && it->real == real) throw std::logic_error("line already hidden");
    lines_.insert(it, Line{real, value});
}

int HiddenLines::Remove(int real)
{
    const auto it = Find(real);
    if (it == lines_.end() || it->real != real) throw std::logic_error("line not hidden");
    const int value = it->value;
    lines_.erase(it);
    return value;
}

int HiddenLines::Value(int real) const
{
    const auto it = Find(real);
    return it != lines_.end() && it->real == real ? it->value : 0;
}

void HiddenLines::InsertShown(int real, int count)
{
    for (Line& line : lines_)
        if (line.real >= real) line.real += count;
}

void HiddenLines::RemoveShown(int real)
{
    if (Contains(real)) throw std::logic_error("removing a hidden line as shown");
    for (Line& line : lines_)
        if (line.real > real) --line.real;
}

std::vector<int> HiddenLines::Reals() const
{
    std::vector<int> reals;
    reals.reserve(lines_.size());
    for (const Line& line : lines_) reals.push_back(line.real);
    return reals;
}

void HiddenLines::checkConsistency() const
{
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].real < 0) throw std::logic_error("negative hidden index " + std::to_string(lines_[i].real));
        if (i > 0 && lines_[i - 1].real >= lines_[i].real)
            throw std::logic_error("hidden indexes out of order at " + std::to_string(lines_[i].real));
    }
}

}  // namespace zebgrid
