#ifndef PURSUIT_LANEENGINE_H
#define PURSUIT_LANEENGINE_H

#include "pursuit/celljob.h"

#include <cstdint>
#include <functional>
#include <string>

// Headless engagements in bulk: the engagements of one cell run side by side
// in SIMD lanes (8 with AVX-512, 4 with AVX2, 2 with SSE2 or AArch64's
// Advanced SIMD) or one after the
// other on one lane. Every engine runs the same tick, instantiated for its
// lane type, and every engagement draws from its own counter-based stream, so
// its outcome is the same bits whichever engine ran it, in whichever lane and
// after whichever other engagement.
namespace Pursuit {

enum class Engine { Scalar, Sse2, Avx2, Avx512, Advsimd };

// "scalar", "sse2", "avx2", "avx512", "advsimd".
std::string engineName(Engine engine);
// Whether this build and this CPU can run `engine`; the scalar engine runs everywhere.
bool engineSupported(Engine engine);
// The widest engine this CPU runs.
Engine bestEngine();
// Engagements run side by side: 1, 2, 4 or 8.
int laneCount(Engine engine);

// Runs engagements firstEngagement to firstEngagement + engagements - 1 of
// `job` on `engine` and writes the outcome of engagement firstEngagement + i
// to outcomes[i]. Throws std::invalid_argument for an engine this CPU lacks
// or a law or target motion that does not exist.
void runCell(const CellJob &job, Engine engine, EngagementOutcome *outcomes);

// Engagement `engagement` of `job` alone, on one lane: the reference that
// every engine matches bit for bit. afterTick is called with the starting
// state (tick 0), then after every tick.
EngagementOutcome runEngagement(const CellJob &job, std::uint32_t engagement,
                                const std::function<void(const TickRecord &)> &afterTick = {});

// The lane operations, evaluated on `engine`'s lanes: out[i] = f(a[i], b[i],
// c[i]) for i < count, each function taking as many arguments as it needs.
// Remainder360 is the exact truncated remainder by 360 the laws use,
// SincosSin and SincosCos the two halves of the sincos X steps by, Clamp
// clamps a to [b, c], Select gives a where b < c and c elsewhere, and the
// comparisons give 1 where a relates to b so and 0 elsewhere. It lets tests
// compare the lane widths bit for bit.
enum class MathFunction {
    Atan2, Sin, Cos, Fmod, Sqrt, Remainder360, SincosSin, SincosCos,
    Floor, Round, Min, Max, Clamp, Abs, Hypot, Exp, Log, Select,
    Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual,
    SincosU35Sin, SincosU35Cos
};
void evaluate(MathFunction function, Engine engine, const double *a, const double *b,
              const double *c, double *out, int count);

// The values of `count` sequential draws of `tick` (see CounterRandomSource)
// for each engagement of `job`, drawn on `engine`'s lanes: out[i * count + d]
// is draw d of engagement firstEngagement + i.
void evaluateDraws(const CellJob &job, Engine engine, std::uint32_t tick,
                   const DrawRequest *requests, int count, double *out);

} // namespace Pursuit

#endif // PURSUIT_LANEENGINE_H
