/*
 * Keeps the registry of engagement parameters, built once from Kernel::RegisteredParameters, with
 * helpers that compare, default and group EngagementParams value arrays indexed by parameter id.
 * Name lookups scan the registry in order, and id lookups are bounds-checked.
 */
#include "pursuit/engagementparams.h"
#include "pursuit/basespeed.h"

#include "parameters/parameters.h"

namespace Pursuit {

const char *parameterGroupName(ParameterGroup group)
{
    switch (group) {
    case ParameterGroup::Geometry:
        return "geometry";
    case ParameterGroup::Target:
        return "target";
    case ParameterGroup::Seeker:
        return "seeker";
    case ParameterGroup::Airframe:
        return "airframe";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

bool operator==(const EngagementParams &a, const EngagementParams &b)
{
    // Every slot is compared, registered or not. A NaN never equals itself, so params holding NaN
    // compare unequal even to a copy.
    for (int i = 0; i < MaxEngagementParameters; ++i) {
        if (a.values[i] != b.values[i])
            return false;
    }
    return true;
}

const std::vector<EngagementParameterInfo> &engagementParameters()
{
    // The infos are computed at compile time, and the vector is built on the first call with
    // thread-safe static initialisation; the returned reference stays valid for the program's
    // life.
    static constexpr auto infos = Kernel::RegisteredParameters::infos();
    static const std::vector<EngagementParameterInfo> all(infos.begin(), infos.end());
    return all;
}

const EngagementParameterInfo *findEngagementParameter(std::string_view name)
{
    for (const EngagementParameterInfo &info : engagementParameters()) {
        if (name == info.name)
            return &info;
    }
    return nullptr;
}

const EngagementParameterInfo *engagementParameter(int id)
{
    const auto &all = engagementParameters();
    // A negative id or one past the end gives nullptr.
    return id >= 0 && std::size_t(id) < all.size() ? &all[std::size_t(id)] : nullptr;
}

EngagementParams defaultEngagementParams()
{
    // Slots that no registered parameter uses keep EngagementParams' own initial values.
    EngagementParams params;
    for (const EngagementParameterInfo &info : engagementParameters())
        params.values[info.id] = info.defaultValue;
    return params;
}

std::vector<int> nonDefaultParameters(const EngagementParams &params)
{
    std::vector<int> changed;
    for (const EngagementParameterInfo &info : engagementParameters()) {
        if (params.values[info.id] != info.defaultValue)
            changed.push_back(info.id);
    }
    return changed;
}

std::vector<int> parametersOf(ParameterGroup group)
{
    std::vector<int> ids;
    for (const EngagementParameterInfo &info : engagementParameters()) {
        if (info.group == group)
            ids.push_back(info.id);
    }
    return ids;
}

bool atDefaults(const EngagementParams &params, ParameterGroup group)
{
    for (const int id : parametersOf(group)) {
        // The ids come from the registry, so the lookup here is never null.
        if (params.values[id] != engagementParameter(id)->defaultValue)
            return false;
    }
    return true;
}

EngagementParams withDefaults(EngagementParams params, ParameterGroup group)
{
    for (const int id : parametersOf(group))
        params.values[id] = engagementParameter(id)->defaultValue;
    return params;
}

double interceptorSpeed(const EngagementParams &params)
{
    return params[ParameterId::InterceptorSpeed];
}

EngagementParams withInterceptorSpeed(EngagementParams params, double speed)
{
    params[ParameterId::InterceptorSpeed] = speed;
    return params;
}

} // namespace Pursuit
