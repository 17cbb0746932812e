#ifndef PURSUIT_RUN_TRACECSV_H
#define PURSUIT_RUN_TRACECSV_H

#include "pursuit/run/engagementtrace.h"

#include <string>
#include <string_view>
#include <vector>

namespace Pursuit::Run::TraceCsv {

// The trace as CSV: a header, then one row per tick,
// tick, p_x, p_y, x_x, x_y, heading, aim_x, aim_y, distance, event; with a
// seeker that is not ideal, p_measured_x, p_measured_y and the law's rate
// columns, unfiltered then filtered (los_rate, los_rate_filtered), come
// before event.
// With `effort` (--figures effort) X's turn of the tick in degrees and
// whether it was at the turn limit (0 or 1), turn and at_limit, come before
// event too.
// Numbers are written in the shortest form that reads back to the same
// double (shortestNumber()); `event` is empty except on the last row:
// captured or escaped.
std::string format(const EngagementTrace &trace, bool effort = false);
// The same CSV for ticks recorded elsewhere (an approach as the window ran
// it) under `law` and the engagement model `engagement`, which choose the
// columns; `event` ends the last row: "captured", "escaped", or nothing for
// an approach still under way.
std::string format(const std::vector<TraceRow> &rows, int law,
                   const EngagementParams &engagement, std::string_view event,
                   bool effort = false);

} // namespace Pursuit::Run::TraceCsv

#endif // PURSUIT_RUN_TRACECSV_H
