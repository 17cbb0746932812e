/*
 * Writes one engagement's trace as CSV: a header, then one line per trace row with its tick,
 * target and interceptor positions, heading, aim and distance. Seeker columns appear only when the
 * engagement's seeker is not ideal, and turn and at-limit columns only with effort. The final
 * column holds the event text on the last row only and is empty on every other.
 */
#include "pursuit/run/tracecsv.h"

#include "pursuit/run/outputnumber.h"

#include "pursuit/reservednames.h"

namespace Pursuit::Run::TraceCsv {

namespace {

// The seeker's columns' names, each with its leading comma: the measured
// position, then the law's rate unfiltered and filtered.
std::string seekerHeader(const std::vector<std::string> &rates)
{
    namespace Reserved = ReservedNames;
    std::string header;
    for (const std::string_view column : Reserved::TraceSeekerColumns)
        (header += ',') += column;
    for (const std::string &rate : rates)
        header += ',' + rate;
    for (const std::string &rate : rates)
        (header += ',' + rate) += Reserved::FilteredSuffix;
    return header;
}

// Appends `value` with its leading comma.
void appendNumber(std::string &csv, double value)
{
    csv += ',';
    csv += shortestNumber(value);
}

// One row's values of the seeker's columns, each with its leading comma.
void appendSeekerFields(std::string &csv, const TraceRow &row, std::size_t rates)
{
    appendNumber(csv, row.measured.x);
    appendNumber(csv, row.measured.y);
    for (const Vec2 &rate : {row.rate, row.filteredRate}) {
        const double each[] = {rate.x, rate.y};
        // A rate vector has only x and y, so at most two values per vector; with one rate column
        // only x of the rate and x of the filtered rate are written.
        for (std::size_t i = 0; i < rates && i < 2; ++i)
            appendNumber(csv, each[i]);
    }
}

} // namespace

std::string format(const EngagementTrace &trace, bool effort)
{
    // The event is "captured" or "escaped" from the trace's outcome.
    return format(trace.rows(), trace.job().law, trace.job().engagement,
                  trace.outcome().captured ? "captured" : "escaped", effort);
}

std::string format(const std::vector<TraceRow> &rows, int law,
                   const EngagementParams &engagement, std::string_view event, bool effort)
{
    // Decided once, so the header and every row agree on whether the seeker columns are there.
    const bool seeker = !EngagementTrace::idealSeeker(engagement);
    const std::vector<std::string> rates = EngagementTrace::rateColumns(law);
    std::string csv;
    for (const std::string_view column : ReservedNames::TraceColumns) {
        if (!csv.empty())
            csv += ',';
        csv += column;
    }
    if (seeker)
        csv += seekerHeader(rates);
    if (effort) {
        for (const std::string_view column : ReservedNames::TraceEffortColumns)
            (csv += ',') += column;
    }
    (csv += ',') += ReservedNames::TraceEventColumn;
    csv += '\n';
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TraceRow &row = rows[i];
        // The tick opens the line without a comma; every later field brings its own.
        csv += std::to_string(row.tick);
        for (const double value : {row.target.x, row.target.y, row.interceptor.x,
                                   row.interceptor.y, row.heading, row.aim.x, row.aim.y,
                                   row.distance})
            appendNumber(csv, value);
        if (seeker)
            appendSeekerFields(csv, row, rates.size());
        if (effort) {
            appendNumber(csv, row.turn);
            // The at-limit flag is written as 1 or 0.
            csv += row.atLimit ? ",1" : ",0";
        }
        // The comma comes on every row, so the event column exists but stays empty before the last
        // row; with no rows only the header is written.
        csv += ',';
        if (i + 1 == rows.size())
            csv += event;
        csv += '\n';
    }
    return csv;
}

} // namespace Pursuit::Run::TraceCsv
