// Fuzz target: the -lh5- decoder on any bytes, whatever length they announce. The output is
// counted, not kept: the decoder's own memory must not depend on the announcement, and it
// must hand over exactly the announced bytes or fail.
#include "streams/Lh5.h"
#include "streams/QuabStreamRoutines.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    std::int32_t length;
    std::memcpy(&length, data, 4);
    if (length <= 0)
        return 0;
    std::uint64_t received = 0;
    try {
        quab::lh5::Decode(data + 4, size - 4, static_cast<std::uint64_t>(length),
                          [&](const std::uint8_t*, std::size_t count) {
                              if (count == 0 || count > (1u << 16) + 256)
                                  std::abort();
                              received += count;
                          });
    } catch (const quab::ELh5Error&) {
        return 0;
    }
    if (received != static_cast<std::uint64_t>(length))
        std::abort();
    return 0;
}
