// The allocator of big arrays filled once.
#include "platform/rtl/LargeAllocator.h"

#include <cstdint>
#include <gtest/gtest.h>

using rtl::LargeVector;

// Blocks of 256 KiB or more start on a huge page; a vector that grows across that size and
// shrinks back gives each block back the way it got it (the sanitizer build checks the pairs).
TEST(LargeAllocator, BigBlocksStartOnAHugePageAndAllComeBack)
{
    LargeVector<std::uint32_t> numbers;
    for (std::uint32_t i = 0; i < 300000; ++i)
        numbers.push_back(i);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(numbers.data()) % (std::uintptr_t{2} << 20), 0u);
    EXPECT_EQ(numbers[299999], 299999u);
    LargeVector<std::uint32_t> copy = numbers;
    EXPECT_EQ(copy, numbers);
    numbers.resize(10);
    numbers.shrink_to_fit();
    EXPECT_EQ(numbers.back(), 9u);
    LargeVector<char> small(100, 'x');
    EXPECT_EQ(small.size(), 100u);
}

// A count is refused before its size, rounded up to whole huge pages, could pass what an object
// may span (or wrap to a small block); the largest count accepted still rounds up within it.
template <class T>
void ExpectLimits()
{
    rtl::LargeAllocator<T> allocator;
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    const std::size_t largest = allocator.max_size();
    const std::size_t bytes = largest * sizeof(T);
    EXPECT_LE((bytes + kHugePage - 1) / kHugePage * kHugePage, std::size_t(PTRDIFF_MAX));
    EXPECT_GT(bytes + sizeof(T), std::size_t(PTRDIFF_MAX) / kHugePage * kHugePage);
    for (std::size_t n : {largest + 1, std::size_t(-1) / sizeof(T), std::size_t(-1)})
        EXPECT_THROW((void)allocator.allocate(n), std::bad_array_new_length) << n;
    EXPECT_LE(LargeVector<T>().max_size(), largest);
}

struct ThreeBytes {
    char bytes[3];
};

TEST(LargeAllocator, CountsBeyondTheLargestWholeHugePageBlockAreRefused)
{
    ExpectLimits<char>();
    ExpectLimits<ThreeBytes>();
    ExpectLimits<std::uint64_t>();
}
