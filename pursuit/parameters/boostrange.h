#ifndef PURSUIT_PARAMETERS_BOOSTRANGE_H
#define PURSUIT_PARAMETERS_BOOSTRANGE_H

#include "interceptorspeed.h"
#include "parameterseam.h"

namespace Pursuit::Kernel {

struct BoostRangeParameter
{
    static constexpr EngagementParameterInfo info{ParameterGroup::Geometry,
                                                  "boost_range", "Boost distance", "scene units",
                                                  SliderScale{20, 5000, 1.0, 0}, BoostRange,
                                                  "beyond this distance X's step grows with distance / boost_range, to at most 64 times X's base speed"};
};

// No shorter than X's fastest step: the boosted step, speed * distance /
// boost_range, is then never longer than the distance, and X cannot be flung
// past P by the boost alone. (MaxBoost bounds it where X is far off.)
static_assert(BoostRangeParameter::info.scale.value(BoostRangeParameter::info.scale.minimum)
                      >= InterceptorSpeedParameter::info.scale.value(
                              InterceptorSpeedParameter::info.scale.maximum),
              "the boost range must be no shorter than X's fastest step");

static_assert(MaxBoost == 64.0, "the description names the largest boost");

} // namespace Pursuit::Kernel

#endif // PURSUIT_PARAMETERS_BOOSTRANGE_H
