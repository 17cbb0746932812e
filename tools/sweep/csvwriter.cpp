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

QByteArray CsvWriter::header()
{
    return QByteArrayLiteral("coefficient,turn_speed,engagements,captured,capture_rate,"
                             "mean_ticks,median_ticks,p90_ticks,"
                             "mean_seconds,median_seconds,p90_seconds\n");
}

QByteArray CsvWriter::format(const SweepResult &result)
{
    QByteArray csv = header();
    for (int c = 0; c < result.coefficients().count(); ++c) {
        for (int t = 0; t < result.turnSpeeds().count(); ++t)
            csv += row(result, c, t);
    }
    return csv;
}

QByteArray CsvWriter::row(const SweepResult &result, int coefficientIndex, int turnIndex)
{
    const CaptureStatistics &cell = result.cell(coefficientIndex, turnIndex);
    const QByteArrayList fields = {
        result.coefficients().text(coefficientIndex).toLatin1(),
        result.turnSpeeds().text(turnIndex).toLatin1(),
        QByteArray::number(cell.engagements()),
        QByteArray::number(cell.captured()),
        number(cell.captureRate(), 4),
        timeFields(cell, 1.0, 2),
        timeFields(cell, SecondsPerTick, 4),
    };
    return fields.join(',') + '\n';
}

// Mean, median and 90th percentile, in ticks or scaled to seconds.
QByteArray CsvWriter::timeFields(const CaptureStatistics &cell, double scale, int decimals)
{
    return optionalNumber(cell.meanTicks(), scale, decimals) + ','
            + optionalNumber(cell.medianTicks(), scale, decimals) + ','
            + optionalNumber(cell.percentileTicks(90), scale, decimals);
}

} // namespace Sweep
