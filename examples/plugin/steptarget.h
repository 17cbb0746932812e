#ifndef STEPTARGET_H
#define STEPTARGET_H

#include "targetseam.h"

namespace Pursuit::Kernel {

// A target that steps aside once: the drift, plus a vertical velocity of 0
// until a tick uniform in [100, 300) of the approach and of +A or -A (the
// sign drawn, each half the time) from that tick on. Both are drawn on the
// approach's first tick from draws of its own.
struct StepTarget
{
    // Its own draws: the tick of the step and its sign, apart from the
    // built-in targets' slots.
    static constexpr DrawSlots Slots{8, 2};
    static constexpr int TickSlot = Slots.first;
    static constexpr int SignSlot = Slots.first + 1;
    static constexpr double EarliestStep = 100;
    static constexpr double StepSpan = 200;
    static constexpr TargetInfo info{
            0, "step", "Step", 1,
            {{"amplitude", 2.0, 0.0, 50.0, false, "units per tick",
              "the vertical speed after the step"}},
            "the drift, then from a random tick in [100, 300) a vertical speed up or down"};

    template<typename V>
    struct State
    {
        typename V::D stepTick; // the approach's tick from which P moves
        typename V::D sign;     // +1 or -1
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
        const typename V::M first = V::equal(tick, V::set1(1.0));
        if (V::bits(first)) {
            const D when = V::floor(V::add(V::set1(EarliestStep),
                                           V::mul(V::set1(StepSpan), draws.slotUniform(TickSlot))));
            const D sign = V::select(V::less(draws.slotUniform(SignSlot), V::set1(0.5)),
                                     V::set1(-1.0), V::set1(1.0));
            state.stepTick = V::select(first, when, state.stepTick);
            state.sign = V::select(first, sign, state.sign);
        }
        const D velocity = V::select(V::less(tick, state.stepTick), V::set1(0.0),
                                     V::mul(state.sign, V::set1(params.values[0])));
        return V::add(driftStep<V>(draws), velocity);
    }
};

} // namespace Pursuit::Kernel

#endif // STEPTARGET_H
