/*
 * Declares the rate filter as a Seeker-group parameter; at its default 0 the filter is off.
 */
#ifndef PURSUIT_PARAMETERS_SEEKERFILTER_H
#define PURSUIT_PARAMETERS_SEEKERFILTER_H

#include "parameterseam.h"

namespace Pursuit::Kernel {

struct SeekerFilter
{
    // It acts on what a law passes through filterRate: P's velocity in the lead law, the line of
    // sight's rate in proportional navigation.
    static constexpr EngagementParameterInfo info{ParameterGroup::Seeker,
                                                  "filter", "Rate filter", "ticks",
                                                  SliderScale{0, 500, 10.0, 1}, 0.0,
                                                  "the time constant of the first-order low-pass filter on every rate a law takes from the measurements; 0 is off"};
};

} // namespace Pursuit::Kernel

#endif // PURSUIT_PARAMETERS_SEEKERFILTER_H
