#ifndef PURSUIT_PARAMETERS_PARAMETERSEAM_H
#define PURSUIT_PARAMETERS_PARAMETERSEAM_H

// An engagement parameter is a type with `static constexpr
// EngagementParameterInfo info`, in a file of its own that ends by
// registering it: `template<> struct ParameterById<Id> { using type = T; };`,
// Id the next free number, equal to info.id and to its ParameterId, and is
// included once in parameters.h. Its info names its group (ParameterGroup):
// a seeker parameter off its default makes the seeker not ideal, which adds
// the trace's and the window's seeker columns, with nothing else to change.
// The registry, the options, the help, the window's dialog and the README's
// table take it from there; the tick reads its value from EngagementParams by
// its id.

#include "pursuit/engagementparams.h"
#include "pursuit/guidancelaw.h"

namespace Pursuit::Kernel {

template<int Id>
struct ParameterById;

} // namespace Pursuit::Kernel

#endif // PURSUIT_PARAMETERS_PARAMETERSEAM_H
