#ifndef PURSUIT_TARGETS_JINKTARGET_H
#define PURSUIT_TARGETS_JINKTARGET_H

#include "targetseam.h"

namespace Pursuit::Kernel {

// A target that jinks: the drift plus a vertical velocity v uniform in
// [-A, A), drawn on the approach's first tick and again every `interval`
// ticks (before ticks interval + 1, 2 interval + 1, ...).
struct JinkTarget
{
    // Its own draws: the velocity.
    static constexpr DrawSlots Slots{1, 1};
    static constexpr int VelocitySlot = Slots.first;
    static constexpr TargetInfo info{
            2,
            "jink",
            "Jink",
            2,
            {{"amplitude", 2.0, 0.0, 50.0, false, "units per tick",
              "the largest vertical velocity"},
             {"interval", 60.0, 1.0, 100000.0, true, "ticks", "the ticks between two draws"}},
            "the drift plus a vertical velocity uniform in [-amplitude, amplitude), drawn as the "
            "approach starts and anew every interval ticks"};

    template<typename V>
    struct State
    {
        typename V::D velocity;
        typename V::D sinceDraw; // ticks since v was drawn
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
        const typename V::M redraw = V::maskOr(V::equal(tick, V::set1(1.0)),
                                               V::equal(state.sinceDraw, V::set1(params.values[1])));
        if (V::bits(redraw)) {
            const D low = V::sub(V::set1(0.0), amplitude);
            const D v = V::add(low, V::mul(V::sub(amplitude, low), draws.slotUniform(VelocitySlot)));
            state.velocity = V::select(redraw, v, state.velocity);
            state.sinceDraw = V::select(redraw, V::set1(0.0), state.sinceDraw);
        }
        state.sinceDraw = V::add(state.sinceDraw, V::set1(1.0));
        return V::add(driftStep<V>(draws), state.velocity);
    }
};

template<>
struct TargetById<2>
{
    using type = JinkTarget;
};

} // namespace Pursuit::Kernel

#endif // PURSUIT_TARGETS_JINKTARGET_H
