// The -lh5- match finder (see the header for the search).
#include "streams/Lh5MatchFinder.h"

#include <algorithm>
#include <cstring>

namespace quab::lh5 {
namespace {

constexpr int kHashBits = 15;
constexpr std::size_t kWindowMask = kDictionary - 1;

inline std::uint32_t hashAt(const std::uint8_t* p)
{
    const std::uint32_t v = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
    return (v * 2654435761u) >> (32 - kHashBits);
}

// Length of the common prefix of a and b, at most limit; eight bytes at a time.
inline int commonLength(const std::uint8_t* a, const std::uint8_t* b, int limit)
{
    int n = 0;
    while (n + 8 <= limit) {
        std::uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y)
            return n + __builtin_ctzll(x ^ y) / 8;
        n += 8;
    }
    while (n < limit && a[n] == b[n])
        ++n;
    return n;
}

}  // namespace

MatchFinder::MatchFinder(const std::uint8_t* input, std::size_t size)
    : input_(input), size_(size), head_(std::size_t{1} << kHashBits, 0), prev_(kDictionary, 0)
{
    Search();
    Insert();
}

void MatchFinder::Insert()
{
    if (size_ - pos_ < 3)
        return;
    const std::uint32_t h = hashAt(input_ + pos_);
    prev_[pos_ & kWindowMask] = head_[h];
    head_[h] = static_cast<std::uint32_t>(pos_ + 1);
}

void MatchFinder::Search()
{
    matchLength_ = 0;
    const std::size_t rest = size_ - pos_;
    if (rest < kThreshold)
        return;
    const int limit = static_cast<int>(std::min<std::size_t>(rest, kMaxMatch));
    const std::uint8_t* here = input_ + pos_;
    // Matches reach at most 8191 bytes back; older entries of a chain are stale.
    const std::size_t oldest = pos_ >= kDictionary - 1 ? pos_ - (kDictionary - 1) : 0;
    int best = kThreshold - 1;
    int chain = kMaxChain;
    for (std::size_t entry = head_[hashAt(here)]; entry > oldest && chain-- > 0;) {
        const std::size_t candidate = entry - 1;
        const std::uint8_t* there = input_ + candidate;
        // The byte that would make it longer first: most candidates fail there.
        if (there[best] == here[best] && there[0] == here[0] && there[1] == here[1]) {
            const int n = commonLength(here, there, limit);
            if (n > best) {
                best = n;
                matchPos_ = candidate;
                if (n == limit)
                    break;
            }
        }
        entry = prev_[candidate & kWindowMask];
    }
    if (best >= kThreshold)
        matchLength_ = best;
}

void MatchFinder::AdvancePosition()
{
    ++pos_;
    Search();
    Insert();
}

void MatchFinder::SkipPosition()
{
    ++pos_;
    matchLength_ = 0;
    Insert();
}

}  // namespace quab::lh5
