#ifndef PURSUIT_TICKKERNEL_H
#define PURSUIT_TICKKERNEL_H

// One frame tick of the bench, written once over a lane type V: the target's
// advance (P's step and the wrap test), the seeker's measurement of P, the
// interceptor's advance (the law's turn through the airframe, X's step and
// the capture test), the reset's placement and the start of an approach,
// under the engagement model of the job (Model). The window's engagement runs it on one lane with draws from
// its RandomSource; the engines (lanecells.h) run it on 1, 2, 4 or 8 lanes
// with counter-based draws.
//
// Only constants and templates over V live here (see lawseam.h).

#include "laws/laws.h"
#include "parameters/parameters.h"
#include "registration.h"

#include "pursuit/engagementparams.h"

namespace Pursuit::Kernel {

// The run state of every lane.
template<typename V>
struct Points
{
    typename V::D px, py;         // P
    typename V::D lastPx, lastPy; // P before its latest step
    typename V::D xx, xy;         // X
    typename V::D lastXx, lastXy; // X before its latest step
    typename V::D heading;        // X's heading, degrees, never reduced
    typename V::D approachTick;   // ticks since the approach started
};

// Measurements the seeker keeps: P as X measured it in the latest
// SeekerHistory ticks, a ring shared by every lane (newest is the same in
// all), deep enough for the longest delay and the tick before it.
constexpr int SeekerHistory = 32;
static_assert(SeekerHistory >= SeekerDelay::info.scale.maximum + 2,
              "the seeker's history must hold the longest delay and the tick before it");
static_assert((SeekerHistory & (SeekerHistory - 1)) == 0, "the ring's index is masked");

// What the seeker and the airframe remember within one approach.
template<typename V>
struct Sensing
{
    typename V::D seenX[SeekerHistory], seenY[SeekerHistory];
    typename V::D turn; // X's actual turn last tick, degrees, under the airframe's lag
    int newest;         // the ring's latest measurement
};

// What a law, a target motion, the seeker and the airframe remember within
// one approach.
template<typename V, typename Law, typename Target>
struct Approach
{
    typename Law::template State<V> law{};
    typename Target::template State<V> target{};
    Sensing<V> sensing{};
};

// The engagement model of a job, in every lane: its parameters
// (EngagementParams) as the tick uses them. Each element of the seeker and
// the airframe is off at its default, a flag the same in every lane, so
// that the tick at the defaults takes none of their steps.
template<typename V>
struct Model
{
    typename V::D targetStep;    // P's x step per tick
    typename V::D speed;         // X's base speed
    typename V::D boostRange;    // beyond it X's step grows with distance / boostRange
    typename V::D captureRadius; // capture when the true distance is strictly below it
    int jitterMax;               // the drift's largest whole step
    bool seeker;                 // noise, bias or delay is on: the law sees the history
    bool noisy;
    typename V::D noise;            // sigma
    bool biased;
    typename V::D biasCos, biasSin; // of the bias angle
    int delay;                      // ticks
    bool lagged;
    typename V::D lagDivisor;       // 1 + the airframe's time constant
    typename V::D interceptorStartX; // where X starts an approach
    typename V::D startHeading;      // X's heading as it starts: StartHeading + the error
};

template<typename V>
Model<V> modelOf(const EngagementParams &params)
{
    Model<V> model;
    model.targetStep = V::set1(params.values[ParameterId::TargetSpeed]);
    model.speed = V::set1(params.values[ParameterId::InterceptorSpeed]);
    model.boostRange = V::set1(params.values[ParameterId::BoostRange]);
    model.captureRadius = V::set1(params.values[ParameterId::CaptureRadius]);
    model.jitterMax = int(params.values[ParameterId::JitterMax]);
    const double noise = params.values[ParameterId::Noise];
    const double bias = params.values[ParameterId::Bias];
    model.delay = int(params.values[ParameterId::Delay]);
    model.noisy = noise != 0;
    model.noise = V::set1(noise);
    model.biased = bias != 0;
    V::sincos(V::set1(bias * RadiansPerDegree), model.biasSin, model.biasCos);
    model.seeker = model.noisy || model.biased || model.delay != 0;
    const double lag = params.values[ParameterId::Lag];
    model.lagged = lag != 0;
    model.lagDivisor = V::set1(1.0 + lag);
    model.interceptorStartX = V::set1(params.values[ParameterId::InterceptorStartX]);
    model.startHeading = V::set1(StartHeading + params.values[ParameterId::HeadingError]);
    return model;
}

// Both points placed in `lanes`: P at (ResetTargetX, targetY), X at the
// model's start x (the right edge by default) and interceptorY, each last
// position equal to the current one, heading StartHeading plus the model's
// heading error.
template<typename V>
void placePoints(Points<V> &s, typename V::M lanes, const Model<V> &model, typename V::D targetY,
                 typename V::D interceptorY)
{
    const typename V::D startX = V::set1(ResetTargetX);
    s.px = s.lastPx = V::select(lanes, startX, s.px);
    s.py = s.lastPy = V::select(lanes, targetY, s.py);
    s.xx = s.lastXx = V::select(lanes, model.interceptorStartX, s.xx);
    s.xy = s.lastXy = V::select(lanes, interceptorY, s.xy);
    s.heading = V::select(lanes, model.startHeading, s.heading);
}

// The reset's two heights, uniform on [ResetMargin, height - ResetMargin),
// P's drawn first.
template<typename V, typename Draws>
void resetHeights(Draws &draws, double height, typename V::D &targetY, typename V::D &interceptorY)
{
    const typename V::D low = V::set1(ResetMargin);
    const typename V::D span = V::set1((height - ResetMargin) - ResetMargin);
    targetY = V::add(low, V::mul(span, draws.uniform()));
    interceptorY = V::add(low, V::mul(span, draws.uniform()));
}

template<typename V>
struct TargetResult
{
    typename V::D steppedX; // P's x after its step, before a wrap puts it at 0
    typename V::M wrapped;  // P passed the right edge
};

// P's x after one step from x, and whether it has passed the right edge:
// the tick's own arithmetic, which escapeTicks (engagement.h) repeats to
// tell how long an escape lasts.
template<typename V>
typename V::D steppedTargetX(typename V::D x, const Model<V> &model)
{
    return V::add(x, model.targetStep);
}

template<typename V>
typename V::M pastRightEdge(typename V::D x, typename V::D width)
{
    return V::greater(x, width);
}

// P's step: x + the model's target step, y + the target's vertical step.
// Past the right edge P wraps to x = 0, and its last position becomes its
// current one.
template<typename V, typename Target, typename Draws>
TargetResult<V> advanceTarget(Points<V> &s, typename Target::template State<V> &state,
                              const TargetParams &params, const Model<V> &model,
                              typename V::D width, Draws &draws)
{
    s.approachTick = V::add(s.approachTick, V::set1(1.0));
    const typename V::D dy = Target::template verticalStep<V>(state, params, s.approachTick, draws);
    s.lastPx = s.px;
    s.lastPy = s.py;
    s.px = steppedTargetX<V>(s.px, model);
    s.py = V::add(s.py, dy);
    const typename V::D stepped = s.px;
    const typename V::M wrapped = pastRightEdge<V>(s.px, width);
    s.px = V::select(wrapped, V::set1(0.0), s.px);
    s.lastPx = V::select(wrapped, s.px, s.lastPx);
    s.lastPy = V::select(wrapped, s.py, s.lastPy);
    return {stepped, wrapped};
}

// The seeker's measurement of P at (px, py), X at (xx, xy): P plus sigma
// times a standard Gaussian pair (Box-Muller of the two uniforms of the
// seeker's slot `slot`) on each coordinate, rotated about X by the bias.
template<typename V, typename Draws>
void measurePoint(typename V::D px, typename V::D py, typename V::D xx, typename V::D xy,
                  const Model<V> &model, Draws &draws, int slot, typename V::D &seenX,
                  typename V::D &seenY)
{
    using D = typename V::D;
    seenX = px;
    seenY = py;
    if (model.noisy) {
        const auto uniforms = draws.slotUniformPair(slot);
        const D u1 = uniforms.first;
        const D u2 = uniforms.second;
        // 1 - u1 lies in (0, 1]: the logarithm is finite.
        // Noise needs no last bits: the 3.5-ulp sine and cosine, cheaper than
        // the 1-ulp ones. Not so the logarithm: SLEEF's 3.5-ulp one is slower on
        // AVX-512 than its 1-ulp one, and every engine must take the same.
        const D radius = V::sqrt(V::mul(V::set1(-2.0), V::log(V::sub(V::set1(1.0), u1))));
        D sine, cosine;
        V::sincosU35(V::mul(V::set1(2 * Pi), u2), sine, cosine);
        seenX = V::add(seenX, V::mul(model.noise, V::mul(radius, cosine)));
        seenY = V::add(seenY, V::mul(model.noise, V::mul(radius, sine)));
    }
    if (model.biased) {
        const D dx = V::sub(seenX, xx);
        const D dy = V::sub(seenY, xy);
        seenX = V::add(xx, V::sub(V::mul(model.biasCos, dx), V::mul(model.biasSin, dy)));
        seenY = V::add(xy, V::add(V::mul(model.biasSin, dx), V::mul(model.biasCos, dy)));
    }
}

// The seeker's measurement of P after its step, kept as the history's
// newest, its noise from the slot SeekerTickSlot of the tick. Nothing when
// the seeker is off.
template<typename V, typename Draws>
void measureTarget(const Points<V> &s, Sensing<V> &sensing, const Model<V> &model, Draws &draws)
{
    if (!model.seeker)
        return;
    typename V::D seenX, seenY;
    measurePoint<V>(s.px, s.py, s.xx, s.xy, model, draws, SeekerTickSlot, seenX, seenY);
    sensing.newest = (sensing.newest + 1) & (SeekerHistory - 1);
    sensing.seenX[sensing.newest] = seenX;
    sensing.seenY[sensing.newest] = seenY;
}

// A new approach in `lanes`: the law and the target forget the last one,
// the seeker measures P's start as it measures every later position (noise
// from the slot SeekerStartSlot of the present tick, bias about X where it
// starts) and its history holds that measurement only; X's turn is 0. The
// law's first rate is thus taken between two measurements, and its filter
// is primed with that.
template<typename V, typename Law, typename Target, typename Draws>
void startApproach(Points<V> &s, Approach<V, Law, Target> &a, typename V::M lanes,
                   const Model<V> &model, Draws &draws)
{
    s.approachTick = V::select(lanes, V::set1(0.0), s.approachTick);
    Law::template start<V>(a.law, lanes);
    Target::template start<V>(a.target, lanes);
    if (model.seeker) {
        typename V::D seenX, seenY;
        measurePoint<V>(s.px, s.py, s.xx, s.xy, model, draws, SeekerStartSlot, seenX, seenY);
        for (int i = 0; i < SeekerHistory; ++i) {
            a.sensing.seenX[i] = V::select(lanes, seenX, a.sensing.seenX[i]);
            a.sensing.seenY[i] = V::select(lanes, seenY, a.sensing.seenY[i]);
        }
    }
    if (model.lagged)
        a.sensing.turn = V::select(lanes, V::set1(0.0), a.sensing.turn);
}

// What the law sees this tick: with the seeker off the true positions and
// distance; on, the measurement of `delay` ticks ago as P, the one before
// it as P's last position, and the distance from X to that P.
template<typename V>
Geometry<V> sightOf(const Points<V> &s, const Sensing<V> &sensing, const Model<V> &model,
                    typename V::D trueDistance)
{
    using D = typename V::D;
    if (!model.seeker)
        return {s.px, s.py, s.lastPx, s.lastPy, s.xx, s.xy, s.heading, trueDistance};
    const int now = (sensing.newest - model.delay) & (SeekerHistory - 1);
    const int before = (now - 1) & (SeekerHistory - 1);
    const D px = sensing.seenX[now];
    const D py = sensing.seenY[now];
    const D distX = V::sub(px, s.xx);
    const D distY = V::sub(py, s.xy);
    const D distance = V::sqrt(V::add(V::mul(distX, distX), V::mul(distY, distY)));
    return {px, py, sensing.seenX[before], sensing.seenY[before], s.xx, s.xy, s.heading, distance};
}

// X's heading after the airframe's lag: its turn r follows the law's
// commanded turn c (the short way, within the turn speed) by
// r += (c - r) / (1 + tau). With the lag off, the law's heading itself.
template<typename V>
typename V::D actualHeading(typename V::D heading, typename V::D commanded, Sensing<V> &sensing,
                            const Gains<V> &gains, const Model<V> &model)
{
    if (!model.lagged)
        return commanded;
    const typename V::D turn =
            V::clamp(angleDifference<V>(commanded, heading), V::sub(V::set1(0.0), gains.turnSpeed),
                     gains.turnSpeed);
    sensing.turn = V::add(sensing.turn, V::div(V::sub(turn, sensing.turn), model.lagDivisor));
    return V::add(heading, sensing.turn);
}

template<typename V>
struct InterceptorResult
{
    typename V::D distance; // P after its step to X before its step, true
    typename V::D aimX, aimY;
    typename V::D idealAngle;
    typename V::D seenX, seenY; // P as the law saw it
    typename V::D rateX, rateY; // the law's rate, as it used it (Steer)
    typename V::M captured;     // distance < the capture radius
};

// X's step under the law: the law turns the heading (through the airframe's
// lag), X steps by its speed, boosted by the measured distance / boost range
// beyond the boost range (at most MaxBoost times), along the new heading. Capture is judged on the
// true distance.
template<typename V, typename Law>
InterceptorResult<V> advanceInterceptor(Points<V> &s, typename Law::template State<V> &state,
                                        Sensing<V> &sensing, const Gains<V> &gains,
                                        const Model<V> &model)
{
    using D = typename V::D;
    const D distX = V::sub(s.px, s.xx);
    const D distY = V::sub(s.py, s.xy);
    const D distance = V::sqrt(V::add(V::mul(distX, distX), V::mul(distY, distY)));
    const Geometry<V> geometry = sightOf<V>(s, sensing, model, distance);
    const Steer<V> steer = Law::template steer<V>(state, geometry, gains);
    s.heading = actualHeading<V>(s.heading, steer.heading, sensing, gains, model);
    s.lastXx = s.xx;
    s.lastXy = s.xy;
    const D rad = V::mul(s.heading, V::set1(RadiansPerDegree));
    const D range = V::div(geometry.distance, model.boostRange);
    const D boost = V::min(V::select(V::less(V::set1(1.0), range), range, V::set1(1.0)),
                           V::set1(MaxBoost));
    D sine, cosine;
    V::sincos(rad, sine, cosine);
    s.xx = V::add(s.xx, V::mul(V::mul(cosine, model.speed), boost));
    s.xy = V::add(s.xy, V::mul(V::mul(sine, model.speed), boost));
    return {distance,   steer.aimX,  steer.aimY,  steer.idealAngle,
            geometry.px, geometry.py, steer.rateX, steer.rateY,
            V::less(distance, model.captureRadius)};
}

// The law's rate on the true positions, without the filter, on `shadow`, a
// copy of the law's state kept along the approach beside the one that steers.
template<typename V, typename Law>
Steer<V> trueSteer(const Points<V> &s, typename Law::template State<V> &shadow, Gains<V> gains)
{
    using D = typename V::D;
    const D distX = V::sub(s.px, s.xx);
    const D distY = V::sub(s.py, s.xy);
    const D distance = V::sqrt(V::add(V::mul(distX, distX), V::mul(distY, distY)));
    gains.filtered = false;
    const Geometry<V> geometry{s.px, s.py, s.lastPx, s.lastPy, s.xx, s.xy, s.heading, distance};
    return Law::template steer<V>(shadow, geometry, gains);
}

// X's turn in one tick and whether it was at the turn limit: the signed
// change of heading the short way, in degrees, and whether its size reaches
// the turn speed, within TurnLimitTolerance of it (the heading's own
// rounding). The control effort of an engagement is the sum of the sizes of
// its ticks' turns.
constexpr double TurnLimitTolerance = 1e-9;

template<typename V>
struct Turn
{
    typename V::D degrees;
    typename V::M atLimit;
};

template<typename V>
Turn<V> turnOf(typename V::D before, typename V::D after, const Gains<V> &gains)
{
    const typename V::D degrees = angleDifference<V>(after, before);
    return {degrees, V::greaterEqual(V::abs(degrees),
                                     V::sub(gains.turnSpeed, V::set1(TurnLimitTolerance)))};
}

template<typename V>
Gains<V> gainsOf(const GuidanceParams &params, const EngagementParams &engagement)
{
    const double speed = engagement.values[ParameterId::InterceptorSpeed];
    const double divisor = speed > MinSpeedDivisor ? speed : MinSpeedDivisor;
    const double filter = engagement.values[ParameterId::Filter];
    Gains<V> gains;
    gains.gain = V::set1(params.gain);
    gains.turnSpeed = V::set1(params.turnSpeed);
    gains.speedDivisor = V::set1(divisor);
    gains.filterDivisor = V::set1(1.0 + filter);
    gains.filtered = filter != 0;
    for (int i = 0; i < MaxLawParameters; ++i)
        gains.parameters[i] = V::set1(params.law.values[i]);
    return gains;
}

} // namespace Pursuit::Kernel

#endif // PURSUIT_TICKKERNEL_H
