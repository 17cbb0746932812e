// The sweep's engines side by side, in one run: the default sweep on all
// cores with the scalar, the AVX2 and the AVX-512 engine (those this CPU has),
// each engine's rate on one thread, and per CPU second each engine's ratio to
// the scalar one and to the numba peer:
//
//   | engine | lanes | 1 thread | all cores | per CPU second | vs scalar | all cores / (cores x 1 thread) | vs numba |
//
// A second table sets proportional navigation built in beside the same law
// built as a plugin (tests/plugins/pnplugin.h, loaded from PN_PLUGIN_PATH),
// per CPU second of one thread on each engine, the two measured in turns.
//
// The peers (bench/peers/, run first, as child processes) are the same sweep
// as a user might write it instead: a numba-compiled parallel loop and numpy
// in lockstep; their rows follow the engines'.
//
// Rates are ticks of the law per second. Per CPU second counts the process's
// CPU time, which a shared machine's other work does not inflate; the last
// column shows how close the threads come to the engine's own single-thread
// rate times the cores.

#include "peerrun.h"
#include "sweepoptions.h"
#include "sweepresult.h"

#include "pursuit/plugins.h"
#include "pursuit/registry.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

using namespace Sweep;
using namespace Tool;

namespace {

struct Rate
{
    qint64 ticks = 0;
    qint64 elapsedNs = 0;
    qint64 cpuNs = 0; // CPU time spent on it
    double perSecond() const { return elapsedNs ? ticks * 1e9 / double(elapsedNs) : 0.0; }
    double perCpuSecond() const { return cpuNs ? ticks * 1e9 / double(cpuNs) : 0.0; }
};

qint64 cpuNs(clockid_t clock)
{
    timespec time{};
    clock_gettime(clock, &time);
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

double loadAverage()
{
    double load = 0;
    return getloadavg(&load, 1) == 1 ? load : -1.0;
}

// The grid's cells one after the other on this thread, from the first, until
// `measureMs` have passed.
Rate measureOneThread(const SweepResult &grid, Pursuit::Engine engine, qint64 measureMs)
{
    std::vector<Pursuit::EngagementOutcome> outcomes;
    Rate rate;
    const qint64 cpuStart = cpuNs(CLOCK_THREAD_CPUTIME_ID);
    QElapsedTimer clock;
    clock.start();
    for (int cell = 0; clock.elapsed() < measureMs; cell = (cell + 1) % grid.cellCount()) {
        const Pursuit::CellJob job = grid.cellJob(cell);
        outcomes.resize(std::size_t(job.engagements));
        Pursuit::runCell(job, engine, outcomes.data());
        for (const Pursuit::EngagementOutcome &outcome : outcomes)
            rate.ticks += outcome.ticks;
    }
    rate.elapsedNs = clock.nsecsElapsed();
    rate.cpuNs = cpuNs(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
    return rate;
}

// The grid's cells under `law`, one after the other on this thread, from
// `cell` on, until `measureMs` have passed; adds to `rate`.
int addOneThread(Rate &rate, const SweepResult &grid, int law, Pursuit::Engine engine,
                 qint64 measureMs, int cell)
{
    std::vector<Pursuit::EngagementOutcome> outcomes;
    const qint64 cpuStart = cpuNs(CLOCK_THREAD_CPUTIME_ID);
    QElapsedTimer clock;
    clock.start();
    for (; clock.elapsed() < measureMs; cell = (cell + 1) % grid.cellCount()) {
        Pursuit::CellJob job = grid.cellJob(cell);
        job.law = law;
        outcomes.resize(std::size_t(job.engagements));
        Pursuit::runCell(job, engine, outcomes.data());
        for (const Pursuit::EngagementOutcome &outcome : outcomes)
            rate.ticks += outcome.ticks;
    }
    rate.elapsedNs += clock.nsecsElapsed();
    rate.cpuNs += cpuNs(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
    return cell;
}

// Proportional navigation built in and as a plugin, on each engine: turns of
// `sliceMs` each, the same cells in the same order for both.
void printPluginRows(const SweepResult &grid, qint64 sliceMs, int turns)
{
    try {
        Pursuit::loadPlugin(PN_PLUGIN_PATH);
    } catch (const Pursuit::PluginError &error) {
        std::printf("no plugin row: %s\n", error.what());
        return;
    }
    const int builtIn = Pursuit::findLaw("pn")->id;
    const int plugin = Pursuit::findLaw("pn-plugin")->id;
    std::printf("\n| engine | pn built in (M ticks per CPU s) | pn plugin (M ticks per CPU s) "
                "| plugin / built in |\n");
    std::printf("|---|---:|---:|---:|\n");
    for (const Pursuit::Engine engine :
         {Pursuit::Engine::Scalar, Pursuit::Engine::Sse2, Pursuit::Engine::Avx2,
          Pursuit::Engine::Avx512}) {
        if (!Pursuit::engineSupported(engine))
            continue;
        Rate builtInRate;
        Rate pluginRate;
        int builtInCell = 0;
        int pluginCell = 0;
        for (int turn = 0; turn < turns; ++turn) {
            builtInCell = addOneThread(builtInRate, grid, builtIn, engine, sliceMs, builtInCell);
            pluginCell = addOneThread(pluginRate, grid, plugin, engine, sliceMs, pluginCell);
        }
        std::printf("| %s | %.2f | %.2f | %.3f |\n", Pursuit::engineName(engine).c_str(),
                    builtInRate.perCpuSecond() / 1e6, pluginRate.perCpuSecond() / 1e6,
                    pluginRate.perCpuSecond() / builtInRate.perCpuSecond());
        std::fflush(stdout);
    }
    std::printf("Target: the plugin within 5 %% of the built-in law per CPU second.\n");
}

// The whole grid on all cores.
Rate measureSweep(SweepResult grid, Pursuit::Engine engine, int threads)
{
    SweepRunner runner(grid.cellCount(), [&grid](int index) { return grid.cellJob(index); });
    runner.setThreadCount(threads);
    runner.setEngine(engine);
    const qint64 cpuStart = cpuNs(CLOCK_PROCESS_CPUTIME_ID);
    QElapsedTimer clock;
    clock.start();
    grid.setCells(runner.run());
    return {grid.ticksRun(), clock.nsecsElapsed(), cpuNs(CLOCK_PROCESS_CPUTIME_ID) - cpuStart};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tick rates of the sweep's engines."));
    parser.addHelpOption();
    const QCommandLineOption engagementsOption(
            QStringLiteral("engagements"), QStringLiteral("Engagements per cell (default 1000)."),
            QStringLiteral("count"), QStringLiteral("1000"));
    const QCommandLineOption smokeOption(
            QStringLiteral("smoke"),
            QStringLiteral("Measure for moments only, to check that the benchmark works."));
    parser.addOption(engagementsOption);
    parser.addOption(smokeOption);
    parser.process(app);
    const bool smoke = parser.isSet(smokeOption);
    const int engagements = smoke ? 2 : qMax(1, parser.value(engagementsOption).toInt());
    const qint64 oneThreadMs = smoke ? 50 : 3000;
    const quint64 seed = 20260101;
    const int cores = SweepRunner::defaultThreadCount();
    const SweepOptions defaults;
    const SweepResult grid(defaults.gains, defaults.turnSpeeds, engagements, seed);

    std::printf("cores: %d, load average before: %.2f\n", cores, loadAverage());
    std::printf("default sweep: %d x %d cells x %d engagements, seed %llu\n\n",
                defaults.gains.count(), defaults.turnSpeeds.count(), engagements,
                static_cast<unsigned long long>(seed));
    const QList<PeerRun::PeerResult> peers = PeerRun::runPeers(engagements, smoke ? 4 : 0);
    std::printf("| engine | lanes | 1 thread (M ticks/s) | all cores (M ticks/s) "
                "| per CPU second (M ticks/s) | vs scalar | all cores / (cores x 1 thread) "
                "| vs numba |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
    std::fflush(stdout);

    double scalarPerCpu = 0;
    qint64 referenceTicks = -1;
    for (const Pursuit::Engine engine :
         {Pursuit::Engine::Scalar, Pursuit::Engine::Sse2, Pursuit::Engine::Avx2,
          Pursuit::Engine::Avx512}) {
        if (!Pursuit::engineSupported(engine))
            continue;
        const Rate one = measureOneThread(grid, engine, oneThreadMs);
        const Rate all = measureSweep(grid, engine, cores);
        if (engine == Pursuit::Engine::Scalar)
            scalarPerCpu = all.perCpuSecond();
        // Every engine runs the same engagements, so the same ticks.
        if (referenceTicks < 0)
            referenceTicks = all.ticks;
        std::printf("| %s | %d | %.2f | %.2f | %.2f | %.2f | %.3f | %s |%s\n",
                    Pursuit::engineName(engine).c_str(), Pursuit::laneCount(engine),
                    one.perSecond() / 1e6, all.perSecond() / 1e6, all.perCpuSecond() / 1e6,
                    all.perCpuSecond() / scalarPerCpu,
                    all.perSecond() / (cores * one.perSecond()),
                    qPrintable(PeerRun::ratioToNumba(peers, all.perCpuSecond())),
                    all.ticks == referenceTicks ? "" : "  (ticks differ from the scalar run!)");
        std::fflush(stdout);
    }
    PeerRun::printRows(peers, scalarPerCpu);
    printPluginRows(grid, smoke ? 20 : 500, smoke ? 1 : 8);
    std::printf("\n");
    PeerRun::printNotes(peers, smoke ? 0 : referenceTicks);
    std::printf("CPU time is the process's; the 1-thread rate is the thread's own.\n"
                "Targets here: avx512 at least 4x scalar and avx2 at least 2x per CPU second; "
                "all cores at least 0.9 x cores x 1 thread.\n");

    return PeerRun::anyFailed(peers) ? 1 : 0;
}
