#ifndef PURSUIT_REGISTRY_H
#define PURSUIT_REGISTRY_H

#include "pursuit/benchsettings.h"
#include "pursuit/guidancelaw.h"

#include <deque>
#include <string_view>

// The guidance laws and target motions the core knows, by number and by name.
namespace Pursuit {

// Slider positions first, first + step, ... up to last: the gains a sweep
// runs when it is given none.
struct SliderGrid
{
    int first;
    int last;
    int step;
};

// One number a target motion or a law can be given ("weave:amplitude=3",
// "NAME:param=2").
struct TargetParameter
{
    const char *name;
    double defaultValue;
    double minimum;
    double maximum;
    bool whole;       // only whole numbers
    const char *unit;
    // What it sets, in the help's table: "the sine's amplitude".
    const char *description = "";
};

// A law's parameter: the same as a target's, within -MaxLawParameterSize to
// MaxLawParameterSize.
using LawParameter = TargetParameter;
constexpr double MaxLawParameterSize = 1000000;

// A law's identity and its gain, the value its first slider sets: all that
// the programs, their help and manual pages, the README's table and the
// window's menus and captions say of it.
struct LawInfo
{
    int id;                // unique, kept in part files
    const char *name;      // on the command line: "lead", "pn"
    const char *title;     // in menus and pictures: "Lead"
    const char *gainName;  // the gain's column in a CSV: "coefficient"
    const char *gainTitle; // the gain in a picture's axis title: "tracking coefficient"
    const char *gainUnit;  // empty when it has none
    SliderScale gainScale; // the values the gain can take: its range and its step
    double startGain;      // the window's first position and the envelope's gain
    // What X does, one sentence without its full stop, in the help's table:
    // "X turns toward where P will be ...".
    const char *description = "";
    // The gains of a sweep without -g, positions on gainScale; none given
    // (step 0): the whole slider in at most 21 values by a round step.
    SliderGrid sweepGains = {0, 0, 0};
    // The columns of the rate the law takes from the measurements, at most
    // two, comma-separated ("p_velocity_x,p_velocity_y", "los_rate"); empty
    // when it takes none.
    const char *rateNames = "";
    // Named numbers beside the gain ("NAME:param=2"), at most
    // MaxLawParameters; the kernel hands their values to the law's steer in
    // Gains::parameters, in this order.
    int parameterCount = 0;
    LawParameter parameters[MaxLawParameters] = {};
};

constexpr int MaxTargetParameters = 4;

struct TargetInfo
{
    int id;
    const char *name;  // "drift", "weave", "jink"
    const char *title; // "Drift"
    int parameterCount;
    TargetParameter parameters[MaxTargetParameters];
    // How P moves, one sentence without its full stop, in the help's table.
    const char *description = "";
};

// A target motion's parameters, in the order its TargetInfo lists them.
struct TargetParams
{
    double values[MaxTargetParameters] = {};
};

// Every law and every target motion, in the order of their numbers: the
// built-in ones, then those of plugins in the order they were loaded. The
// number is the index. What these and the functions below return stays
// valid when a plugin is loaded later.
const std::deque<LawInfo> &laws();
const std::deque<TargetInfo> &targets();
// By name or number; null when there is none.
const LawInfo *findLaw(std::string_view name);
const LawInfo *lawInfo(int id);
const TargetInfo *findTarget(std::string_view name);
const TargetInfo *targetInfo(int id);
// The target's parameters at their defaults.
TargetParams defaultParams(const TargetInfo &target);
// The law's parameters at their defaults.
LawParams defaultParams(const LawInfo &law);

constexpr int LeadLawId = 0;
constexpr int DriftTargetId = 0;

} // namespace Pursuit

#endif // PURSUIT_REGISTRY_H
