#ifndef PURSUIT_CELLJOB_H
#define PURSUIT_CELLJOB_H

#include "pursuit/counterrandom.h"
#include "pursuit/engagementparams.h"
#include "pursuit/guidancelaw.h"
#include "pursuit/registry.h"

#include <cstdint>

namespace Pursuit {

// The scene rectangle that the points move in; x 0 to width, y 0 to height.
struct SceneSize
{
    int width = SceneWidth;
    int height = SceneHeight;
};

// The engagements of one cell: the law and its gains, the target motion, how
// they start and whose streams they draw from. Each starts as the reset
// button starts one (P at the left, X on the right edge, both heights drawn)
// or, with fixed starting heights, at those heights with only the target's
// own draws random; each runs until X first captures P or P first wraps
// around. Plain data: every engine reads it as it is.
struct CellJob
{
    int law = LeadLawId;
    GuidanceParams params;
    int target = DriftTargetId;
    TargetParams targetParams;
    // The engagement model: speeds, capture radius, seeker and airframe.
    EngagementParams engagement = defaultEngagementParams();
    SceneSize scene;
    std::uint64_t seed = 0;
    StreamKey::Domain domain = StreamKey::SweepCell;
    std::uint32_t cell = 0;
    int firstEngagement = 0; // the engagements run are firstEngagement, firstEngagement + 1, ...
    int engagements = 0;     // ... this many of them
    bool fixedStart = false;
    double targetStartY = 0;      // with fixedStart: P starts at (ResetTargetX, this)
    double interceptorStartY = 0; // with fixedStart: X starts at (width, this)

    StreamKey streamOf(std::uint32_t engagement) const { return {seed, domain, cell, engagement}; }
};

// How one headless engagement ended.
struct EngagementOutcome
{
    std::int32_t ticks = 0; // ticks run, the capturing or wrapping tick included
    bool captured = false;  // X captured P; otherwise P wrapped around and escaped
    // The smallest true distance of X from P in the ticks before P
    // wrapped: the miss distance of an escape.
    double closestApproach = __builtin_huge_val();
    // X's control effort: the sum over the engagement's ticks of the size of
    // its turn, degrees; and the ticks whose turn was at the turn limit. The
    // tick on which P wraps takes no turn.
    double effort = 0;
    std::int32_t ticksAtLimit = 0;
};

// One tick of a headless engagement, as a trace records it. On the tick that
// ends the engagement nothing restarts: an escape's row shows P just past the
// right edge and X where it stood.
struct TickRecord
{
    std::uint32_t tick = 0; // from 1; 0 for the starting state
    Vec2 target;            // P after its step
    Vec2 interceptor;       // X after its step
    Vec2 interceptorBefore; // X before its step, where the law measured from
    double heading = 0;     // X's heading after the turn, degrees
    Vec2 aim;               // where the law steered for
    double distance = 0;    // P after its step to X before its step
    // What the seeker gave the law this tick: P measured (noise, bias and
    // delay applied), and the law's rate (LawInfo::rateNames) taken from the
    // true positions without a filter and as the law used it, filtered.
    Vec2 measured;
    Vec2 rate;
    Vec2 filteredRate;
    double turn = 0;       // X's turn this tick, degrees (Kernel::turnOf); 0 when P wrapped
    bool wrapped = false;
    bool captured = false;
    bool atLimit = false;  // the turn was at the turn limit
};

} // namespace Pursuit

#endif // PURSUIT_CELLJOB_H
