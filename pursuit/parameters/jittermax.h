/*
 * Declares P's largest vertical jitter as a Target-group engagement parameter.
 */
#ifndef PURSUIT_PARAMETERS_JITTERMAX_H
#define PURSUIT_PARAMETERS_JITTERMAX_H

#include "parameterseam.h"

namespace Pursuit::Kernel {

struct JitterMax
{
    // The default TargetJitterMax of 4 makes k run over [-4, 4], as stepTarget draws it.
    static constexpr EngagementParameterInfo info{ParameterGroup::Target,
                                                  "jitter_max", "P's largest jitter", "units per tick",
                                                  SliderScale{0, 50, 1.0, 0}, double(TargetJitterMax),
                                                  "the largest whole number k of P's vertical jitter u * k"};
};

} // namespace Pursuit::Kernel

#endif // PURSUIT_PARAMETERS_JITTERMAX_H
