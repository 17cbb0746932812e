// Tick cost of the bench over a long run: drives the real window on the
// offscreen platform as fast as it can, tick after tick, each tick's repaint
// processed, and prints tick cost, full-repaint time and resident memory after
// one minute, one hour and one day of ticks.
//
//   trail-bench            one day of ticks (4,320,000; 24 times the hour)
//   trail-bench --hour     one hour of ticks (180,000; about 40 s of CPU time)
//   trail-bench --smoke    3,000 ticks: checks that it runs

#include "movingpointwindow.h"
#include "paintcounter.h"
#include "pursuit/randomsource.h"
#include "traillayer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <unistd.h>
#include <vector>

namespace {

constexpr qint64 TicksPerMinute = 3000; // the 20 ms timer
constexpr qint64 TicksPerHour = 60 * TicksPerMinute;
constexpr qint64 TicksPerDay = 24 * TicksPerHour;
constexpr qint64 SampleTicks = 3000;
constexpr qint64 SmokeTicks = SampleTicks; // --smoke: one sample of each run
constexpr qint64 ProgressTicks = 200000;

struct Costs
{
    double median = 0;
    double p99 = 0;
};

// One tick's cost: wall-clock time and the thread's CPU time, which other
// processes on a shared machine do not inflate.
struct TickTime
{
    double wallMs = 0;
    double cpuMs = 0;
};

struct Samples
{
    std::vector<double> wall;
    std::vector<double> cpu;

    void add(const TickTime &time)
    {
        wall.push_back(time.wallMs);
        cpu.push_back(time.cpuMs);
    }
    void clear()
    {
        wall.clear();
        cpu.clear();
    }
};

struct Checkpoint
{
    QString label;
    qint64 ticks = 0;
    Costs cost;
    Costs cpuCost;
    double fullRepaintMs = 0;
    double rssMegabytes = 0;
    qsizetype sceneItems = 0;
    qsizetype layerTiles = 0;
};

Costs summarize(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double fraction) {
        return samples.at(std::min(samples.size() - 1, size_t(fraction * samples.size())));
    };
    return {at(0.5), at(0.99)};
}

double rssMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::unique_ptr<MovingPointWindow> openWindow(quint64 seed)
{
    auto window = std::make_unique<MovingPointWindow>(
            std::make_unique<Pursuit::EngineRandomSource>(seed));
    window->timer->stop(); // the benchmark drives the ticks itself
    window->show();
    QCoreApplication::processEvents();
    return window;
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// One tick and the repaint it causes.
TickTime timedTick(MovingPointWindow &window, const PaintCounter &paints)
{
    QElapsedTimer clock;
    const double cpuStart = threadCpuMs();
    clock.start();
    const qint64 before = paints.count();
    window.update_frame();
    for (int i = 0; i < 4 && paints.count() == before; ++i)
        QCoreApplication::processEvents();
    return {clock.nsecsElapsed() / 1e6, threadCpuMs() - cpuStart};
}

// A repaint of the whole view, as on an expose or a resize; median of five.
double fullRepaintMs(MovingPointWindow &window)
{
    std::vector<double> samples;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer clock;
        clock.start();
        window.view->viewport()->repaint();
        samples.push_back(clock.nsecsElapsed() / 1e6);
    }
    return summarize(samples).median;
}

Checkpoint measure(const QString &label, qint64 ticks, const Samples &costs,
                   MovingPointWindow &window)
{
    Checkpoint point;
    point.label = label;
    point.ticks = ticks;
    point.cost = summarize(costs.wall);
    point.cpuCost = summarize(costs.cpu);
    point.fullRepaintMs = fullRepaintMs(window);
    point.rssMegabytes = rssMegabytes();
    point.sceneItems = window.scene->items().size();
    point.layerTiles = window.trailLayer() ? window.trailLayer()->tileCount() : 0;
    return point;
}

