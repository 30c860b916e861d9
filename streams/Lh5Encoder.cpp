// The -lh5- encoder: one-step lazy matching over the match finder, codes queued per block,
// each block sent with Huffman codes fitted to its own statistics.
#include "streams/Lh5.h"

#include "streams/Lh5MatchFinder.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace quab::lh5 {
namespace {

// Turns a byte buffer into bit-packed blocks appended to the caller's vector. CompressAll asks a
// MatchFinder for matches and passes literals and matches to QueueCode, which stores them in a
// byte queue and counts symbol frequencies. When the queue is nearly full, and once more at the
// end of the input, FlushBlock builds codes from those counts, writes their tables and replays the
// queue through BitWriter. The code for code lengths and the code for positions share one pair of
// arrays, so the first must be written out before the second is built.
constexpr int CBIT = 9, PBIT = 4, TBIT = 5;
constexpr int kQueueSize = 16384;
// A group is one flag byte plus eight codes of at most three bytes, 25 bytes in all. The limit is
// tested only when a group opens, so one opened at 16359 ends at 16384, exactly the queue's size.
constexpr int kQueueFlushAt = kQueueSize - 24;

// Builds a length-limited Huffman code exactly as the LHA reference encoders do, so that
// equal input gives equal blocks.
class Huffman {
public:
    // Fills len and code for n symbols from freq[0..n-1]; returns the root: a symbol when fewer
    // than two symbols occur (its code is then empty), else an internal node (>= n).
    int Build(int n, const std::uint32_t* freqIn, std::uint8_t* len, std::uint16_t* code)
    {
        n_ = n;
        std::copy(freqIn, freqIn + n, freq_);
        int size = 0;
        // With no symbol in use, the early return below reads this entry and yields symbol 0.
        heap_[1] = 0;
        for (int i = 0; i < n; ++i) {
            len[i] = 0;
            if (freq_[i])
                heap_[++size] = static_cast<std::uint16_t>(i);
        }
        if (size < 2) {
            // The lone symbol keeps length 0, and its code must be 0 too: Put ORs the value in
            // even when asked for zero bits.
            code[heap_[1]] = 0;
            return heap_[1];
        }
        heapSize_ = size;
        for (int i = heapSize_ / 2; i >= 1; --i)
            SiftDown(i);
        int leaves = 0;
        int avail = n;
        int k;
        do {
            // Each round removes the two lightest nodes and puts their parent in the second one's
            // place, so the heap shrinks by one. Leaves enter order_ as they leave the heap,
            // rarest first.
            const int i = heap_[1];
            if (i < n)
                order_[leaves++] = static_cast<std::uint16_t>(i);
            heap_[1] = heap_[heapSize_--];
            SiftDown(1);
            const int j = heap_[1];
            if (j < n)
                order_[leaves++] = static_cast<std::uint16_t>(j);
            k = avail++;
            freq_[k] = freq_[i] + freq_[j];
            heap_[1] = static_cast<std::uint16_t>(k);
            SiftDown(1);
            left_[k] = static_cast<std::uint16_t>(i);
            right_[k] = static_cast<std::uint16_t>(j);
        } while (heapSize_ > 1);

        std::uint16_t count[17] = {};
        CountCodeLengths(k, 0, count);
        LimitCodeLengths(count);
        // The limit may have changed how many leaves each length has, so lengths are dealt out
        // afresh: the longest go to the front of order_, where the rarest symbols are.
        int o = 0;
        for (int l = 16; l > 0; --l) {
            for (int c = count[l]; c > 0; --c)
                len[order_[o++]] = static_cast<std::uint8_t>(l);
        }
        AssignCodes(n, len, code, count);
        return k;
    }

    // For the root of the latest Build this is the sum of all n frequencies.
    std::uint32_t Frequency(int node) const { return freq_[node]; }

private:
    // Restores the min-heap below i in the 1-based heap_. The moved node is held in k and stored
    // once, at its final place; on equal frequencies it stays above its child.
    void SiftDown(int i)
    {
        const int k = heap_[i];
        int j;
        while ((j = 2 * i) <= heapSize_) {
            if (j < heapSize_ && freq_[heap_[j]] > freq_[heap_[j + 1]])
                ++j;
            if (freq_[k] <= freq_[heap_[j]])
                break;
            heap_[i] = heap_[j];
            i = j;
        }
        heap_[i] = static_cast<std::uint16_t>(k);
    }

    // Leaves deeper than 16 are counted as 16, which can overfill the code; LimitCodeLengths then
    // repairs the counts.
    void CountCodeLengths(int node, int depth, std::uint16_t* count) const
    {
        if (node < n_) {
            ++count[std::min(depth, 16)];
            return;
        }
        CountCodeLengths(left_[node], depth + 1, count);
        CountCodeLengths(right_[node], depth + 1, count);
    }

