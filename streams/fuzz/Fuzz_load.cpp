// Fuzz target: TQuabStreams::LoadFromStream on any bytes; every failure must be ECorruptFile
// and leave the collection as it was.
#include "platform/rtl/Streams.h"
#include "streams/QuabStreamCol.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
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
