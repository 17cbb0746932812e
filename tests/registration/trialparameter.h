#ifndef TESTS_REGISTRATION_TRIALPARAMETER_H
#define TESTS_REGISTRATION_TRIALPARAMETER_H

// A trial engagement parameter of the seeker's group, registered as every
// parameter is (pursuit/parameters/parameterseam.h) and nowhere else: no
// list of the seeker's parameters names it. tst_trialparameter compiles the
// registry with it (PURSUIT_TRIAL_PARAMETERS names this file), and whatever
// the programs derive from a parameter's group must follow it.

#include "parameterseam.h"

namespace Pursuit::Kernel {

// The next free number: a parameter registered after this was written takes
// it first, and the trial moves up by one.
constexpr int TrialParameterId = ParameterId::Lag + 1;

struct TrialSeekerParameter
{
    static constexpr EngagementParameterInfo info{TrialParameterId, ParameterGroup::Seeker,
                                                  "trial_glint", "Trial glint", "ticks",
                                                  SliderScale{0, 10, 1.0, 0}, 0.0,
                                                  "a seeker parameter that only the tests register"};
};

template<>
struct ParameterById<TrialParameterId>
{
    using type = TrialSeekerParameter;
};

} // namespace Pursuit::Kernel

#endif // TESTS_REGISTRATION_TRIALPARAMETER_H
