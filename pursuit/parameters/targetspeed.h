/*
 * Declares P's rightward speed as a Target-group engagement parameter.
 */
#ifndef PURSUIT_PARAMETERS_TARGETSPEED_H
#define PURSUIT_PARAMETERS_TARGETSPEED_H

#include "parameterseam.h"

namespace Pursuit::Kernel {

struct TargetSpeed
{
    // The default TargetStepX of 2.0 is the constant step of P's drift, so leaving it unchanged
    // keeps the bench's own target motion.
    static constexpr EngagementParameterInfo info{ParameterGroup::Target,
                                                  "target_speed", "P's speed", "units per tick",
                                                  SliderScale{1, 200, 10.0, 1}, TargetStepX,
                                                  "how far P moves to the right every tick"};
};

} // namespace Pursuit::Kernel

#endif // PURSUIT_PARAMETERS_TARGETSPEED_H
