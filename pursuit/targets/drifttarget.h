#ifndef PURSUIT_TARGETS_DRIFTTARGET_H
#define PURSUIT_TARGETS_DRIFTTARGET_H

#include "targetseam.h"

namespace Pursuit::Kernel {

// The bench's own target: a random vertical jitter u * k each tick.
struct DriftTarget
{
    static constexpr TargetInfo info{0, "drift", "Drift", 0, {},
                                     "a random vertical step every tick"};
    // No draws of its own.
    static constexpr DrawSlots Slots{0, 0};

    template<typename V>
    struct State
    {
    };

    template<typename V>
    static void start(State<V> &, typename V::M)
    {
    }

    template<typename V, typename Draws>
    static typename V::D verticalStep(State<V> &, const TargetParams &, typename V::D, Draws &draws)
    {
        return driftStep<V>(draws);
    }
};

template<>
struct TargetById<0>
{
    using type = DriftTarget;
};

} // namespace Pursuit::Kernel

#endif // PURSUIT_TARGETS_DRIFTTARGET_H
