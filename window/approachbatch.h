#ifndef APPROACHBATCH_H
#define APPROACHBATCH_H

#include "pursuit/capturestatistics.h"
#include "pursuit/celljob.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QTimer>

#include <memory>

namespace Pursuit {
class Engagement;
class RandomSource;
}

// Run ▸ Run N approaches…: N approaches of the window's law, target, gains
// and engagement model run on the GUI thread in slices of a few
// milliseconds, with nothing drawn, and their outcomes counted as a sweep
// counts a cell's engagements (CaptureStatistics).
//
// How each approach starts is the restart rule:
// - Window: as the window runs, one approach after the other from a reset:
//   after a capture P starts again at (TargetRestartX, TargetRestartY),
//   after an escape it goes on from the left edge at the height it left;
//   X from the right edge at a random height. Draws from `random`.
// - Reset: each approach from a reset, as a sweep's engagements start, on
//   the job's counter streams: approach i is engagement i of the job's cell,
//   so the figures are the sweep cell's, bit for bit.
class ApproachBatch : public QObject
{
    Q_OBJECT

public:
    enum class Restart { Window, Reset };

    // `job` holds the law, target, gains, engagement model and scene, and
    // with Reset the seed and cell; job.engagements approaches are run.
    ApproachBatch(const Pursuit::CellJob &job, Restart rule,
                  std::unique_ptr<Pursuit::RandomSource> random, QObject *parent = nullptr);
    ~ApproachBatch() override;

    // Runs the approaches from the event loop; finished() follows.
    void start();
    // Stops between two ticks; finished() follows, the figures of the
    // approaches run so far kept.
    void stop();
    // Runs every approach at once, without the event loop (tests, benchmarks).
    void runToEnd();

    bool isRunning() const { return m_timer.isActive(); }
    bool wasStopped() const { return m_stopped; }
    int approaches() const { return m_job.engagements; }
    int approachesRun() const { return m_done; }
    qint64 ticksRun() const { return m_ticks; }
    // The finished statistics once finished() was emitted.
    const Pursuit::CaptureStatistics &statistics() const { return m_statistics; }
    // Where the approach under way has P and X, for the scene.
    QPointF targetPosition() const;
    QPointF interceptorPosition() const;

signals:
    // A few times a second while running.
    void progressed();
    void finished();

private:
    void runSlice();
    // Runs ticks until `deadline` ms of the slice have passed or all are run.
    void runTicks(qint64 deadline);
    void tick();
    void beginApproach();
    void finish();

    Pursuit::CellJob m_job;
    Restart m_rule;
    std::unique_ptr<Pursuit::RandomSource> m_random;
    std::unique_ptr<Pursuit::Engagement> m_run;
    Pursuit::CaptureStatistics m_statistics;
    QTimer m_timer;
    QElapsedTimer m_sinceProgress;
    int m_done = 0;
    qint64 m_ticks = 0;
    int m_approachTicks = 0;
    double m_closest = __builtin_huge_val();
    bool m_stopped = false;
    bool m_finished = false;
};

#endif // APPROACHBATCH_H
