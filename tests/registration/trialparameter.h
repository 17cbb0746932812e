#ifndef TESTS_REGISTRATION_TRIALPARAMETER_H
#define TESTS_REGISTRATION_TRIALPARAMETER_H

// A trial engagement parameter of the seeker's group, a header as every
// parameter is (pursuit/parameters/parameterseam.h) and nowhere else: no
// list of the seeker's parameters names it. tst_trialparameter compiles the
// registry with it (PURSUIT_TRIAL_PARAMETERS names this file,
// PURSUIT_TRIAL_PARAMETER_TYPES its type, which then follows the built-in
// parameters in the registration list), and whatever the programs derive
// from a parameter's group must follow it.

#include "parameterseam.h"

namespace Pursuit::Kernel {

struct TrialSeekerParameter
{
    static constexpr EngagementParameterInfo info{ParameterGroup::Seeker,
                                                  "trial_glint", "Trial glint", "ticks",
                                                  SliderScale{0, 10, 1.0, 0}, 0.0,
                                                  "a seeker parameter that only the tests register"};
};

} // namespace Pursuit::Kernel

#endif // TESTS_REGISTRATION_TRIALPARAMETER_H