    // Moves leaves deeper than 16 up, keeping the code complete (sum of 2^-len = 1).
    static void LimitCodeLengths(std::uint16_t* count)
    {
        // A complete code adds up to 65536, which wraps to 0 in 16 bits, so what remains is just
        // the excess.
        std::uint16_t sum = 0;
        for (int d = 16; d > 0; --d)
            sum = static_cast<std::uint16_t>(sum + (count[d] << (16 - d)));
        while (sum != 0) {
            // Each pass keeps the number of leaves and lowers the sum by one: a leaf at 16 goes,
            // and the deepest shorter one becomes two, one level down. With d = 14, weights 1 + 4
            // become 2 + 2.
            --count[16];
            for (int d = 15; d > 0; --d) {
                if (count[d] != 0) {
                    --count[d];
                    count[d + 1] = static_cast<std::uint16_t>(count[d + 1] + 2);
                    break;
                }
            }
            --sum;
        }
    }

    // Gives codes of equal length consecutive values in symbol order, so the lengths alone are
    // enough to rebuild them. Lengths 1, 2, 2 give start[2] = (0 + 1) << 1 = 2 and the codes 0,
    // 10, 11.
    static void AssignCodes(int n, const std::uint8_t* len, std::uint16_t* code, const std::uint16_t* count)
    {
        std::uint16_t start[18];
        start[1] = 0;
        for (int d = 1; d <= 16; ++d)
            start[d + 1] = static_cast<std::uint16_t>((start[d] + count[d]) << 1);
        for (int i = 0; i < n; ++i)
            code[i] = start[len[i]]++;
    }

    int n_ = 0;
    int heapSize_ = 0;
    // Symbols and merged nodes share one index range: leaves are 0 to n - 1, parents start at n,
    // and n leaves need n - 1 parents.
    std::uint32_t freq_[2 * NC - 1];
    std::uint16_t heap_[NC + 1];
    std::uint16_t left_[2 * NC - 1];
    std::uint16_t right_[2 * NC - 1];
    std::uint16_t order_[NC];
};

// Packs bits, most significant first. Put stores through p_ without a bounds check, so callers
// must Reserve enough beforehand.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    // Room for at least `bytes` more bytes without a check per write.
    void Reserve(std::size_t bytes)
    {
        // resize may move the buffer, so p_ is turned into an offset first and rebuilt afterwards.
        const std::size_t used = static_cast<std::size_t>(p_ - base());
        if (out_.size() - used < bytes + 8) {
            out_.resize(std::max(out_.size() * 2, used + bytes + 8));
        }
        p_ = base() + used;
    }

    // v must fit in n bits, as it is ORed in unmasked. Fewer than 32 bits wait between calls, so
    // up to 32 more fit in acc_; bits already sent stay above the pending ones until the cast cuts
    // them off.
    void Put(int n, std::uint32_t v)
    {
        acc_ = (acc_ << n) | v;
        bits_ += n;
        if (bits_ >= 32) {
            bits_ -= 32;
            const auto w = static_cast<std::uint32_t>(acc_ >> bits_);
            p_[0] = static_cast<std::uint8_t>(w >> 24);
            p_[1] = static_cast<std::uint8_t>(w >> 16);
            p_[2] = static_cast<std::uint8_t>(w >> 8);
            p_[3] = static_cast<std::uint8_t>(w);
            p_ += 4;
        }
    }

    // Completes the last byte with zero bits and trims the output to what was written.
    void Finish()
    {
        Reserve(16);
        // With 3 bits pending this makes 10: one byte goes out and 2 padding bits are dropped.
        // With none pending, no byte is added.
        Put(7, 0);
        while (bits_ >= 8) {
            bits_ -= 8;
            *p_++ = static_cast<std::uint8_t>(acc_ >> bits_);
        }
        out_.resize(static_cast<std::size_t>(p_ - out_.data()));
    }

    // Writing begins behind whatever out already holds, such as the length prefix from
    // CompressStream.
    void Start()
    {
        start_ = out_.size();
        out_.resize(start_ + 4096);
        p_ = out_.data() + start_;
    }

private:
    std::uint8_t* base() { return out_.data(); }

    std::vector<std::uint8_t>& out_;
    std::size_t start_ = 0;
    std::uint8_t* p_ = nullptr;
    std::uint64_t acc_ = 0;
    int bits_ = 0;
};

class Encoder {
public:
    explicit Encoder(std::vector<std::uint8_t>& out) : bits_(out) { bits_.Start(); }

