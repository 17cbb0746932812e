/*
 * Each engine file instantiates the same kernel templates for its own lane type and publishes them
 * as one constant Entry. Callers choose an engine by calling through one of the five Entry objects
 * and never see a lane type. The wrappers the macro defines sit in an unnamed namespace, so each
 * file may define the same names; only the Entry is visible to others.
 */
#ifndef PURSUIT_ENGINEENTRY_H
#define PURSUIT_ENGINEENTRY_H

// What each engine's translation unit offers the dispatch in laneengine.cpp:
// its instance of the cell loop, of the elementary functions and of the
// draws. PURSUIT_ENGINE(Name, Lanes) defines them for a lane type.

#include "pursuit/celljob.h"
#include "pursuit/laneengine.h"

namespace Pursuit::Engines {

struct Entry
{
    // Returns runCellOn's bool as it comes and writes results through `outcomes`.
    bool (*runCell)(const CellJob &job, EngagementOutcome *outcomes);
    // Hands the inputs, output and count straight to evaluateLanes for this engine's lane type.
    void (*evaluate)(MathFunction function, const double *a, const double *b, const double *c,
                     double *out, int count);
    // The values of `count` sequential draws of `tick` for engagements
    // job.firstEngagement ... + job.engagements - 1 (out[engagement * count + draw]).
    void (*draws)(const CellJob &job, std::uint32_t tick, const DrawRequest *requests, int count,
                  double *out);
};

// Declared here and defined once each by PURSUIT_ENGINE, whose Name must be one of these five.
extern const Entry Scalar;
extern const Entry Sse2;
extern const Entry Avx2;
extern const Entry Avx512;
extern const Entry Advsimd;

} // namespace Pursuit::Engines

// The macro must be expanded at global scope, once per Name, because it defines
// Pursuit::Engines::Name by its qualified name.
#define PURSUIT_ENGINE(Name, Lanes)                                                                \
    namespace {                                                                                    \
    bool runCellOnLanes(const Pursuit::CellJob &job, Pursuit::EngagementOutcome *outcomes)         \
    {                                                                                              \
        return Pursuit::Kernel::runCellOn<Lanes>(job, outcomes);                                   \
    }                                                                                              \
    void evaluateOnLanes(Pursuit::MathFunction function, const double *a, const double *b,        \
                         const double *c, double *out, int count)                                  \
    {                                                                                              \
        Pursuit::Kernel::evaluateLanes<Lanes>(function, a, b, c, out, count);                      \
    }                                                                                              \
    void drawsOnLanes(const Pursuit::CellJob &job, std::uint32_t tick,                             \
                      const Pursuit::DrawRequest *requests, int count, double *out)                \
    {                                                                                              \
        Pursuit::Kernel::drawSequence<Lanes>(job, tick, requests, count, out);                     \
    }                                                                                              \
    }                                                                                              \
    const Pursuit::Engines::Entry Pursuit::Engines::Name{runCellOnLanes, evaluateOnLanes,          \
                                                         drawsOnLanes};

#endif // PURSUIT_ENGINEENTRY_H
