#ifndef RUNSTATISTICS_H
#define RUNSTATISTICS_H

#include "tickreport.h"

#include "pursuit/capturestatistics.h"

#include <optional>

// The outcomes of the window's approaches since the last reset or change of
// a gain, counted as a sweep counts a cell's engagements: an approach is
// captured when X comes within the capture distance and escapes when P wraps
// around; its ticks are those since it started, the ending tick included.
// An approach that a reset or a gain's change interrupts counts for nothing:
// it ran under other settings, or not to its end.
class RunStatistics
{
public:
    RunStatistics();

    // Takes the outcome of the tick just run.
    void record(const TickReport &tick);
    // Forgets every outcome and the latest distance; the reset has just
    // started a new approach, where no tick has measured one yet.
    void restartAfterReset();
    // Forgets every outcome; the approach in progress, half run under the
    // old gains, will not count either.
    void restartAfterGainChange();

    const Pursuit::CaptureStatistics &outcomes() const { return m_outcomes; }
    qint64 captured() const { return m_outcomes.captured(); }
    qint64 escaped() const { return m_outcomes.engagements() - m_outcomes.captured(); }
    // Ticks of the approach in progress; 0 right after an approach ended.
    int approachTicks() const { return m_approachTicks; }
    // Ticks run since the last restart.
    qint64 ticksRun() const { return m_ticksRun; }
    // The true distance of X from P in the latest tick; none before one.
    std::optional<double> distance() const { return m_distance; }

private:
    void forgetOutcomes();

    Pursuit::CaptureStatistics m_outcomes;
    int m_approachTicks = 0;
    bool m_approachCounts = true; // not interrupted since it started
    qint64 m_ticksRun = 0;
    std::optional<double> m_distance;
};

#endif // RUNSTATISTICS_H
