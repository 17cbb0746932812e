#ifndef PURSUIT_LANEKERNEL_H
#define PURSUIT_LANEKERNEL_H

// What the vector engines' translation units share with the rest of the
// core. They are compiled for AVX2 or AVX-512 and run only on CPUs that have
// it, so they see nothing but plain data: no Qt, no templates of the
// standard library, whose code the linker might share with the scalar path.

#include "pursuit/engagementoutcome.h"

#include <cstdint>

namespace Pursuit::Lanes {

using Outcome = EngagementOutcome;

// Philox4x32-10's constants (Random123).
constexpr std::uint64_t PhiloxMultiplier0 = 0xD2511F53;
constexpr std::uint64_t PhiloxMultiplier1 = 0xCD9E8D57;
constexpr std::uint32_t PhiloxBump0 = 0x9E3779B9;
constexpr std::uint32_t PhiloxBump1 = 0xBB67AE85;
constexpr int PhiloxRounds = 10;

// Constants of the tick, as the scalar code has them; laneengine.cpp checks
// each against its home in the core, which this header cannot include.
constexpr double TargetStep = 2.0;
constexpr int JitterMax = 4;
constexpr std::uint32_t JitterRange = 2 * JitterMax + 1;
constexpr std::uint32_t JitterThreshold = std::uint32_t(-JitterRange) % JitterRange;
constexpr double StartX = 50.0;
constexpr double Heading = 180.0;
constexpr double BoostRange = 800.0;
constexpr double CaptureDistance = 10.0;
constexpr double DegreesPerRadian = 180 / 3.14159265358979323846;
constexpr double RadiansPerDegree = 3.14159265358979323846 / 180;

// One cell's engagements, as plain numbers.
struct Job
{
    double coefficient;
    double turnSpeed;
    double speed;
    double speedDivisor; // max(speed, the law's lower bound)
    double width;
    double resetLow;     // the reset's height interval [low, high)
    double resetHigh;
    std::uint64_t seed;
    std::uint32_t cell;
    std::uint32_t domain;
    std::uint32_t firstEngagement;
    std::uint32_t engagements;
    bool trackClosest;
    bool fixedStart;
    double targetStartY;
    double interceptorStartY;
};

void runAvx2(const Job &job, Outcome *outcomes);
void runAvx512(const Job &job, Outcome *outcomes);

// The law's elementary functions on the lanes, for tests: out[i] = f(a[i], b[i]).
// `function` is a Pursuit::MathFunction.
void mathAvx2(int function, const double *a, const double *b, double *out, int count);
void mathAvx512(int function, const double *a, const double *b, double *out, int count);

// P's jitter in tick `tick` when both words of the tick's first block that
// may carry it are rejected (about once in 2^60 ticks): the scalar stream's
// draw, which takes the words that follow.
int jitterAfterRejections(const Job &job, std::uint32_t engagement, std::uint32_t tick);

} // namespace Pursuit::Lanes

#endif // PURSUIT_LANEKERNEL_H
