#ifndef PURSUIT_RESERVEDNAMES_H
#define PURSUIT_RESERVEDNAMES_H

// The names that the programs' outputs give to their own things: the CSV
// columns of the sweep, the comparison and the trace, the keys of a part
// file, the engagement parameters and the grid's own quantities. The CSV
// writers build their headers from these lists, and a law's gain and rate
// names and a target's parameter names must differ from every one of them
// (registrationcheck.h): otherwise a CSV would have a column twice, a table
// read by its header would take captures for gains, and a part would hold a
// key twice.

#include "parameters/parameters.h"

#include <string_view>

namespace Pursuit::ReservedNames {

// The sweep CSV's columns after the grid's axes, in its order.
inline constexpr std::string_view SweepColumns[] = {
        "engagements",    "captured",         "capture_rate",      "mean_ticks",
        "median_ticks",   "p90_ticks",        "mean_seconds",      "median_seconds",
        "p90_seconds",    "capture_rate_low", "capture_rate_high", "miss_mean",
        "miss_median",    "miss_p90",         "first_escape"};

// The columns of X's control effort (--figures effort) that the sweep's and
// the comparison's CSVs add after their own; the trace's two.
inline constexpr std::string_view EffortColumns[] = {"effort_mean", "effort_median",
                                                     "at_limit_share"};
inline constexpr std::string_view TraceEffortColumns[] = {"turn", "at_limit"};

// The comparison CSV's columns before the quantity it runs over, and after.
inline constexpr std::string_view ComparisonLeadingColumns[] = {"law", "target"};
inline constexpr std::string_view ComparisonColumns[] = {
        "gain_name",          "best_gain",          "selection_captured", "selection_capture_rate",
        "engagements",        "captured",           "capture_rate",       "capture_rate_low",
        "capture_rate_high",  "reaches_99",         "median_ticks",       "median_seconds",
        "miss_median",        "tied_gains"};
// The share of engagements that the comparison's "reaches_" column names.
inline constexpr int ComparisonReachedPercent = 99;

// The trace CSV's columns: the engagement's, the seeker's (the law's rate
// columns follow them, then the same with FilteredSuffix), the last one.
inline constexpr std::string_view TraceColumns[] = {"tick",  "p_x",   "p_y",   "x_x",     "x_y",
                                                    "heading", "aim_x", "aim_y", "distance"};
inline constexpr std::string_view TraceSeekerColumns[] = {"p_measured_x", "p_measured_y"};
inline constexpr std::string_view TraceEventColumn = "event";
inline constexpr std::string_view FilteredSuffix = "_filtered";

// The grid's quantities besides the gains and the engagement parameters, as
// the CSVs name their columns.
inline constexpr std::string_view GridQuantities[] = {"turn_speed", "p_start_y", "x_start_y"};

// The engagement parameters, as the CSVs and --param name them: the names of
// the registered ones (pursuit/parameters/parameters.h).
inline constexpr auto EngagementParameters = Kernel::RegisteredParameters::names;

// The first words of a part file's lines ("seed 42", "turn-speeds 0:10:1").
inline constexpr std::string_view PartKeys[] = {
        "format", "version", "kind",  "law",  "target", "laws",   "targets",     "sets",
        "engagements", "seed", "shard", "cell", "sha256", "axes", "settings", "turn-speeds",
        "heights", "effort"};

// Calls f(name) for every reserved name, until f returns true; whether it did.
template<typename F>
constexpr bool any(F f)
{
    const auto inList = [&f](const auto &list) {
        for (const std::string_view name : list) {
            if (f(name))
                return true;
        }
        return false;
    };
    return inList(SweepColumns) || inList(EffortColumns) || inList(TraceEffortColumns)
            || inList(ComparisonLeadingColumns) || inList(ComparisonColumns)
            || inList(TraceColumns) || inList(TraceSeekerColumns) || f(TraceEventColumn)
            || inList(GridQuantities) || inList(EngagementParameters) || inList(PartKeys);
}

// Whether `name` is a reserved name.
constexpr bool contains(std::string_view name)
{
    return any([name](std::string_view reserved) { return reserved == name; });
}

// Whether `name`, written as a part file writes a gain's key (its '_' as '-'
// and an 's' after it: "navigation-constants"), is a reserved name.
constexpr bool containsAsKey(std::string_view name)
{
    return any([name](std::string_view reserved) {
        if (reserved.size() != name.size() + 1 || reserved.back() != 's')
            return false;
        for (std::size_t i = 0; i < name.size(); ++i) {
            if ((name[i] == '_' ? '-' : name[i]) != reserved[i])
                return false;
        }
        return true;
    });
}

} // namespace Pursuit::ReservedNames

#endif // PURSUIT_RESERVEDNAMES_H
