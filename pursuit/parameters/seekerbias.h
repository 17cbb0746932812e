/*
 * Declares the seeker bias as a Seeker-group parameter; off its default 0 it makes the seeker not
 * ideal.
 */
#ifndef PURSUIT_PARAMETERS_SEEKERBIAS_H
#define PURSUIT_PARAMETERS_SEEKERBIAS_H

#include "parameterseam.h"

namespace Pursuit::Kernel {

struct SeekerBias
{
    // A rotation about X turns the bearing but keeps the measured distance: a bias of 5 shifts P's
    // measured bearing by 5 degrees.
    static constexpr EngagementParameterInfo info{ParameterGroup::Seeker,
                                                  "bias", "Seeker bias", "degrees",
                                                  SliderScale{-450, 450, 10.0, 1}, 0.0,
                                                  "a fixed error of the measured bearing: the seeker rotates P's measured position about X by this angle"};
};

} // namespace Pursuit::Kernel

#endif // PURSUIT_PARAMETERS_SEEKERBIAS_H
