#ifndef PURSUIT_LAWSEAM_H
#define PURSUIT_LAWSEAM_H

// The seam between the tick and the guidance laws and target motions.
//
// A law is a type with
//  - `static constexpr LawInfo info`: its identity (a number no other law
//    has, kept in part files), its name on the command line, its gain and
//    its default sweep, the one-line description that the help, the
//    manual pages, the README's table and the window take from it, and up
//    to four named parameters (as a target's), whose values its steer finds
//    in Gains::parameters;
//  - `template<typename V> struct State`: what it remembers between the
//    ticks of one approach (may be empty);
//  - `template<typename V> static void start(State<V> &, typename V::M lanes)`:
//    a new approach in `lanes`;
//  - `template<typename V> static Steer<V> steer(State<V> &, const Geometry<V> &, const Gains<V> &)`:
//    X's new heading, the point it aims at and the rate it took from the
//    measurements (LawInfo::rateNames), filtered through filterRate.
// A target motion is a type with
//  - `static constexpr TargetInfo info`: the same for a target motion, with
//    each parameter's range, default, unit and description;
//  - `static constexpr DrawSlots Slots`: the slots of its own draws (draws.h),
//    apart from every other target's;
//  - `template<typename V> struct State` and `start`, as a law's;
//  - `template<typename V, typename Draws> static typename V::D
//     verticalStep(State<V> &, const TargetParams &, typename V::D tick, Draws &)`:
//    P's vertical step in tick `tick` of the approach (from 1), drawing from
//    `draws`: uniform(), uniformInt(low, high) and slotUniform(slot) for
//    draws of its own, slot within Slots, in every lane.
// Each lives in a file of its own, which ends by registering the type:
// `template<> struct LawById<Id> { using type = TheLaw; };` (TargetById for a
// target), Id the next free number and equal to its info.id, and is included
// once in laws.h. The engines, the window's engagement and the tools find it
// there; registration.h checks the registrations as it compiles. Built out
// of tree, the same header without the registration goes into a plugin
// instead (pluginkit.h, examples/plugin/). Like every
// kernel header, a law holds only constants and templates over the lane type
// V and calls only V's operations (laneops.h lists them).

#include "pursuit/guidancelaw.h"
#include "pursuit/registry.h"

namespace Pursuit::Kernel {

template<int Id>
struct LawById;
template<int Id>
struct TargetById;

// What a law sees of one tick: P after its step and before it, X before its
// step with its heading, and their distance. P's positions and the distance
// are what X's seeker measured: P's true ones unless the engagement's seeker
// adds noise, bias or delay.
template<typename V>
struct Geometry
{
    typename V::D px, py;
    typename V::D lastPx, lastPy;
    typename V::D xx, xy;
    typename V::D heading;
    typename V::D distance;
};

// The law's gain, the turn speed and max(X's speed, MinSpeedDivisor), in
// every lane, the seeker's rate filter (filterRate), and the values of the
// law's own parameters (LawInfo::parameters, in that order; 0 past its count).
template<typename V>
struct Gains
{
    typename V::D gain;
    typename V::D turnSpeed;
    typename V::D speedDivisor;
    typename V::D filterDivisor; // 1 + the filter's time constant
    bool filtered;               // the time constant is not 0: the same in every lane
    typename V::D parameters[MaxLawParameters];
};

template<typename V>
struct Steer
{
    typename V::D heading;    // after this tick's turn, degrees, never reduced
    typename V::D aimX;       // where the law steers for
    typename V::D aimY;
    typename V::D idealAngle; // the heading it would take if it could turn at once
    // The rate it took from the measurements, as it used it (filtered);
    // LawInfo::rateNames names the two, or one (rateY 0), or none (both 0).
    typename V::D rateX;
    typename V::D rateY;
};

// The state of one rate's low-pass filter within an approach, kept in the
// law's State.
template<typename V>
struct RateFilter
{
    typename V::D value;  // the filtered rate
    typename V::D primed; // 1 once the approach gave a sample, else 0
};

// A new approach in `lanes`: the filter forgets its value.
template<typename V>
void startFilter(RateFilter<V> &filter, typename V::M lanes)
{
    filter.primed = V::select(lanes, V::set1(0.0), filter.primed);
}

// The rate a law takes from the measurements, through the seeker's
// first-order low-pass filter y += (x - y) / (1 + tau), primed with the
// approach's first sample. With tau 0 the filter is off and the rate passes
// as it is.
template<typename V>
typename V::D filterRate(RateFilter<V> &filter, typename V::D rate, const Gains<V> &gains)
{
    if (!gains.filtered)
        return rate;
    const typename V::D smoothed =
            V::add(filter.value, V::div(V::sub(rate, filter.value), gains.filterDivisor));
    filter.value = V::select(V::equal(filter.primed, V::set1(1.0)), smoothed, rate);
    filter.primed = V::set1(1.0);
    return filter.value;
}

// The truncated remainder of a by 360, exact. Headings stay within a few turns
// of the aim, so nearly always |a| < 720, where subtracting 360 once is exact
// (Sterbenz); otherwise SLEEF's exact remainder.
template<typename V>
typename V::D remainder360(typename V::D a)
{
    const typename V::D full = V::set1(360.0);
    const typename V::D size = V::abs(a);
    if (V::bits(V::less(size, V::set1(720.0))) != (1u << V::N) - 1)
        return V::fmod(a, full);
    // |a| - 360 with a's sign, a zero included, as fmod gives it.
    const typename V::D less360 = V::sub(size, full);
    const typename V::D reduced =
            V::select(V::greater(a, V::set1(0.0)), less360, V::mul(less360, V::set1(-1.0)));
    return V::select(V::less(size, full), a, reduced);
}

// M(a): the floored remainder of a by 360. The truncated remainder, plus 360
// when it is negative (in double: a tiny negative remainder gives 360).
template<typename V>
typename V::D flooredRemainder360(typename V::D a)
{
    const typename V::D r = remainder360<V>(a);
    return V::select(V::less(r, V::set1(0.0)), V::add(r, V::set1(360.0)), r);
}

// M(to - from + 180) - 180: the signed turn from `from` to `to` the short way,
// in [-180, 180]; the argument formed left to right.
template<typename V>
typename V::D angleDifference(typename V::D to, typename V::D from)
{
    const typename V::D a = V::add(V::sub(to, from), V::set1(180.0));
    return V::sub(flooredRemainder360<V>(a), V::set1(180.0));
}

// A turn of `turn` degrees limited to the turn speed: when |turn| is strictly
// below it, `whenWithin`, otherwise the heading plus or minus the turn speed,
// plus when `turn` > 0 (so -180 turns toward smaller angles).
template<typename V>
typename V::D limitedTurn(typename V::D heading, typename V::D turn, typename V::D turnSpeed,
                          typename V::D whenWithin)
{
    const typename V::D turned = V::select(V::greater(turn, V::set1(0.0)), V::add(heading, turnSpeed),
                                           V::sub(heading, turnSpeed));
    return V::select(V::less(V::abs(turn), turnSpeed), whenWithin, turned);
}

} // namespace Pursuit::Kernel

#endif // PURSUIT_LAWSEAM_H
