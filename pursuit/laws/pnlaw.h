#ifndef PURSUIT_LAWS_PNLAW_H
#define PURSUIT_LAWS_PNLAW_H

#include "lawseam.h"

namespace Pursuit::Kernel {

// Proportional navigation in heading-rate form: X turns by N times the
// change of the line of sight's angle since the last tick, limited to the
// turn speed. The line of sight runs from X before its step to P after its
// step, as the distance does; on an approach's first tick it has not turned.
// That change, the line of sight's rate, is the rate it takes from the
// measurements.
struct ProportionalNavigation
{
    static constexpr LawInfo info{1,
                                  "pn",
                                  "Proportional navigation",
                                  "navigation_constant",
                                  "navigation constant",
                                  "",
                                  SliderScale{0, 80, 10.0, 1},
                                  3.0,
                                  "in heading-rate form, X turns by the navigation constant "
                                  "times the change of the line of sight's angle since the last "
                                  "tick, by at most the turn speed",
                                  {0, 80, 5},
                                  "los_rate"};

    template<typename V>
    struct State
    {
        typename V::D lastSight; // the line of sight's angle last tick, degrees
        typename V::D first;     // 1 on an approach's first tick, else 0
        RateFilter<V> sightRate;
    };

    template<typename V>
    static void start(State<V> &state, typename V::M lanes)
    {
        state.first = V::select(lanes, V::set1(1.0), state.first);
        startFilter<V>(state.sightRate, lanes);
    }

    template<typename V>
    static Steer<V> steer(State<V> &state, const Geometry<V> &g, const Gains<V> &gains)
    {
        using D = typename V::D;
        const D sight = V::mul(V::atan2(V::sub(g.py, g.xy), V::sub(g.px, g.xx)),
                               V::set1(DegreesPerRadian));
        const D last = V::select(V::equal(state.first, V::set1(1.0)), sight, state.lastSight);
        const D rate = filterRate<V>(state.sightRate, angleDifference<V>(sight, last), gains);
        const D command = V::mul(gains.gain, rate);
        const D wanted = V::add(g.heading, command);
        state.lastSight = sight;
        state.first = V::set1(0.0);
        return {limitedTurn<V>(g.heading, command, gains.turnSpeed, wanted), g.px, g.py, wanted,
                rate, V::set1(0.0)};
    }
};

template<>
struct LawById<1>
{
    using type = ProportionalNavigation;
};

} // namespace Pursuit::Kernel

#endif // PURSUIT_LAWS_PNLAW_H
