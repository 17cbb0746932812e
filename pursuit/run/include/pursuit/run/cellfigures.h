#ifndef PURSUIT_RUN_CELLFIGURES_H
#define PURSUIT_RUN_CELLFIGURES_H

#include "pursuit/capturestatistics.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Pursuit::Run {

// The figures of one cell of a run as plain numbers, what the sweep's CSV
// writes of it (CellFigures::csvFields()) and what a client takes without
// reading text. A figure that the cell does not have (a time without any
// capture, a miss without any escape, an interval without any engagement)
// is NaN; the first escape is -1 without any escape.
struct CellFigures
{
    static constexpr double None = std::numeric_limits<double>::quiet_NaN();

    std::int64_t engagements = 0; // run in the cell
    std::int64_t captured = 0;    // of them, those that X captured
    double captureRate = 0;       // captured / engagements; 0 without engagements
    // The capture rate's 95 % Wilson interval, exact (the CSV rounds its ends
    // outward to 4 decimals).
    double rateLow = None;
    double rateHigh = None;
    // Ticks to capture over the captures: the mean, the median and the 90th
    // percentile (SecondsPerTick turns them into seconds).
    double meanTicks = None;
    double medianTicks = None;
    double p90Ticks = None;
    // The escapes' miss distances (their closest approaches), in scene
    // units: the mean, the median and the 90th percentile.
    double missMean = None;
    double missMedian = None;
    double missP90 = None;
    // The index within the cell of its first engagement that escaped.
    std::int64_t firstEscape = -1;
    // X's control effort in degrees over the engagements, its mean and
    // median, and the mean share of their ticks at the turn limit.
    double effortMean = None;
    double effortMedian = None;
    double limitShare = None;

    static CellFigures of(const CaptureStatistics &cell);

    // The CSV's fields from engagements to first_escape, joined by commas
    // without a line end: counts as whole numbers, the rate with 4 decimals,
    // the times in ticks with 2 then in seconds with 4, the interval's ends
    // rounded outward to 4, the misses with 3; a figure the cell does not
    // have is an empty field.
    std::string csvFields() const;
    // The effort's fields (ReservedNames::EffortColumns), each after a comma:
    // the mean and median with 3 decimals, the share with 4; empty fields
    // for figures the cell does not have.
    std::string effortFields() const;
};

// The figures of many cells, a column per figure (what CellFigures names),
// each contiguous: what a binding hands out as arrays without copying text.
struct CellTable
{
    std::vector<std::int64_t> engagements;
    std::vector<std::int64_t> captured;
    std::vector<double> captureRate;
    std::vector<double> rateLow;
    std::vector<double> rateHigh;
    std::vector<double> meanTicks;
    std::vector<double> medianTicks;
    std::vector<double> p90Ticks;
    std::vector<double> missMean;
    std::vector<double> missMedian;
    std::vector<double> missP90;
    std::vector<std::int64_t> firstEscape;

    std::size_t size() const { return engagements.size(); }
    void reserve(std::size_t cells);
    void append(const CellFigures &cell);
    CellFigures at(std::size_t index) const;
};

// Outputs' fixed-decimal figures: `value` with `decimals` decimals, its end
// rounded down or up rather than to the nearest, so that a bound so written
// still holds what it bounds.
std::string boundText(double value, int decimals, bool upwards);

} // namespace Pursuit::Run

#endif // PURSUIT_RUN_CELLFIGURES_H
