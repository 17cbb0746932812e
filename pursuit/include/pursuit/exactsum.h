#ifndef PURSUIT_EXACTSUM_H
#define PURSUIT_EXACTSUM_H

#include <cstdint>
#include <vector>

namespace Pursuit {

// The exact sum of doubles, rounded once when read: every finite double is a
// whole multiple of 2^-1074, so the sum is kept as a wide fixed-point number.
// Adding the same values in any order, or in parts added together, gives the
// same bits. The limbs are allocated at the first finite value added.
class ExactSum
{
public:
    void add(double value);
    void add(const ExactSum &other);
    // The sum rounded to the nearest double (ties to even); infinite or NaN
    // as IEEE arithmetic would make it when an infinity or a NaN was added.
    double value() const;

private:
    // 32 bits of the number in each limb, above bit 32 * index of the
    // fixed point; the spare upper bits take carries between normalisations.
    static constexpr int LimbBits = 32;
    static constexpr int Limbs = 72; // 2304 bits: 2098 for doubles, the rest for carries
    static constexpr std::int64_t AddsBetweenCarries = std::int64_t(1) << 30;

    void addMagnitude(std::uint64_t mantissa, int shift, bool negative);
    void carry();

    std::vector<std::int64_t> m_limbs; // empty, or Limbs of them
    std::int64_t m_addsSinceCarry = 0;
    bool m_positiveInfinity = false;
    bool m_negativeInfinity = false;
    bool m_nan = false;
};

} // namespace Pursuit

#endif // PURSUIT_EXACTSUM_H
