#ifndef ENGAGEMENT_H
#define ENGAGEMENT_H

#include "guidancelaw.h"

#include <QPointF>

namespace Pursuit {

class RandomSource;

// The run state that one tick carries to the next.
struct PursuitState
{
    QPointF currentPosP{50, 250};
    QPointF lastPosP{50, 250};
    QPointF currentPosX{1280, 300};
    QPointF lastPosX{1280, 300};
    double angleX = StartHeading;
};

// Where the reset button puts both points: P at (50, y_P), X at (sw, y_X),
// both heights uniform on [50, sh - 50), P's drawn first.
constexpr double ResetTargetX = 50.0; // P's x after a reset
constexpr double ResetMargin = 50.0;  // heights are drawn this far from the top and bottom

struct Placement
{
    QPointF target;
    QPointF interceptor;
};
Placement resetPlacement(int sw, int sh, RandomSource &random);

// What happened in one tick.
struct TickOutcome
{
    bool wrapped = false;     // P passed the right edge; X restarted
    bool intercepted = false; // X came within the capture distance; both restarted
    InterceptorStep guidance; // the law's step of this tick
};

// A headless engagement: the same tick as the window's, without a scene.
// Used by the tools and benchmarks to run the law tick after tick.
class Engagement
{
public:
    Engagement(int sw, int sh, RandomSource &random, const GuidanceParams &params = {});

    // Re-places both points as the reset button does.
    void reset();
    // One frame tick: P's step, then X's step, then the restarts they cause.
    TickOutcome tick();

    const PursuitState &state() const { return m_state; }
    void setState(const PursuitState &state) { m_state = state; }
    const GuidanceParams &params() const { return m_params; }
    void setParams(const GuidanceParams &params) { m_params = params; }

private:
    int m_sw;
    int m_sh;
    RandomSource &m_random;
    GuidanceParams m_params;
    PursuitState m_state;
};

} // namespace Pursuit

#endif // ENGAGEMENT_H
