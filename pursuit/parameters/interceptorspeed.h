/*
 * Declares X's base speed as an Airframe-group engagement parameter, defaulting to the bench's
 * InterceptorSpeed.
 */
#ifndef PURSUIT_PARAMETERS_INTERCEPTORSPEED_H
#define PURSUIT_PARAMETERS_INTERCEPTORSPEED_H

#include "parameterseam.h"

namespace Pursuit::Kernel {

struct InterceptorSpeedParameter
{
    // The boost range's static_assert compares its shortest range with this scale's largest value,
    // so raising the maximum here can stop the build.
    static constexpr EngagementParameterInfo info{ParameterGroup::Airframe,
                                                  "interceptor_speed", "X's base speed", "units per tick",
                                                  SliderScale{0, 200, 10.0, 1}, InterceptorSpeed,
                                                  "how far X moves every tick before the boost"};
};

} // namespace Pursuit::Kernel

#endif // PURSUIT_PARAMETERS_INTERCEPTORSPEED_H
