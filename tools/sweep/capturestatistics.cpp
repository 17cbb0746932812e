/*
 * Accumulates the engagement outcomes of one cell. add counts every engagement; for a capture it
 * also sums the ticks and adds one to the histogram bucket for that tick count. The median and the
 * percentiles walk the histogram's running total to find the capture at a given rank.
 */
#include "capturestatistics.h"

namespace Sweep {

void CaptureStatistics::add(const Pursuit::EngagementOutcome &outcome)
{
    ++m_engagements;
    m_ticksRun += outcome.ticks;
    if (!outcome.captured)
        return;
    ++m_captured;
    m_captureTicks += outcome.ticks;
    if (std::size_t(outcome.ticks) >= m_histogram.size())
        m_histogram.resize(std::size_t(outcome.ticks) + 1);
    ++m_histogram[std::size_t(outcome.ticks)];
}

double CaptureStatistics::captureRate() const
{
    return m_engagements ? double(m_captured) / double(m_engagements) : 0.0;
}

std::optional<double> CaptureStatistics::meanTicks() const
{
    if (!m_captured)
        return std::nullopt;
    return double(m_captureTicks) / double(m_captured);
}

std::optional<double> CaptureStatistics::medianTicks() const
{
    if (!m_captured)
        return std::nullopt;
    // Four captures give middle 2, so ranks 2 and 3 are averaged; five captures give rank 3.
    const qint64 middle = (m_captured + 1) / 2;
    if (m_captured % 2)
        return double(ticksAtRank(middle));
    return (double(ticksAtRank(middle)) + double(ticksAtRank(middle + 1))) / 2.0;
}

std::optional<double> CaptureStatistics::percentileTicks(int percent) const
{
    if (!m_captured)
        return std::nullopt;
    // For 90 percent of 7 captures the rank is (630 + 99) / 100 = 7; percent 0 gives rank 0, which
    // qMax raises to 1.
    const qint64 rank = (qint64(percent) * m_captured + 99) / 100; // ceil(p/100 * count)
    return double(ticksAtRank(qMax<qint64>(rank, 1)));
}

int CaptureStatistics::ticksAtRank(qint64 rank) const
{
    qint64 seen = 0;
    for (std::size_t ticks = 0; ticks < m_histogram.size(); ++ticks) {
        seen += m_histogram[ticks];
        if (seen >= rank)
            return int(ticks);
    }
    // Reached only for a rank beyond the number of captures, and gives the largest bucket.
    return int(m_histogram.size()) - 1;
}

} // namespace Sweep
