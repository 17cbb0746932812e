#ifndef PURSUIT_ENGAGEMENT_H
#define PURSUIT_ENGAGEMENT_H

#include "pursuit/celljob.h"
#include "pursuit/guidancelaw.h"
#include "pursuit/plugins.h"
#include "pursuit/registry.h"
#include "pursuit/vec2.h"

#include <cstdint>
#include <optional>

namespace Pursuit {

class RandomSource;

// The run state that one tick carries to the next, as the window keeps it.
struct RunState
{
    Vec2 currentPosP;
    Vec2 lastPosP;
    Vec2 currentPosX;
    Vec2 lastPosX;
    double angleX = StartHeading;
};

// The state the program starts with: P at its start, X on the right edge at
// its start height, heading StartHeading.
RunState startState(const SceneSize &scene);

// What the target's advance did.
struct TargetAdvance
{
    Vec2 from;            // P's trail segment of this tick
    Vec2 to;
    Vec2 stepped;         // P after its step, before a wrap puts it at x = 0
    bool wrapped = false; // P passed the right edge; X restarted on it
};

// What the interceptor's advance did.
struct InterceptorAdvance
{
    double distance = 0;      // from X before its step to P after its step
    Vec2 aim;                 // where the law steered for
    double idealAngle = 0;    // the heading the law would take if it could turn at once
    double heading = 0;       // X's heading after the turn
    Vec2 from;                // X's trail segment of this tick, drawn before any restart
    Vec2 to;
    Vec2 measured;            // P as the seeker gave it to the law
    Vec2 rate;                // the law's rate as it used it, filtered (LawInfo::rateNames)
    bool intercepted = false; // the distance was below the capture distance
};

// What happened in one tick.
struct TickOutcome
{
    bool wrapped = false;
    bool intercepted = false;
    Vec2 target;                   // P after its step (x = 0 after a wrap), before a capture's restart
    InterceptorAdvance interceptor;
};

// One engagement on one lane, restarting as the window does: the kernel's
// tick with every draw taken from a RandomSource (the window's, a scripted
// one in tests, or a counter-based stream to replay a headless engagement).
// The window's simulation methods call its two halves.
class Engagement
{
public:
    Engagement(const SceneSize &scene, RandomSource &random, const GuidanceParams &params = {});

    // Re-places both points as the reset button does and starts an approach.
    void reset();
    // Places both points as the reset does, at these heights instead of
    // drawn ones (a fixed start), and starts an approach.
    void placeAt(double targetY, double interceptorY);
    // P's step (x + P's speed, y + the target's vertical step) and the
    // seeker's measurement of it. Past the right edge P wraps to x = 0 and X
    // restarts at its start x (the right edge by default) at a height uniform
    // on [0, height), at its start heading; X's last position is left as it
    // was. A wrap starts a new approach.
    TargetAdvance advanceTarget();
    // X's step under the law, steered by what the seeker measured; capture is
    // judged on the true distance. On a capture both points restart: X at its
    // start x (the right edge by default) at a height uniform on [0, height),
    // at its start heading, and P at (TargetRestartX, TargetRestartY); a new
    // approach starts.
    InterceptorAdvance advanceInterceptor();
    // Both halves, one frame tick.
    TickOutcome tick();

    const RunState &state() const { return m_state; }
    // Replaces the points and heading; the approach goes on.
    void setState(const RunState &state) { m_state = state; }
    // Starts a new approach from the present state: the law and the target
    // forget what they remembered, and the next tick is the approach's first.
    void startApproach();
    // Ticks run since the approach started.
    std::uint32_t approachTick() const { return m_approachTick; }

    const GuidanceParams &params() const { return m_params; }
    void setParams(const GuidanceParams &params) { m_params = params; }
    // The engagement model (speeds, capture radius, seeker, airframe); takes
    // effect with the next approach started, which this starts.
    const EngagementParams &engagementParams() const { return m_engagement; }
    void setEngagementParams(const EngagementParams &params);
    int law() const { return m_law; }
    int target() const { return m_target; }
    const TargetParams &targetParams() const { return m_targetParams; }
    // Another law or target motion; takes effect with the next approach
    // started, which this starts.
    void setLaw(int law);
    void setTarget(int target, const TargetParams &params);

private:
    // Starts an approach of `law` against `target`; throws before changing
    // anything when that pair cannot run.
    void beginApproach(int law, int target);

    SceneSize m_scene;
    RandomSource &m_random;
    GuidanceParams m_params;
    int m_law = LeadLawId;
    int m_target = DriftTargetId;
    TargetParams m_targetParams;
    EngagementParams m_engagement = defaultEngagementParams();
    RunState m_state;
    std::uint32_t m_approachTick = 0;
    // What the law and the target motion remember within the approach.
    alignas(8) unsigned char m_memory[EngagementMemorySize] = {};
};

// How many ticks an escape lasts under `engagement` in `scene`: P's x from
// ResetTargetX stepped by the model's target step, in the tick's own
// arithmetic, until it passes the right edge, that tick included. Every
// engagement starts there, so a capture takes fewer. Nothing when P would
// never pass it.
std::optional<std::int64_t> escapeTicks(const EngagementParams &engagement,
                                        const SceneSize &scene = {});

// The lead law's step of X from P's and X's positions and heading alone, the
// first of an approach under the engagement model `engagement` (its seeker
// without noise: the step draws nothing).
struct InterceptorStep
{
    double distance = 0;
    Vec2 aim;
    double idealAngle = 0; // heading toward the aim, degrees in [-180, 180]
    double heading = 0;
    Vec2 position; // X after its step
    bool intercepted = false;
};
InterceptorStep stepInterceptor(Vec2 currentPosP, Vec2 lastPosP, Vec2 currentPosX, double angleX,
                                const GuidanceParams &params,
                                const EngagementParams &engagement = defaultEngagementParams());

} // namespace Pursuit

#endif // PURSUIT_ENGAGEMENT_H
