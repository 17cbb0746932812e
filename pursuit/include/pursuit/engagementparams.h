#ifndef PURSUIT_ENGAGEMENTPARAMS_H
#define PURSUIT_ENGAGEMENTPARAMS_H

#include "pursuit/parameterinfo.h"

#include "parameters/parameters.h"

#include <string_view>
#include <vector>

// The engagement as a model: the speeds, the jitter, the boost and capture
// distances, and what X's seeker and airframe make of the geometry. Each is a
// named number with a unit, a range and a default; at the defaults every
// engagement runs exactly as the bench's own. They are registered in
// parameters/parameters.h, whose list gives their ids and their order.
namespace Pursuit {

// The values of every engagement parameter, by id. The kernel, compiled
// once per instruction set, reads `values` directly: a function of this
// header it called could be emitted by each engine and linked from any.
struct EngagementParams
{
    double values[MaxEngagementParameters] = {};

    double operator[](int id) const { return values[id]; }
    double &operator[](int id) { return values[id]; }
};

bool operator==(const EngagementParams &a, const EngagementParams &b);
inline bool operator!=(const EngagementParams &a, const EngagementParams &b) { return !(a == b); }

// Every engagement parameter, in the order of their ids.
const std::vector<EngagementParameterInfo> &engagementParameters();
// By name or id; null when there is none.
const EngagementParameterInfo *findEngagementParameter(std::string_view name);
const EngagementParameterInfo *engagementParameter(int id);
// Every parameter at its default.
EngagementParams defaultEngagementParams();
// The ids of the parameters of `params` not at their defaults, in id order.
std::vector<int> nonDefaultParameters(const EngagementParams &params);
// The ids of the parameters of `group`, in id order.
std::vector<int> parametersOf(ParameterGroup group);
// Whether every parameter of `group` is at its default in `params`; for the
// seeker: whether the law sees P exactly.
bool atDefaults(const EngagementParams &params, ParameterGroup group);
// `params` with every parameter of `group` at its default, the rest as given.
EngagementParams withDefaults(EngagementParams params, ParameterGroup group);

// The ids, for the code that reads a parameter: each its type's place in
// the registration list. A parameter that only the registry's users see
// (the options, the CSVs, the dialog) needs no name here.
namespace ParameterId {
inline constexpr int TargetSpeed = Kernel::parameterIndex<Kernel::TargetSpeed>;
inline constexpr int JitterMax = Kernel::parameterIndex<Kernel::JitterMax>;
inline constexpr int InterceptorSpeed = Kernel::parameterIndex<Kernel::InterceptorSpeedParameter>;
inline constexpr int BoostRange = Kernel::parameterIndex<Kernel::BoostRangeParameter>;
inline constexpr int CaptureRadius = Kernel::parameterIndex<Kernel::CaptureRadius>;
inline constexpr int Noise = Kernel::parameterIndex<Kernel::SeekerNoise>;
inline constexpr int Bias = Kernel::parameterIndex<Kernel::SeekerBias>;
inline constexpr int Delay = Kernel::parameterIndex<Kernel::SeekerDelay>;
inline constexpr int Filter = Kernel::parameterIndex<Kernel::SeekerFilter>;
inline constexpr int Lag = Kernel::parameterIndex<Kernel::AirframeLag>;
inline constexpr int HeadingError = Kernel::parameterIndex<Kernel::HeadingError>;
inline constexpr int InterceptorStartX = Kernel::parameterIndex<Kernel::InterceptorStartX>;
} // namespace ParameterId

} // namespace Pursuit

#endif // PURSUIT_ENGAGEMENTPARAMS_H
