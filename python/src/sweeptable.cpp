/*
 * Turns a sweep, envelope or comparison run into named, typed columns for Python, with the
 * decimals the program's CSV writes each number column with. The constructor picks sweep columns
 * (one row per grid cell of the first section) or comparison columns (one row per section and
 * level). Each column records a pointer either into the copied figure table `m_figures` or into
 * vectors stored in the `m_doubles` and `m_ints` deques. A deque's `emplace_back` never moves
 * existing elements, so those pointers stay valid as columns are added. `columns()` later wraps
 * them as NumPy arrays whose base is the Python object, so nothing is copied and the memory lives
 * as long as any array does.
 */
#include "sweeptable.h"

#include "pursuit/run/sweepcsv.h"

#include "pursuit/benchsettings.h"
#include "pursuit/reservednames.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace py = pybind11;

namespace Binding {

namespace {

namespace Run = Pursuit::Run;
namespace Reserved = Pursuit::ReservedNames;

// A figure a cell lacks; `addNumbers` treats it as an empty field, and `addView` gives an all-NaN
// column no decimals.
constexpr double None = std::numeric_limits<double>::quiet_NaN();

// The decimals of a number as the CSV writes it: "0.75" has 2, "100" none.
int decimalsOf(const std::string &text)
{
    const std::size_t point = text.find('.');
    return point == std::string::npos ? 0 : int(text.size() - point - 1);
}

// A missing value stays NaN whatever the scale; only a present value is multiplied.
double orNone(const std::optional<double> &value, double scale = 1.0)
{
    return value ? *value * scale : None;
}

} // namespace

// A non-comparison run must hold at least one section, since only `front()` is read.
SweepTable::SweepTable(Run::Comparison run) : m_run(std::move(run))
{
    if (m_run.isComparison())
        addComparisonColumns();
    else
        addSweepColumns(m_run.sections().front());
}

std::string SweepTable::csv() const
{
    // The CSV comes from the program's own writer, apart from the columns built here, so it
    // matches the program byte for byte.
    return Run::SweepCsv::formatRun(m_run);
}

std::vector<std::string> SweepTable::comments() const
{
    std::vector<std::string> lines;
    if (!m_run.isComparison())
        return lines;
    const std::string text = Run::SweepCsv::comparisonProvenance(m_run);
    std::size_t start = 0;
    // Only newline-terminated lines are collected; text after the last newline is not returned.
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void SweepTable::addSweepColumns(const Run::SweepResult &result)
{
    const Run::Grid &grid = result.grid();
    // The odometer below must visit exactly `cellCount()` combinations of the axes' values.
    m_rows = std::size_t(result.cellCount());
    // The grid's axes: each cell's value on each, from its index.
    const std::vector<Pursuit::GridAxis> &axes = grid.axes();
    std::vector<std::vector<double>> values(axes.size());
    std::vector<std::vector<int>> decimals(axes.size());
    // Index into each axis for the current cell, advanced like an odometer.
    std::vector<int> at(axes.size(), 0);
    for (std::size_t cell = 0; cell < m_rows; ++cell) {
        for (std::size_t a = 0; a < axes.size(); ++a) {
            values[a].push_back(axes[a].value(at[a]));
            decimals[a].push_back(decimalsOf(axes[a].text(at[a])));
        }
        // The last axis innermost.
        for (std::size_t a = axes.size(); a-- > 0;) {
            if (++at[a] < axes[a].count())
                break;
            at[a] = 0;
        }
    }
    for (std::size_t a = 0; a < axes.size(); ++a)
        addNumbers(axes[a].quantity().name, std::move(values[a]), decimals[a]);

    // Copied into a member so the views below can point into its vectors for the table's lifetime;
    // reassigning `m_figures` later would leave those columns dangling.
    m_figures = result.figures();
    const Run::CellTable &f = m_figures;
    // Each call appends a new vector to `m_doubles` and returns a reference to it, which stays
    // valid as later columns grow the deque.
    const auto seconds = [this](const std::vector<double> &ticks) -> const std::vector<double> & {
        std::vector<double> &column = m_doubles.emplace_back();
        column.reserve(ticks.size());
        for (const double t : ticks)
            column.push_back(t * Pursuit::SecondsPerTick);
        return column;
    };
    // Integer figures become int64 views over `m_figures` without a copy.
    addView("engagements", f.engagements);
    addView("captured", f.captured);
    addView("capture_rate", f.captureRate, 4);
    addView("mean_ticks", f.meanTicks, 2);
    addView("median_ticks", f.medianTicks, 2);
    addView("p90_ticks", f.p90Ticks, 2);
    addView("mean_seconds", seconds(f.meanTicks), 4);
    addView("median_seconds", seconds(f.medianTicks), 4);
    addView("p90_seconds", seconds(f.p90Ticks), 4);
    addView("capture_rate_low", f.rateLow, 4);
    addView("capture_rate_high", f.rateHigh, 4);
    addView("miss_mean", f.missMean, 3);
    addView("miss_median", f.missMedian, 3);
    addView("miss_p90", f.missP90, 3);
    // No escape: an empty field, so the column is one of numbers with gaps.
    if (std::find(f.firstEscape.begin(), f.firstEscape.end(), -1) == f.firstEscape.end()) {
        addView("first_escape", f.firstEscape);
    } else {
        std::vector<double> escapes;
        for (const std::int64_t e : f.firstEscape)
            escapes.push_back(e < 0 ? None : double(e));
        addNumbers("first_escape", std::move(escapes), std::vector<int>(m_rows, 0));
    }
    // The fifteen figure columns added above are tied to the count of `Reserved::SweepColumns`;
    // changing one without the other fails to compile.
    static_assert(std::size(Reserved::SweepColumns) == 15, "every column of the sweep's CSV");
}

void SweepTable::addComparisonColumns()
{
    std::vector<std::string> laws, targets, gainNames, reaches;
    std::vector<double> over, bestGain, selectionRate, rate, low, high, medianTicks,
            medianSeconds, missMedian;
    std::vector<int> overDecimals, gainDecimals;
    std::vector<std::int64_t> selectionCaptured, engagements, captured, tied;
    // One row per section and inner-axis level: 2 sections of 5 levels give 10 rows.
    for (int s = 0; s < int(m_run.sections().size()); ++s) {
        const Run::SweepResult &section = m_run.sections()[std::size_t(s)];
        const Pursuit::GridAxis &gains = section.outerAxis();
        const Pursuit::GridAxis &levels = section.innerAxis();
        for (int t = 0; t < levels.count(); ++t) {
            // The selection columns report `chosen.selection`, and the remaining figures report
            // `chosen.estimate`, at the gain picked in `chosen.best`.
            const Run::ChosenGain chosen = Run::ChosenGain::of(m_run, s, t);
            const Run::CellFigures figures = Run::CellFigures::of(*chosen.estimate);
            laws.push_back(section.matchup().lawName());
            targets.push_back(section.matchup().targetName());
            over.push_back(levels.value(t));
            overDecimals.push_back(decimalsOf(levels.text(t)));
            gainNames.push_back(gains.quantity().name);
            // The gain's decimals come from its axis text, so each row can differ and `addNumbers`
            // may keep a per-row list.
            bestGain.push_back(gains.value(chosen.best.gainIndex));
            gainDecimals.push_back(decimalsOf(gains.text(chosen.best.gainIndex)));
            selectionCaptured.push_back(chosen.selection->captured());
            selectionRate.push_back(chosen.selection->captureRate());
            engagements.push_back(figures.engagements);
            captured.push_back(figures.captured);
            rate.push_back(figures.captureRate);
            low.push_back(figures.rateLow);
            high.push_back(figures.rateHigh);
            reaches.push_back(Run::reaches(*chosen.estimate) ? "yes" : "no");
            // A level with no median gives NaN, which makes this a float column with gaps.
            medianTicks.push_back(orNone(chosen.estimate->medianTicks()));
            medianSeconds.push_back(orNone(chosen.estimate->medianTicks(), Pursuit::SecondsPerTick));
            missMedian.push_back(orNone(chosen.estimate->missMedian()));
            tied.push_back(chosen.best.tied);
        }
    }
    // Set before `fixed` is called, since that lambda reads `m_rows` each time.
    m_rows = laws.size();
    const auto fixed = [this](int decimals) { return std::vector<int>(m_rows, decimals); };
    addTexts("law", std::move(laws));
    addTexts("target", std::move(targets));
    addNumbers(m_run.over().quantity().name, std::move(over), overDecimals);
    addTexts("gain_name", std::move(gainNames));
    addNumbers("best_gain", std::move(bestGain), gainDecimals);
    addInts("selection_captured", std::move(selectionCaptured));
    addNumbers("selection_capture_rate", std::move(selectionRate), fixed(4));
    addInts("engagements", std::move(engagements));
    addInts("captured", std::move(captured));
    addNumbers("capture_rate", std::move(rate), fixed(4));
    addNumbers("capture_rate_low", std::move(low), fixed(4));
    addNumbers("capture_rate_high", std::move(high), fixed(4));
    addTexts("reaches_99", std::move(reaches));
    addNumbers("median_ticks", std::move(medianTicks), fixed(2));
    addNumbers("median_seconds", std::move(medianSeconds), fixed(4));
    addNumbers("miss_median", std::move(missMedian), fixed(3));
    addInts("tied_gains", std::move(tied));
    static_assert(std::size(Reserved::ComparisonColumns) == 14, "every column of the comparison");
}

void SweepTable::addNumbers(const std::string &name, std::vector<double> values,
                            const std::vector<int> &rowDecimals)
{
    // `kinds` holds the distinct decimals of present rows, and `first` holds the decimals of the
    // first present row; NaN rows count only as gaps.
    std::set<int> kinds;
    int first = -1;
    bool gaps = false;
    for (std::size_t row = 0; row < values.size(); ++row) {
        if (std::isnan(values[row])) {
            gaps = true;
            continue;
        }
        if (first < 0)
            first = rowDecimals[row];
        kinds.insert(rowDecimals[row]);
    }
    // Whole numbers with no gaps are typed as int64, as a CSV reader types them: {1.0, 2.0} with
    // decimals {0, 0} becomes {1, 2}. An empty or all-NaN input has empty `kinds` and stays float.
    if (!gaps && kinds == std::set<int>{0}) {
        std::vector<std::int64_t> whole;
        for (const double v : values)
            whole.push_back(std::int64_t(std::llround(v)));
        addInts(name, std::move(whole));
        return;
    }
    // The values are moved into `m_doubles`, so the pointer survives later appends.
    Column column{name, Type::Float, m_doubles.emplace_back(std::move(values)).data(), {}, {}};
    // A single distinct count gives one number for the column. With several, NaN rows borrow
    // `first` so the list has a number on every row, e.g. {1, ?, 2} becomes {1, 1, 2} when the
    // first row had 1.
    if (kinds.size() == 1) {
        column.decimals = std::vector<int>{first};
    } else if (kinds.size() > 1) {
        std::vector<int> byRow = rowDecimals;
        for (std::size_t row = 0; row < byRow.size(); ++row) {
            // `back()` is the vector just moved in by this call.
            if (std::isnan(m_doubles.back()[row]))
                byRow[row] = first;
        }
        column.decimals = byRow;
    }
    m_columns.push_back(std::move(column));
}

void SweepTable::addView(const std::string &name, const std::vector<double> &values, int decimals)
{
    // Only a view: the caller's vector, in `m_figures` or `m_doubles`, must live as long as the
    // table.
    Column column{name, Type::Float, values.data(), {}, {}};
    if (std::any_of(values.begin(), values.end(), [](double v) { return !std::isnan(v); }))
        column.decimals = std::vector<int>{decimals};
    m_columns.push_back(std::move(column));
}

void SweepTable::addView(const std::string &name, const std::vector<std::int64_t> &values)
{
    // Integer columns never carry decimals.
    m_columns.push_back({name, Type::Int, values.data(), {}, {}});
}

void SweepTable::addInts(const std::string &name, std::vector<std::int64_t> values)
{
    addView(name, m_ints.emplace_back(std::move(values)));
}

void SweepTable::addTexts(const std::string &name, std::vector<std::string> texts)
{
    // Text is held in the column itself and converted to a fresh Python list on each `columns()`
    // call.
    m_columns.push_back({name, Type::Text, nullptr, std::move(texts), {}});
}

py::list SweepTable::columns(const py::object &self)
{
    // `self` is passed as each array's base, so the arrays keep the Python object, and with it the
    // memory they view, alive.
    const SweepTable &table = self.cast<const SweepTable &>();
    const py::ssize_t rows = py::ssize_t(table.m_rows);
    py::list columns;
    for (const Column &column : table.m_columns) {
        py::object values;
        void *data = const_cast<void *>(column.data);
        if (column.type == Type::Float)
            values = py::array(py::dtype::of<double>(), {rows}, {py::ssize_t(sizeof(double))}, data, self);
        else if (column.type == Type::Int)
            values = py::array(py::dtype::of<std::int64_t>(), {rows},
                               {py::ssize_t(sizeof(std::int64_t))}, data, self);
        else
            values = py::cast(column.texts);
        py::object decimals = py::none();
        // A one-element list is handed back as a plain int; absent decimals become None.
        if (column.decimals && column.decimals->size() == 1)
            decimals = py::int_(column.decimals->front());
        else if (column.decimals)
            decimals = py::cast(*column.decimals);
        columns.append(py::make_tuple(column.name, values, decimals));
    }
    return columns;
}

void SweepTable::bind(py::module_ &module)
{
    // Held by `shared_ptr`, and copying returns the same object, so copies never duplicate the
    // column memory the arrays view.
    py::class_<SweepTable, std::shared_ptr<SweepTable>>(
            module, "SweepResult",
            "A run of sweep(), envelope() or compare(): the memory of its table's columns, "
            "and the program's CSV of it.")
            .def_property_readonly("seed", &SweepTable::seed)
            .def("csv", &SweepTable::csv, "The program's CSV of the run, byte for byte.")
            .def("comments", &SweepTable::comments, "A comparison's comment lines.")
            .def("columns", &SweepTable::columns,
                 "(name, values, decimals) per column of the run's table.")
            // A table's metadata keeps the result; copies of the table share it.
            .def("__copy__", [](const py::object &self) { return self; })
            .def("__deepcopy__", [](const py::object &self, const py::object &) { return self; });
}

} // namespace Binding
