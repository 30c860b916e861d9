// CompressStream and ExpandStream: the -lh5- method on memory streams, behind a signed
// 32-bit little-endian length prefix.
#include "streams/QuabStreamRoutines.h"

#include "streams/Lh5.h"
#include "platform/rtl/Streams.h"

#include <limits>

namespace quab {

// Wraps the encoder and decoder for memory streams, working from the source's current position to
// its end. CompressStream builds prefix and blocks in a separate vector and writes them to dest in
// one call, so dest is untouched if encoding throws. ExpandStream reads the prefix back and passes
// decoded pieces to a callback, which in the two-stream form writes to dest.
void CompressStream(TMemoryStream& source, TMemoryStream& dest)
{
    // The position may lie beyond the end; clamping makes the length 0 instead of negative.
    const std::int64_t start = std::min(source.Position(), source.Size());
    const std::int64_t length = source.Size() - start;
    if (length > std::numeric_limits<std::int32_t>::max())
        throw rtl::EStreamError("Stream too large to compress");
    std::vector<std::uint8_t> out;
    const auto n = static_cast<std::uint32_t>(length);
    out.push_back(static_cast<std::uint8_t>(n));
    out.push_back(static_cast<std::uint8_t>(n >> 8));
    out.push_back(static_cast<std::uint8_t>(n >> 16));
    out.push_back(static_cast<std::uint8_t>(n >> 24));
    lh5::Encode(source.Memory() + start, static_cast<std::size_t>(length), out);
    source.SetPosition(source.Size());
    dest.WriteBuffer(out.data(), out.size());
}

// The streams must be distinct, as dest may reallocate while source's memory is being decoded.
void ExpandStream(TMemoryStream& source, TMemoryStream& dest)
{
    // Straight into Dest: its memory grows with what the stream proves, never ahead of it.
    ExpandStream(
        source, [](std::int64_t) {},
        [&dest](const std::uint8_t* bytes, std::size_t count) { dest.WriteBuffer(bytes, count); });
}

void ExpandStream(TMemoryStream& source, const std::function<void(std::int64_t length)>& announced,
                  const std::function<void(const std::uint8_t* bytes, std::size_t count)>& piece)
{
    const std::int64_t start = std::min(source.Position(), source.Size());
    const std::int64_t available = source.Size() - start;
    if (available < 4)
        throw ELh5Error("Compressed data has no length");
    const std::uint8_t* p = source.Memory() + start;
    const auto length = static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                                  std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
    // Moved before decoding, so the source counts as consumed even if Decode throws.
    source.SetPosition(source.Size());
    // Neither callback runs for an empty stream.
    if (length <= 0)
        return;
    announced(length);
    lh5::Decode(p + 4, static_cast<std::size_t>(available - 4), static_cast<std::uint64_t>(length), piece);
}

}  // namespace quab
