/*
 * Holds the lists of laws and target motions. Each list starts from the built-in registrations,
 * found by trying every number below the dispatch table's size. Registry::addLaws and
 * Registry::addTargets can then extend it by appending entries renumbered after the last one.
 * Lookups go by name, taking the first match, or by id used as an index. The lists are deques, so
 * pointers already returned stay valid when entries are appended.
 */
#include "pursuit/registry.h"

#include "pluginregistry.h"
#include "tickkernel.h"

#include <utility>

namespace Pursuit {

namespace {

template<int... Ids>
std::deque<LawInfo> registeredLaws(std::integer_sequence<int, Ids...>)
{
    std::deque<LawInfo> found;
    (Kernel::withLaw(Ids, [&](auto law) { found.push_back(decltype(law)::info); }), ...);
    return found;
}

template<int... Ids>
std::deque<TargetInfo> registeredTargets(std::integer_sequence<int, Ids...>)
{
    std::deque<TargetInfo> found;
    (Kernel::withTarget(Ids, [&](auto target) { found.push_back(decltype(target)::info); }), ...);
    return found;
}

std::deque<LawInfo> &allLaws()
{
    // Built once, on first use, as a function-local static, so that later appends extend this same
    // list.
    static std::deque<LawInfo> all =
            registeredLaws(std::make_integer_sequence<int, Kernel::MaxRegistered>());
    return all;
}

std::deque<TargetInfo> &allTargets()
{
    static std::deque<TargetInfo> all =
            registeredTargets(std::make_integer_sequence<int, Kernel::MaxRegistered>());
    return all;
}

template<typename Info, typename Matches>
const Info *findIn(const std::deque<Info> &all, Matches &&matches)
{
    for (const Info &info : all) {
        if (matches(info))
            return &info;
    }
    return nullptr;
}

template<typename Info>
const Info *atId(const std::deque<Info> &all, int id)
{
    // An id indexes the list directly: built-in ids equal their positions and append renumbers
    // added entries, while a negative or too large id gives null.
    return id >= 0 && std::size_t(id) < all.size() ? &all[std::size_t(id)] : nullptr;
}

// Appends `count` entries numbered on from the last; the first one's number.
template<typename Info>
int append(std::deque<Info> &all, const Info *added, int count)
{
    const int first = int(all.size());
    for (int i = 0; i < count; ++i) {
        all.push_back(added[i]);
        // Overwrites the entry's own id so that it matches its position; for example, with 5 laws
        // present, adding 2 numbers them 5 and 6 and returns 5.
        all.back().id = first + i;
    }
    return first;
}

} // namespace

const std::deque<LawInfo> &laws()
{
    return allLaws();
}

const std::deque<TargetInfo> &targets()
{
    return allTargets();
}

const LawInfo *findLaw(std::string_view name)
{
    return findIn(laws(), [name](const LawInfo &law) { return name == law.name; });
}

const LawInfo *lawInfo(int id)
{
    return atId(laws(), id);
}

const TargetInfo *findTarget(std::string_view name)
{
    return findIn(targets(), [name](const TargetInfo &target) { return name == target.name; });
}

const TargetInfo *targetInfo(int id)
{
    return atId(targets(), id);
}

TargetParams defaultParams(const TargetInfo &target)
{
    TargetParams params;
    // Only the first parameterCount values are filled, each from the info's default.
    for (int i = 0; i < target.parameterCount; ++i)
        params.values[i] = target.parameters[i].defaultValue;
    return params;
}

LawParams defaultParams(const LawInfo &law)
{
    LawParams params;
    for (int i = 0; i < law.parameterCount; ++i)
        params.values[i] = law.parameters[i].defaultValue;
    return params;
}

namespace Registry {

int addLaws(const LawInfo *added, int count)
{
    return append(allLaws(), added, count);
}

int addTargets(const TargetInfo *added, int count)
{
    return append(allTargets(), added, count);
}

} // namespace Registry

} // namespace Pursuit
