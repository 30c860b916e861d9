// Pascal sets over an enumeration with members 0..63: TSet<E>{a, b}, Contains, Include, Exclude,
// + (union), - (difference), * (intersection).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace rtl {

// Keeps a set as one 64-bit mask in which a member's ordinal picks the bit, so membership, union,
// difference and intersection are single bitwise operations that also work in constant
// expressions. Include and Exclude change the set in place and return it for chaining, while the
// operators build a new set and leave their operands alone.
template <class E>
class TSet {
    static_assert(std::is_enum_v<E>);

public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> members)
    {
        for (E e : members)
            bits_ |= bit(e);
    }
    static constexpr TSet FromBits(std::uint64_t bits)
    {
        TSet s;
        s.bits_ = bits;
        return s;
    }
    constexpr std::uint64_t Bits() const { return bits_; }
    constexpr bool Contains(E e) const { return (bits_ & bit(e)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr TSet& Include(E e)
    {
        bits_ |= bit(e);
        return *this;
    }
    constexpr TSet& Exclude(E e)
    {
        bits_ &= ~bit(e);
        return *this;
    }
    constexpr TSet operator+(TSet o) const { return FromBits(bits_ | o.bits_); }
    constexpr TSet operator-(TSet o) const { return FromBits(bits_ & ~o.bits_); }
    constexpr TSet operator*(TSet o) const { return FromBits(bits_ & o.bits_); }
    constexpr TSet operator+(E e) const { return FromBits(bits_ | bit(e)); }
    constexpr TSet operator-(E e) const { return FromBits(bits_ & ~bit(e)); }
    friend constexpr bool operator==(TSet a, TSet b) { return a.bits_ == b.bits_; }

private:
    // The 1 is 64 bits wide before the shift, so ordinals above 31 work. Ordinal 3 gives 8; an
    // ordinal of 64 or more would be undefined.
    static constexpr std::uint64_t bit(E e) { return std::uint64_t(1) << static_cast<unsigned>(e); }
    std::uint64_t bits_ = 0;
};

}  // namespace rtl
