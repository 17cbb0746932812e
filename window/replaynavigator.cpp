#include "replaynavigator.h"

#include "movingpointwindow.h"
#include "runstatistics.h"

#include "pursuit/laneengine.h"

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
    const Pursuit::CellJob *job = m_window.replayedJob();
    if (!job)
        return 0;
    if (const auto outcome = m_window.replayOutcome())
        return std::uint32_t(outcome->ticks);
    return std::uint32_t(Pursuit::runEngagement(*job, m_window.replayedEngagement()).ticks);
}

std::uint32_t ReplayNavigator::closestTick() const
{
    const Pursuit::CellJob *job = m_window.replayedJob();
    if (!job)
        return 0;
    std::uint32_t closest = 0;
    double distance = std::numeric_limits<double>::infinity();
    Pursuit::runEngagement(*job, m_window.replayedEngagement(),
                           [&](const Pursuit::TickRecord &record) {
                               if (record.tick > 0 && !record.wrapped
                                   && record.distance < distance) {
                                   distance = record.distance;
                                   closest = record.tick;
                               }
                           });
    return closest;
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
    while (m_window.replayedTicks() < tick && !m_window.replayOutcome()) {
        m_window.replayFrame();
        m_statistics.record(m_window.lastTick());
    }
}

void ReplayNavigator::stepBack()
{
    const std::uint32_t now = tick();
    if (now > 0)
        goTo(now - 1);
}
