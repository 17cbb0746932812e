/*
 * Sends cell runs and test evaluations to the per-instruction-set engines that this build compiled
 * and this CPU can execute. entryOf maps an engine to its compiled entry, null when absent, and
 * engineSupported adds a runtime CPU check. supportedEntry throws for any engine failing either
 * check. runCell and runEngagement hold the registry read lock while routeOf resolves the law and
 * target. Built-in pairs run on the engine's own entry; plugin pairs run through the plugin's
 * table, on a copy of the job carrying the route's ids.
 */
#include "pursuit/laneengine.h"

#include "engineentry.h"
#include "pluginroute.h"

#include <stdexcept>

namespace Pursuit {

namespace {

// The engines this build has: the x86 vector ones only on x86-64, Advanced
// SIMD only on AArch64.
const Engines::Entry *entryOf(Engine engine)
{
    switch (engine) {
    case Engine::Scalar:
        return &Engines::Scalar;
#if defined(__x86_64__)
    case Engine::Sse2:
        return &Engines::Sse2;
    case Engine::Avx2:
        return &Engines::Avx2;
    case Engine::Avx512:
        return &Engines::Avx512;
#endif
#if defined(__aarch64__)
    case Engine::Advsimd:
        return &Engines::Advsimd;
#endif
    default:
        break;
    }
    return nullptr;
}

const Engines::Entry &supportedEntry(Engine engine)
{
    // Passing this check means entryOf returned non-null, so the dereference below is valid.
    if (!engineSupported(engine))
        throw std::invalid_argument("engine " + engineName(engine) + " is not supported on this CPU");
    return *entryOf(engine);
}

} // namespace

std::string engineName(Engine engine)
{
    switch (engine) {
    case Engine::Scalar:
        return "scalar";
    case Engine::Sse2:
        return "sse2";
    case Engine::Avx2:
        return "avx2";
    case Engine::Avx512:
        return "avx512";
    case Engine::Advsimd:
        return "advsimd";
    }
    return {};
}

bool engineSupported(Engine engine)
{
    // Engines not compiled into this build report false even when the CPU has the instructions.
    if (!entryOf(engine))
        return false;
    switch (engine) {
    case Engine::Scalar:
        return true;
#if defined(__x86_64__)
    case Engine::Sse2:
        return __builtin_cpu_supports("sse2");
    case Engine::Avx2:
        return __builtin_cpu_supports("avx2");
    case Engine::Avx512:
        return __builtin_cpu_supports("avx512f");
#endif
#if defined(__aarch64__)
    case Engine::Advsimd:
        return true; // part of every AArch64 CPU
#endif
    default:
        return false;
    }
    return false;
}

Engine bestEngine()
{
    // Widest first. Engines of the other architecture have no entry, so at most one family can
    // match.
    for (const Engine engine : {Engine::Avx512, Engine::Avx2, Engine::Sse2, Engine::Advsimd}) {
        if (engineSupported(engine))
            return engine;
    }
    return Engine::Scalar;
}

// Doubles per vector register, given whether or not the engine is supported here.
int laneCount(Engine engine)
{
    switch (engine) {
    case Engine::Scalar:
        return 1;
    case Engine::Sse2:
    case Engine::Advsimd:
        return 2;
    case Engine::Avx2:
        return 4;
    case Engine::Avx512:
        return 8;
    }
    return 1;
}

void runCell(const CellJob &job, Engine engine, EngagementOutcome *outcomes)
{
    if (job.engagements < 0 || job.firstEngagement < 0)
        throw std::invalid_argument("a cell's engagements are counted from 0");
    // Held for the rest of the call, covering both the route lookup and the run that uses its
    // table.
    const RegistryReadLock reading;
    const Engines::Entry &entry = supportedEntry(engine);
    const PluginRoute route = routeOf(job.law, job.target);
    // No plugin table: a built-in pair, which the entry reports false for if it knows neither.
    if (!route.table) {
        if (!entry.runCell(job, outcomes))
            throw std::invalid_argument("no such law or target motion");
        return;
    }
    // Indexed by the engine's enum value; null when the plugin lacks that engine.
    const Plugin::RunCell run = route.table->runCell[int(engine)];
    if (!run) {
        throw std::invalid_argument("plugin " + route.origin->file + " was built without the "
                                    + engineName(engine) + " engine");
    }
    // A copy, so the caller's job keeps its own law and target ids.
    CellJob local = job;
    local.law = route.law;
    local.target = route.target;
    if (!run(local, outcomes))
        throw std::invalid_argument("no such law or target motion");
}

EngagementOutcome runEngagement(const CellJob &job, std::uint32_t engagement,
                                const std::function<void(const TickRecord &)> &afterTick)
{
    const RegistryReadLock reading;
    CellJob alone = job;
    alone.firstEngagement = int(engagement);
    alone.engagements = 1;
    const PluginRoute route = routeOf(job.law, job.target);
    alone.law = route.law;
    alone.target = route.target;
    EngagementOutcome outcome;
    // A lambda without captures converts to a plain function pointer; the std::function travels
    // through the void pointer, and an empty one is skipped.
    const auto observe = [](void *context, const TickRecord &record) {
        using Observer = std::function<void(const TickRecord &)>;
        const Observer &afterTick = *static_cast<const Observer *>(context);
        if (afterTick)
            afterTick(record);
    };
    const void *context = &afterTick;
    // The one-lane entry, since runLanes observes only a single lane.
    if (route.oneLane().runEngagement(alone, &outcome, observe, const_cast<void *>(context))
        != Plugin::Done)
        throw std::invalid_argument("no such law or target motion");
    return outcome;
}

void evaluate(MathFunction function, Engine engine, const double *a, const double *b,
              const double *c, double *out, int count)
{
    // Throws for an unsupported engine before any evaluation.
    supportedEntry(engine).evaluate(function, a, b, c, out, count);
}

void evaluateDraws(const CellJob &job, Engine engine, std::uint32_t tick,
                   const DrawRequest *requests, int count, double *out)
{
    supportedEntry(engine).draws(job, tick, requests, count, out);
}

} // namespace Pursuit
