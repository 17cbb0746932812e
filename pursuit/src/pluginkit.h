#ifndef PURSUIT_PLUGINKIT_H
#define PURSUIT_PLUGINKIT_H

// A plugin's side of the table (plugintable.h): its laws and targets beside
// the built-in ones, the kernel instantiated for them on each engine's lanes,
// and the exported entry. A plugin's sources end with one line
//
//   INTERCEPTION_BENCH_PLUGIN(Pursuit::Plugin::Laws<MyLaw>, Pursuit::Plugin::Targets<MyTarget>)
//
// and interception_bench_add_plugin() compiles them once per engine, with
// INTERCEPTION_BENCH_ENGINE set to the engine's Pursuit::Engine value; the
// scalar build also holds the table and the exported function.
//
// Only constants and templates live here (see lawseam.h).

#include "lanecells.h"
#include "lanesteps.h"
#include "plugintable.h"
#include "registrationcheck.h"

#include <array>
#include <type_traits>
#include <utility>

#if !defined(INTERCEPTION_BENCH_ENGINE)
#error "a plugin is built once per engine: build it with interception_bench_add_plugin()"
#elif INTERCEPTION_BENCH_ENGINE == 0
#include "scalarlanes.h"
namespace Pursuit::Plugin {
using EngineLanes = ScalarLanes;
}
#elif INTERCEPTION_BENCH_ENGINE == 1
#include "sse2lanes.h"
namespace Pursuit::Plugin {
using EngineLanes = Sse2Lanes;
}
#elif INTERCEPTION_BENCH_ENGINE == 2
#include "avx2lanes.h"
namespace Pursuit::Plugin {
using EngineLanes = Avx2Lanes;
}
#elif INTERCEPTION_BENCH_ENGINE == 3
#include "avx512lanes.h"
namespace Pursuit::Plugin {
using EngineLanes = Avx512Lanes;
}
#elif INTERCEPTION_BENCH_ENGINE == 4
#include "advsimdlanes.h"
namespace Pursuit::Plugin {
using EngineLanes = AdvsimdLanes;
}
#else
#error "INTERCEPTION_BENCH_ENGINE names no engine"
#endif

namespace Pursuit::Plugin {

// A plugin's own laws and targets, in the order they are registered.
template<typename... T>
struct Laws
{
};
template<typename... T>
struct Targets
{
};

template<typename Type, typename... List>
constexpr bool OneOf = (std::is_same_v<Type, List> || ...);

// Calls f(T()) for the index-th of T...; false when there are fewer.
template<typename... T, typename F>
bool withOwn(int index, F &&f)
{
    if constexpr (sizeof...(T) == 0) {
        (void)index;
        (void)f;
        return false;
    } else {
        int i = 0;
        const auto one = [&](auto type) {
            if (i++ != index)
                return false;
            f(type);
            return true;
        };
        return (one(T()) || ...);
    }
}

template<template<int> class ById, int... Ids>
constexpr std::array<const char *, sizeof...(Ids)> builtinNames(std::integer_sequence<int, Ids...>)
{
    return {ById<Ids>::type::info.name...};
}

template<template<int> class ById, int... Ids>
constexpr std::array<Kernel::DrawSlots, sizeof...(Ids)>
builtinSlots(std::integer_sequence<int, Ids...>)
{
    return {ById<Ids>::type::Slots...};
}

// Whether what Law and Target remember within an approach fits the window's
// engagement (EngagementMemorySize).
template<typename Law, typename Target>
constexpr bool approachFits()
{
    return sizeof(Kernel::Approach<ScalarLanes, Law, Target>) <= EngagementMemorySize;
}

template<typename Law, typename... Target>
constexpr bool lawFitsWith()
{
    return (approachFits<Law, Target>() && ...);
}

// Every pair of the plugin: its own laws against every target, the
// built-in laws against its own targets.
template<typename... L, typename... T, int... LawIds, int... TargetIds>
constexpr bool approachesFit(Laws<L...>, Targets<T...>, std::integer_sequence<int, LawIds...>,
                             std::integer_sequence<int, TargetIds...>)
{
    return (lawFitsWith<L, typename Kernel::TargetById<TargetIds>::type..., T...>() && ...)
            && (lawFitsWith<typename Kernel::LawById<LawIds>::type, T...>() && ...);
}

// Whether every own target's slots lie within the slots and apart from the
// built-in targets', the seeker's and each other's (draws.h).
template<typename... Own, int... Ids>
constexpr bool ownSlotsApart(std::integer_sequence<int, Ids...>)
{
    const Kernel::DrawSlots builtin[] = {Kernel::SeekerSlots,
                                         Kernel::TargetById<Ids>::type::Slots...};
    const Kernel::DrawSlots own[] = {Kernel::DrawSlots{0, 0}, Own::Slots...};
    for (const Kernel::DrawSlots &slots : own) {
        if (slots.first < 0 || slots.count < 0 || slots.first + slots.count > Kernel::MaxDrawSlots)
            return false;
        for (const Kernel::DrawSlots &other : builtin) {
            if (Kernel::slotsOverlap(slots, other))
                return false;
        }
    }
    for (const Kernel::DrawSlots &slots : own) {
        int overlapping = 0;
        for (const Kernel::DrawSlots &other : own)
            overlapping += Kernel::slotsOverlap(slots, other);
        if (overlapping > 1)
            return false;
    }
    return true;
}

template<typename LawList, typename TargetList>
struct Kit;

// The dispatch of a plugin: ids below Kernel::LawCount (TargetCount) are the
// built-in ones, its own follow in the order listed. Only pairs with at least
// one of its own are instantiated; the host runs the others.
template<typename... L, typename... T>
struct Kit<Laws<L...>, Targets<T...>>
{
    static_assert(ownSlotsApart<T...>(std::make_integer_sequence<int, Kernel::TargetCount>()),
                  "a plugin target's Slots overlap a built-in target's, the seeker's, each "
                  "other's, or leave "
                  "0 to MaxDrawSlots - 1: give it slots of its own (draws.h)");

