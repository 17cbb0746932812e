#ifndef PURSUIT_DRAWS_H
#define PURSUIT_DRAWS_H

// The counter-based draws, written once over a lane type V: Philox4x32-10,
// u from two words and the unbiased integer draw from one. The scalar stream
// (CounterRandomSource) and every engine run these very templates.
//
// Like every kernel header it holds only constants and templates over the
// lane type: code compiled for one instruction set must never be shared with
// another by the linker.

#include <Random123/philox.h>

#include <cstdint>

namespace Pursuit::Kernel {

constexpr std::uint64_t PhiloxMultiplier0 = PHILOX_M4x32_0;
constexpr std::uint64_t PhiloxMultiplier1 = PHILOX_M4x32_1;
constexpr std::uint32_t PhiloxBump0 = PHILOX_W32_0;
constexpr std::uint32_t PhiloxBump1 = PHILOX_W32_1;
constexpr int PhiloxRounds = 10;

// The slots [first, first + count) of a target motion's own draws
// (slotUniform(slot)): each slot takes words 0 and 1 of the tick's part
// CounterRandomSource::SlotPart + slot (slotUniformPair(slot) all four words,
// two uniforms from one block), apart from the engagement's
// sequential draws, which take parts 0, 1, ... and never reach SlotPart.
// Every target declares its range; no two ranges overlap (registration.h).
struct DrawSlots
{
    int first;
    int count;
};

// Slots run from 0 to MaxDrawSlots - 1: SlotPart + slot must stay within
// the 16 bits of the part beside the domain.
constexpr int MaxDrawSlots = 256;

// The seeker's own draws, the last two slots: both uniforms of each tick's
// Gaussian pair come from the block of the last one, those of the
// measurement of P's start (at the start of an approach) from the block of
// the one before it, so that measuring the start moves no draw of a tick.
// No target may use them (registration.h).
constexpr DrawSlots SeekerSlots{MaxDrawSlots - 2, 2};
constexpr int SeekerStartSlot = MaxDrawSlots - 2;
constexpr int SeekerTickSlot = MaxDrawSlots - 1;

constexpr bool slotsOverlap(DrawSlots a, DrawSlots b)
{
    return a.first < b.first + b.count && b.first < a.first + a.count;
}

// The four words of one block, each in the low half of a 64-bit lane.
template<typename V>
struct Block
{
    typename V::I w0, w1, w2, w3;

    typename V::I word(int index) const
    {
        switch (index) {
        case 0:
            return w0;
        case 1:
            return w1;
        case 2:
            return w2;
        default:
            return w3;
        }
    }
};

// The Philox4x32-10 block at counter (c0, c1, c2, c3) of every lane under the
// 64-bit key `seed`.
template<typename V>
Block<V> philox(typename V::I c0, typename V::I c1, std::uint32_t c2, std::uint32_t c3,
                std::uint64_t seed)
{
    using I = typename V::I;
    const I low32 = V::seti(0xffffffffu);
    const I m0 = V::seti(PhiloxMultiplier0);
    const I m1 = V::seti(PhiloxMultiplier1);
    I x0 = c0, x1 = c1, x2 = V::seti(c2), x3 = V::seti(c3);
    std::uint32_t k0 = std::uint32_t(seed), k1 = std::uint32_t(seed >> 32);
    for (int round = 0; round < PhiloxRounds; ++round) {
        if (round > 0) {
            k0 += PhiloxBump0;
            k1 += PhiloxBump1;
        }
        const I p0 = V::mulu32(x0, m0);
        const I p1 = V::mulu32(x2, m1);
        const I n0 = V::xori(V::xori(V::srli32(p1), x1), V::seti(k0));
        const I n1 = V::andi(p1, low32);
        const I n2 = V::xori(V::xori(V::srli32(p0), x3), V::seti(k1));
        const I n3 = V::andi(p0, low32);
        x0 = n0;
        x1 = n1;
        x2 = n2;
        x3 = n3;
    }
    return {x0, x1, x2, x3};
}

// Two uniforms of one draw slot, from words 0 and 1 and words 2 and 3 of its block.
template<typename V>
struct UniformPair
{
    typename V::D first, second;
};

// u in [0, 1) from two words: the top 53 of their 64 bits, times 2^-53.
// (high * 2^21 + low / 2^11) is that 53-bit integer, exact in double.
template<typename V>
typename V::D uniformFromWords(typename V::I high, typename V::I low)
{
    const typename V::D top = V::u32ToDouble(high);
    const typename V::D bottom = V::u32ToDouble(V::srli(low, 11));
    return V::mul(V::add(V::mul(top, V::set1(0x1.0p21)), bottom), V::set1(0x1.0p-53));
}

// A whole number uniform in [low, high] from one word by multiplication
// (Lemire's method): the high half of word * range, unless the low half falls
// below 2^32 mod range, in which case the word is rejected and the next one
// must be tried.
// A template over the lane type, like everything here, so that no copy of its
// constructor built for one instruction set can serve another.
template<typename V>
struct IntRange
{
    std::uint32_t range;     // high - low + 1
    std::uint32_t threshold; // 2^32 mod range
    int low;

    // In unsigned arithmetic throughout: high - low may not fit an int.
    constexpr IntRange(int lowest, int highest)
        : range(std::uint32_t(highest) - std::uint32_t(lowest) + 1),
          threshold((0u - range) % range),
          low(lowest)
    {
    }
};

template<typename V>
struct IntDraw
{
    typename V::D value;    // low + the high half of the product
    typename V::M rejected; // the word must be rejected
};

template<typename V>
IntDraw<V> intFromWord(typename V::I word, const IntRange<V> &range)
{
    const typename V::I product = V::mulu32(word, V::seti(range.range));
    return {V::add(V::u32ToDouble(V::srli32(product)), V::set1(double(range.low))),
            V::lessLow32(product, range.threshold)};
}

} // namespace Pursuit::Kernel

#endif // PURSUIT_DRAWS_H
