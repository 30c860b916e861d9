// Alias names side by side in one block of text, read-only once filled.
//
// The engine hands its names out in one of these, shared: a list of 100 000 aliases costs one
// block and an end offset per name, where a string per name would take three times the memory,
// and fresh memory is slow to touch the first time.
#pragma once

#include "platform/rtl/LargeAllocator.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dbengine {

class AliasNames {
public:
    // Room for `names` names of `bytes` bytes in all; memory that is reserved but not used is
    // never touched.
    void Reserve(std::size_t names, std::size_t bytes)
    {
        ends_.reserve(names);
        bytes_.reserve(bytes);
    }
    void Add(std::string_view name)
    {
        bytes_.insert(bytes_.end(), name.begin(), name.end());
        ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    }

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t i) const
    {
        const std::uint32_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(bytes_.data() + begin, ends_[i] - begin);
    }

    bool operator==(const AliasNames& other) const { return ends_ == other.ends_ && bytes_ == other.bytes_; }

private:
    rtl::LargeVector<char> bytes_;
    rtl::LargeVector<std::uint32_t> ends_;  // names are at most a few MB in all
};

}  // namespace dbengine
