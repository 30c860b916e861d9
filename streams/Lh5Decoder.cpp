// The -lh5- decoder: table-driven Huffman decoding into chunks handed to a sink.
//
// Unlike a plain reference decoder it trusts nothing in the stream: a code table must form a
// complete prefix code, every count and run stays inside its alphabet, a single-symbol table
// names a symbol of its alphabet, and the stream may not end before the announced bytes are
// decoded. Each of these raises ELh5Error; nothing reads outside its buffers.
#include "streams/Lh5.h"

#include "streams/QuabStreamRoutines.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace quab::lh5 {
namespace {

constexpr int kCTableBits = 12;
constexpr int kPtTableBits = 8;
constexpr std::size_t kHistory = 8192;  // the farthest a match reaches back
constexpr std::size_t kChunk = 1 << 16;
constexpr std::size_t kSlack = 264;  // a match may run past the chunk, copied 8 bytes at a time

[[noreturn]] void fail(const char* what) { throw ELh5Error(what); }

class BitReader {
public:
    BitReader(const std::uint8_t* in, std::size_t size) : p_(in), end_(in + size) { Refill(); }

    // Keeps at least 57 bits in the buffer; past the input's end zero bytes are fed, and it is
    // an error once any of them is consumed.
    void Refill()
    {
        if (end_ - p_ >= 8) {
            std::uint64_t v;
            std::memcpy(&v, p_, 8);
            v = __builtin_bswap64(v);
            buf_ |= v >> count_;
            p_ += (63 - count_) >> 3;
            count_ |= 56;
            return;
        }
        while (count_ <= 56) {
            std::uint64_t byte = 0;
            if (p_ < end_)
                byte = *p_++;
            else
                ++zeroBytes_;
            buf_ |= byte << (56 - count_);
            count_ += 8;
        }
        CheckNotPastEnd();
    }

    void CheckNotPastEnd() const
    {
        if (zeroBytes_ * 8 > count_)
            fail("Compressed data ends early");
    }

    std::uint64_t Peek() const { return buf_; }
    void Skip(int n)
    {
        buf_ <<= n;
        count_ -= n;
    }
    // n up to 16; the caller has refilled.
    std::uint32_t Get(int n)
    {
        if (n == 0)
            return 0;
        const auto v = static_cast<std::uint32_t>(buf_ >> (64 - n));
        Skip(n);
        return v;
    }
    std::uint32_t Read(int n)
    {
        Refill();
        return Get(n);
    }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
    std::uint64_t buf_ = 0;
    int count_ = 0;
    int zeroBytes_ = 0;
};

// A Huffman decoding table: direct lookup by the next `bits` bits, and a small tree for the
// longer codes (nodes numbered from the alphabet size up, as entries of the table).
template <int Size, int Bits>
class DecodeTable {
public:
    std::uint8_t len[Size] = {};

    // Every code is the empty bit string for `symbol`.
    void SetSingle(int symbol)
    {
        std::fill(std::begin(len), std::end(len), 0);
        std::fill(std::begin(table_), std::end(table_), static_cast<std::uint16_t>(symbol));
    }

    void Build()
    {
        unsigned count[17] = {};
        for (int i = 0; i < Size; ++i)
            ++count[len[i]];
        std::uint32_t start[18];
        start[1] = 0;
        for (int l = 1; l <= 16; ++l)
            start[l + 1] = start[l] + (count[l] << (16 - l));
        // Full width, not 16 bits: an over-full code could otherwise wrap to look complete.
        if (start[17] != 1u << 16)
            fail("Bad code table");
        std::uint32_t weight[17];
        for (int l = 1; l <= Bits; ++l) {
            start[l] >>= 16 - Bits;
            weight[l] = 1u << (Bits - l);
        }
        for (int l = Bits + 1; l <= 16; ++l)
            weight[l] = 1u << (16 - l);
        const std::uint32_t firstLong = start[Bits + 1] >> (16 - Bits);
        std::fill(table_ + firstLong, table_ + (1u << Bits), static_cast<std::uint16_t>(0));
        int avail = Size;
        for (int sym = 0; sym < Size; ++sym) {
            const int l = len[sym];
            if (l == 0)
                continue;
            const std::uint32_t code = start[l];
            if (l <= Bits) {
                std::fill(table_ + code, table_ + code + weight[l], static_cast<std::uint16_t>(sym));
            } else {
                std::uint16_t* slot = &table_[code >> (16 - Bits)];
                std::uint32_t bit = 1u << (15 - Bits);
                for (int i = l - Bits; i > 0; --i) {
                    if (*slot == 0) {
                        if (avail >= 2 * Size)
                            fail("Bad code table");
                        left_[avail] = right_[avail] = 0;
                        *slot = static_cast<std::uint16_t>(avail++);
                    }
                    if (*slot < Size)
                        fail("Bad code table");
                    slot = (code & bit) ? &right_[*slot] : &left_[*slot];
                    bit >>= 1;
                }
                *slot = static_cast<std::uint16_t>(sym);
            }
            start[l] = code + weight[l];
        }
    }

    // Decodes one symbol from a refilled reader.
    int Decode(BitReader& in) const
    {
        const std::uint64_t b = in.Peek();
        int j = table_[b >> (64 - Bits)];
        if (j >= Size) {
            std::uint64_t mask = std::uint64_t{1} << (63 - Bits);
            do {
                j = (b & mask) ? right_[j] : left_[j];
                mask >>= 1;
            } while (j >= Size);
        }
        in.Skip(len[j]);
        return j;
    }

private:
    std::uint16_t table_[1u << Bits] = {};
    std::uint16_t left_[2 * Size] = {};
    std::uint16_t right_[2 * Size] = {};
};

class Decoder {
public:
    Decoder(const std::uint8_t* in, std::size_t size) : bits_(in, size) {}

