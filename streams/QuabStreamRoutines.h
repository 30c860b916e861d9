// The cipher and codec routines of the stream collection: Blowfish over whole memory
// streams, and the LHA -lh5- method behind a 4-byte length prefix.
//
// The cipher keeps one context per process (keying and enciphering run on one thread, one
// operation at a time). A block is read as two little-endian 32-bit halves: L from bytes 0-3,
// R from bytes 4-7. The codec keeps no state between calls.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace rtl {
class TStream;
class TMemoryStream;
}  // namespace rtl

namespace quab {

using rtl::TMemoryStream;
using rtl::TStream;

using rtl::Exception;
// Deciphered data whose padding is not the cipher's own.
RTL_DECLARE_EXCEPTION(ECipherPadding, Exception);
// A -lh5- stream that cannot be decoded.
RTL_DECLARE_EXCEPTION(ELh5Error, Exception);

// --- Blowfish -------------------------------------------------------------------------

// Tables laid out like the built-in ones: 34 P words, then the four S-boxes.
struct TBlowfishTables {
    std::uint32_t P[34];
    std::uint32_t S[4][256];
};

// The built-in tables: the published initial values (digits of pi); P[18..33] are zero.
const TBlowfishTables& BuiltInTables();

void EncryptBlock(std::uint32_t& L, std::uint32_t& R);
void DecryptBlock(std::uint32_t& L, std::uint32_t& R);

// Loads the context from tables (the built-in ones when null) and runs the key schedule.
// Rounds outside 2..32 run 16; an odd count is made even upwards. False when the key is
// refused: empty, or its schedule leaves two equal words in one S-box.
bool InitCipher(const std::uint8_t* key, std::uint8_t keyLength, const TBlowfishTables* tables, int rounds);
// Context := built-in tables, 16 rounds.
void ResetCipher();
// Rounds of the current context.
int CipherRounds();

// Enciphers / deciphers each whole 8-byte block in place; a tail of size mod 8 stays as it is.
void EncryptBuffer(void* buffer, std::size_t size);
void DecryptBuffer(void* buffer, std::size_t size);

// Keys the cipher with the key's first (length mod 256) bytes and 16 rounds; false for a key of
// 0, 256, 512, ... bytes, which leaves no byte, and for a weak key.
bool SetCipherKey(const std::string& key);

// Appends n bytes 0x01 and the byte n, n = 8 - ((size + 1) mod 8), so the size becomes a multiple of 8.
void AddPadding(TMemoryStream& stream);
// Pads and enciphers the whole stream; does nothing when it is empty or the key is refused.
void EncryptStream(TMemoryStream& stream, const std::string& key);
// Deciphers the whole stream and removes the padding; does nothing when it is empty or the key
// is refused. Raises ECipherPadding when the size is not a multiple of 8 or the padding is not
// n bytes 0x01 followed by n (1 to 8).
void DecryptStream(TMemoryStream& stream, const std::string& key);

// --- -lh5- ------------------------------------------------------------------------------

// Writes at Dest's position the signed 32-bit length of Source's rest (from its position to its
// end) and that rest in the -lh5- method. Raises rtl::EStreamError for more than 2^31-1 bytes.
void CompressStream(TMemoryStream& source, TMemoryStream& dest);
// Reads the length prefix and the -lh5- stream from Source's position and writes exactly that
// many bytes at Dest's position. Raises ELh5Error for a missing prefix, a bad code table, a
// symbol outside its alphabet, or input that ends before the announced bytes are decoded.
void ExpandStream(TMemoryStream& source, TMemoryStream& dest);
// The same, handing the bytes to `piece` as they are decoded (about 64 KiB at a time) instead
// of keeping them; `announced` hears the length prefix first. Either may stop the expansion by
// throwing. Lets a reader put the bytes where they belong, and refuse them by their first ones
// instead of after the whole announced length.
void ExpandStream(TMemoryStream& source, const std::function<void(std::int64_t length)>& announced,
                  const std::function<void(const std::uint8_t* bytes, std::size_t count)>& piece);

}  // namespace quab
