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

namespace {

template<typename Info, typename Matches>
const Info *findIn(const std::vector<Info> &all, Matches &&matches)
{
    for (const Info &info : all) {
        if (matches(info))
            return &info;
    }
    return nullptr;
}

} // namespace

const LawInfo *findLaw(std::string_view name)
{
    return findIn(laws(), [name](const LawInfo &law) { return name == law.name; });
}

const LawInfo *lawInfo(int id)
{
    return findIn(laws(), [id](const LawInfo &law) { return law.id == id; });
}

const TargetInfo *findTarget(std::string_view name)
{
    return findIn(targets(), [name](const TargetInfo &target) { return name == target.name; });
}

const TargetInfo *targetInfo(int id)
{
    return findIn(targets(), [id](const TargetInfo &target) { return target.id == id; });
}

TargetParams defaultParams(const TargetInfo &target)
{
    TargetParams params;
    for (int i = 0; i < target.parameterCount; ++i)
        params.values[i] = target.parameters[i].defaultValue;
    return params;
}

} // namespace Pursuit
