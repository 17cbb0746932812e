#ifndef CSVWRITER_H
#define CSVWRITER_H

#include <QByteArray>

namespace Sweep {

class CaptureStatistics;
class SweepResult;

// The sweep as CSV: a header line, then one line per cell, coefficients
// outer and turn speeds inner. Numbers have fixed decimals and a point, so
// the text depends on the statistics alone. A cell without any capture has
// empty time fields.
class CsvWriter
{
public:
    static QByteArray header();
    static QByteArray format(const SweepResult &result);

private:
    static QByteArray row(const SweepResult &result, int coefficientIndex, int turnIndex);
    static QByteArray timeFields(const CaptureStatistics &cell, double scale, int decimals);
};

} // namespace Sweep

#endif // CSVWRITER_H