    static_assert(Check::lawsFault<L...>() == nullptr,
                  "a plugin law's registration is faulty (registrationcheck.h): its name is "
                  "[a-z0-9][a-z0-9-]*, its gain's and rates' names [a-z0-9_]* and none of "
                  "the programs' own columns, keys or parameters (pursuit/reservednames.h), "
                  "its texts printable UTF-8, its gain slider fits a stream's cell word, its "
                  "starting gain and sweepGains lie on the slider");
    static_assert(Check::targetsFault<T...>() == nullptr,
                  "a plugin target's registration is faulty (registrationcheck.h): its name is "
                  "[a-z0-9][a-z0-9-]*, its texts printable UTF-8, its parameters finite, "
                  "named [a-z0-9_]* apart and apart from the programs' own columns, keys and "
                  "parameters (pursuit/reservednames.h), each default within its minimum and "
                  "maximum");
    static_assert(approachesFit(Laws<L...>(), Targets<T...>(),
                                std::make_integer_sequence<int, Kernel::LawCount>(),
                                std::make_integer_sequence<int, Kernel::TargetCount>()),
                  "what a plugin's law and target remember within an approach exceeds the "
                  "window's engagement (EngagementMemorySize, pursuit/plugins.h)");

    static constexpr std::array<LawInfo, sizeof...(L)> laws{L::info...};
    static constexpr std::array<TargetInfo, sizeof...(T)> targets{T::info...};
    static constexpr auto builtinLaws =
            builtinNames<Kernel::LawById>(std::make_integer_sequence<int, Kernel::LawCount>());
    static constexpr auto builtinTargets = builtinNames<Kernel::TargetById>(
            std::make_integer_sequence<int, Kernel::TargetCount>());
    static constexpr auto builtinTargetSlots = builtinSlots<Kernel::TargetById>(
            std::make_integer_sequence<int, Kernel::TargetCount>());

    template<typename F>
    static bool withLaw(int id, F &&f)
    {
        return id < Kernel::LawCount ? Kernel::withLaw(id, f)
                                     : withOwn<L...>(id - Kernel::LawCount, f);
    }

    template<typename F>
    static bool withTarget(int id, F &&f)
    {
        return id < Kernel::TargetCount ? Kernel::withTarget(id, f)
                                        : withOwn<T...>(id - Kernel::TargetCount, f);
    }

    // Whether the plugin runs Law against Target: one of them is its own.
    template<typename Law, typename Target>
    static constexpr bool Runs = OneOf<Law, L...> || OneOf<Target, T...>;

