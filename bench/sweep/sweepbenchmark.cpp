// Measures, in one run, the bare law's tick rate on one thread (Engagement::tick
// in a tight loop) and the tick rate of the whole default sweep on all cores,
// and prints them side by side with their ratio:
//
//     sweep ticks/s / (cores x single-thread ticks/s)
//
// The single-thread rate is measured before and after the sweep and averaged,
// so that a change of clock speed or load during the run shows. As a control,
// one bare loop per core runs at once: on a machine that other work shares,
// it shows what that many busy threads can get, and the CPU time per tick
// shows whether the sweep adds any work of its own.

#include "pursuit/engagement.h"
#include "pursuit/randomsource.h"
#include "sweepoptions.h"
#include "sweeprunner.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <thread>
#include <vector>
#include <cstdlib>
#include <ctime>

using namespace Sweep;


namespace {

qint64 lawMeasureMs = 3000; // --smoke shortens it
constexpr int LawBatch = 1 << 16;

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

// Engagement::tick over and over on one thread, at the bench's starting gains.
Rate measureLaw(quint64 seed)
{
    Pursuit::EngineRandomSource random(seed);
    Pursuit::Engagement engagement(Pursuit::SceneSize(), random);
    engagement.reset();
    volatile bool sink = false;
    Rate rate;
    const qint64 cpuStart = cpuNs(CLOCK_THREAD_CPUTIME_ID);
    QElapsedTimer clock;
    clock.start();
    do {
        bool captured = false;
        for (int i = 0; i < LawBatch; ++i)
            captured ^= engagement.tick().intercepted;
        sink = sink ^ captured;
        rate.ticks += LawBatch;
    } while (clock.elapsed() < lawMeasureMs);
    rate.elapsedNs = clock.nsecsElapsed();
    rate.cpuNs = cpuNs(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
    return rate;
}

// The control: one bare loop per core at once. What it reaches is what the
// machine gives to that many busy threads right now.
Rate measureLawOnAllCores(quint64 seed, int cores)
{
    std::vector<Rate> rates(static_cast<std::size_t>(cores));
    std::vector<std::thread> threads;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < cores; ++i)
        threads.emplace_back([&rates, i, seed] { rates[std::size_t(i)] = measureLaw(seed + 100 + i); });
    for (std::thread &thread : threads)
        thread.join();
    Rate total;
    total.elapsedNs = clock.nsecsElapsed();
    for (const Rate &rate : rates) {
        total.ticks += rate.ticks;
        total.cpuNs += rate.cpuNs;
    }
    return total;
}

Rate measureSweep(int engagements, quint64 seed, int threads)
{
    const SweepOptions grid;
    SweepRunner runner(grid.coefficients, grid.turnSpeeds, engagements, seed);
    runner.setThreadCount(threads);
    const qint64 cpuStart = cpuNs(CLOCK_PROCESS_CPUTIME_ID);
    QElapsedTimer clock;
    clock.start();
    const SweepResult result = runner.run();
    return {result.ticksRun(), clock.nsecsElapsed(), cpuNs(CLOCK_PROCESS_CPUTIME_ID) - cpuStart};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tick rates of the bare law and the sweep."));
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
    const int engagements = smoke ? 1 : qMax(1, parser.value(engagementsOption).toInt());
    if (smoke)
        lawMeasureMs = 50;
    const quint64 seed = 20260101;
    const int cores = SweepRunner::defaultThreadCount();

    std::printf("cores: %d, load average before: %.2f\n", cores, loadAverage());
    std::fflush(stdout);
    const Rate before = measureLaw(seed);
    const Rate sweep = measureSweep(engagements, seed, cores);
    const Rate after = measureLaw(seed + 1);
    const Rate control = measureLawOnAllCores(seed, cores);
    const double single = (before.perSecond() + after.perSecond()) / 2;

    std::printf("bare law, 1 thread:    %7.2f M ticks/s  (before the sweep %.2f, after %.2f)\n",
                single / 1e6, before.perSecond() / 1e6, after.perSecond() / 1e6);
    std::printf("cores x bare law:      %7.2f M ticks/s\n", cores * single / 1e6);
    std::printf("whole sweep, %d threads: %5.2f M ticks/s  (%lld ticks in %.2f s, 21 x 20 cells "
                "x %d engagements)\n",
                cores, sweep.perSecond() / 1e6, static_cast<long long>(sweep.ticks),
                sweep.elapsedNs / 1e9, engagements);
    std::printf("ratio: %.3f  (sweep / (cores x bare law); at least 0.8 expected)\n",
                sweep.perSecond() / (cores * single));
    // Per CPU second: equal figures mean that the sweep adds no work per tick,
    // so a low ratio with equal figures means that the cores were not free.
    std::printf("per CPU second:        bare law %.2f, sweep %.2f M ticks/s\n",
                (before.perCpuSecond() + after.perCpuSecond()) / 2e6, sweep.perCpuSecond() / 1e6);
    std::printf("control, %d bare loops at once: %.2f M ticks/s  (sweep / control: %.3f)\n", cores,
                control.perSecond() / 1e6, sweep.perSecond() / control.perSecond());
    std::printf("CPU time of the sweep: %.2f s of %d x %.2f s (%.0f %% of the cores)\n",
                sweep.cpuNs / 1e9, cores, sweep.elapsedNs / 1e9,
                100.0 * double(sweep.cpuNs) / (double(cores) * double(sweep.elapsedNs)));
    std::printf("load average after: %.2f\n", loadAverage());
    return 0;
}
