#ifndef PURSUIT_ENGAGEMENT_H
#define PURSUIT_ENGAGEMENT_H

#include "pursuit/guidancelaw.h"
#include "pursuit/tick.h"

namespace Pursuit {

class RandomSource;

// What happened in one tick.
struct TickOutcome
{
    bool wrapped = false;     // P passed the right edge; X restarted
    bool intercepted = false; // X came within the capture distance; both restarted
    QPointF target;           // P after its step (at x = 0 after a wrap), before a capture's restart
    InterceptorStep guidance; // the law's step of this tick; guidance.position is X after its step
};

// A headless engagement: the window's tick without a scene. The tools and
// benchmarks run the law with it tick after tick.
class Engagement
{
public:
    Engagement(const SceneSize &scene, RandomSource &random, const GuidanceParams &params = {});

    // Re-places both points as the reset button does.
    void reset();
    // One frame tick: P's advance, then X's, with the restarts they cause.
    TickOutcome tick();

    const RunState &state() const { return m_state; }
    void setState(const RunState &state) { m_state = state; }
    const GuidanceParams &params() const { return m_params; }
    void setParams(const GuidanceParams &params) { m_params = params; }

private:
    SceneSize m_scene;
    RandomSource &m_random;
    GuidanceParams m_params;
    RunState m_state;
};

} // namespace Pursuit

#endif // PURSUIT_ENGAGEMENT_H
