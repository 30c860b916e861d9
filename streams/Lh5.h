// The -lh5- bit stream on plain byte buffers; CompressStream and ExpandStream wrap these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quab::lh5 {

// Appends the -lh5- bit stream of data (no length prefix) to out.
void Encode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out);

// Appends exactly outSize decoded bytes to out. Raises ELh5Error on a bad code table, a
// symbol outside its alphabet, or a stream that ends before outSize bytes are decoded.
void Decode(const std::uint8_t* in, std::size_t inSize, std::size_t outSize, std::vector<std::uint8_t>& out);

}  // namespace quab::lh5
