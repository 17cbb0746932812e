#ifndef PURSUIT_TARGETS_WEAVETARGET_H
#define PURSUIT_TARGETS_WEAVETARGET_H

#include "targetseam.h"

namespace Pursuit::Kernel {

// A target that weaves: the drift plus A * sin(2 pi (t + phi) / T), t the
// approach's tick from 1 and the phase phi uniform in [0, T), drawn on the
// approach's first tick.
struct WeaveTarget
{
    // Its own draws: the phase.
    static constexpr DrawSlots Slots{0, 1};
    static constexpr int PhaseSlot = Slots.first;
    static constexpr TargetInfo info{
            1,
            "weave",
            "Weave",
            2,
            {{"amplitude", 2.0, 0.0, 50.0, false, "units per tick", "the sine's amplitude"},
             {"period", 120.0, 2.0, 100000.0, false, "ticks", "the sine's period"}},
            "the drift plus amplitude * sin(2 pi (t + phase) / period), t the approach's tick "
            "from 1 and the phase drawn once per approach"};

    template<typename V>
    struct State
    {
        typename V::D phase;
    };

    template<typename V>
    static void start(State<V> &, typename V::M)
    {
    }

    template<typename V, typename Draws>
    static typename V::D verticalStep(State<V> &state, const TargetParams &params,
                                      typename V::D tick, Draws &draws)
    {
        using D = typename V::D;
        const D amplitude = V::set1(params.values[0]);
        const D period = V::set1(params.values[1]);
        const typename V::M first = V::equal(tick, V::set1(1.0));
        if (V::bits(first))
            state.phase = V::select(first, V::mul(period, draws.slotUniform(PhaseSlot)), state.phase);
        const D drift = driftStep<V>(draws);
        const D angle = V::div(V::mul(V::set1(2 * Pi), V::add(tick, state.phase)), period);
        return V::add(drift, V::mul(amplitude, V::sin(angle)));
    }
};

template<>
struct TargetById<1>
{
    using type = WeaveTarget;
};

} // namespace Pursuit::Kernel

#endif // PURSUIT_TARGETS_WEAVETARGET_H
