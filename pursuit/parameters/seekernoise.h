/*
 * Declares the seeker noise as a Seeker-group parameter; at its default 0 the measured position
 * carries no error.
 */
#ifndef PURSUIT_PARAMETERS_SEEKERNOISE_H
#define PURSUIT_PARAMETERS_SEEKERNOISE_H

#include "parameterseam.h"

namespace Pursuit::Kernel {

struct SeekerNoise
{
    // A fresh error is drawn for each coordinate every tick, so a noisy seeker's measurement
    // changes even while P holds still.
    static constexpr EngagementParameterInfo info{ParameterGroup::Seeker,
                                                  "noise", "Seeker noise", "scene units",
                                                  SliderScale{0, 5000, 100.0, 2}, 0.0,
                                                  "the standard deviation of the Gaussian error on each coordinate of P's position that X's seeker measures, drawn every tick"};
};

} // namespace Pursuit::Kernel

#endif // PURSUIT_PARAMETERS_SEEKERNOISE_H
