#ifndef PURSUIT_LANEENGINE_H
#define PURSUIT_LANEENGINE_H

#include "pursuit/counterrandom.h"
#include "pursuit/engagement.h"
#include "pursuit/engagementoutcome.h"

#include <QString>

#include <algorithm>

// Headless engagements in bulk: the engagements of one cell run in SIMD
// lanes (8 with AVX-512, 4 with AVX2) or one after the other on the scalar
// path, which runs the very tick the window runs. Every engagement draws from
// its own counter-based stream, so its outcome is the same bits whichever
// engine ran it, in whichever lane and after whichever other engagement.
namespace Pursuit {

enum class Engine { Scalar, Avx2, Avx512 };

// "scalar", "avx2", "avx512".
QString engineName(Engine engine);
// Whether this CPU can run `engine`; the scalar engine runs everywhere.
bool engineSupported(Engine engine);
// The widest engine this CPU runs.
Engine bestEngine();
// Engagements run side by side: 1, 4 or 8.
int laneCount(Engine engine);

// The engagements of one cell: the law's gains, how they start and whose
// streams they draw from. Each starts as the reset button starts one (P at
// the left, X on the right edge, both heights drawn) or, with fixed starting
// heights, at those heights with only P's jitter drawn; each runs until X
// first captures P or P first wraps around.
struct CellJob
{
    GuidanceParams params;
    SceneSize scene;
    quint64 seed = 0;
    StreamKey::Domain domain = StreamKey::SweepCell;
    quint32 cell = 0;
    int firstEngagement = 0; // the engagements run are firstEngagement, firstEngagement + 1, ...
    int engagements = 0;     // ... this many of them
    // Whether the engines keep each engagement's closest approach (the
    // scalar path always does); only a benchmark turns it off.
    bool trackClosest = true;
    bool fixedStart = false;
    double targetStartY = 0;      // with fixedStart: P starts at (ResetTargetX, this)
    double interceptorStartY = 0; // with fixedStart: X starts at (width, this)

    StreamKey streamOf(quint32 engagement) const { return {seed, domain, cell, engagement}; }
};

// The law's elementary functions, evaluated on `engine`'s lanes (SLEEF's
// vector forms) or by DetMath on the scalar path: out[i] = f(a[i], b[i]) for
// i < count, with b unused by the functions of one argument. The engine must
// be supported. It lets tests compare the lane widths bit for bit.
enum class MathFunction { Atan2, Sin, Cos, Fmod, Sqrt };
void evaluate(MathFunction function, Engine engine, const double *a, const double *b, double *out,
              int count);

// Runs engagements firstEngagement to firstEngagement + engagements - 1 of
// `job` on `engine` and writes the outcome of engagement firstEngagement + i
// to outcomes[i]. The engine must be supported.
void runCell(const CellJob &job, Engine engine, EngagementOutcome *outcomes);

// Engagement `engagement` of `job` alone, on the scalar path: the reference
// that every engine matches bit for bit. afterTick(tick, outcome, state) is
// called with the starting state as tick 0 (and an empty outcome), then after
// every tick with the tick's number (from 1), what happened and the run state
// after it.
template<typename Observer>
EngagementOutcome runEngagement(const CellJob &job, quint32 engagement, Observer &&afterTick)
{
    CounterRandomSource random(job.streamOf(engagement));
    Engagement run(job.scene, random, job.params);
    random.seekTick(0);
    if (job.fixedStart) {
        RunState start = startState(job.scene);
        start.currentPosP = start.lastPosP = QPointF(ResetTargetX, job.targetStartY);
        start.currentPosX = start.lastPosX = QPointF(job.scene.width, job.interceptorStartY);
        run.setState(start);
    } else {
        run.reset();
    }
    afterTick(quint32(0), TickOutcome(), run.state());

    EngagementOutcome outcome;
    for (quint32 tick = 1;; ++tick) {
        random.seekTick(tick);
        const TickOutcome step = run.tick();
        afterTick(tick, step, run.state());
        if (!step.wrapped)
            outcome.closestApproach = std::min(outcome.closestApproach, step.guidance.distance);
        if (step.intercepted || step.wrapped) {
            // A wrap ends the engagement as an escape, whatever the law measured after it.
            outcome.ticks = qint32(tick);
            outcome.captured = step.intercepted && !step.wrapped;
            return outcome;
        }
    }
}

inline EngagementOutcome runEngagement(const CellJob &job, quint32 engagement)
{
    return runEngagement(job, engagement, [](quint32, const TickOutcome &, const RunState &) {});
}

} // namespace Pursuit

#endif // PURSUIT_LANEENGINE_H
