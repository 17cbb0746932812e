#ifndef PURSUIT_PARAMETERINFO_H
#define PURSUIT_PARAMETERINFO_H

#include "pursuit/benchsettings.h"

// What an engagement parameter is: a named number with a unit, a range and a
// default, of one part of the engagement. Each parameter's header under
// pursuit/parameters holds one of these; pursuit/engagementparams.h gives
// them all, with their values.
namespace Pursuit {

// What part of the engagement a parameter belongs to, as its registration
// says: the programs take what they show of a part from it (the trace's
// seeker columns, whether the seeker is ideal), never from a list of names.
enum class ParameterGroup : int {
    Geometry, // distances of the scene that capture and the boost go by, and X's start
    Target,   // how P moves
    Seeker,   // what X's seeker and its filter make of P: at their defaults, P exactly
    Airframe, // how X moves and turns
};

// "geometry", "target", "seeker", "airframe".
const char *parameterGroupName(ParameterGroup group);

// One number of the engagement model.
struct EngagementParameterInfo
{
    ParameterGroup group;    // the part of the engagement it belongs to
    const char *name;        // on the command line and in a CSV's header: "noise"
    const char *title;       // in menus, dialogs and pictures: "Seeker noise"
    const char *unit;        // "scene units", "degrees", "ticks"; empty for none
    SliderScale scale;       // the values it can take: positions / divisor
    double defaultValue;     // on the scale; the engagement as the bench runs it
    // What it sets, one sentence without its full stop, in the help's table.
    const char *description = "";
    // Its index in EngagementParams::values: its place in the registration
    // list (pursuit/parameters/parameters.h), which the registry fills in.
    int id = -1;

    constexpr double minimum() const { return scale.value(scale.minimum); }
    constexpr double maximum() const { return scale.value(scale.maximum); }
};

// The most parameters EngagementParams holds.
constexpr int MaxEngagementParameters = 16;

} // namespace Pursuit

#endif // PURSUIT_PARAMETERINFO_H
