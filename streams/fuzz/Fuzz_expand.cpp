// Fuzz target: the -lh5- decoder on any bytes (length prefix included).
#include "streams/MemoryStream.h"
#include "streams/QuabStreamRoutines.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Huge announced lengths only measure memory, not the decoder.
    if (size >= 4) {
        std::int32_t length;
        std::memcpy(&length, data, 4);
        if (length > (1 << 22))
            return 0;
    }
    quab::TMemoryStream source, dest;
    source.WriteBuffer(data, size);
    source.SetPosition(0);
    try {
        quab::ExpandStream(source, dest);
    } catch (const quab::ELh5Error&) {
    }
    return 0;
}
