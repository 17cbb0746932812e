#include "pursuit/run/sweepcsv.h"

#include "pursuit/run/cellfigures.h"
#include "pursuit/run/outputnumber.h"

#include "pursuit/benchsettings.h"
#include "pursuit/reservednames.h"

#include <cmath>
#include <string_view>

namespace Pursuit::Run::SweepCsv {

namespace {

// A field as CSV writes it: in double quotes, each quote doubled, when it
// holds a comma or a quote (a target's parameters do).
std::string field(const std::string &text)
{
    if (text.find_first_of(",\"") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + '"';
}

// Joins `fields` with commas.
std::string joined(std::initializer_list<std::string> fields)
{
    std::string line;
    bool first = true;
    for (const std::string &f : fields) {
        if (!first)
            line += ',';
        line += f;
        first = false;
    }
    return line;
}

// Appends the names of a list of pursuit/reservednames.h, each after a comma
// unless the line is empty.
template<std::size_t N>
void appendColumns(std::string &line, const std::string_view (&names)[N])
{
    for (const std::string_view name : names) {
        if (!line.empty())
            line += ',';
        line += name;
    }
}

// A figure with `decimals` decimals, or an empty field for one the cell lacks.
std::string optionalText(const std::optional<double> &value, double scale, int decimals)
{
    return value ? fixedNumber(*value * scale, decimals) : std::string();
}

// The capture rate's interval, its ends rounded outward so that the written
// one holds the true one; two empty fields without any engagement.
std::string interval(const CaptureStatistics &cell)
{
    const std::optional<CaptureStatistics::Interval> interval = cell.captureRateInterval();
    return interval ? boundText(interval->low, 4, false) + ',' + boundText(interval->high, 4, true)
                    : std::string(",");
}

// The cell's value on every axis of the grid, in the grid's order.
std::string axisFields(const Grid &grid, int index)
{
    const std::vector<int> at = grid.indices(index);
    std::string fields;
    for (std::size_t a = 0; a < at.size(); ++a) {
        if (a > 0)
            fields += ',';
        fields += grid.axes()[a].text(at[a]);
    }
    return fields;
}

// Every ',' of `text` as ';', and ", independent" without its comma first.
std::string withoutCommas(std::string text)
{
    const std::string_view independent = ", independent";
    for (std::size_t at = text.find(independent); at != std::string::npos;
         at = text.find(independent, at))
        text.erase(at, 1);
    for (char &c : text) {
        if (c == ',')
            c = ';';
    }
    return text;
}

} // namespace

std::string header(const Grid &grid, Figures figures)
{
    std::string line;
    for (const GridAxis &axis : grid.axes()) {
        if (!line.empty())
            line += ',';
        line += axis.quantity().name;
    }
    appendColumns(line, ReservedNames::SweepColumns);
    if (figures.effort)
        appendColumns(line, ReservedNames::EffortColumns);
    return line + '\n';
}

std::string comparisonHeader(const Comparison &run, Figures figures)
{
    namespace Reserved = ReservedNames;
    static_assert(Reserved::ComparisonReachedPercent == ReachedPercent,
                  "the comparison's reaches_ column names the share it counts");
    std::string line;
    appendColumns(line, Reserved::ComparisonLeadingColumns);
    line += ',' + run.over().quantity().name;
    appendColumns(line, Reserved::ComparisonColumns);
    if (figures.effort)
        appendColumns(line, Reserved::EffortColumns);
    return line + '\n';
}

std::string comparisonProvenance(const Comparison &run)
{
    // Over a parameter the turn speed is one for every row, as is every
    // fixed parameter.
    std::string over = run.isOverParameter() ? " --over " + run.over().quantity().name
                                             : std::string();
    const std::string held = heldValues(run);
    if (!held.empty())
        over += " at " + held;
    // Without commas, so that cut, column and any reader that splits lines
    // at commas before it skips comments see no fields in them.
    const std::string lines = "# interception-sweep --compare" + over + ": "
            + chosenGainMethod(run) + ".\n"
            + "# selection_captured and selection_capture_rate are the chosen gain's on the set "
              "it was chosen on (the highest of its "
            + (run.isOverParameter() ? "level's" : "turn speed's")
            + "; so biased upward); engagements to miss_median are its own on the second set; "
              "tied_gains compares the first set's intervals.\n";
    return withoutCommas(lines);
}

std::string format(const Comparison &run, Figures figures)
{
    std::string csv = comparisonProvenance(run) + comparisonHeader(run, figures);
    for (int s = 0; s < int(run.sections().size()); ++s) {
        const SweepResult &section = run.sections()[std::size_t(s)];
        const GridAxis &gains = section.outerAxis();
        const GridAxis &turnSpeeds = section.innerAxis(); // or the parameter's levels
        for (int t = 0; t < turnSpeeds.count(); ++t) {
            const ChosenGain chosen = ChosenGain::of(run, s, t);
            const CaptureStatistics &cell = *chosen.estimate;
            csv += joined({
                    field(section.matchup().lawName()),
                    field(section.matchup().targetName()),
                    turnSpeeds.text(t),
                    gains.quantity().name,
                    gains.text(chosen.best.gainIndex),
                    std::to_string(chosen.selection->captured()),
                    fixedNumber(chosen.selection->captureRate(), 4),
                    std::to_string(cell.engagements()),
                    std::to_string(cell.captured()),
                    fixedNumber(cell.captureRate(), 4),
                    interval(cell),
                    reaches(cell) ? "yes" : "no",
                    optionalText(cell.medianTicks(), 1.0, 2),
                    optionalText(cell.medianTicks(), SecondsPerTick, 4),
                    optionalText(cell.missMedian(), 1.0, 3),
                    std::to_string(chosen.best.tied),
            });
            if (figures.effort)
                csv += CellFigures::of(cell).effortFields();
            csv += '\n';
        }
    }
    return csv;
}

std::string format(const SweepResult &result, Figures figures)
{
    std::string csv = header(result.grid(), figures);
    for (int index = 0; index < result.cellCount(); ++index) {
        const CellFigures cell = CellFigures::of(result.cell(index));
        csv += axisFields(result.grid(), index) + ',' + cell.csvFields()
                + (figures.effort ? cell.effortFields() : std::string()) + '\n';
    }
    return csv;
}

std::string formatRun(const Comparison &run, Figures figures)
{
    return run.isComparison() ? format(run, figures) : format(run.sections().front(), figures);
}

} // namespace Pursuit::Run::SweepCsv
