/*
 * Declares the seeker delay as a Seeker-group parameter; off its default 0 it makes the seeker not
 * ideal.
 */
#ifndef PURSUIT_PARAMETERS_SEEKERDELAY_H
#define PURSUIT_PARAMETERS_SEEKERDELAY_H

#include "parameterseam.h"

namespace Pursuit::Kernel {

struct SeekerDelay
{
    // At 3 the law steers on P's measurement from three ticks ago; at 0 on this tick's.
    static constexpr EngagementParameterInfo info{ParameterGroup::Seeker,
                                                  "delay", "Seeker delay", "ticks",
                                                  SliderScale{0, 30, 1.0, 0}, 0.0,
                                                  "the law sees P's measured position of this many ticks ago"};
};

} // namespace Pursuit::Kernel

#endif // PURSUIT_PARAMETERS_SEEKERDELAY_H
