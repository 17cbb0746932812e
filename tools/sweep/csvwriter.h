#ifndef CSVWRITER_H
#define CSVWRITER_H

#include "sweepresult.h"

namespace Sweep {
class Comparison;
}

#include <QByteArray>

// The run as CSV: a header line, then one line per cell, the grid's first
// axis outermost (coefficients, or P's starting heights), then its second
// (turn speeds, or X's starting heights), then any engagement parameter's.
// The header names the grid's axes, then the statistics. Numbers have fixed decimals and a point, so the
// text depends on the statistics alone. A cell without any capture has empty
// time fields, one without any escape empty miss fields.
namespace Sweep::CsvWriter {

QByteArray header(const Tool::Grid &grid);
QByteArray format(const SweepResult &result);

// A comparison as CSV: two comment lines ("# ...") that say how its figures
// come about, the header, then one row per law, target and turn speed (or
// level of the parameter it runs over, named in the header), in the
// order of its sections and then of the turn speeds: the best gain at that
// turn speed chosen on the selection (BestGain), its count and capture rate
// there, then its figures on the estimate: the capture rate and interval as
// a sweep writes them, whether it reaches 99 % (reaches()), its median time
// to capture and median miss distance; last how many other gains the
// selection ties with it. The target is its name alone at its defaults, its
// spec otherwise (quoted, since it holds commas).
QByteArray comparisonHeader(const Comparison &run);
QByteArray comparisonProvenance(const Comparison &run);
QByteArray format(const Comparison &run);
// What the program writes for a run: a comparison's CSV, or that of the
// one section of a sweep or an envelope.
QByteArray formatRun(const Comparison &run);

} // namespace Sweep::CsvWriter

#endif // CSVWRITER_H
