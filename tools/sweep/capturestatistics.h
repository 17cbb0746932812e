#ifndef CAPTURESTATISTICS_H
#define CAPTURESTATISTICS_H

#include "pursuit/benchsettings.h"
#include "pursuit/engagementoutcome.h"

#include <QtGlobal>

#include <optional>
#include <vector>

namespace Sweep {

using Pursuit::SecondsPerTick;

// The outcomes of the engagements of one cell. Capture times are kept as a
// histogram by tick count, so adding an outcome never sorts and rarely
// allocates, and the statistics are exact.
class CaptureStatistics
{
public:
    // Adds the next engagement's outcome, in engagement order.
    void add(const Pursuit::EngagementOutcome &outcome);

    qint64 engagements() const { return m_engagements; }
    qint64 captured() const { return m_captured; }
    // Every tick run, escapes included.
    qint64 ticksRun() const { return m_ticksRun; }
    // captured / engagements; 0 for no engagement.
    double captureRate() const;

    // Over the captured engagements only; empty when there is none.
    std::optional<double> meanTicks() const;
    // The middle value, or the mean of the two middle values for an even count.
    std::optional<double> medianTicks() const;
    // Nearest rank: the smallest n such that at least `percent` % of the
    // captures took n ticks or fewer (percent in 1..100).
    std::optional<double> percentileTicks(int percent) const;

private:
    // The tick count of the capture at 1-based `rank` in ascending order.
    int ticksAtRank(qint64 rank) const;

    std::vector<qint64> m_histogram; // [n]: captures after n ticks
    qint64 m_engagements = 0;
    qint64 m_captured = 0;
    qint64 m_captureTicks = 0;
    qint64 m_ticksRun = 0;
};

} // namespace Sweep

#endif // CAPTURESTATISTICS_H
