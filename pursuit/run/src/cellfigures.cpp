/*
 * Flattens one cell's CaptureStatistics into CellFigures and writes them as CSV fields. CellTable
 * stores many cells column by column, and at() rebuilds one cell's figures from it. A figure the
 * statistics cannot give becomes CellFigures::None, which the writers test with std::isnan and
 * write as an empty field. The table keeps no effort figures, so at() leaves those at CellFigures'
 * defaults.
 */
#include "pursuit/run/cellfigures.h"

#include "pursuit/run/outputnumber.h"

#include "pursuit/benchsettings.h"

#include <cmath>

namespace Pursuit::Run {

namespace {

// An empty optional becomes None, so a missing figure is written as a blank field rather than as
// zero.
double orNone(const std::optional<double> &value)
{
    return value ? *value : CellFigures::None;
}

// A figure scaled and with `decimals` decimals; empty for one the cell lacks.
std::string optionalText(double value, double scale, int decimals)
{
    return std::isnan(value) ? std::string() : fixedNumber(value * scale, decimals);
}

} // namespace

// Rounds down or up at `decimals` so that a written interval still contains the true one. For
// 0.12345 at 4 decimals the scaled value is 1234.5: downwards gives 0.1234 and upwards gives
// 0.1235.
std::string boundText(double value, int decimals, bool upwards)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    return fixedNumber((upwards ? std::ceil(scaled) : std::floor(scaled)) / scale, decimals);
}

CellFigures CellFigures::of(const CaptureStatistics &cell)
{
    CellFigures figures;
    figures.engagements = cell.engagements();
    figures.captured = cell.captured();
    figures.captureRate = cell.captureRate();
    // Without an interval, rateLow and rateHigh keep their defaults, and csvFields writes two
    // empty fields for them.
    if (const std::optional<CaptureStatistics::Interval> interval = cell.captureRateInterval()) {
        figures.rateLow = interval->low;
        figures.rateHigh = interval->high;
    }
    figures.meanTicks = orNone(cell.meanTicks());
    figures.medianTicks = orNone(cell.medianTicks());
    figures.p90Ticks = orNone(cell.percentileTicks(90));
    figures.missMean = orNone(cell.missMean());
    figures.missMedian = orNone(cell.missMedian());
    figures.missP90 = orNone(cell.missP90());
    // -1 stands for no escape; csvFields leaves that field empty.
    figures.firstEscape = cell.firstEscape().value_or(-1);
    figures.effortMean = orNone(cell.effortMean());
    figures.effortMedian = orNone(cell.effortMedian());
    figures.limitShare = orNone(cell.limitShareMean());
    return figures;
}

// Writes, in order: engagements, captured and rate; then mean, median and p90 ticks, first in
// ticks and then in seconds; then the interval; then the miss figures; then the first escape.
std::string CellFigures::csvFields() const
{
    std::string fields = std::to_string(engagements) + ',' + std::to_string(captured) + ','
            + fixedNumber(captureRate, 4);
    // The first pass writes ticks with 2 decimals. The second multiplies by SecondsPerTick and
    // writes seconds with 4 decimals.
    for (const double scale : {1.0, SecondsPerTick}) {
        const int decimals = scale == 1.0 ? 2 : 4;
        for (const double ticks : {meanTicks, medianTicks, p90Ticks})
            fields += ',' + optionalText(ticks, scale, decimals);
    }
    // Two empty fields without any engagement.
    fields += std::isnan(rateLow)
            ? std::string(",,")
            : ',' + boundText(rateLow, 4, false) + ',' + boundText(rateHigh, 4, true);
    for (const double miss : {missMean, missMedian, missP90})
        fields += ',' + optionalText(miss, 1.0, 3);
    // The comma is always written, so the column count stays fixed even when firstEscape is empty.
    fields += ',';
    if (firstEscape >= 0)
        fields += std::to_string(firstEscape);
    return fields;
}

// Starts with a comma so it can follow csvFields directly, adding three effort columns.
std::string CellFigures::effortFields() const
{
    return ',' + optionalText(effortMean, 1.0, 3) + ',' + optionalText(effortMedian, 1.0, 3) + ','
            + optionalText(limitShare, 1.0, 4);
}

// Reserves all twelve columns alike, keeping them the same length as append() grows them.
void CellTable::reserve(std::size_t cells)
{
    for (std::vector<std::int64_t> *column : {&engagements, &captured, &firstEscape})
        column->reserve(cells);
    for (std::vector<double> *column : {&captureRate, &rateLow, &rateHigh, &meanTicks,
                                        &medianTicks, &p90Ticks, &missMean, &missMedian, &missP90})
        column->reserve(cells);
}

// Each column grows by one here, so index i in every column belongs to the i-th appended cell.
void CellTable::append(const CellFigures &cell)
{
    engagements.push_back(cell.engagements);
    captured.push_back(cell.captured);
    captureRate.push_back(cell.captureRate);
    rateLow.push_back(cell.rateLow);
    rateHigh.push_back(cell.rateHigh);
    meanTicks.push_back(cell.meanTicks);
    medianTicks.push_back(cell.medianTicks);
    p90Ticks.push_back(cell.p90Ticks);
    missMean.push_back(cell.missMean);
    missMedian.push_back(cell.missMedian);
    missP90.push_back(cell.missP90);
    firstEscape.push_back(cell.firstEscape);
}

// `index` must be below the number of appended cells; operator[] does not check it.
CellFigures CellTable::at(std::size_t index) const
{
    CellFigures cell;
    cell.engagements = engagements[index];
    cell.captured = captured[index];
    cell.captureRate = captureRate[index];
    cell.rateLow = rateLow[index];
    cell.rateHigh = rateHigh[index];
    cell.meanTicks = meanTicks[index];
    cell.medianTicks = medianTicks[index];
    cell.p90Ticks = p90Ticks[index];
    cell.missMean = missMean[index];
    cell.missMedian = missMedian[index];
    cell.missP90 = missP90[index];
    cell.firstEscape = firstEscape[index];
    return cell;
}

} // namespace Pursuit::Run
