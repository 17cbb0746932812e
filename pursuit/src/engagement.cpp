#include "pursuit/engagement.h"

#include "pursuit/randomsource.h"
#include "scalarlanes.h"
#include "tickkernel.h"

#include <cstring>
#include <stdexcept>

namespace Pursuit {

namespace {

using Lane = ScalarLanes;

// The draws of the one-lane tick, from a RandomSource in the order the tick makes them.
struct SourceDraws
{
    RandomSource &random;

    double uniform() { return random.uniform(); }
    double uniformInt(int low, int high) { return random.uniformInt(low, high); }
    double slotUniform(int slot) { return random.slotUniform(slot); }
};

Kernel::Points<Lane> pointsOf(const RunState &state, std::uint32_t approachTick)
{
    Kernel::Points<Lane> s;
    s.px = state.currentPosP.x;
    s.py = state.currentPosP.y;
    s.lastPx = state.lastPosP.x;
    s.lastPy = state.lastPosP.y;
    s.xx = state.currentPosX.x;
    s.xy = state.currentPosX.y;
    s.lastXx = state.lastPosX.x;
    s.lastXy = state.lastPosX.y;
    s.heading = state.angleX;
    s.approachTick = approachTick;
    return s;
}

RunState stateOf(const Kernel::Points<Lane> &s)
{
    return {{s.px, s.py}, {s.lastPx, s.lastPy}, {s.xx, s.xy}, {s.lastXx, s.lastXy}, s.heading};
}

// Calls f(approach) with the approach memory of `law` and `target` read from
// `memory`, and writes it back after.
template<typename F>
void withApproach(int law, int target, unsigned char *memory, std::size_t size, F &&f)
{
    const bool found = Kernel::withLaw(law, [&](auto lawType) {
        Kernel::withTarget(target, [&](auto targetType) {
            using Memory = Kernel::Approach<Lane, decltype(lawType), decltype(targetType)>;
            static_assert(std::is_trivially_copyable_v<Memory>);
            if (sizeof(Memory) > size)
                throw std::logic_error("a law's or target's memory exceeds the engagement's room");
            Memory approach;
            std::memcpy(&approach, memory, sizeof approach);
            f(approach, lawType, targetType);
            std::memcpy(memory, &approach, sizeof approach);
        });
    });
    if (!found || !targetInfo(target))
        throw std::invalid_argument("no such law or target motion");
}

} // namespace

RunState startState(const SceneSize &scene)
{
    RunState state;
    state.currentPosP = state.lastPosP = {TargetStartX, TargetStartY};
    state.currentPosX = state.lastPosX = {double(scene.width), InterceptorStartY};
    state.angleX = StartHeading;
    return state;
}

Engagement::Engagement(const SceneSize &scene, RandomSource &random, const GuidanceParams &params)
    : m_scene(scene), m_random(random), m_params(params), m_state(startState(scene))
{
    const TargetInfo *drift = targetInfo(m_target);
    m_targetParams = defaultParams(*drift);
    startApproach();
}

void Engagement::setLaw(int law)
{
    if (!lawInfo(law))
        throw std::invalid_argument("no such law");
    m_law = law;
    startApproach();
}

void Engagement::setTarget(int target, const TargetParams &params)
{
    if (!targetInfo(target))
        throw std::invalid_argument("no such target motion");
    m_target = target;
    m_targetParams = params;
    startApproach();
}

void Engagement::startApproach()
{
    m_approachTick = 0;
    withApproach(m_law, m_target, m_memory, sizeof m_memory, [&](auto &approach, auto, auto) {
        Kernel::Points<Lane> s = pointsOf(m_state, 0);
        Kernel::startApproach<Lane>(s, approach, true);
    });
}

void Engagement::reset()
{
    m_random.beginTick(0);
    SourceDraws draws{m_random};
    double targetY = 0;
    double interceptorY = 0;
    Kernel::resetHeights<Lane>(draws, m_scene.height, targetY, interceptorY);
    Kernel::Points<Lane> s = pointsOf(m_state, 0);
    Kernel::placePoints<Lane>(s, true, m_scene.width, targetY, interceptorY);
    m_state = stateOf(s);
    startApproach();
}

TargetAdvance Engagement::advanceTarget()
{
    m_random.beginTick(m_approachTick + 1);
    SourceDraws draws{m_random};
    Kernel::Points<Lane> s = pointsOf(m_state, m_approachTick);
    bool wrapped = false;
    withApproach(m_law, m_target, m_memory, sizeof m_memory, [&](auto &approach, auto, auto target) {
        wrapped = Kernel::advanceTarget<Lane, decltype(target)>(s, approach.target, m_targetParams,
                                                                m_scene.width, draws)
                          .wrapped;
    });
    m_approachTick = std::uint32_t(s.approachTick);
    m_state = stateOf(s);
    if (wrapped) {
        m_state.currentPosX = {double(m_scene.width), m_scene.height * m_random.uniform()};
        m_state.angleX = StartHeading;
        startApproach();
    }
    return {m_state.lastPosP, m_state.currentPosP, wrapped};
}

InterceptorAdvance Engagement::advanceInterceptor()
{
    Kernel::Points<Lane> s = pointsOf(m_state, m_approachTick);
    InterceptorAdvance advance;
    withApproach(m_law, m_target, m_memory, sizeof m_memory, [&](auto &approach, auto law, auto) {
        const Kernel::InterceptorResult<Lane> step = Kernel::advanceInterceptor<Lane, decltype(law)>(
                s, approach.law, Kernel::gainsOf<Lane>(m_params), m_params.speed);
        advance.distance = step.distance;
        advance.aim = {step.aimX, step.aimY};
        advance.idealAngle = step.idealAngle;
        advance.intercepted = step.captured;
    });
    m_state = stateOf(s);
    advance.heading = m_state.angleX;
    advance.from = m_state.lastPosX;
    advance.to = m_state.currentPosX;
    if (advance.intercepted) {
        m_state.currentPosX = {double(m_scene.width), m_scene.height * m_random.uniform()};
        m_state.lastPosX = m_state.currentPosX;
        m_state.angleX = StartHeading;
        m_state.currentPosP = m_state.lastPosP = {TargetRestartX, TargetRestartY};
        startApproach();
    }
    return advance;
}

TickOutcome Engagement::tick()
{
    TickOutcome outcome;
    outcome.wrapped = advanceTarget().wrapped;
    outcome.target = m_state.currentPosP;
    outcome.interceptor = advanceInterceptor();
    outcome.intercepted = outcome.interceptor.intercepted;
    return outcome;
}

InterceptorStep stepInterceptor(Vec2 currentPosP, Vec2 lastPosP, Vec2 currentPosX, double angleX,
                                const GuidanceParams &params)
{
    RunState state{currentPosP, lastPosP, currentPosX, currentPosX, angleX};
    Kernel::Points<Lane> s = pointsOf(state, 1);
    Kernel::LeadLaw::State<Lane> memory;
    const Kernel::InterceptorResult<Lane> step = Kernel::advanceInterceptor<Lane, Kernel::LeadLaw>(
            s, memory, Kernel::gainsOf<Lane>(params), params.speed);
    return {step.distance, {step.aimX, step.aimY}, step.idealAngle, s.heading, {s.xx, s.xy},
            step.captured};
}

double flooredRemainder360(double a)
{
    return Kernel::flooredRemainder360<Lane>(a);
}

double headingDifference(double idealAngle, double heading)
{
    return Kernel::angleDifference<Lane>(idealAngle, heading);
}

double turnedHeading(double heading, double idealAngle, double angleDiff, double turnSpeed)
{
    return Kernel::limitedTurn<Lane>(heading, angleDiff, turnSpeed, idealAngle);
}

} // namespace Pursuit
