#ifndef PURSUIT_RANDOMSOURCE_H
#define PURSUIT_RANDOMSOURCE_H

#include <cstdint>
#include <optional>
#include <random>

namespace Pursuit {

// Two uniforms in [0, 1), in the order they were drawn.
struct UniformPair
{
    double first = 0;
    double second = 0;
};

// The one pseudo-random source of a simulation. Every draw of the target's
// motion, of the interceptor's restarts and of the reset goes through it, so a
// test can replace it and choose every draw.
class RandomSource
{
public:
    virtual ~RandomSource() = default;

    // u, uniform in [0, 1); never 1.0.
    virtual double uniform() = 0;
    // A uniform integer in [low, high], both ends included.
    virtual int uniformInt(int low, int high) = 0;

    // Tick `tick` of the approach begins (the reset is tick 0). Counter-based
    // sources move to that tick's draws; others ignore it.
    virtual void beginTick(std::uint32_t tick) { (void)tick; }
    // u for a target's or law's own draw number `slot` (0 to 255) in this
    // tick: a counter-based source takes it from words of its own, others
    // simply draw the next u.
    virtual double slotUniform(int slot)
    {
        (void)slot;
        return uniform();
    }
    // Two uniforms of draw number `slot` in this tick: a counter-based source
    // takes both from the slot's one block, others draw two in turn.
    virtual UniformPair slotUniformPair(int slot)
    {
        UniformPair pair;
        pair.first = slotUniform(slot);
        pair.second = slotUniform(slot);
        return pair;
    }

    // A uniform real in [low, high), formed as low + (high - low) * u.
    double uniformReal(double low, double high) { return low + (high - low) * uniform(); }

    // An unbiased draw in [low, high] from one 32-bit word by multiplication
    // (Lemire's method), or nothing when the word must be rejected and the
    // next one tried. The same words give the same values on every system.
    static std::optional<int> intFromWord(std::uint32_t word, int low, int high);
};

// 64-bit Mersenne Twister. The program seeds it from the operating system;
// tests seed it explicitly so that a run can be repeated.
class EngineRandomSource final : public RandomSource
{
public:
    explicit EngineRandomSource(std::uint64_t seed);

    // A fresh seed from the operating system's entropy source.
    static std::uint64_t systemSeed();

    double uniform() override
    {
        // The top 53 bits scaled by 2^-53: exactly representable, always < 1.
        return double(m_engine() >> 11) * 0x1.0p-53;
    }
    int uniformInt(int low, int high) override
    {
        for (;;) {
            if (const std::optional<int> value = intFromWord(std::uint32_t(m_engine() >> 32), low, high))
                return *value;
        }
    }

private:
    std::mt19937_64 m_engine;
};

} // namespace Pursuit

#endif // PURSUIT_RANDOMSOURCE_H