    template<typename F>
    static bool withPair(int law, int target, F &&f)
    {
        bool found = false;
        withLaw(law, [&](auto lawType) {
            using Law = decltype(lawType);
            withTarget(target, [&](auto targetType) {
                if constexpr (Runs<Law, decltype(targetType)>) {
                    f(lawType, targetType);
                    found = true;
                }
            });
        });
        return found;
    }
};

// The cell on V's lanes for a pair the plugin runs.
template<typename V, typename K>
bool runCell(const CellJob &job, EngagementOutcome *outcomes)
{
    return K::withPair(job.law, job.target, [&](auto law, auto target) {
        Kernel::runLanes<V, decltype(law), decltype(target)>(job, outcomes);
    });
}

template<typename K>
PluginTable tableOf(const std::array<RunCell, EngineCount> &cells)
{
    PluginTable table{PluginAbiVersion,
                      PluginKernelRevision,
                      int(K::builtinLaws.size()),
                      K::builtinLaws.data(),
                      int(K::builtinTargets.size()),
                      K::builtinTargets.data(),
                      K::builtinTargetSlots.data(),
                      int(K::laws.size()),
                      K::laws.data(),
                      int(K::targets.size()),
                      K::targets.data(),
                      {},
                      OneLaneSteps<K>::entry()};
    for (int engine = 0; engine < EngineCount; ++engine)
        table.runCell[engine] = cells[std::size_t(engine)];
    return table;
}

} // namespace Pursuit::Plugin

#define PURSUIT_PLUGIN_CAT2(a, b) a##b
#define PURSUIT_PLUGIN_CAT(a, b) PURSUIT_PLUGIN_CAT2(a, b)
// This engine's cell entry: runCellOn0 (scalar), runCellOn1 (SSE2), ...
#define PURSUIT_PLUGIN_CELLS(...)                                                        \
    namespace Pursuit::Plugin::Exported {                                                          \
    extern const RunCell PURSUIT_PLUGIN_CAT(runCellOn, INTERCEPTION_BENCH_ENGINE);                 \
    const RunCell PURSUIT_PLUGIN_CAT(runCellOn, INTERCEPTION_BENCH_ENGINE) =                       \
            runCell<EngineLanes, Kit<__VA_ARGS__>>;                                              \
    }

#if defined(__x86_64__)
#define PURSUIT_PLUGIN_ENGINES                                                                     \
    extern const RunCell runCellOn1;                                                               \
    extern const RunCell runCellOn2;                                                               \
    extern const RunCell runCellOn3;
#define PURSUIT_PLUGIN_CELL_LIST {runCellOn0, runCellOn1, runCellOn2, runCellOn3, nullptr}
#elif defined(__aarch64__)
#define PURSUIT_PLUGIN_ENGINES extern const RunCell runCellOn4;
#define PURSUIT_PLUGIN_CELL_LIST {runCellOn0, nullptr, nullptr, nullptr, runCellOn4}
#else
#define PURSUIT_PLUGIN_ENGINES
#define PURSUIT_PLUGIN_CELL_LIST {runCellOn0, nullptr, nullptr, nullptr, nullptr}
#endif

// The table and the exported entry, in the scalar build only.
#define PURSUIT_PLUGIN_TABLE(...)                                                        \
    namespace Pursuit::Plugin::Exported {                                                          \
    PURSUIT_PLUGIN_ENGINES                                                                         \
    }                                                                                              \
    extern "C" __attribute__((visibility("default"))) const Pursuit::PluginTable *                 \
    interception_bench_plugin()                                                                    \
    {                                                                                              \
        using namespace Pursuit::Plugin::Exported;                                                 \
        static const Pursuit::PluginTable table =                                                  \
                Pursuit::Plugin::tableOf<Pursuit::Plugin::Kit<__VA_ARGS__>>(                     \
                        PURSUIT_PLUGIN_CELL_LIST);                                                 \
        return &table;                                                                             \
    }

#if INTERCEPTION_BENCH_ENGINE == 0
#define INTERCEPTION_BENCH_PLUGIN(...)                                                             \
    PURSUIT_PLUGIN_CELLS(__VA_ARGS__)                                                              \
    PURSUIT_PLUGIN_TABLE(__VA_ARGS__)
#else
#define INTERCEPTION_BENCH_PLUGIN(...) PURSUIT_PLUGIN_CELLS(__VA_ARGS__)
#endif

#endif // PURSUIT_PLUGINKIT_H
