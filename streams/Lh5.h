// The -lh5- bit stream on plain byte buffers; CompressStream and ExpandStream wrap these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace quab::lh5 {

// Alphabets of the format, shared by both directions.
constexpr int NC = 510;  // literals 0..255, match lengths 3..256 as 256..509
constexpr int NP = 14;   // offset classes: bit length of the offset
constexpr int NT = 19;   // code-length alphabet

// Appends the -lh5- bit stream of data (no length prefix) to out.
void Encode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out);

// Receives the decoded bytes in order, a chunk of at most 64 KiB + 256 at a time.
using Sink = std::function<void(const std::uint8_t* bytes, std::size_t count)>;

// Hands exactly outSize decoded bytes to sink, as they are decoded: memory never depends on
// the announced size, and a sink may stop the decoding early by throwing. Raises ELh5Error on
// a bad code table, a symbol outside its alphabet, or a stream that ends before outSize
// bytes are decoded.
void Decode(const std::uint8_t* in, std::size_t inSize, std::uint64_t outSize, const Sink& sink);

// The same, appending to out.
inline void Decode(const std::uint8_t* in, std::size_t inSize, std::uint64_t outSize, std::vector<std::uint8_t>& out)
{
    Decode(in, inSize, outSize,
           [&out](const std::uint8_t* bytes, std::size_t count) { out.insert(out.end(), bytes, bytes + count); });
}

}  // namespace quab::lh5
