#ifndef PURSUIT_RANDOMSOURCE_H
#define PURSUIT_RANDOMSOURCE_H

#include <QtGlobal>

#include <random>

namespace Pursuit {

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

    // A uniform real in [low, high), formed as low + (high - low) * u.
    double uniformReal(double low, double high) { return low + (high - low) * uniform(); }
};

// 64-bit Mersenne Twister. The program seeds it from the operating system;
// the headless tools seed it explicitly so that a run can be repeated.
class EngineRandomSource final : public RandomSource
{
public:
    explicit EngineRandomSource(quint64 seed);

    // A fresh seed from the operating system's entropy source.
    static quint64 systemSeed();

    double uniform() override
    {
        // The top 53 bits scaled by 2^-53: exactly representable, always < 1.
        return double(m_engine() >> 11) * 0x1.0p-53;
    }
    int uniformInt(int low, int high) override
    {
        return std::uniform_int_distribution<int>(low, high)(m_engine);
    }

private:
    std::mt19937_64 m_engine;
};

} // namespace Pursuit

#endif // PURSUIT_RANDOMSOURCE_H
