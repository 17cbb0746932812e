#ifndef PURSUIT_REGISTRY_H
#define PURSUIT_REGISTRY_H

#include "pursuit/benchsettings.h"

#include <deque>
#include <string_view>

// The guidance laws and target motions the core knows, by number and by name.
namespace Pursuit {

// A law's identity and its gain, the value its first slider sets.
struct LawInfo
{
    int id;                // unique, kept in part files
    const char *name;      // on the command line: "lead", "pn"
    const char *title;     // in menus and pictures: "Lead"
    const char *gainName;  // the gain's column in a CSV: "coefficient"
    const char *gainTitle; // the gain in a picture's axis title: "tracking coefficient"
    const char *gainUnit;  // empty when it has none
    SliderScale gainScale; // the values the gain can take
    double startGain;
};

// One number a target motion can be given ("weave:amplitude=3").
struct TargetParameter
{
    const char *name;
    double defaultValue;
    double minimum;
    double maximum;
    bool whole;       // only whole numbers
    const char *unit;
};

constexpr int MaxTargetParameters = 4;

struct TargetInfo
{
    int id;
    const char *name;  // "drift", "weave", "jink"
    const char *title; // "Drift"
    int parameterCount;
    TargetParameter parameters[MaxTargetParameters];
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

constexpr int LeadLawId = 0;
constexpr int DriftTargetId = 0;

} // namespace Pursuit

#endif // PURSUIT_REGISTRY_H
