// An allocator for big arrays that are filled once, such as a list of 100 000 names.
//
// Fresh memory costs a page fault per 4 KiB the first time it is touched, and on some virtual
// machines a fault takes over 10 microseconds: filling 4 MB took 15 ms. A block of 256 KiB or
// more is therefore aligned to 2 MiB and advised for huge pages, so it faults once per 2 MiB where
// the system has them on (elsewhere the advice is ignored). Smaller blocks come from operator new.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>
#include <vector>

namespace rtl {

template <class T>
class LargeAllocator {
public:
    using value_type = T;

    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U>&) noexcept
    {}

    // Whole huge pages within what an object may span: a count above it would wrap when rounded up.
    static constexpr std::size_t max_size() noexcept
    {
        return std::size_t(PTRDIFF_MAX) / kHugePage * kHugePage / sizeof(T);
    }

    T* allocate(std::size_t n)
    {
        if (n > max_size())
            throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kLarge)
            return static_cast<T*>(::operator new(bytes));
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* block = std::aligned_alloc(kHugePage, rounded);
        if (!block)
            throw std::bad_alloc();
        ::madvise(block, rounded, MADV_HUGEPAGE);  // advice only: its failure changes nothing
        return static_cast<T*>(block);
    }

    void deallocate(T* block, std::size_t n) noexcept
    {
        if (n * sizeof(T) < kLarge)
            ::operator delete(block);
        else
            std::free(block);
    }

    friend bool operator==(const LargeAllocator&, const LargeAllocator&) { return true; }

private:
    static constexpr std::size_t kLarge = std::size_t{256} << 10;
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;
};

template <class T>
using LargeVector = std::vector<T, LargeAllocator<T>>;

}  // namespace rtl
