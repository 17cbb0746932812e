/*
 * Declares the airframe lag as an Airframe-group engagement parameter; the tick reads its value by
 * parameterIndex<AirframeLag>.
 */
#ifndef PURSUIT_PARAMETERS_AIRFRAMELAG_H
#define PURSUIT_PARAMETERS_AIRFRAMELAG_H

#include "parameterseam.h"

namespace Pursuit::Kernel {

struct AirframeLag
{
    // The default 0.0 leaves the lag off, so X's turn is exactly the commanded, limited turn.
    static constexpr EngagementParameterInfo info{ParameterGroup::Airframe,
                                                  "lag", "Airframe lag", "ticks",
                                                  SliderScale{0, 500, 10.0, 1}, 0.0,
                                                  "the time constant of the first-order lag through which X's turn follows the commanded, limited turn; 0 is off"};
};

} // namespace Pursuit::Kernel

#endif // PURSUIT_PARAMETERS_AIRFRAMELAG_H
