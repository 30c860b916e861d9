// The -lh5- match finder (see the header for the tree's shape).
#include "streams/Lh5MatchFinder.h"

#include <algorithm>
#include <cstring>

namespace quab::lh5 {
namespace {

constexpr int D = kDictionary;
constexpr int kTextSize = 2 * D + kMaxMatch;
constexpr int kHashSlots = 1 << 15;
constexpr int kMaxHash = 2 * D + kHashSlots - 1;
// Set in an internal node's position while that position still has to be passed up to the
// parent when the node is merged away (keeps parents' positions recent without walking up on
// every insertion).
constexpr std::uint16_t kPassUp = 0x8000;

// Hash slot of node q's child for byte c. For one q every byte has its own slot (c * 128 covers
// the table once), so a chain holds at most one child of q; q is scrambled so that nodes with
// close numbers do not crowd the same slots.
inline int childSlot(int q, std::uint8_t c)
{
    const unsigned h = ((static_cast<unsigned>(q) * 2654435761u) >> 17) + (unsigned(c) << 7);
    return 2 * D + static_cast<int>(h & (kHashSlots - 1));
}

}  // namespace

struct MatchFinder::Tables {
    std::uint8_t text[kTextSize];
    std::uint8_t level[D + 256];
    std::uint8_t childCount[D + 256];
    std::uint16_t position[D + 256];
    std::uint16_t parent[2 * D];
    std::uint16_t prev[2 * D];
    std::uint16_t next[kMaxHash + 1];
};

MatchFinder::MatchFinder(const std::uint8_t* input, std::size_t size)
    : t_(std::make_unique<Tables>()), text_(t_->text), input_(input), inputSize_(size)
{
    InitMatcher();
    std::memset(t_->text, 0, sizeof t_->text);
    remaining_ = static_cast<std::int64_t>(std::min<std::size_t>(size, D + kMaxMatch));
    Fill(D, static_cast<std::size_t>(remaining_));
    pos_ = D;
    matchLength_ = 0;
    InsertPosition();
}

MatchFinder::~MatchFinder() = default;

void MatchFinder::Fill(std::size_t at, std::size_t count)
{
    if (count == 0)
        return;
    std::memcpy(text_ + at, input_ + inputRead_, count);
    inputRead_ += count;
}

void MatchFinder::InitMatcher()
{
    Tables& t = *t_;
    for (int i = D; i < D + 256; ++i) {
        t.level[i] = 1;
        t.position[i] = 0;
        t.childCount[i] = 0;
    }
    std::memset(t.parent, 0, sizeof t.parent);
    std::memset(t.prev, 0, sizeof t.prev);
    avail_ = 1;
    for (int i = 1; i < D - 1; ++i)
        t.next[i] = static_cast<std::uint16_t>(i + 1);
    t.next[D - 1] = 0;
    for (int i = D; i <= kMaxHash; ++i)
        t.next[i] = 0;
}

int MatchFinder::FindChild(int q, std::uint8_t c)
{
    Tables& t = *t_;
    int r = t.next[childSlot(q, c)];
    t.parent[0] = static_cast<std::uint16_t>(q);  // sentinel ends the chain walk
    while (t.parent[r] != q)
        r = t.next[r];
    return r;
}

void MatchFinder::LinkChild(int q, std::uint8_t c, int r)
{
    Tables& t = *t_;
    const int h = childSlot(q, c);
    const int head = t.next[h];
    t.next[h] = static_cast<std::uint16_t>(r);
    t.next[r] = static_cast<std::uint16_t>(head);
    t.prev[head] = static_cast<std::uint16_t>(r);
    t.prev[r] = static_cast<std::uint16_t>(h);
    t.parent[r] = static_cast<std::uint16_t>(q);
    ++t.childCount[q];
}

void MatchFinder::SplitEdge(int old)
{
    Tables& t = *t_;
    const int node = avail_;
    avail_ = t.next[node];
    t.childCount[node] = 0;
    int x = t.prev[old];
    t.prev[node] = static_cast<std::uint16_t>(x);
    t.next[x] = static_cast<std::uint16_t>(node);
    x = t.next[old];
    t.next[node] = static_cast<std::uint16_t>(x);
    t.prev[x] = static_cast<std::uint16_t>(node);
    t.parent[node] = t.parent[old];
    t.level[node] = static_cast<std::uint8_t>(matchLength_);
    t.position[node] = static_cast<std::uint16_t>(pos_);
    LinkChild(node, text_[matchPos_ + matchLength_], old);
    LinkChild(node, text_[pos_ + matchLength_], pos_);
}

// Steps:
//  1. after a match of 4+ bytes, start below the previous match's node (its suffix shares
//     m - 1 bytes with ours), passing the new position up to the ancestors that wait for it;
//     else start at the root of the first byte and its child for the second byte;
//  2. walk down comparing edge bytes; split the edge at the first difference, or hang the
//     new leaf where no child continues;
//  3. a full 256-byte match replaces the older leaf, which forwards to the new one.
void MatchFinder::InsertPosition()
{
    Tables& t = *t_;
    int q, r;
    if (matchLength_ >= 4) {
        --matchLength_;
        r = (matchPos_ + 1) | D;
        while ((q = t.parent[r]) == 0)
            r = t.next[r];
        while (t.level[q] >= matchLength_) {
            r = q;
            q = t.parent[q];
        }
        int u = q;
        while (t.position[u] & kPassUp) {
            t.position[u] = static_cast<std::uint16_t>(pos_);
            u = t.parent[u];
        }
        if (u < D)
            t.position[u] = static_cast<std::uint16_t>(pos_ | kPassUp);
    } else {
        q = text_[pos_] + D;
        const std::uint8_t c = text_[pos_ + 1];
        if ((r = FindChild(q, c)) == 0) {
            LinkChild(q, c, pos_);
            matchLength_ = 1;
            return;
        }
        matchLength_ = 2;
    }
    for (;;) {
        int edgeEnd;
        if (r >= D) {
            edgeEnd = kMaxMatch;
            matchPos_ = r;
        } else {
            edgeEnd = t.level[r];
            matchPos_ = t.position[r] & ~kPassUp;
        }
        if (matchPos_ >= pos_)
            matchPos_ -= D;
        // Compare the edge eight bytes at a time (the window has room past every position).
        int n = matchLength_;
        while (n + 8 <= edgeEnd) {
            std::uint64_t x, y;
            std::memcpy(&x, text_ + pos_ + n, 8);
            std::memcpy(&y, text_ + matchPos_ + n, 8);
            if (x != y) {
                matchLength_ = n + __builtin_ctzll(x ^ y) / 8;
                SplitEdge(r);
                return;
            }
            n += 8;
        }
        for (; n < edgeEnd; ++n) {
            if (text_[pos_ + n] != text_[matchPos_ + n]) {
                matchLength_ = n;
                SplitEdge(r);
                return;
            }
        }
        matchLength_ = n;
        if (matchLength_ >= kMaxMatch)
            break;
        t.position[r] = static_cast<std::uint16_t>(pos_);
        q = r;
        const std::uint8_t c = text_[pos_ + matchLength_];
        if ((r = FindChild(q, c)) == 0) {
            LinkChild(q, c, pos_);
            return;
        }
        ++matchLength_;
    }
    int x = t.prev[r];
    t.prev[pos_] = static_cast<std::uint16_t>(x);
    t.next[x] = static_cast<std::uint16_t>(pos_);
    x = t.next[r];
    t.next[pos_] = static_cast<std::uint16_t>(x);
    t.prev[x] = static_cast<std::uint16_t>(pos_);
    t.parent[pos_] = static_cast<std::uint16_t>(q);
    t.parent[r] = 0;
    t.next[r] = static_cast<std::uint16_t>(pos_);  // forwarding link of a replaced leaf
}

void MatchFinder::RemovePosition()
{
    Tables& t = *t_;
    if (t.parent[pos_] == 0)
        return;
    int r = t.prev[pos_];
    int s = t.next[pos_];
    t.next[r] = static_cast<std::uint16_t>(s);
    t.prev[s] = static_cast<std::uint16_t>(r);
    r = t.parent[pos_];
    t.parent[pos_] = 0;
    if (r >= D || --t.childCount[r] > 1)
        return;
    // r is left with one child: merge it away, passing its position up first.
    int first = t.position[r] & ~kPassUp;
    if (first >= pos_)
        first -= D;
    s = first;
    int q = t.parent[r];
    int u;
    while ((u = t.position[q]) & kPassUp) {
        u &= ~kPassUp;
        if (u >= pos_)
            u -= D;
        if (u > s)
            s = u;
        t.position[q] = static_cast<std::uint16_t>(s | D);
        q = t.parent[q];
    }
    if (q < D) {
        if (u >= pos_)
            u -= D;
        if (u > s)
            s = u;
        t.position[q] = static_cast<std::uint16_t>(s | D | kPassUp);
    }
    s = FindChild(r, text_[first + t.level[r]]);
    int x = t.prev[s];
    u = t.next[s];
    t.next[x] = static_cast<std::uint16_t>(u);
    t.prev[u] = static_cast<std::uint16_t>(x);
    x = t.prev[r];
    t.next[x] = static_cast<std::uint16_t>(s);
    t.prev[s] = static_cast<std::uint16_t>(x);
    x = t.next[r];
    t.prev[x] = static_cast<std::uint16_t>(s);
    t.next[s] = static_cast<std::uint16_t>(x);
    t.parent[s] = t.parent[r];
    t.parent[r] = 0;
    t.next[r] = static_cast<std::uint16_t>(avail_);
    avail_ = r;
}

void MatchFinder::AdvancePosition()
{
    --remaining_;
    if (++pos_ == 2 * D) {
        std::memmove(text_, text_ + D, D + kMaxMatch);
        const std::size_t n = std::min<std::size_t>(inputSize_ - inputRead_, D);
        Fill(D + kMaxMatch, n);
        // Bytes past the end take part in comparisons: zeros keep the output a function of the input.
        std::memset(text_ + D + kMaxMatch + n, 0, D - n);
        remaining_ += static_cast<std::int64_t>(n);
        pos_ = D;
    }
    RemovePosition();
    InsertPosition();
}

}  // namespace quab::lh5
