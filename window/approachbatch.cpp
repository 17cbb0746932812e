/*
 * Runs a batch of approaches on the GUI thread. A zero-interval timer calls runSlice, which ticks
 * the current engagement in groups of 256 until 15 ms have passed and then yields to the events. A
 * tick that wraps or intercepts closes an approach, adds its outcome to the statistics and begins
 * the next approach. finish acts once: it stops the timer, finishes the statistics and emits
 * finished.
 */
#include "approachbatch.h"

#include "pursuit/counterrandom.h"
#include "pursuit/engagement.h"
#include "pursuit/randomsource.h"

#include <algorithm>

namespace {

// A slice's share of the GUI thread before the events' turn comes.
constexpr qint64 SliceMs = 15;
// How often the scene follows the approach under way.
constexpr qint64 ProgressMs = 200;
// Ticks between two looks at the clock.
constexpr int TicksPerLook = 256;

} // namespace

ApproachBatch::ApproachBatch(const Pursuit::CellJob &job, Restart rule,
                             std::unique_ptr<Pursuit::RandomSource> random, QObject *parent)
    : QObject(parent), m_job(job), m_rule(rule), m_random(std::move(random))
{
    // Interval 0 fires whenever the event loop is idle, so slices follow one another with events
    // between them.
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &ApproachBatch::runSlice);
    // Under Window one engagement drawing from `random` serves every approach; under Reset,
    // beginApproach builds a new one each time.
    if (m_rule == Restart::Window) {
        m_run = std::make_unique<Pursuit::Engagement>(m_job.scene, *m_random, m_job.params);
        m_run->setLaw(m_job.law);
        m_run->setTarget(m_job.target, m_job.targetParams);
        m_run->setEngagementParams(m_job.engagement);
    }
    // With no approaches nothing is built under Reset, so the positions read as the origin.
    if (m_job.engagements > 0)
        beginApproach();
}

ApproachBatch::~ApproachBatch() = default;

void ApproachBatch::beginApproach()
{
    m_approachTicks = 0;
    // Starting at infinity lets the first tick's distance replace it.
    m_closest = __builtin_huge_val();
    if (m_rule == Restart::Window) {
        // Only the first starts from a reset; the others as the window restarts.
        if (m_done == 0)
            m_run->reset();
        return;
    }
    // Built before the old engagement, which draws from the old stream, goes.
    auto stream = std::make_unique<Pursuit::CounterRandomSource>(
            m_job.streamOf(std::uint32_t(m_job.firstEngagement + m_done)));
    auto run = std::make_unique<Pursuit::Engagement>(m_job.scene, *stream, m_job.params);
    run->setLaw(m_job.law);
    run->setTarget(m_job.target, m_job.targetParams);
    run->setEngagementParams(m_job.engagement);
    run->reset();
    // The run is replaced before the stream, so the old engagement goes while the stream it draws
    // from still exists.
    m_run = std::move(run);
    m_random = std::move(stream);
}

void ApproachBatch::start()
{
    m_sinceProgress.start();
    // Zero approaches, or all already run, finish at once without the timer.
    if (m_done >= m_job.engagements) {
        finish();
        return;
    }
    m_timer.start();
}

void ApproachBatch::stop()
{
    // A stop after completion leaves wasStopped false.
    if (m_finished)
        return;
    m_stopped = true;
    finish();
}

void ApproachBatch::runToEnd()
{
    // A negative deadline disables the clock check, so this returns only when every approach is
    // run.
    runTicks(-1);
    finish();
}

void ApproachBatch::runSlice()
{
    runTicks(SliceMs);
    if (m_done >= m_job.engagements) {
        finish();
        return;
    }
    if (m_sinceProgress.elapsed() >= ProgressMs) {
        m_sinceProgress.restart();
        emit progressed();
    }
}

void ApproachBatch::runTicks(qint64 deadline)
{
    QElapsedTimer slice;
    slice.start();
    while (m_done < m_job.engagements) {
        // The inner check ends mid-group on the last approach, so no tick runs past it.
        for (int i = 0; i < TicksPerLook && m_done < m_job.engagements; ++i)
            tick();
        // The clock is read only every 256 ticks, so a slice may overrun 15 ms by up to that many
        // ticks.
        if (deadline >= 0 && slice.elapsed() >= deadline)
            return;
    }
}

void ApproachBatch::tick()
{
    const Pursuit::TickOutcome outcome = m_run->tick();
    ++m_ticks;
    ++m_approachTicks;
    // X's step on a wrap's tick belongs to the approach that starts with it.
    if (!outcome.wrapped)
        m_closest = std::min(m_closest, outcome.interceptor.distance);
    // A wrap ends the approach as an escape even if the same tick intercepts.
    if (!outcome.wrapped && !outcome.intercepted)
        return;
    Pursuit::EngagementOutcome ended;
    ended.ticks = m_approachTicks;
    ended.captured = !outcome.wrapped;
    ended.closestApproach = m_closest;
    m_statistics.add(ended);
    ++m_done;
    // After the last approach no new one begins, so the positions stay where it ended.
    if (m_done < m_job.engagements)
        beginApproach();
}

void ApproachBatch::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_timer.stop();
    m_statistics.finish();
    emit finished();
}

QPointF ApproachBatch::targetPosition() const
{
    // Null before any approach is built under Reset.
    if (!m_run)
        return QPointF();
    const Pursuit::Vec2 p = m_run->state().currentPosP;
    return QPointF(p.x, p.y);
}

QPointF ApproachBatch::interceptorPosition() const
{
    if (!m_run)
        return QPointF();
    const Pursuit::Vec2 x = m_run->state().currentPosX;
    return QPointF(x.x, x.y);
}