// Our design from its first tick: the cost over the last SampleTicks before
// each checkpoint.
QList<Checkpoint> runLong(quint64 seed, qint64 totalTicks)
{
    const QList<QPair<QString, qint64>> marks = {
        {QStringLiteral("first minute"), TicksPerMinute},
        {QStringLiteral("one hour"), TicksPerHour},
        {QStringLiteral("one day"), TicksPerDay},
    };
    auto window = openWindow(seed);
    PaintCounter paints(window->view->viewport());
    QList<Checkpoint> checkpoints;
    Samples costs;
    std::vector<double> recent; // for the progress lines
    QElapsedTimer wall;
    wall.start();
    for (qint64 tick = 1; tick <= totalTicks; ++tick) {
        const TickTime cost = timedTick(*window, paints);
        for (const auto &mark : marks) {
            if (tick > mark.second - SampleTicks && tick <= mark.second)
                costs.add(cost);
            if (tick == mark.second) {
                checkpoints.append(measure(mark.first, tick, costs, *window));
                costs.clear();
            }
        }
        if (tick % ProgressTicks > ProgressTicks - SampleTicks)
            recent.push_back(cost.wallMs);
        if (tick % ProgressTicks == 0) {
            std::fprintf(stderr, "%lld ticks, %.0f s, tick median %.3f ms, RSS %.1f MB\n", tick,
                         wall.elapsed() / 1000.0, summarize(recent).median, rssMegabytes());
            recent.clear();
        }
    }
    // A tick whose changes all lie outside the view (P and X both far below
    // the scene) needs no repaint.
    std::fprintf(stderr, "%lld of %lld ticks repainted the view\n", paints.count(), totalTicks);
    return checkpoints;
}

void printTable(const QList<Checkpoint> &longRun)
{
    std::printf("| point | ticks | tick median (ms) | tick p99 (ms) | tick CPU median (ms) "
                "| full repaint (ms) | RSS (MB) | scene items | layer tiles |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const Checkpoint &point : longRun) {
        std::printf("| %s | %lld | %.3f | %.3f | %.3f | %.2f | %.1f | %lld | %lld |\n",
                    qPrintable(point.label), point.ticks, point.cost.median, point.cost.p99,
                    point.cpuCost.median, point.fullRepaintMs, point.rssMegabytes,
                    qint64(point.sceneItems), qint64(point.layerTiles));
    }
    const Checkpoint &first = longRun.first();
    const Checkpoint &last = longRun.last();
    std::printf("\n%s tick median / first minute's: %.2f (target at one day: at most 1.25); "
                "CPU time: %.2f\n",
                qPrintable(last.label), last.cost.median / first.cost.median,
                last.cpuCost.median / first.cpuCost.median);
    std::printf("%s RSS - first minute's: %+.1f MB (target at one day: at most 32 MB)\n",
                qPrintable(last.label), last.rssMegabytes - first.rssMegabytes);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tick cost of the bench over a long run."));
    parser.addHelpOption();
    const QCommandLineOption hour(QStringLiteral("hour"),
                                  QStringLiteral("Run one hour of ticks instead of one day."));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the draws."),
                                  QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption smoke(QStringLiteral("smoke"),
                                   QStringLiteral("Run %1 ticks of each design only, to check "
                                                  "that the benchmark works.")
                                           .arg(SmokeTicks));
    parser.addOption(hour);
    parser.addOption(smoke);
    parser.addOption(seed);
    parser.process(app);

    const quint64 seedValue = parser.value(seed).toULongLong();
    const bool smokeRun = parser.isSet(smoke);
    const qint64 totalTicks = smokeRun ? SmokeTicks : parser.isSet(hour) ? TicksPerHour : TicksPerDay;

    // The captures' lines would drown the table: the stream drops them.
    std::cout.setstate(std::ios::badbit);
    const QList<Checkpoint> longRun = runLong(seedValue, totalTicks);
    std::cout.clear();

    std::printf("seed %llu, %lld ticks, offscreen platform, the program's window size\n\n",
                seedValue, totalTicks);
    printTable(longRun);
    return 0;
}