    void CompressAll(const std::uint8_t* data, std::size_t size)
    {
        MatchFinder finder(data, size);
        int m = static_cast<int>(std::min<std::int64_t>(finder.MatchLength(), finder.Remaining()));
        while (finder.Remaining() > 0) {
            const int m0 = m;
            const int offset0 = finder.MatchOffset();
            finder.AdvancePosition();
            m = static_cast<int>(std::min<std::int64_t>(finder.MatchLength(), finder.Remaining()));
            // The earlier match wins unless the one starting a byte later is longer; a tie keeps
            // the earlier. Otherwise one literal goes out and the later match is judged in the
            // next round.
            if (m > m0 || m0 < kThreshold) {
                QueueCode(finder.PreviousByte(), 0);
            } else {
                // MatchOffset was taken at the previous position: distance - 1 from there.
                QueueCode(m0 + (256 - kThreshold), offset0);
                // One step into the match is already done, and the last is the searching advance
                // below. For m0 = 3 that is 1 + 1 skipped + 1.
                for (int i = 1; i < m0 - 1; ++i)
                    finder.SkipPosition();
                if (m0 > 1) {
                    finder.AdvancePosition();
                    m = static_cast<int>(std::min<std::int64_t>(finder.MatchLength(), finder.Remaining()));
                }
            }
        }
        FlushBlock();
        bits_.Finish();
    }

private:
    // c is a literal byte or a match code, from 256 for length 3 to 509 for length 256; offset
    // counts only for matches.
    void QueueCode(int c, int offset)
    {
        if ((mask_ >>= 1) == 0) {
            mask_ = 0x80;
            // Flushing between groups lets every block start with a flag byte. It comes before c
            // is counted, so c's frequency falls in the block that sends it.
            if (queued_ >= kQueueFlushAt) {
                FlushBlock();
                queued_ = 0;
            }
            flagAt_ = queued_++;
            queue_[flagAt_] = 0;
        }
        queue_[queued_++] = static_cast<std::uint8_t>(c);
        ++cFreq_[c];
        if (c >= 256) {
            queue_[flagAt_] |= mask_;
            queue_[queued_++] = static_cast<std::uint8_t>(offset >> 8);
            queue_[queued_++] = static_cast<std::uint8_t>(offset);
            ++pFreq_[bitLength(offset)];
        }
    }

    // Zero is handled apart because __builtin_clz(0) is undefined. Offsets 0, 1, 2-3 and 4-7 give
    // 0, 1, 2 and 3; 8190 gives 13.
    static int bitLength(unsigned v) { return v == 0 ? 0 : 32 - __builtin_clz(v); }

    // Clears the frequencies but leaves queued_ to the caller. Empty input still produces one
    // block, 52 zero bits long.
    void FlushBlock()
    {
        // Worst case: every queued byte costs two output bytes, plus the tables.
        bits_.Reserve(2 * static_cast<std::size_t>(queued_) + 2048);
        int root = huffman_.Build(NC, cFreq_, cLen_, cCode_);
        // The root's frequency is the total of all codes; a lone symbol's own count is the total
        // otherwise.
        const std::uint32_t codes = root >= NC ? huffman_.Frequency(root) : cFreq_[root];
        bits_.Put(16, codes);
        if (root >= NC) {
            CountLengthSymbols();
            root = huffman_.Build(NT, tFreq_, ptLen_, ptCode_);
            if (root >= NT) {
                WriteSmallLengths(NT, TBIT, 3);
            } else {
                bits_.Put(TBIT, 0);
                bits_.Put(TBIT, static_cast<std::uint32_t>(root));
            }
            // Must come before the position code is built, which overwrites ptLen_ and ptCode_.
            WriteLiteralLengths();
        } else {
            bits_.Put(TBIT, 0);
            bits_.Put(TBIT, 0);
            bits_.Put(CBIT, 0);
            bits_.Put(CBIT, static_cast<std::uint32_t>(root));
        }
        root = huffman_.Build(NP, pFreq_, ptLen_, ptCode_);
        if (root >= NP) {
            WriteSmallLengths(NP, PBIT, -1);
        } else {
            bits_.Put(PBIT, 0);
            bits_.Put(PBIT, static_cast<std::uint32_t>(root));
        }

        int at = 0;
        unsigned flags = 0;
        for (std::uint32_t i = 0; i < codes; ++i) {
            if (i % 8 == 0)
                flags = queue_[at++];
            else
                flags <<= 1;
            if (flags & 0x80) {
                const int c = queue_[at++] + 256;
                bits_.Put(cLen_[c], cCode_[c]);
                const unsigned offset = unsigned(queue_[at]) << 8 | queue_[at + 1];
                at += 2;
                const int j = bitLength(offset);
                bits_.Put(ptLen_[j], ptCode_[j]);
                // The top bit is implied by j. Offset 5 (binary 101) has j = 3 and sends the low
                // bits 01; offsets 0 and 1 need no extra bits.
                if (j > 1)
                    bits_.Put(j - 1, offset & ((1u << (j - 1)) - 1));
            } else {
                const int c = queue_[at++];
                bits_.Put(cLen_[c], cCode_[c]);
            }
        }
        std::fill(std::begin(cFreq_), std::end(cFreq_), 0);
        std::fill(std::begin(pFreq_), std::end(pFreq_), 0);
    }

