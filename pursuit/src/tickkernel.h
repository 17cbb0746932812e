#ifndef PURSUIT_TICKKERNEL_H
#define PURSUIT_TICKKERNEL_H

// One frame tick of the bench, written once over a lane type V: the target's
// advance (P's step and the wrap test), the interceptor's advance (the law's
// turn, X's step and the capture test), the reset's placement and the start
// of an approach. The window's engagement runs it on one lane with draws from
// its RandomSource; the engines (lanecells.h) run it on 1, 2, 4 or 8 lanes
// with counter-based draws.
//
// Only constants and templates over V live here (see lawseam.h).

#include "laws/laws.h"
#include "registration.h"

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

// What a law and a target motion remember within one approach.
template<typename V, typename Law, typename Target>
struct Approach
{
    typename Law::template State<V> law{};
    typename Target::template State<V> target{};
};

// A new approach in `lanes`: the law and the target forget the last one.
template<typename V, typename Law, typename Target>
void startApproach(Points<V> &s, Approach<V, Law, Target> &a, typename V::M lanes)
{
    s.approachTick = V::select(lanes, V::set1(0.0), s.approachTick);
    Law::template start<V>(a.law, lanes);
    Target::template start<V>(a.target, lanes);
}

// Both points placed in `lanes`: P at (ResetTargetX, targetY), X at
// (width, interceptorY), each last position equal to the current one,
// heading StartHeading.
template<typename V>
void placePoints(Points<V> &s, typename V::M lanes, typename V::D width, typename V::D targetY,
                 typename V::D interceptorY)
{
    const typename V::D startX = V::set1(ResetTargetX);
    s.px = s.lastPx = V::select(lanes, startX, s.px);
    s.py = s.lastPy = V::select(lanes, targetY, s.py);
    s.xx = s.lastXx = V::select(lanes, width, s.xx);
    s.xy = s.lastXy = V::select(lanes, interceptorY, s.xy);
    s.heading = V::select(lanes, V::set1(StartHeading), s.heading);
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

// P's step: x + TargetStepX, y + the target's vertical step. Past the right
// edge P wraps to x = 0, and its last position becomes its current one.
template<typename V, typename Target, typename Draws>
TargetResult<V> advanceTarget(Points<V> &s, typename Target::template State<V> &state,
                              const TargetParams &params, typename V::D width, Draws &draws)
{
    s.approachTick = V::add(s.approachTick, V::set1(1.0));
    const typename V::D dy = Target::template verticalStep<V>(state, params, s.approachTick, draws);
    s.lastPx = s.px;
    s.lastPy = s.py;
    s.px = V::add(s.px, V::set1(TargetStepX));
    s.py = V::add(s.py, dy);
    const typename V::D stepped = s.px;
    const typename V::M wrapped = V::greater(s.px, width);
    s.px = V::select(wrapped, V::set1(0.0), s.px);
    s.lastPx = V::select(wrapped, s.px, s.lastPx);
    s.lastPy = V::select(wrapped, s.py, s.lastPy);
    return {stepped, wrapped};
}

template<typename V>
struct InterceptorResult
{
    typename V::D distance; // P after its step to X before its step
    typename V::D aimX, aimY;
    typename V::D idealAngle;
    typename V::M captured; // distance < CaptureDistance
};

// X's step under the law: the law turns the heading, X steps by its speed,
// boosted by distance / BoostRange beyond BoostRange, along the new heading.
template<typename V, typename Law>
InterceptorResult<V> advanceInterceptor(Points<V> &s, typename Law::template State<V> &state,
                                        const Gains<V> &gains, typename V::D speed)
{
    using D = typename V::D;
    const D distX = V::sub(s.px, s.xx);
    const D distY = V::sub(s.py, s.xy);
    const D distance = V::sqrt(V::add(V::mul(distX, distX), V::mul(distY, distY)));
    const Geometry<V> geometry{s.px, s.py, s.lastPx, s.lastPy, s.xx, s.xy, s.heading, distance};
    const Steer<V> steer = Law::template steer<V>(state, geometry, gains);
    s.heading = steer.heading;
    s.lastXx = s.xx;
    s.lastXy = s.xy;
    const D rad = V::mul(s.heading, V::set1(RadiansPerDegree));
    const D range = V::div(distance, V::set1(BoostRange));
    const D boost = V::select(V::less(V::set1(1.0), range), range, V::set1(1.0));
    D sine, cosine;
    V::sincos(rad, sine, cosine);
    s.xx = V::add(s.xx, V::mul(V::mul(cosine, speed), boost));
    s.xy = V::add(s.xy, V::mul(V::mul(sine, speed), boost));
    return {distance, steer.aimX, steer.aimY, steer.idealAngle,
            V::less(distance, V::set1(CaptureDistance))};
}

template<typename V>
Gains<V> gainsOf(const GuidanceParams &params)
{
    const double divisor = params.speed > MinSpeedDivisor ? params.speed : MinSpeedDivisor;
    return {V::set1(params.gain), V::set1(params.turnSpeed), V::set1(divisor)};
}

} // namespace Pursuit::Kernel

#endif // PURSUIT_TICKKERNEL_H
