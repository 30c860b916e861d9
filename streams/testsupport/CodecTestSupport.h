// Test inputs for the codec: text, random bytes, periodic data and a mix with long repeats.
#pragma once

#include "platform/rtl/Streams.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace testdata {

inline std::vector<std::uint8_t> text(std::size_t size)
{
    static const char* words[] = {"Blowfish ",      "stream ", "Ärger ", "collection ", "the ", "and ",
                                  "compressed\r\n", "key ",    "naïve ", "window ",     "of ",  "€ "};
    std::mt19937 rng(42);
    std::vector<std::uint8_t> out;
    while (out.size() < size) {
        const std::string w = words[rng() % 12];
        out.insert(out.end(), w.begin(), w.end());
    }
    out.resize(size);
    return out;
}

inline std::vector<std::uint8_t> random(std::size_t size, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> out(size);
    for (auto& b : out)
        b = static_cast<std::uint8_t>(rng());
    return out;
}

inline std::vector<std::uint8_t> periodic(std::size_t size, std::size_t period)
{
    std::vector<std::uint8_t> unit = random(period, 9);
    std::vector<std::uint8_t> out(size);
    for (std::size_t i = 0; i < size; ++i)
        out[i] = unit[i % period];
    return out;
}

// Pieces of a small alphabet, runs of one byte (some past 256) and copies of earlier pieces.
inline std::vector<std::uint8_t> mixed(std::size_t size, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> out;
    while (out.size() < size) {
        const unsigned kind = rng() % 4;
        const std::size_t n = 1 + rng() % (kind == 1 ? 600 : 80);
        if (kind == 0) {
            for (std::size_t i = 0; i < n; ++i)
                out.push_back(static_cast<std::uint8_t>('a' + rng() % 3));
        } else if (kind == 1) {
            out.insert(out.end(), n, static_cast<std::uint8_t>(rng() % 4));
        } else if (kind == 2 && out.size() > 10) {
            const std::size_t back = 1 + rng() % std::min<std::size_t>(out.size(), 9000);
            const std::size_t from = out.size() - back;
            for (std::size_t i = 0; i < n; ++i)
                out.push_back(out[from + i]);
        } else {
            for (std::size_t i = 0; i < n; ++i)
                out.push_back(static_cast<std::uint8_t>(rng()));
        }
    }
    out.resize(size);
    return out;
}

// Writes bit fields most significant bit first, for hand-made streams.
class Bits {
public:
    Bits& put(int n, std::uint64_t v)
    {
        for (int i = n - 1; i >= 0; --i) {
            if (used_ % 8 == 0)
                bytes_.push_back(0);
            if ((v >> i) & 1)
                bytes_.back() |= static_cast<std::uint8_t>(0x80 >> (used_ % 8));
            ++used_;
        }
        return *this;
    }
    // With a length prefix announcing `length` bytes.
    std::vector<std::uint8_t> stream(std::uint32_t length) const
    {
        std::vector<std::uint8_t> out = {std::uint8_t(length), std::uint8_t(length >> 8), std::uint8_t(length >> 16),
                                         std::uint8_t(length >> 24)};
        out.insert(out.end(), bytes_.begin(), bytes_.end());
        return out;
    }

private:
    std::vector<std::uint8_t> bytes_;
    int used_ = 0;
};

// A valid -lh5- stream announcing `length` zero bytes in about 7 bytes per 16 MiB: every block
// codes 65535 matches of 256 at distance 1 with single-symbol tables, whose codes take no bits.
inline std::vector<std::uint8_t> zeroBomb(std::uint32_t length)
{
    constexpr std::uint64_t kPerBlock = 65535 * 256;
    Bits b;
    for (std::uint64_t made = 0; made < length; made += kPerBlock)
        b.put(16, 65535).put(5, 0).put(5, 0).put(9, 0).put(9, 253 + 256).put(4, 0).put(4, 0);
    return b.stream(length);
}

inline rtl::TMemoryStream streamOf(const std::vector<std::uint8_t>& bytes)
{
    rtl::TMemoryStream s;
    s.WriteBuffer(bytes.data(), bytes.size());
    return s;
}

inline rtl::TMemoryStream streamOf(const std::string& text)
{
    return streamOf(std::vector<std::uint8_t>(text.begin(), text.end()));
}

inline std::string bytesOf(const rtl::TMemoryStream& s)
{
    return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

}  // namespace testdata
