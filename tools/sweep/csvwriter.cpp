#include "csvwriter.h"

#include "sweepresult.h"

#include <QByteArrayList>

namespace Sweep {

namespace {

QByteArray number(double value, int decimals)
{
    return QByteArray::number(value, 'f', decimals);
}

QByteArray optionalNumber(const std::optional<double> &value, double scale, int decimals)
{
    return value ? number(*value * scale, decimals) : QByteArray();
}

} // namespace

QByteArray CsvWriter::header(SweepResult::Kind kind)
{
    const QByteArray grid = kind == SweepResult::Kind::Gains
            ? QByteArrayLiteral("coefficient,turn_speed,")
            : QByteArrayLiteral("p_start_y,x_start_y,");
    return grid + QByteArrayLiteral("engagements,captured,capture_rate,"
                             "mean_ticks,median_ticks,p90_ticks,"
                             "mean_seconds,median_seconds,p90_seconds,"
                             "capture_rate_low,capture_rate_high,"
                             "miss_mean,miss_median,miss_p90,first_escape\n");
}

QByteArray CsvWriter::format(const SweepResult &result)
{
    QByteArray csv = header(result.kind());
    for (int outer = 0; outer < result.outerAxis().count(); ++outer) {
        for (int inner = 0; inner < result.innerAxis().count(); ++inner)
            csv += row(result, outer, inner);
    }
    return csv;
}

QByteArray CsvWriter::row(const SweepResult &result, int outerIndex, int innerIndex)
{
    const CaptureStatistics &cell = result.cell(outerIndex, innerIndex);
    const QByteArrayList fields = {
        result.outerAxis().text(outerIndex).toLatin1(),
        result.innerAxis().text(innerIndex).toLatin1(),
        QByteArray::number(cell.engagements()),
        QByteArray::number(cell.captured()),
        number(cell.captureRate(), 4),
        timeFields(cell, 1.0, 2),
        timeFields(cell, Pursuit::SecondsPerTick, 4),
        statisticsFields(cell),
    };
    return fields.join(',') + '\n';
}

// The capture rate's interval, the miss distances and the first escape.
QByteArray CsvWriter::statisticsFields(const CaptureStatistics &cell)
{
    const std::optional<CaptureStatistics::Interval> interval = cell.captureRateInterval();
    const std::optional<qint64> firstEscape = cell.firstEscape();
    return (interval ? number(interval->low, 4) + ',' + number(interval->high, 4) : QByteArray(","))
            + ',' + optionalNumber(cell.missMean(), 1.0, 3) + ','
            + optionalNumber(cell.missMedian(), 1.0, 3) + ','
            + optionalNumber(cell.missP90(), 1.0, 3) + ','
            + (firstEscape ? QByteArray::number(*firstEscape) : QByteArray());
}

// Mean, median and 90th percentile, in ticks or scaled to seconds.
QByteArray CsvWriter::timeFields(const CaptureStatistics &cell, double scale, int decimals)
{
    return optionalNumber(cell.meanTicks(), scale, decimals) + ','
            + optionalNumber(cell.medianTicks(), scale, decimals) + ','
            + optionalNumber(cell.percentileTicks(90), scale, decimals);
}

} // namespace Sweep
