#ifndef PURSUIT_RUN_SWEEPCSV_H
#define PURSUIT_RUN_SWEEPCSV_H

#include "pursuit/run/comparison.h"
#include "pursuit/run/sweepresult.h"

#include <string>

// The run as CSV: a header line, then one line per cell, the grid's first
// axis outermost (coefficients, or P's starting heights), then its second
// (turn speeds, or X's starting heights), then any engagement parameter's.
// The header names the grid's axes, then the statistics
// (CellFigures::csvFields()). Numbers have fixed decimals and a point, so
// the text depends on the statistics alone. A cell without any capture has
// empty time fields, one without any escape empty miss fields.
namespace Pursuit::Run::SweepCsv {

// The figures a CSV adds to its own when asked (--figures): X's control
// effort, columns ReservedNames::EffortColumns after the others
// (CellFigures::effortFields(); a comparison's of the chosen gain on the
// estimate).
struct Figures
{
    bool effort = false;
};

std::string header(const Grid &grid, Figures figures = {});
std::string format(const SweepResult &result, Figures figures = {});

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
std::string comparisonHeader(const Comparison &run, Figures figures = {});
std::string comparisonProvenance(const Comparison &run);
std::string format(const Comparison &run, Figures figures = {});
// What the program writes for a run: a comparison's CSV, or that of the
// one section of a sweep or an envelope.
std::string formatRun(const Comparison &run, Figures figures = {});

} // namespace Pursuit::Run::SweepCsv

#endif // PURSUIT_RUN_SWEEPCSV_H
