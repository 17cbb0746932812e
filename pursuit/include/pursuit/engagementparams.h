#ifndef PURSUIT_ENGAGEMENTPARAMS_H
#define PURSUIT_ENGAGEMENTPARAMS_H

#include "pursuit/benchsettings.h"

#include <string_view>
#include <vector>

// The engagement as a model: the speeds, the jitter, the boost and capture
// distances, and what X's seeker and airframe make of the geometry. Each is a
// named number with a unit, a range and a default; at the defaults every
// engagement runs exactly as the bench's own.
namespace Pursuit {

// What part of the engagement a parameter belongs to, as its registration
// says: the programs take what they show of a part from it (the trace's
// seeker columns, whether the seeker is ideal), never from a list of names.
enum class ParameterGroup : int {
    Geometry, // distances of the scene that capture and the boost go by
    Target,   // how P moves
    Seeker,   // what X's seeker and its filter make of P: at their defaults, P exactly
    Airframe, // how X moves and turns
};

// "geometry", "target", "seeker", "airframe".
const char *parameterGroupName(ParameterGroup group);

// One number of the engagement model.
struct EngagementParameterInfo
{
    int id;                  // its index in EngagementParams::values
    ParameterGroup group;    // the part of the engagement it belongs to
    const char *name;        // on the command line and in a CSV's header: "noise"
    const char *title;       // in menus, dialogs and pictures: "Seeker noise"
    const char *unit;        // "scene units", "degrees", "ticks"; empty for none
    SliderScale scale;       // the values it can take: positions / divisor
    double defaultValue;     // on the scale; the engagement as the bench runs it
    // What it sets, one sentence without its full stop, in the help's table.
    const char *description = "";

    double minimum() const { return scale.value(scale.minimum); }
    double maximum() const { return scale.value(scale.maximum); }
};

constexpr int MaxEngagementParameters = 16;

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

// The ids, for the code that reads a parameter.
namespace ParameterId {
enum : int {
    TargetSpeed = 0,
    JitterMax = 1,
    InterceptorSpeed = 2,
    BoostRange = 3,
    CaptureRadius = 4,
    Noise = 5,
    Bias = 6,
    Delay = 7,
    Filter = 8,
    Lag = 9,
};
} // namespace ParameterId

} // namespace Pursuit

#endif // PURSUIT_ENGAGEMENTPARAMS_H
