#ifndef PURSUIT_PLUGINTABLE_H
#define PURSUIT_PLUGINTABLE_H

// What a plugin hands the host: its laws and target motions and, for each
// engine it was built for, its instance of the kernel. The host calls it with
// the ids the plugin knows: the built-in laws' and targets' ids, then its own
// numbered on from there (Kernel::LawCount, Kernel::TargetCount, ...).
//
// The layout of everything that crosses between host and plugin is fixed by
// PluginAbiVersion: CellJob, EngagementOutcome, TickRecord, GuidanceParams,
// EngagementParams, LawInfo, TargetInfo, TargetParams, the kernel's Points and
// InterceptorResult on one lane, and the structures below. Change any of them
// and bump it, so that a plugin built against the old layout is refused.

#include "scalarlanes.h"
#include "tickkernel.h"

#include "pursuit/celljob.h"
#include "pursuit/laneengine.h"
#include "pursuit/plugins.h"

#include <cstddef>
#include <cstdint>

namespace Pursuit {

// The C symbol every plugin exports: `const PluginTable *interception_bench_plugin()`.
constexpr const char *PluginEntrySymbol = "interception_bench_plugin";
// Engines by Pursuit::Engine's value: Scalar, Sse2, Avx2, Avx512, Advsimd.
constexpr int EngineCount = 5;
// The most entries any list of a table may have (laws, targets, built-ins).
constexpr int MaxPluginEntries = 256;

namespace Plugin {

// The draws of a one-lane step, from the host's RandomSource.
struct Draws
{
    void *source;
    double (*uniform)(void *source);
    double (*uniformInt)(void *source, int low, int high);
    double (*slotUniform)(void *source, int slot);
    // Both uniforms of one slot, into pair[0] and pair[1].
    void (*slotUniformPair)(void *source, int slot, double *pair);
};

using LanePoints = Kernel::Points<ScalarLanes>;
using LaneStep = Kernel::InterceptorResult<ScalarLanes>;
using TickObserver = void (*)(void *context, const TickRecord &record);

// What a one-lane entry did.
enum Status : int {
    Done = 0,
    NoSuchPair = 1,     // the law or the target is none the code knows
    MemoryTooSmall = 2, // the law's and target's memory exceeds the room given
};

// Runs the job's cell on one engine's lanes; false for an unknown law or target.
using RunCell = bool (*)(const CellJob &job, EngagementOutcome *outcomes);

// The one-lane engagement: the reference run with an observer of every tick
// (runEngagement), and the window's steps over the memory of an approach.
struct OneLane
{
    int (*runEngagement)(const CellJob &alone, EngagementOutcome *outcome, TickObserver observe,
                         void *context);
    int (*startApproach)(int law, int target, unsigned char *memory, std::size_t size,
                         LanePoints &points, const EngagementParams &engagement,
                         const Draws &draws);
    int (*advanceTarget)(int law, int target, unsigned char *memory, std::size_t size,
                         LanePoints &points, const TargetParams &params,
                         const EngagementParams &engagement, double width, const Draws &draws,
                         double &steppedX, bool &wrapped);
    int (*advanceInterceptor)(int law, int target, unsigned char *memory, std::size_t size,
                              LanePoints &points, const GuidanceParams &params,
                              const EngagementParams &engagement, LaneStep &step);
};

} // namespace Plugin

struct PluginTable
{
    std::uint32_t abiVersion;
    std::uint32_t kernelRevision; // PluginKernelRevision
    // The built-in laws and targets the plugin was built with, by name in
    // the order of their ids: its ids for them must be the host's.
    int builtinLawCount;
    const char *const *builtinLaws;
    int builtinTargetCount;
    const char *const *builtinTargets;
    // Their draws (draws.h), builtinTargetCount of them.
    const Kernel::DrawSlots *builtinTargetSlots;
    // Its own; their ids are ignored: the host numbers them.
    int lawCount;
    const LawInfo *laws;
    int targetCount;
    const TargetInfo *targets;
    // By Pursuit::Engine; null for an engine it was not built for.
    Plugin::RunCell runCell[EngineCount];
    Plugin::OneLane oneLane;
};

// The sizes of the layout that PluginAbiVersion stands for, on 64-bit
// systems: a change of any of them stops the build here until the version is
// bumped and the sizes brought up to date.
#if __SIZEOF_POINTER__ == 8
static_assert(sizeof(CellJob) == 280 && sizeof(EngagementOutcome) == 32
                      && sizeof(TickRecord) == 152 && sizeof(GuidanceParams) == 48
                      && sizeof(LawInfo) == 344 && sizeof(TargetInfo) == 264
                      && sizeof(TargetParams) == 32 && sizeof(Plugin::LanePoints) == 80
                      && sizeof(Plugin::LaneStep) == 72 && sizeof(Plugin::Draws) == 40
                      && sizeof(Plugin::OneLane) == 32 && sizeof(PluginTable) == 152,
              "the layout between host and plugins changed: bump PluginAbiVersion and update "
              "these sizes (pursuit/src/plugintable.h)");
#endif

} // namespace Pursuit

#endif // PURSUIT_PLUGINTABLE_H
