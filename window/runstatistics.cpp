#include "runstatistics.h"

RunStatistics::RunStatistics() = default;

void RunStatistics::record(const TickReport &tick)
{
    ++m_ticksRun;
    ++m_approachTicks;
    m_distance = tick.distance;
    // A wrap ends the approach before X's step of the same tick, which already
    // belongs to the next approach; that one is counted from the next tick,
    // as an approach after a capture is.
    if (!tick.wrapped && !tick.intercepted)
        return;
    if (m_approachCounts) {
        Pursuit::EngagementOutcome outcome;
        outcome.ticks = m_approachTicks;
        outcome.captured = tick.intercepted;
        m_outcomes.add(outcome);
    }
    m_approachTicks = 0;
    m_approachCounts = true;
}

void RunStatistics::restartAfterReset()
{
    forgetOutcomes();
    // The points stand elsewhere now: no tick has measured them yet.
    m_distance.reset();
    m_approachTicks = 0;
    m_approachCounts = true;
    m_distance.reset();
}

void RunStatistics::restartAfterGainChange()
{
    forgetOutcomes();
    m_approachCounts = false;
}

void RunStatistics::forgetOutcomes()
{
    m_outcomes = Pursuit::CaptureStatistics();
    m_ticksRun = 0;
}
