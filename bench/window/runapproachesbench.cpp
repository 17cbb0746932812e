// Run ▸ Run N approaches… as the window runs it: on the GUI thread, in
// slices between the event loop's turns, the progress dialog and the markers
// updated a few times a second. For every law and both restart rules, prints
// the approaches, the ticks and the ticks per second of wall time and of the
// process's CPU time. Measures, asserts nothing.
//
//   runapproaches-bench [APPROACHES]     (QT_QPA_PLATFORM=offscreen for no display)

#include "approachbatch.h"
#include "batchrunner.h"
#include "movingpointwindow.h"
#include "workbench.h"

#include "pursuit/registry.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <cstdio>
#include <ctime>

namespace {

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

const char *ruleName(ApproachBatch::Restart rule)
{
    return rule == ApproachBatch::Restart::Window ? "window" : "reset";
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const int approaches = argc > 1 ? QByteArray(argv[1]).toInt() : 5000;
    MovingPointWindow window;
    auto *workbench = new Workbench(window);
    window.show();
    std::printf("law,rule,approaches,ticks,wall_s,ticks_per_wall_s,ticks_per_cpu_s\n");
    for (const Pursuit::LawInfo &law : Pursuit::laws()) {
        window.findChild<QAction *>(QStringLiteral("law-%1").arg(QLatin1String(law.name)))->trigger();
        for (const auto rule : {ApproachBatch::Restart::Window, ApproachBatch::Restart::Reset}) {
            BatchRunner &runner = workbench->batchRunner();
            QEventLoop loop;
            QObject::connect(&runner, &BatchRunner::finished, &loop, &QEventLoop::quit);
            QElapsedTimer wall;
            const double cpu = cpuSeconds();
            wall.start();
            runner.start(approaches, rule, 42);
            loop.exec();
            const double seconds = double(wall.nsecsElapsed()) * 1e-9;
            const double cpuUsed = cpuSeconds() - cpu;
            const qint64 ticks = runner.batch()->ticksRun();
            std::printf("%s,%s,%d,%lld,%.3f,%.0f,%.0f\n", law.name, ruleName(rule),
                        runner.batch()->approachesRun(), static_cast<long long>(ticks), seconds,
                        double(ticks) / seconds, double(ticks) / cpuUsed);
            std::fflush(stdout);
        }
    }
    return 0;
}
