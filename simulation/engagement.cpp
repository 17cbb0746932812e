/*
 * Runs a pursuit engagement without a scene. resetPlacement draws new starting points, and
 * Engagement keeps a PursuitState that each tick() advances: target P's step, then interceptor X's
 * step, then any restart. The random source is held by reference and drawn from by the target
 * step, resets and restarts, so the order of draws decides every later position.
 */
#include "engagement.h"

#include "randomsource.h"
#include "targetmotion.h"

namespace Pursuit {

Placement resetPlacement(int sw, int sh, RandomSource &random)
{
    Placement placement;
    // P's height is drawn before X's; with sh = 600 both are drawn between 50 and 550.
    placement.target = QPointF(ResetTargetX, random.uniformReal(ResetMargin, sh - ResetMargin));
    placement.interceptor = QPointF(sw, random.uniformReal(ResetMargin, sh - ResetMargin));
    return placement;
}

Engagement::Engagement(int sw, int sh, RandomSource &random, const GuidanceParams &params)
    : m_sw(sw), m_sh(sh), m_random(random), m_params(params)
{
    m_state.currentPosX = m_state.lastPosX = QPointF(sw, 300);
}

void Engagement::reset()
{
    const Placement placement = resetPlacement(m_sw, m_sh, m_random);
    m_state.currentPosP = m_state.lastPosP = placement.target;
    m_state.currentPosX = m_state.lastPosX = placement.interceptor;
    m_state.angleX = StartHeading;
}

TickOutcome Engagement::tick()
{
    TickOutcome outcome;

    const TargetStep target = stepTarget(m_state.currentPosP, m_sw, m_sh, m_random);
    m_state.lastPosP = target.last;
    m_state.currentPosP = target.current;
    // A wrap restarts X and its heading before X's step of this tick.
    if (target.wrapped) {
        outcome.wrapped = true;
        m_state.currentPosX = target.interceptorStart;
        m_state.angleX = StartHeading;
    }

    outcome.guidance = stepInterceptor(m_state.currentPosP, m_state.lastPosP,
                                       m_state.currentPosX, m_state.angleX, m_params);
    m_state.angleX = outcome.guidance.heading;
    m_state.lastPosX = m_state.currentPosX;
    m_state.currentPosX = outcome.guidance.position;
    // outcome.guidance still holds X's step from before these restarts.
    if (outcome.guidance.intercepted) {
        outcome.intercepted = true;
        m_state.currentPosX = m_state.lastPosX = interceptorRestart(m_sw, m_sh, m_random);
        m_state.angleX = StartHeading;
        m_state.currentPosP = m_state.lastPosP = QPointF(TargetRestartX, TargetRestartY);
    }
    return outcome;
}

} // namespace Pursuit
