/*
 * Runs a single engagement, the pursuer X chasing the target P, on the one-lane scalar kernel,
 * reaching the chosen law and target motion through a PluginRoute. An Engagement keeps a RunState
 * (both points, their last positions and X's heading) and an opaque memory block. startApproach
 * fills that block, and advanceTarget and advanceInterceptor read and update it, so every change
 * of law, target, engagement parameters or placement restarts the approach. A tick moves P first
 * and X second. A wrap or a capture respawns X and restarts the approach, and free functions
 * expose the kernel's noiseless step, P's escape time and its angle helpers.
 */
#include "pursuit/engagement.h"

#include "pursuit/randomsource.h"
#include "pluginroute.h"
#include "scalarlanes.h"
#include "tickkernel.h"

#include <cstring>
#include <optional>
#include <stdexcept>

namespace Pursuit {

namespace {

using Lane = ScalarLanes;

// The draws of the one-lane tick, from a RandomSource in the order the tick makes them.
struct SourceDraws
{
    // Borrowed, not owned: the RandomSource must outlive these draws.
    RandomSource &random;

    double uniform() { return random.uniform(); }
    // The integer draw is handed back widened to double.
    double uniformInt(int low, int high) { return random.uniformInt(low, high); }
    double slotUniform(int slot) { return random.slotUniform(slot); }
    UniformPair slotUniformPair(int slot) { return random.slotUniformPair(slot); }
};

// The same draws handed to the code that runs the law and target (built in or a plugin's).
Plugin::Draws drawsOf(RandomSource &random)
{
    // Captureless lambdas convert to plain function pointers, and each one casts the context
    // pointer back to the RandomSource, so `random` must outlive every use of the returned table.
    return {&random,
            [](void *source) { return static_cast<RandomSource *>(source)->uniform(); },
            [](void *source, int low, int high) {
                return double(static_cast<RandomSource *>(source)->uniformInt(low, high));
            },
            [](void *source, int slot) {
                return static_cast<RandomSource *>(source)->slotUniform(slot);
            },
            [](void *source, int slot, double *pair) {
                // One draw of the pair fills two slots, so `pair` must have room for two doubles.
                const UniformPair drawn = static_cast<RandomSource *>(source)->slotUniformPair(slot);
                pair[0] = drawn.first;
                pair[1] = drawn.second;
            }};
}

// MemoryTooSmall is raised as a logic_error because it is a fault of the program's sizes. Any
// other status that is not Done is raised as invalid_argument, taken to mean an unknown law or
// target.
void check(int status)
{
    if (status == Plugin::MemoryTooSmall)
        throw std::logic_error("a law's or target's memory exceeds the engagement's room");
    if (status != Plugin::Done)
        throw std::invalid_argument("no such law or target motion");
}

// No draws at all, for a step that takes none.
struct NoDraws
{
    // Returns a value-initialised pair (both zero), so a step that drew from NoDraws would see
    // zeros.
    UniformPair slotUniformPair(int) { return {}; }
};

// Copies the state into the kernel's lane struct. stateOf drops approachTick again, so callers
// carry the tick themselves, as advanceTarget does.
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

} // namespace

// Last positions equal current ones, so the first step starts from rest; X starts at the scene's
// right edge.
RunState startState(const SceneSize &scene)
{
    RunState state;
    state.currentPosP = state.lastPosP = {TargetStartX, TargetStartY};
    state.currentPosX = state.lastPosX = {double(scene.width), InterceptorStartY};
    state.angleX = StartHeading;
    return state;
}

// The target's registered defaults become its parameters before the first approach is started.
Engagement::Engagement(const SceneSize &scene, RandomSource &random, const GuidanceParams &params)
    : m_scene(scene), m_random(random), m_params(params), m_state(startState(scene))
{
    const TargetInfo *drift = targetInfo(m_target);
    m_targetParams = defaultParams(*drift);
    startApproach();
}

void Engagement::setEngagementParams(const EngagementParams &params)
{
    // The approach memory is built from these parameters, so it is rebuilt at once.
    m_engagement = params;
    startApproach();
}

void Engagement::setLaw(int law)
{
    if (!lawInfo(law))
        throw std::invalid_argument("no such law");
    // The approach is begun before m_law is assigned, so a throw from it leaves the old law and
    // its memory in place.
    beginApproach(law, m_target);
    m_law = law;
}

void Engagement::setTarget(int target, const TargetParams &params)
{
    if (!targetInfo(target))
        throw std::invalid_argument("no such target motion");
    beginApproach(m_law, target);
    m_target = target;
    // Stored after the approach starts, since startApproach takes no target parameters.
    m_targetParams = params;
}

void Engagement::startApproach()
{
    beginApproach(m_law, m_target);
}

void Engagement::beginApproach(int law, int target)
{
    const PluginRoute route = routeOf(law, target);
    Kernel::Points<Lane> s = pointsOf(m_state, 0);
    // The memory is built in a zeroed, aligned local and copied only after check passes, so a
    // failure leaves m_memory and m_approachTick as they were.
    alignas(8) unsigned char memory[sizeof m_memory] = {};
    check(route.oneLane().startApproach(route.law, route.target, memory, sizeof memory, s,
                                        m_engagement, drawsOf(m_random)));
    std::memcpy(m_memory, memory, sizeof memory);
    m_approachTick = 0;
}

void Engagement::reset()
{
    // Reset heights always come from tick 0's stream, so the same source gives the same heights
    // every time.
    m_random.beginTick(0);
    SourceDraws draws{m_random};
    double targetY = 0;
    double interceptorY = 0;
    Kernel::resetHeights<Lane>(draws, m_scene.height, targetY, interceptorY);
    placeAt(targetY, interceptorY);
}

void Engagement::placeAt(double targetY, double interceptorY)
{
    Kernel::Points<Lane> s = pointsOf(m_state, 0);
    Kernel::placePoints<Lane>(s, true, Kernel::modelOf<Lane>(m_engagement), targetY, interceptorY);
    m_state = stateOf(s);
    // A new placement invalidates the approach memory built for the old points.
    startApproach();
}

TargetAdvance Engagement::advanceTarget()
{
    // The draws of the step that leaves tick n come from tick n + 1; advanceInterceptor draws
    // after this within the same tick.
    m_random.beginTick(m_approachTick + 1);
    const PluginRoute route = routeOf(m_law, m_target);
    Kernel::Points<Lane> s = pointsOf(m_state, m_approachTick);
    double steppedX = 0;
    bool wrapped = false;
    check(route.oneLane().advanceTarget(route.law, route.target, m_memory, sizeof m_memory, s,
                                        m_targetParams, m_engagement, m_scene.width,
                                        drawsOf(m_random), steppedX, wrapped));
    // The kernel may have moved the approach tick, so it is taken back from the points.
    m_approachTick = std::uint32_t(s.approachTick);
    m_state = stateOf(s);
    const Vec2 stepped{steppedX, m_state.currentPosP.y};
    // On a wrap, X respawns at the model's start x at a height drawn uniformly over the scene, and
    // its heading and approach start over.
    if (wrapped) {
        const Kernel::Model<Lane> model = Kernel::modelOf<Lane>(m_engagement);
        m_state.currentPosX = {model.interceptorStartX, m_scene.height * m_random.uniform()};
        m_state.angleX = model.startHeading;
        startApproach();
    }
    return {m_state.lastPosP, m_state.currentPosP, stepped, wrapped};
}

InterceptorAdvance Engagement::advanceInterceptor()
{
    Kernel::Points<Lane> s = pointsOf(m_state, m_approachTick);
    const PluginRoute route = routeOf(m_law, m_target);
    Plugin::LaneStep step{};
    check(route.oneLane().advanceInterceptor(route.law, route.target, m_memory, sizeof m_memory, s,
                                             m_params, m_engagement, step));
    InterceptorAdvance advance;
    advance.distance = step.distance;
    advance.aim = {step.aimX, step.aimY};
    advance.idealAngle = step.idealAngle;
    advance.measured = {step.seenX, step.seenY};
    advance.rate = {step.rateX, step.rateY};
    advance.intercepted = step.captured;
    // The state is taken before any respawn, so the result reports the move X actually made.
    m_state = stateOf(s);
    advance.heading = m_state.angleX;
    advance.from = m_state.lastPosX;
    advance.to = m_state.currentPosX;
    // On capture, X respawns at a random height with its last position equal to its current one, P
    // goes back to its restart point, and the approach begins anew.
    if (advance.intercepted) {
        const Kernel::Model<Lane> model = Kernel::modelOf<Lane>(m_engagement);
        m_state.currentPosX = {model.interceptorStartX, m_scene.height * m_random.uniform()};
        m_state.lastPosX = m_state.currentPosX;
        m_state.angleX = model.startHeading;
        m_state.currentPosP = m_state.lastPosP = {TargetRestartX, TargetRestartY};
        startApproach();
    }
    return advance;
}

TickOutcome Engagement::tick()
{
    TickOutcome outcome;
    outcome.wrapped = advanceTarget().wrapped;
    // Read between the two steps: after P's move, before a capture can send P back to its restart
    // point.
    outcome.target = m_state.currentPosP;
    outcome.interceptor = advanceInterceptor();
    outcome.intercepted = outcome.interceptor.intercepted;
    return outcome;
}

// Steps P from ResetTargetX until it is past the right edge and returns how many steps that took.
// It returns nothing if a step fails to increase x, and a NaN step also fails `stepped > x`.
std::optional<std::int64_t> escapeTicks(const EngagementParams &engagement, const SceneSize &scene)
{
    const Kernel::Model<Lane> model = Kernel::modelOf<Lane>(engagement);
    double x = ResetTargetX;
    for (std::int64_t ticks = 1;; ++ticks) {
        const double stepped = Kernel::steppedTargetX<Lane>(x, model);
        if (Kernel::pastRightEdge<Lane>(stepped, double(scene.width)))
            return ticks;
        if (!(stepped > x))
            return std::nullopt; // P stands still (or its step is no number)
        x = stepped;
    }
}

InterceptorStep stepInterceptor(Vec2 currentPosP, Vec2 lastPosP, Vec2 currentPosX, double angleX,
                                const GuidanceParams &params, const EngagementParams &engagement)
{
    // X is treated as unmoved since the last tick, at approach tick 1.
    RunState state{currentPosP, lastPosP, currentPosX, currentPosX, angleX};
    Kernel::Points<Lane> s = pointsOf(state, 1);
    // Always the lead law against drifting motion, whatever law the engagement has chosen.
    Kernel::Approach<Lane, Kernel::LeadLaw, Kernel::DriftTarget> memory;
    // Without draws: the seeker measures without noise.
    EngagementParams noiseless = engagement;
    // Zero noise makes the seeker draw nothing, which is why NoDraws suffices.
    noiseless[ParameterId::Noise] = 0;
    const Kernel::Model<Lane> model = Kernel::modelOf<Lane>(noiseless);
    NoDraws none;
    Kernel::startApproach<Lane>(s, memory, true, model, none);
    const Kernel::InterceptorResult<Lane> step = Kernel::advanceInterceptor<Lane, Kernel::LeadLaw>(
            s, memory.law, memory.sensing, Kernel::gainsOf<Lane>(params, engagement), model);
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
    // The kernel takes its arguments in a different order: the difference and turn speed come
    // before the ideal angle.
    return Kernel::limitedTurn<Lane>(heading, angleDiff, turnSpeed, idealAngle);
}

} // namespace Pursuit