    int LiteralLengthCount() const
    {
        int n = NC;
        while (n > 0 && cLen_[n - 1] == 0)
            --n;
        return n;
    }

    // Must split zero runs exactly as WriteLiteralLengths does, or that method could send a symbol
    // that has no code.
    void CountLengthSymbols()
    {
        std::fill(std::begin(tFreq_), std::end(tFreq_), 0);
        const int n = LiteralLengthCount();
        int i = 0;
        while (i < n) {
            const int k = cLen_[i++];
            if (k == 0) {
                int run = 1;
                while (i < n && cLen_[i] == 0) {
                    ++i;
                    ++run;
                }
                if (run <= 2) {
                    tFreq_[0] += static_cast<std::uint32_t>(run);
                } else if (run <= 18) {
                    ++tFreq_[1];
                } else if (run == 19) {
                    ++tFreq_[0];
                    ++tFreq_[1];
                } else {
                    ++tFreq_[2];
                }
            } else {
                ++tFreq_[k + 2];
            }
        }
    }

    void WriteSmallLengths(int size, int width, int special)
    {
        int n = size;
        while (n > 0 && ptLen_[n - 1] == 0)
            --n;
        bits_.Put(width, static_cast<std::uint32_t>(n));
        int i = 0;
        while (i < n) {
            const int k = ptLen_[i++];
            // Lengths up to 6 take three bits; longer ones are a row of ones closed by a zero: 7
            // is 1110, 8 is 11110.
            if (k <= 6)
                bits_.Put(3, static_cast<std::uint32_t>(k));
            else
                bits_.Put(k - 3, (1u << (k - 3)) - 2);
            // After the third length, two bits tell how many of the next three are zero and left
            // out. If entries 3 and 4 are zero and 5 is not, i becomes 5 and 2 is written. Passing
            // -1 turns this off.
            if (i == special) {
                while (i < 6 && ptLen_[i] == 0)
                    ++i;
                bits_.Put(2, static_cast<std::uint32_t>((i - 3) & 3));
            }
        }
    }

    void WriteLiteralLengths()
    {
        const int n = LiteralLengthCount();
        bits_.Put(CBIT, static_cast<std::uint32_t>(n));
        int i = 0;
        while (i < n) {
            const int k = cLen_[i++];
            if (k == 0) {
                int run = 1;
                while (i < n && cLen_[i] == 0) {
                    ++i;
                    ++run;
                }
                if (run <= 2) {
                    for (int r = 0; r < run; ++r)
                        bits_.Put(ptLen_[0], ptCode_[0]);
                } else if (run <= 18) {
                    bits_.Put(ptLen_[1], ptCode_[1]);
                    bits_.Put(4, static_cast<std::uint32_t>(run - 3));
                } else if (run == 19) {
                    bits_.Put(ptLen_[0], ptCode_[0]);
                    bits_.Put(ptLen_[1], ptCode_[1]);
                    bits_.Put(4, 15);
                } else {
                    bits_.Put(ptLen_[2], ptCode_[2]);
                    bits_.Put(CBIT, static_cast<std::uint32_t>(run - 20));
                }
            } else {
                bits_.Put(ptLen_[k + 2], ptCode_[k + 2]);
            }
        }
    }

    BitWriter bits_;
    Huffman huffman_;
    std::uint8_t queue_[kQueueSize];
    int queued_ = 0;
    int flagAt_ = 0;
    // Flag bit of the latest code; starting at 0 makes the first QueueCode open a group.
    unsigned mask_ = 0;
    std::uint32_t cFreq_[NC] = {};
    std::uint32_t pFreq_[NP] = {};
    std::uint32_t tFreq_[NT] = {};
    std::uint8_t cLen_[NC] = {};
    std::uint16_t cCode_[NC] = {};
    std::uint8_t ptLen_[NT] = {};
    std::uint16_t ptCode_[NT] = {};
};

}  // namespace

void Encode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out)
{
    // On the heap, since the queue and code tables are members and would take up much stack.
    auto encoder = std::make_unique<Encoder>(out);
    encoder->CompressAll(data, size);
}

}  // namespace quab::lh5
