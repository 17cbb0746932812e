#include "pursuit/engagement.h"

namespace Pursuit {

Engagement::Engagement(const SceneSize &scene, RandomSource &random, const GuidanceParams &params)
    : m_scene(scene), m_random(random), m_params(params), m_state(startState(scene))
{
}

void Engagement::reset()
{
    placeForReset(m_state, m_scene, m_random);
}

TickOutcome Engagement::tick()
{
    const TargetAdvance target = advanceTarget(m_state, m_scene, m_random);
    const QPointF targetPosition = m_state.currentPosP;
    const InterceptorAdvance interceptor = advanceInterceptor(m_state, m_params, m_scene, m_random);
    return {target.wrapped, interceptor.intercepted, targetPosition, interceptor.guidance};
}

} // namespace Pursuit
