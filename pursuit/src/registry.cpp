#include "pursuit/registry.h"

#include "tickkernel.h"

#include <utility>

namespace Pursuit {

namespace {

template<int... Ids>
std::vector<LawInfo> registeredLaws(std::integer_sequence<int, Ids...>)
{
    std::vector<LawInfo> found;
    (Kernel::withLaw(Ids, [&](auto law) { found.push_back(decltype(law)::info); }), ...);
    return found;
}

template<int... Ids>
std::vector<TargetInfo> registeredTargets(std::integer_sequence<int, Ids...>)
{
    std::vector<TargetInfo> found;
    (Kernel::withTarget(Ids, [&](auto target) { found.push_back(decltype(target)::info); }), ...);
    return found;
}

} // namespace

const std::vector<LawInfo> &laws()
{
    static const std::vector<LawInfo> all =
            registeredLaws(std::make_integer_sequence<int, Kernel::MaxRegistered>());
    return all;
}

const std::vector<TargetInfo> &targets()
{
    static const std::vector<TargetInfo> all =
            registeredTargets(std::make_integer_sequence<int, Kernel::MaxRegistered>());
    return all;
}

const LawInfo *findLaw(std::string_view name)
{
    for (const LawInfo &law : laws()) {
        if (name == law.name)
            return &law;
    }
    return nullptr;
}

const LawInfo *lawInfo(int id)
{
    for (const LawInfo &law : laws()) {
        if (law.id == id)
            return &law;
    }
    return nullptr;
}

const TargetInfo *findTarget(std::string_view name)
{
    for (const TargetInfo &target : targets()) {
        if (name == target.name)
            return &target;
    }
    return nullptr;
}

const TargetInfo *targetInfo(int id)
{
    for (const TargetInfo &target : targets()) {
        if (target.id == id)
            return &target;
    }
    return nullptr;
}

TargetParams defaultParams(const TargetInfo &target)
{
    TargetParams params;
    for (int i = 0; i < target.parameterCount; ++i)
        params.values[i] = target.parameters[i].defaultValue;
    return params;
}

} // namespace Pursuit
