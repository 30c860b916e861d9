// The match search of the -lh5- encoder: hash chains over the last 8191 bytes.
//
// Every position of the input is entered into the chain of the hash of its first three
// bytes; a search walks the chain from the most recent position back, at most kMaxChain
// entries and no further than 8191 bytes, and keeps the longest match (the nearest of equal
// ones), stopping early at 256 bytes. The input stays where the caller holds it, so nothing
// slides. Positions inside a match the encoder has taken are only entered, not searched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quab::lh5 {

inline constexpr int kDictionary = 8192;
inline constexpr int kMaxMatch = 256;
inline constexpr int kThreshold = 3;
// Chain entries a search looks at: the longest match is missed only on input with many
// candidates of almost equal length, for a few bytes of output per megabyte.
inline constexpr int kMaxChain = 128;

class MatchFinder {
public:
    // Takes the input (kept by reference) and searches the first position.
    MatchFinder(const std::uint8_t* input, std::size_t size);

    // Moves to the next position and searches it.
    void AdvancePosition();
    // Moves to the next position without searching it (MatchLength() is then 0).
    void SkipPosition();

    // Bytes from the current position to the end of the input.
    std::int64_t Remaining() const { return static_cast<std::int64_t>(size_ - pos_); }
    // Longest match found for the current position (3 to 256, never past the input's end); 0 none.
    int MatchLength() const { return matchLength_; }
    // Distance - 1 of that match (0 to 8190).
    int MatchOffset() const { return static_cast<int>(pos_ - matchPos_ - 1); }
    std::uint8_t PreviousByte() const { return input_[pos_ - 1]; }

private:
    void Insert();
    void Search();

    const std::uint8_t* input_;
    std::size_t size_;
    std::size_t pos_ = 0;
    int matchLength_ = 0;
    std::size_t matchPos_ = 0;
    std::vector<std::uint32_t> head_;  // per hash: the latest position + 1 (0: none)
    std::vector<std::uint32_t> prev_;  // per position mod 8192: the chain's next older position + 1
};

}  // namespace quab::lh5
