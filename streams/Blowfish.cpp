// Blowfish in ECB mode over memory streams, with the collection's own padding.
//
// Standard Blowfish (published tables, key setup and round function); what differs from the
// usual byte order is that each 8-byte block is read as two little-endian halves, which on
// this machine is a plain load. The context is process-wide as the routines take no handle.
#include "streams/QuabStreamRoutines.h"

#include "platform/rtl/Streams.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace quab {
namespace {

#include "streams/BlowfishTables.inc"

struct Context {
    TBlowfishTables t;
    int rounds = 16;
};

Context& context()
{
    static Context c = [] {
        Context fresh;
        fresh.t = BuiltInTables();
        return fresh;
    }();
    return c;
}

inline std::uint32_t F(const TBlowfishTables& t, std::uint32_t x)
{
    return ((t.S[0][x >> 24] + t.S[1][(x >> 16) & 0xFF]) ^ t.S[2][(x >> 8) & 0xFF]) + t.S[3][x & 0xFF];
}

// Two rounds per step, so no swap is needed inside the loop.
inline void encrypt(const TBlowfishTables& t, int rounds, std::uint32_t& l, std::uint32_t& r)
{
    std::uint32_t L = l, R = r;
    for (int i = 0; i < rounds; i += 2) {
        L ^= t.P[i];
        R ^= F(t, L);
        R ^= t.P[i + 1];
        L ^= F(t, R);
    }
    l = R ^ t.P[rounds + 1];
    r = L ^ t.P[rounds];
}

inline void decrypt(const TBlowfishTables& t, int rounds, std::uint32_t& l, std::uint32_t& r)
{
    std::uint32_t L = l, R = r;
    for (int i = rounds + 1; i > 1; i -= 2) {
        L ^= t.P[i];
        R ^= F(t, L);
        R ^= t.P[i - 1];
        L ^= F(t, R);
    }
    l = R ^ t.P[0];
    r = L ^ t.P[1];
}

inline std::uint32_t loadLE(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

inline void storeLE(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}

// Two independent blocks in lockstep: each round waits on its S-box lookups, so a second
// chain fills the gaps.
template <bool Encrypt>
inline void twoBlocks(const TBlowfishTables& t, int rounds, std::uint32_t& l0, std::uint32_t& r0, std::uint32_t& l1,
                      std::uint32_t& r1)
{
    std::uint32_t L0 = l0, R0 = r0, L1 = l1, R1 = r1;
    if constexpr (Encrypt) {
        for (int i = 0; i < rounds; i += 2) {
            L0 ^= t.P[i];
            L1 ^= t.P[i];
            R0 ^= F(t, L0) ^ t.P[i + 1];
            R1 ^= F(t, L1) ^ t.P[i + 1];
            L0 ^= F(t, R0);
            L1 ^= F(t, R1);
        }
        l0 = R0 ^ t.P[rounds + 1];
        r0 = L0 ^ t.P[rounds];
        l1 = R1 ^ t.P[rounds + 1];
        r1 = L1 ^ t.P[rounds];
    } else {
        for (int i = rounds + 1; i > 1; i -= 2) {
            L0 ^= t.P[i];
            L1 ^= t.P[i];
            R0 ^= F(t, L0) ^ t.P[i - 1];
            R1 ^= F(t, L1) ^ t.P[i - 1];
            L0 ^= F(t, R0);
            L1 ^= F(t, R1);
        }
        l0 = R0 ^ t.P[0];
        r0 = L0 ^ t.P[1];
        l1 = R1 ^ t.P[0];
        r1 = L1 ^ t.P[1];
    }
}

// The 16-round case is what every stream uses; a constant count lets the compiler unroll it.
template <bool Encrypt>
void cipherBuffer(void* buffer, std::size_t size)
{
    const Context& c = context();
    auto* p = static_cast<std::uint8_t*>(buffer);
    auto* end = p + (size & ~std::size_t{7});
    for (; end - p >= 16; p += 16) {
        std::uint32_t L0 = loadLE(p), R0 = loadLE(p + 4), L1 = loadLE(p + 8), R1 = loadLE(p + 12);
        if (c.rounds == 16)
            twoBlocks<Encrypt>(c.t, 16, L0, R0, L1, R1);
        else
            twoBlocks<Encrypt>(c.t, c.rounds, L0, R0, L1, R1);
        storeLE(p, L0);
        storeLE(p + 4, R0);
        storeLE(p + 8, L1);
        storeLE(p + 12, R1);
    }
    for (; p != end; p += 8) {
        std::uint32_t L = loadLE(p), R = loadLE(p + 4);
        if (c.rounds == 16) {
            if constexpr (Encrypt)
                encrypt(c.t, 16, L, R);
            else
                decrypt(c.t, 16, L, R);
        } else {
            if constexpr (Encrypt)
                encrypt(c.t, c.rounds, L, R);
            else
                decrypt(c.t, c.rounds, L, R);
        }
        storeLE(p, L);
        storeLE(p + 4, R);
    }
}

bool hasRepeatedWord(const std::uint32_t (&box)[256])
{
    std::array<std::uint32_t, 256> sorted;
    std::copy(std::begin(box), std::end(box), sorted.begin());
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

}  // namespace

const TBlowfishTables& BuiltInTables()
{
    static const TBlowfishTables tables = [] {
        TBlowfishTables t{};
        std::copy(std::begin(kInitialP), std::end(kInitialP), t.P);
        std::memcpy(t.S, kInitialS, sizeof t.S);
        return t;
    }();
    return tables;
}

void EncryptBlock(std::uint32_t& L, std::uint32_t& R) { encrypt(context().t, context().rounds, L, R); }

void DecryptBlock(std::uint32_t& L, std::uint32_t& R) { decrypt(context().t, context().rounds, L, R); }

bool InitCipher(const std::uint8_t* key, std::uint8_t keyLength, const TBlowfishTables* tables, int rounds)
{
    Context& c = context();
    c.t = tables ? *tables : BuiltInTables();
    const int r = rounds & 0xFF;
    c.rounds = (r < 2 || r > 32) ? 16 : r + (r & 1);
    // An empty key cannot be mixed in: refused rather than divided by.
    if (keyLength == 0)
        return false;

    for (int i = 0; i < (c.rounds + 2) * 4; ++i)
        c.t.P[i / 4] ^= std::uint32_t(key[i % keyLength]) << (8 * (3 - i % 4));

    std::uint32_t L = 0, R = 0;
    for (int i = 0; i < c.rounds + 2; i += 2) {
        encrypt(c.t, c.rounds, L, R);
        c.t.P[i] = L;
        c.t.P[i + 1] = R;
    }
    for (auto& box : c.t.S) {
        for (int i = 0; i < 256; i += 2) {
            encrypt(c.t, c.rounds, L, R);
            box[i] = L;
            box[i + 1] = R;
        }
    }
    for (const auto& box : c.t.S) {
        if (hasRepeatedWord(box))
            return false;
    }
    return true;
}

void ResetCipher()
{
    context().t = BuiltInTables();
    context().rounds = 16;
}

int CipherRounds() { return context().rounds; }

void EncryptBuffer(void* buffer, std::size_t size) { cipherBuffer<true>(buffer, size); }

void DecryptBuffer(void* buffer, std::size_t size) { cipherBuffer<false>(buffer, size); }

bool SetCipherKey(const std::string& key)
{
    // The key's length travels as one byte: a longer key keys with its first (length mod 256)
    // bytes, and one of 256, 512, ... bytes has none to give.
    if (key.size() % 256 == 0)
        return false;
    return InitCipher(reinterpret_cast<const std::uint8_t*>(key.data()), static_cast<std::uint8_t>(key.size()), nullptr,
                      16);
}

void AddPadding(TMemoryStream& stream)
{
    const auto size = static_cast<std::size_t>(stream.Size());
    const std::size_t n = 8 - (size + 1) % 8;
    std::uint8_t pad[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    pad[n] = static_cast<std::uint8_t>(n);
    stream.SetPosition(stream.Size());
    stream.WriteBuffer(pad, n + 1);
}

void EncryptStream(TMemoryStream& stream, const std::string& key)
{
    if (stream.Size() == 0 || !SetCipherKey(key))
        return;
    AddPadding(stream);
    EncryptBuffer(stream.Memory(), static_cast<std::size_t>(stream.Size()));
}

void DecryptStream(TMemoryStream& stream, const std::string& key)
{
    if (stream.Size() == 0 || !SetCipherKey(key))
        return;
    const auto size = static_cast<std::size_t>(stream.Size());
    if (size % 8 != 0)
        throw ECipherPadding("Enciphered data is not a whole number of blocks");
    DecryptBuffer(stream.Memory(), size);
    const std::uint8_t* tail = stream.Memory() + size;
    const std::size_t n = tail[-1];
    if (n < 1 || n > 8 || n + 1 > size)
        throw ECipherPadding("Bad padding");
    for (std::size_t i = 2; i <= n + 1; ++i) {
        if (tail[-static_cast<std::ptrdiff_t>(i)] != 0x01)
            throw ECipherPadding("Bad padding");
    }
    stream.SetSize(static_cast<std::int64_t>(size - n - 1));
}

}  // namespace quab
