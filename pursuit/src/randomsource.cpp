/*
 * Turns a 32-bit word into an integer in a range through the scalar kernel's draw, and seeds the
 * engine source from a given seed or a device-drawn one.
 */
#include "pursuit/randomsource.h"

#include "draws.h"
#include "scalarlanes.h"

namespace Pursuit {

std::optional<int> RandomSource::intFromWord(std::uint32_t word, int low, int high)
{
    const Kernel::IntDraw<ScalarLanes> draw =
            Kernel::intFromWord<ScalarLanes>(word, Kernel::IntRange<ScalarLanes>(low, high));
    if (draw.rejected)
        return std::nullopt;
    return int(draw.value);
}

EngineRandomSource::EngineRandomSource(std::uint64_t seed)
    : m_engine(seed)
{
}

std::uint64_t EngineRandomSource::systemSeed()
{
    std::random_device device;
    // The first device draw is shifted into the upper 32 bits and the second is XORed into the
    // lower ones.
    return (std::uint64_t(device()) << 32) ^ std::uint64_t(device());
}

} // namespace Pursuit
