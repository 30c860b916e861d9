// Fuzz target: whatever the encoder writes, the decoder reads back to the same bytes.
#include "streams/Lh5.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> packed, out;
    quab::lh5::Encode(data, size, packed);
    quab::lh5::Decode(packed.data(), packed.size(), size, out);
    if (out.size() != size || (size && std::memcmp(out.data(), data, size) != 0))
        std::abort();
    return 0;
}
