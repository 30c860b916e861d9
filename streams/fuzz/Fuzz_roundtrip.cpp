// Fuzz target: whatever the encoder writes, the decoder reads back to the same bytes.
// Inputs are stretched past two windows (copies of the input with a few bytes changed), so
// matches at the dictionary's edge, long chains and long repeats are reached from short inputs.
#include "streams/Lh5.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> input(data, data + size);
    if (size > 0 && data[0] & 1) {
        for (unsigned round = 1; input.size() < 20000; ++round) {
            for (std::size_t i = 0; i < size; ++i)
                input.push_back(i % 7 == round % 7 ? static_cast<std::uint8_t>(data[i] ^ round) : data[i]);
        }
    }
    std::vector<std::uint8_t> packed, out;
    quab::lh5::Encode(input.data(), input.size(), packed);
    quab::lh5::Decode(packed.data(), packed.size(), input.size(), out);
    if (out != input)
        std::abort();
    return 0;
}
