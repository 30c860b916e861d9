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
