#include "pursuit/exactsum.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace Pursuit {

void ExactSum::add(double value)
{
    if (std::isnan(value)) {
        m_nan = true;
        return;
    }
    if (std::isinf(value)) {
        (value > 0 ? m_positiveInfinity : m_negativeInfinity) = true;
        return;
    }
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int exponent = int((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
    // The value is mantissa * 2^(shift - 1074).
    int shift = 0;
    if (exponent) {
        mantissa |= std::uint64_t(1) << 52;
        shift = exponent - 1;
    }
    if (mantissa)
        addMagnitude(mantissa, shift, bits >> 63);
}

void ExactSum::add(const ExactSum &other)
{
    if (!other.m_limbs.empty()) {
        if (m_limbs.empty())
            m_limbs.assign(Limbs, 0);
        // Each limb of either stays below 2^62 in magnitude between carries,
        // so their sum fits; carrying at once makes room for the next adds.
        for (int i = 0; i < Limbs; ++i)
            m_limbs[std::size_t(i)] += other.m_limbs[std::size_t(i)];
        carry();
    }
    m_positiveInfinity |= other.m_positiveInfinity;
    m_negativeInfinity |= other.m_negativeInfinity;
    m_nan |= other.m_nan;
}

// Adds (or takes away) mantissa * 2^shift in units of 2^-1074, split over the
// limbs it spans, each part below 2^32.
void ExactSum::addMagnitude(std::uint64_t mantissa, int shift, bool negative)
{
    if (m_limbs.empty())
        m_limbs.assign(Limbs, 0);
    if (++m_addsSinceCarry >= AddsBetweenCarries)
        carry();
    int limb = shift / LimbBits;
    unsigned __int128 wide = static_cast<unsigned __int128>(mantissa) << (shift % LimbBits);
    while (wide) {
        const auto part = std::int64_t(std::uint64_t(wide) & 0xffffffffu);
        m_limbs[std::size_t(limb)] += negative ? -part : part;
        wide >>= LimbBits;
        ++limb;
    }
}

// Moves each limb's bits above the 32 of its own into the next limb up; the
// top limb keeps the sign.
void ExactSum::carry()
{
    if (m_limbs.empty())
        return;
    for (int i = 0; i + 1 < Limbs; ++i) {
        const std::int64_t up = m_limbs[std::size_t(i)] >> LimbBits; // floor, for negatives too
        m_limbs[std::size_t(i)] -= up * (std::int64_t(1) << LimbBits);
        m_limbs[std::size_t(i + 1)] += up;
    }
    m_addsSinceCarry = 0;
}

double ExactSum::value() const
{
    if (m_nan || (m_positiveInfinity && m_negativeInfinity))
        return std::numeric_limits<double>::quiet_NaN();
    if (m_positiveInfinity)
        return std::numeric_limits<double>::infinity();
    if (m_negativeInfinity)
        return -std::numeric_limits<double>::infinity();

    if (m_limbs.empty())
        return 0.0;
    ExactSum magnitude = *this;
    magnitude.carry();
    const bool negative = magnitude.m_limbs.back() < 0;
    if (negative) {
        for (std::int64_t &limb : magnitude.m_limbs)
            limb = -limb;
        magnitude.carry();
    }
    int top = Limbs - 1;
    while (top >= 0 && !magnitude.m_limbs[std::size_t(top)])
        --top;
    if (top < 0)
        return 0.0;
    // At least the highest 65 bits (or all there are), and whether any bit below them is set.
    unsigned __int128 high = 0;
    int lowestBit = (top + 1) * LimbBits; // the fixed-point position of high's bit 0
    bool sticky = false;
    for (int i = top; i >= 0; --i) {
        const auto limb = std::uint64_t(magnitude.m_limbs[std::size_t(i)]);
        if (!(high >> (3 * LimbBits))) {
            high = (high << LimbBits) | limb;
            lowestBit -= LimbBits;
        } else {
            sticky |= limb != 0;
        }
    }
    // Keep 53 significant bits, rounding to nearest, ties to even.
    const auto upper = std::uint64_t(high >> 64);
    const int length = upper ? 128 - __builtin_clzll(upper) : 64 - __builtin_clzll(std::uint64_t(high));
    if (length > 53) {
        const int dropped = length - 53;
        const unsigned __int128 one = 1;
        const unsigned __int128 rest = high & ((one << dropped) - 1);
        const unsigned __int128 half = one << (dropped - 1);
        high >>= dropped;
        lowestBit += dropped;
        if (rest > half || (rest == half && (sticky || (high & 1))))
            ++high;
    }
    const double result = std::ldexp(double(std::uint64_t(high)), lowestBit - 1074);
    return negative ? -result : result;
}

} // namespace Pursuit
