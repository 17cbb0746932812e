#ifndef CSVWRITER_H
#define CSVWRITER_H

#include "sweepresult.h"

#include <QByteArray>

// The run as CSV: a header line, then one line per cell, the grid's outer
// axis outer (coefficients, or P's starting heights) and its inner axis inner
// (turn speeds, or X's starting heights). The header names the grid's two
// axes, then the statistics. Numbers have fixed decimals and a point, so the
// text depends on the statistics alone. A cell without any capture has empty
// time fields, one without any escape empty miss fields.
namespace Sweep::CsvWriter {

QByteArray header(const Tool::Grid &grid);
QByteArray format(const SweepResult &result);

} // namespace Sweep::CsvWriter

#endif // CSVWRITER_H
