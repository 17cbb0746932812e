#ifndef PURSUIT_PARAMETERS_PARAMETERS_H
#define PURSUIT_PARAMETERS_PARAMETERS_H

// Every engagement parameter: its header, and its type in the list below,
// whose order gives the ids (parameterseam.h). A new one goes at the end.
#include "targetspeed.h"
#include "jittermax.h"
#include "interceptorspeed.h"
#include "boostrange.h"
#include "captureradius.h"
#include "seekernoise.h"
#include "seekerbias.h"
#include "seekerdelay.h"
#include "seekerfilter.h"
#include "airframelag.h"
#include "headingerror.h"
#include "interceptorstartx.h"

// A build of the registry for a test may register trial parameters after
// these (tests/registration/trialparameter.h): the file this names, and
// their types.
#ifdef PURSUIT_TRIAL_PARAMETERS
#include PURSUIT_TRIAL_PARAMETERS
#define PURSUIT_TRIAL_PARAMETER_LIST , PURSUIT_TRIAL_PARAMETER_TYPES
#else
#define PURSUIT_TRIAL_PARAMETER_LIST
#endif

namespace Pursuit::Kernel {

// Each after a comma of its own, so that a new one is one line at the end.
using RegisteredParameters = ParameterList<
        TargetSpeed
        , JitterMax
        , InterceptorSpeedParameter
        , BoostRangeParameter
        , CaptureRadius
        , SeekerNoise
        , SeekerBias
        , SeekerDelay
        , SeekerFilter
        , AirframeLag
        , HeadingError
        , InterceptorStartX
        PURSUIT_TRIAL_PARAMETER_LIST>;

template<typename P>
constexpr int registeredIndex()
{
    constexpr int index = RegisteredParameters::indexOf<P>();
    static_assert(index >= 0, "a parameter is read that is not in RegisteredParameters, or is "
                              "there twice");
    return index;
}

// The id of the parameter `P`.
template<typename P>
inline constexpr int parameterIndex = registeredIndex<P>();

static_assert(RegisteredParameters::count <= MaxEngagementParameters,
              "more engagement parameters are registered than EngagementParams holds: raise "
              "MaxEngagementParameters in pursuit/parameterinfo.h");
static_assert(RegisteredParameters::namesDistinct(),
              "two engagement parameters share a name: give the new one a name of its own in "
              "its info");

} // namespace Pursuit::Kernel

#undef PURSUIT_TRIAL_PARAMETER_LIST

#endif // PURSUIT_PARAMETERS_PARAMETERS_H