    // Steps: decode into the chunk after the history; hand the chunk (only the announced
    // bytes) to the sink; keep the last 8 KiB as the history of the next chunk.
    void DecodeAll(std::uint64_t total, const Sink& sink)
    {
        // The history starts as zeros: that is what a match reaching before the output reads.
        std::vector<std::uint8_t> buffer(kHistory + kChunk + kSlack);
        std::uint8_t* o = buffer.data();
        std::size_t r = kHistory;
        std::uint64_t left = total;
        while (left > 0) {
            const std::size_t end = kHistory + static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, left));
            while (r < end) {
                bits_.Refill();
                if (blockCount_ == 0)
                    ReadBlockHeader();
                --blockCount_;
                const int c = cTable_.Decode(bits_);
                if (c < 256) {
                    o[r++] = static_cast<std::uint8_t>(c);
                    continue;
                }
                // A match may run past the chunk into the slack; what passes the announced
                // length is dropped below.
                const std::size_t length = static_cast<std::size_t>(c - 253);
                const int j = ptTable_.Decode(bits_);
                const std::size_t distance = (j == 0 ? 0 : (std::size_t{1} << (j - 1)) + bits_.Get(j - 1)) + 1;
                Copy(o + r, distance, length);
                r += length;
            }
            const std::size_t made = r - kHistory;
            const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(made, left));
            bits_.CheckNotPastEnd();
            sink(o + kHistory, n);
            left -= n;
            std::memmove(o, o + r - kHistory, kHistory);
            r = kHistory;
        }
    }

private:
    // The distance is at most the history's size, so the source is always inside the buffer.
    static void Copy(std::uint8_t* dst, std::size_t distance, std::size_t length)
    {
        const std::uint8_t* src = dst - distance;
        if (distance >= 8) {
            for (std::size_t i = 0; i < length; i += 8)
                std::memcpy(dst + i, src + i, 8);
        } else {
            for (std::size_t i = 0; i < length; ++i)
                dst[i] = src[i];
        }
    }

    void ReadBlockHeader()
    {
        blockCount_ = static_cast<std::uint16_t>(bits_.Read(16));
        ReadSmallLengths(NT, 5, 3, tTable_);
        ReadLiteralLengths();
        ReadSmallLengths(NP, 4, -1, ptTable_);
        bits_.Refill();
    }

    template <class Table>
    void ReadSmallLengths(int size, int width, int special, Table& table)
    {
        const int n = static_cast<int>(bits_.Read(width));
        if (n == 0) {
            const int c = static_cast<int>(bits_.Read(width));
            if (c >= size)
                fail("Symbol outside its alphabet");
            table.SetSingle(c);
            return;
        }
        if (n > size)
            fail("Code table count too large");
        int i = 0;
        while (i < n) {
            bits_.Refill();
            int c = static_cast<int>(bits_.Peek() >> 61);
            if (c == 7) {
                std::uint64_t mask = std::uint64_t{1} << 60;
                while (bits_.Peek() & mask) {
                    ++c;
                    mask >>= 1;
                    if (c > 16)
                        fail("Code length too large");
                }
            }
            bits_.Skip(c < 7 ? 3 : c - 3);
            table.len[i++] = static_cast<std::uint8_t>(c);
            if (i == special) {
                int skip = static_cast<int>(bits_.Read(2));
                if (i + skip > size)
                    fail("Code table count too large");
                while (skip-- > 0)
                    table.len[i++] = 0;
            }
        }
        while (i < size)
            table.len[i++] = 0;
        table.Build();
    }

    void ReadLiteralLengths()
    {
        const int n = static_cast<int>(bits_.Read(9));
        if (n == 0) {
            const int c = static_cast<int>(bits_.Read(9));
            if (c >= NC)
                fail("Symbol outside its alphabet");
            cTable_.SetSingle(c);
            return;
        }
        if (n > NC)
            fail("Code table count too large");
        int i = 0;
        while (i < n) {
            bits_.Refill();
            const int c = tTable_.Decode(bits_);
            if (c <= 2) {
                int run = c == 0   ? 1
                          : c == 1 ? static_cast<int>(bits_.Get(4)) + 3
                                   : static_cast<int>(bits_.Get(9)) + 20;
                // A run may pass the count (the lengths there are zero anyway), never the alphabet.
                if (i + run > NC)
                    fail("Code length run too long");
                while (run-- > 0)
                    cTable_.len[i++] = 0;
            } else {
                cTable_.len[i++] = static_cast<std::uint8_t>(c - 2);
            }
        }
        while (i < NC)
            cTable_.len[i++] = 0;
        cTable_.Build();
    }

    BitReader bits_;
    std::uint16_t blockCount_ = 0;
    DecodeTable<NC, kCTableBits> cTable_;
    DecodeTable<NT, kPtTableBits> tTable_;
    DecodeTable<NP, kPtTableBits> ptTable_;
};

}  // namespace

void Decode(const std::uint8_t* in, std::size_t inSize, std::uint64_t outSize, const Sink& sink)
{
    if (outSize == 0)
        return;
    auto decoder = std::make_unique<Decoder>(in, inSize);
    decoder->DecodeAll(outSize, sink);
}

}  // namespace quab::lh5
