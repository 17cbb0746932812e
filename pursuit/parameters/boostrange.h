#ifndef PURSUIT_PARAMETERS_BOOSTRANGE_H
#define PURSUIT_PARAMETERS_BOOSTRANGE_H

#include "parameterseam.h"

namespace Pursuit::Kernel {

struct BoostRangeParameter
{
    static constexpr EngagementParameterInfo info{ParameterId::BoostRange, "boost_range", "Boost distance", "scene units",
                                                  SliderScale{1, 5000, 1.0, 0}, BoostRange,
                                                  "beyond this distance X's step grows with distance / boost_range"};
};

template<>
struct ParameterById<ParameterId::BoostRange>
{
    using type = BoostRangeParameter;
};

} // namespace Pursuit::Kernel

#endif // PURSUIT_PARAMETERS_BOOSTRANGE_H
