// What the grid's bench programs share: wall time of a piece of work and the heap in use.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <malloc.h>

using namespace zebgrid;

namespace zebbench {

inline double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What the allocator holds, after handing back what it can.
inline std::size_t HeapInUse()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}

}  // namespace zebbench
