/*
 * Moves a replay by running it again. goTo restarts the window's replay from a copy of its job and
 * engagement, restarts the statistics and runs frames until the tick asked for or the outcome.
 * stepBack is goTo one tick earlier. lastTick and closestTick come from course(), which builds a
 * separate engagement from the same job and counter stream and runs it without drawing, tracking
 * the smallest distance until a wrap or a capture.
 */
#include "replaynavigator.h"

#include "movingpointwindow.h"
#include "runstatistics.h"

#include "pursuit/counterrandom.h"
#include "pursuit/engagement.h"

#include <limits>

ReplayNavigator::ReplayNavigator(MovingPointWindow &window, RunStatistics &statistics)
    : m_window(window), m_statistics(statistics)
{
}

std::uint32_t ReplayNavigator::tick() const
{
    return m_window.replayedTicks();
}

std::uint32_t ReplayNavigator::lastTick() const
{
    // Once the replay has ended, its outcome's tick count is the last tick; before that, course()
    // finds it.
    if (const auto outcome = m_window.replayOutcome())
        return std::uint32_t(outcome->ticks);
    return course().lastTick;
}

std::uint32_t ReplayNavigator::closestTick() const
{
    return course().closestTick;
}

ReplayNavigator::Course ReplayNavigator::course() const
{
    const Pursuit::CellJob *job = m_window.replayedJob();
    // Without a replay, both ticks are 0.
    if (!job)
        return {};
    // The replay's own start: the engagement's stream, law, target and model.
    Pursuit::CounterRandomSource stream(job->streamOf(m_window.replayedEngagement()));
    Pursuit::Engagement run(job->scene, stream, job->params);
    run.setLaw(job->law);
    run.setTarget(job->target, job->targetParams);
    run.setEngagementParams(job->engagement);
    MovingPointWindow::placeReplayStart(run, *job);

    Course course;
    double closest = std::numeric_limits<double>::infinity();
    // Ticks count from 1. With distances 50, 30, 30, 40 and a capture on tick 4, closestTick is 2,
    // because only a strictly smaller distance replaces the closest one.
    for (std::uint32_t tick = 1;; ++tick) {
        // A wrap ends the engagement before X's step; it measures nothing.
        if (run.advanceTarget().wrapped)
            return {tick, course.closestTick};
        const Pursuit::InterceptorAdvance step = run.advanceInterceptor();
        if (step.distance < closest) {
            closest = step.distance;
            course.closestTick = tick;
        }
        // The loop ends only on a wrap or a capture.
        if (step.intercepted)
            return {tick, course.closestTick};
    }
}

void ReplayNavigator::goTo(std::uint32_t tick)
{
    const Pursuit::CellJob *replayed = m_window.replayedJob();
    if (!replayed)
        return;
    // Copied: starting again replaces the replay that holds them.
    const Pursuit::CellJob job = *replayed;
    const std::uint32_t engagement = m_window.replayedEngagement();
    m_window.startReplay(job, engagement);
    m_statistics.restartAfterReset();
    // Stopping on the outcome leaves a tick beyond the last one at the replay's end, and each
    // frame is recorded as tick() records it.
    while (m_window.replayedTicks() < tick && !m_window.replayOutcome()) {
        m_window.replayFrame();
        m_statistics.record(m_window.lastTick());
    }
}

void ReplayNavigator::stepBack()
{
    const std::uint32_t now = tick();
    // At tick 0 the replay is not restarted.
    if (now > 0)
        goTo(now - 1);
}
