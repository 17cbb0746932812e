#ifndef CSVWRITER_H
#define CSVWRITER_H

#include "pursuit/capturestatistics.h"
#include "sweepresult.h"

#include <QByteArray>

namespace Sweep {

using Pursuit::CaptureStatistics;

// The run as CSV: a header line, then one line per cell, the grid's outer
// axis outer (coefficients, or P's starting heights) and its inner axis inner
// (turn speeds, or X's starting heights). Numbers have fixed decimals and a
// point, so the text depends on the statistics alone. A cell without any
// capture has empty time fields, one without any escape empty miss fields.
class CsvWriter
{
public:
    static QByteArray header(SweepResult::Kind kind);
    static QByteArray format(const SweepResult &result);

private:
    static QByteArray row(const SweepResult &result, int outerIndex, int innerIndex);
    static QByteArray timeFields(const CaptureStatistics &cell, double scale, int decimals);
    static QByteArray statisticsFields(const CaptureStatistics &cell);
};

} // namespace Sweep

#endif // CSVWRITER_H
