// The match search of the -lh5- encoder: a suffix tree over a sliding 8 KiB window.
//
// Every window position of the last 8191 bytes is a leaf of a compressed trie (internal
// nodes share a prefix of `level` bytes). For each new position the finder walks the trie to
// the longest earlier match of at most 256 bytes and a recent position where it occurs, and
// enters the new position as it goes. After a match of 4 or more bytes the next walk starts
// part way down, below the node of the previous match, so long repeats are not compared again.
// Node numbers: 0 none; 1..8191 internal nodes; 8192+b the root of strings starting with
// byte b; 8192..16383 also the leaves (the window position itself). Children hang in chains
// from hash slots 16384 and up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace quab::lh5 {

inline constexpr int kDictionary = 8192;
inline constexpr int kMaxMatch = 256;
inline constexpr int kThreshold = 3;

class MatchFinder {
public:
    // Takes the input (kept by reference), fills the window and searches the first position.
    MatchFinder(const std::uint8_t* input, std::size_t size);
    ~MatchFinder();
    MatchFinder(const MatchFinder&) = delete;
    MatchFinder& operator=(const MatchFinder&) = delete;

    // Moves to the next position: slides the window when needed, drops the position that
    // leaves it and searches the new one.
    void AdvancePosition();

    // Bytes from the current position to the end of the input (may be 0 or below at the end).
    std::int64_t Remaining() const { return remaining_; }
    // Longest match found for the current position (not yet cut to Remaining()); below 3 none.
    int MatchLength() const { return matchLength_; }
    // Distance - 1 of that match (0 to 8190).
    int MatchOffset() const { return (pos_ - matchPos_ - 1) & (kDictionary - 1); }
    std::uint8_t CurrentByte() const { return text_[pos_]; }
    std::uint8_t PreviousByte() const { return text_[pos_ - 1]; }

private:
    void InitMatcher();
    int FindChild(int q, std::uint8_t c);
    void LinkChild(int q, std::uint8_t c, int r);
    void SplitEdge(int old);
    void InsertPosition();
    void RemovePosition();
    void Fill(std::size_t at, std::size_t count);

    struct Tables;
    std::unique_ptr<Tables> t_;
    std::uint8_t* text_;
    const std::uint8_t* input_;
    std::size_t inputSize_;
    std::size_t inputRead_ = 0;
    std::int64_t remaining_ = 0;
    int pos_ = kDictionary;
    int matchLength_ = 0;
    int matchPos_ = 0;
    int avail_ = 1;
};

}  // namespace quab::lh5
