// Fuzz target: TQuabStreams::LoadFromStream on any bytes; every failure must be ECorruptFile
// and leave the collection as it was.
#include "streams/MemoryStream.h"
#include "streams/QuabStreamCol.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A compressed plain file announcing a huge body only measures memory.
    if (size >= 6 && data[0] == '&' && data[1] != '*') {
        std::int32_t length;
        std::memcpy(&length, data + 2, 4);
        if (length > (1 << 22))
            return 0;
    }
    quab::TQuabStreams q;
    q.SetKey("KLOT");
    quab::TMemoryStream keep;
    keep.WriteBuffer("kept", 4);
    q.AddStream("before", &keep);
    int corrupt = 0;
    q.OnCorrupt = [&](quab::TQuabStreams*) { ++corrupt; };
    quab::TMemoryStream file;
    file.WriteBuffer(data, size);
    try {
        q.LoadFromStream(file);
    } catch (const quab::ECorruptFile&) {
        quab::TMemoryStream out;
        q.GetStream("before", out);
        if (corrupt != 1 || out.Size() != 4 || q.Key() != "KLOT")
            std::abort();
        return 0;
    }
    // A load that succeeded can be saved again.
    quab::TMemoryStream again;
    q.SaveToStream(again);
    return 0;
}
