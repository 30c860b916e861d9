// The -lh5- codec: worked examples, round trips over the sizes that matter, the match
// finder against a brute-force search, and malformed streams the decoder must refuse.
#include "streams/QuabStreamRoutines.h"

#include "streams/Lh5.h"
#include "streams/Lh5MatchFinder.h"
#include "platform/rtl/Streams.h"
#include "streams/testsupport/MemoryTestSupport.h"
#include "streams/testsupport/CodecTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace quab;
using Bytes = std::vector<std::uint8_t>;
using testdata::Bits;

namespace {

Bytes compress(const Bytes& data)
{
    TMemoryStream source, dest;
    source.WriteBuffer(data.data(), data.size());
    source.SetPosition(0);
    CompressStream(source, dest);
    return dest.Bytes();
}

Bytes expand(const Bytes& packed)
{
    TMemoryStream source, dest;
    source.WriteBuffer(packed.data(), packed.size());
    source.SetPosition(0);
    ExpandStream(source, dest);
    return dest.Bytes();
}

std::string hex(const Bytes& b)
{
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (auto c : b) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

}  // namespace

TEST(Lh5, WorkedExamples)
{
    // 300 equal bytes: a literal, a 256-byte match and a 43-byte match, both at distance 1.
    EXPECT_EQ(hex(compress(Bytes(300, 'x'))), "2c010000000328044bfc3264dc606016");
    // Empty input: length 0 and one block of code count 0 with one-symbol tables.
    EXPECT_EQ(hex(compress({})), "0000000000000000000000");
    EXPECT_TRUE(expand(compress({})).empty());
}

TEST(Lh5, RoundTrips)
{
    const struct {
        const char* name;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"one byte", {0x41}},
        {"8191 text", testdata::text(8191)},
        {"8192 text", testdata::text(8192)},
        {"8193 text", testdata::text(8193)},
        {"random", testdata::random(70000, 1)},
        {"one repeated byte", Bytes(100000, 0)},
        {"period 8191", testdata::periodic(40000, 8191)},
        {"period 8192", testdata::periodic(40000, 8192)},
        {"period 3", testdata::periodic(50000, 3)},
        {"mixed", testdata::mixed(300000, 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes packed = compress(c.data);
        EXPECT_EQ(expand(packed), c.data);
    }
    // Repetitive data shrinks; random data grows only by its block overhead.
    EXPECT_LT(compress(Bytes(100000, 0)).size(), 400u);
    EXPECT_LT(compress(testdata::random(70000, 1)).size(), 70000u * 102 / 100);
}

TEST(Lh5, CompressAndExpandWorkFromTheStreamPositions)
{
    TMemoryStream source, dest;
    const std::string text = "skipped|" + std::string(1000, 'q') + "tail";
    source.WriteBuffer(text.data(), text.size());
    source.SetPosition(8);
    dest.WriteBuffer("AB", 2);
    CompressStream(source, dest);
    EXPECT_EQ(source.Position(), source.Size());

    dest.SetPosition(2);
    TMemoryStream out;
    out.WriteBuffer("xyz", 3);
    out.SetPosition(1);
    ExpandStream(dest, out);
    const std::string got(reinterpret_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
    EXPECT_EQ(got, "x" + text.substr(8));
}

// At every position the finder's match really occurs where it says, within the last 8191
// bytes, and is never longer than the longest there (up to 256 and the end of the input). It
// is the longest unless more than kMaxChain earlier positions share its first three bytes:
// on repeats always, on text nearly always; data made of runs and copies of a three-letter
// alphabet (the worst case) only bounds it.
TEST(Lh5, MatchFinderAgreesWithBruteForce)
{
    const struct {
        const char* name;
        Bytes data;
        double missedAtMost;  // share of the positions whose longest match is missed
    } cases[] = {
        {"periodic", testdata::periodic(12000, 300), 0.0},
        {"text", testdata::text(12000), 0.01},
        {"mixed 1", testdata::mixed(12000, 1), 1.0},
        {"mixed 2", testdata::mixed(12000, 2), 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes& data = c.data;
        lh5::MatchFinder finder(data.data(), data.size());
        std::size_t missed = 0;
        for (std::size_t i = 0; i < data.size(); ++i) {
            ASSERT_EQ(finder.Remaining(), static_cast<std::int64_t>(data.size() - i));
            const std::size_t limit = std::min<std::size_t>(data.size() - i, lh5::kMaxMatch);
            std::size_t best = 0;
            for (std::size_t d = 1; d <= std::min<std::size_t>(i, lh5::kDictionary - 1) && best < limit; ++d) {
                std::size_t n = 0;
                while (n < limit && data[i - d + n] == data[i + n])
                    ++n;
                best = std::max(best, n);
            }
            const auto m = static_cast<std::size_t>(finder.MatchLength());
            ASSERT_LE(m, best) << "position " << i;
            if (m > 0) {
                ASSERT_GE(m, static_cast<std::size_t>(lh5::kThreshold)) << "position " << i;
                const std::size_t d = static_cast<std::size_t>(finder.MatchOffset()) + 1;
                ASSERT_LE(d, std::min<std::size_t>(i, lh5::kDictionary - 1)) << "position " << i;
                ASSERT_TRUE(std::equal(data.begin() + static_cast<std::ptrdiff_t>(i - d),
                                       data.begin() + static_cast<std::ptrdiff_t>(i - d + m),
                                       data.begin() + static_cast<std::ptrdiff_t>(i)))
                    << "position " << i;
            }
            if (best >= lh5::kThreshold && m < best)
                ++missed;
            finder.AdvancePosition();
        }
        EXPECT_LE(static_cast<double>(missed), c.missedAtMost * static_cast<double>(data.size()))
            << missed << " missed";
    }
}

// Positions inside a match are entered without a search: later searches still find them.
TEST(Lh5, SkippedPositionsAreStillFound)
{
    const std::string text = "abcdefgh-abcdefgh-cdefgh";
    const Bytes data(text.begin(), text.end());
    lh5::MatchFinder finder(data.data(), data.size());
    for (int i = 0; i < 9; ++i)
        finder.AdvancePosition();
    EXPECT_EQ(finder.MatchLength(), 9);  // "abcdefgh-" at distance 9
    for (int i = 0; i < 8; ++i)
        finder.SkipPosition();
    EXPECT_EQ(finder.MatchLength(), 0);
    finder.AdvancePosition();
    EXPECT_EQ(finder.MatchLength(), 6);  // "cdefgh", nearest where it was entered while skipped
    EXPECT_EQ(finder.MatchOffset(), 6);  // distance 7, not the 16 of its first place
}

TEST(Lh5, DecoderMatchesAcrossChunksAndAtFullDistance)
{
    // A hand-made block with single-symbol tables (codes take no bits): every code is a match
    // of 256 at distance 8192 (class 13, offset 8191 = 4096 + 4095), which reads the zeros
    // before the start of the output and then the output itself, across many chunks.
    Bits b;
    b.put(16, 40);                  // 40 codes
    b.put(5, 0).put(5, 0);          // length code: single symbol 0
    b.put(9, 0).put(9, 253 + 256);  // literal-and-length code: the match of 256
    b.put(4, 0).put(4, 13);         // offset class 13
    for (int i = 0; i < 40; ++i)
        b.put(12, 4095);  // low bits of offset 8191
    const Bytes out = expand(b.stream(40 * 256));
    EXPECT_EQ(out, Bytes(40 * 256, 0));
}

TEST(Lh5, MalformedStreamsAreRefused)
{
    const struct {
        const char* name;
        Bytes stream;
    } cases[] = {
        {"no length prefix", {0x05, 0x00, 0x00}},
        {"length but no data", Bits().stream(10)},
        {"length-code count above 19", Bits().put(16, 1).put(5, 31).put(16, 0).stream(1)},
        {"length-code single symbol outside the alphabet", Bits().put(16, 1).put(5, 0).put(5, 25).put(30, 0).stream(1)},
        {"code length above 16", Bits().put(16, 1).put(5, 1).put(20, 0xFFFFF).put(32, 0).stream(1)},
        {"literal count above 510", Bits().put(16, 1).put(5, 0).put(5, 3).put(9, 511).put(20, 0).stream(1)},
        {"literal single symbol outside the alphabet",
         Bits().put(16, 1).put(5, 0).put(5, 0).put(9, 0).put(9, 510).put(8, 0).stream(1)},
        // Length code: every symbol 3 (length 1), four literals of length 1: over-full by a
        // whole 2^16, which a 16-bit sum would take for complete.
        {"over-full code that wraps", Bits().put(16, 1).put(5, 0).put(5, 3).put(9, 4).put(8, 0).put(32, 0).stream(1)},
        {"incomplete code", Bits().put(16, 1).put(5, 0).put(5, 3).put(9, 1).put(8, 0).put(32, 0).stream(1)},
        // Length code single symbol 2: zero runs of 20 + 9 bits; the 26th run passes 510.
        {"zero run past the alphabet",
         [] {
             Bits b;
             b.put(16, 1).put(5, 0).put(5, 2).put(9, 505);
             for (int i = 0; i < 26; ++i)
                 b.put(9, 0);
             return b.put(32, 0).stream(1);
         }()},
        {"offset class outside the alphabet",
         Bits().put(16, 1).put(5, 0).put(5, 0).put(9, 0).put(9, 300).put(4, 0).put(4, 15).put(16, 0).stream(1)},
        {"offset count above 14",
         Bits().put(16, 1).put(5, 0).put(5, 0).put(9, 0).put(9, 300).put(4, 15).put(48, 0).stream(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(expand(c.stream), ELh5Error);
    }
}

TEST(Lh5, InputEndingEarlyIsDetected)
{
    const Bytes data = testdata::mixed(30000, 5);
    const Bytes packed = compress(data);
    for (std::size_t cut = 4; cut < packed.size(); cut += std::max<std::size_t>(1, packed.size() / 97)) {
        const Bytes shorter(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(expand(shorter), ELh5Error) << "cut at " << cut;
    }
    const Bytes lastByteMissing(packed.begin(), packed.end() - 1);
    EXPECT_THROW(expand(lastByteMissing), ELh5Error);
    // Bytes after the stream are ignored.
    Bytes longer = packed;
    longer.insert(longer.end(), 100, 0xAB);
    EXPECT_EQ(expand(longer), data);
}

TEST(Lh5, LengthOfZeroOrBelowWritesNothing)
{
    EXPECT_TRUE(expand({0, 0, 0, 0}).empty());
    EXPECT_TRUE(expand({0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3}).empty());
}

// The output grows only as the stream produces it and is held once: a stream that announces
// 192 MiB and really holds them (zero-bit codes) peaks at about the output's size.
TEST(Lh5, ExpandingHoldsTheOutputOnce)
{
    if (testdata::kSanitizedMemory)
        GTEST_SKIP() << "the sanitizer's allocator makes resident-set figures meaningless";
    constexpr std::uint32_t kLength = 192u << 20;
    const Bytes bomb = testdata::zeroBomb(kLength);
    ASSERT_LT(bomb.size(), 100u);
    const auto growth = testdata::peakGrowth([&] {
        TMemoryStream source, dest;
        source.WriteBuffer(bomb.data(), bomb.size());
        source.SetPosition(0);
        ExpandStream(source, dest);
        if (dest.Size() != kLength || dest.Memory()[kLength - 1] != 0)
            throw std::runtime_error("wrong output");
    });
    ASSERT_TRUE(growth) << "the child failed";
    EXPECT_LT(*growth, std::int64_t{kLength} + kLength / 8) << "peak growth " << (*growth >> 20) << " MiB";
}
