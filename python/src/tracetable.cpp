/*
 * Turns one recorded engagement trace into column memory that Python reads without copying. The
 * constructor fills one vector per CSV column in the CSV's order: the ticks, the position numbers,
 * and then the measured and rate columns when the seeker is not ideal. columns() wraps the vectors
 * in NumPy arrays whose base is the Python object, so each array keeps the whole table alive.
 * bind() registers the class as TraceResult, held by shared_ptr. Its read-only properties forward
 * to the stored trace, and its copy hooks return the same object.
 */
#include "tracetable.h"

#include "pursuit/run/tracecsv.h"

#include "pursuit/guidancelaw.h"
#include "pursuit/reservednames.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <iterator>

namespace py = pybind11;

namespace Binding {

namespace {

namespace Run = Pursuit::Run;
namespace Reserved = Pursuit::ReservedNames;

using Field = double (*)(const Run::TraceRow &);

// Gives Python a point as an (x, y) tuple of floats.
py::tuple pointOf(const Pursuit::Vec2 &point)
{
    return py::make_tuple(point.x, point.y);
}

} // namespace

// The columns as TraceCsv::format() writes them: the ticks, the positions,
// then with a seeker that is not ideal the measured position and the law's
// rate unfiltered and filtered, then the event.
TraceTable::TraceTable(Run::EngagementTrace trace) : m_trace(std::move(trace))
{
    const std::vector<Run::TraceRow> &rows = m_trace.rows();
    // Builds one float64 column by applying a row accessor to every row in order, so every number
    // column has as many entries as the ticks column.
    const auto column = [&rows](Field field) {
        std::vector<double> values;
        values.reserve(rows.size());
        for (const Run::TraceRow &row : rows)
            values.push_back(field(row));
        return values;
    };
    m_ticks.reserve(rows.size());
    for (const Run::TraceRow &row : rows)
        m_ticks.push_back(std::int64_t(row.tick));

    // Accessors for the number columns that every trace has, in the order of
    // Reserved::TraceColumns after its entry 0, which is the tick.
    const Field positions[] = {
            [](const Run::TraceRow &r) { return r.target.x; },
            [](const Run::TraceRow &r) { return r.target.y; },
            [](const Run::TraceRow &r) { return r.interceptor.x; },
            [](const Run::TraceRow &r) { return r.interceptor.y; },
            [](const Run::TraceRow &r) { return r.heading; },
            [](const Run::TraceRow &r) { return r.aim.x; },
            [](const Run::TraceRow &r) { return r.aim.y; },
            [](const Run::TraceRow &r) { return r.distance; },
    };
    // Ties the accessor count to the reserved names, so a name without an accessor, or the
    // reverse, fails to compile instead of shifting every later name.
    static_assert(std::size(positions) + 1 == std::size(Reserved::TraceColumns),
                  "every number column of the trace's CSV after the tick");
    // Accessor c takes name c + 1. For example, the first accessor, target x, is named
    // TraceColumns[1].
    for (std::size_t c = 0; c < std::size(positions); ++c)
        addNumbers(Reserved::TraceColumns[c + 1], column(positions[c]));

    // With an ideal seeker, no measured or rate columns are added, and the event column directly
    // follows the position columns.
    if (!m_trace.idealSeeker()) {
        addNumbers(Reserved::TraceSeekerColumns[0],
                   column([](const Run::TraceRow &r) { return r.measured.x; }));
        addNumbers(Reserved::TraceSeekerColumns[1],
                   column([](const Run::TraceRow &r) { return r.measured.y; }));
        // At most the first two rate names are used, because each rate has an x and a y accessor,
        // and fewer names give fewer columns. For names a and b the order is a, b, a plus the
        // filtered suffix, then b plus it.
        const std::vector<std::string> rates = m_trace.rateColumns();
        const Field rate[] = {[](const Run::TraceRow &r) { return r.rate.x; },
                              [](const Run::TraceRow &r) { return r.rate.y; }};
        const Field filtered[] = {[](const Run::TraceRow &r) { return r.filteredRate.x; },
                                  [](const Run::TraceRow &r) { return r.filteredRate.y; }};
        for (std::size_t i = 0; i < rates.size() && i < 2; ++i)
            addNumbers(rates[i], column(rate[i]));
        for (std::size_t i = 0; i < rates.size() && i < 2; ++i)
            addNumbers(rates[i] + std::string(Reserved::FilteredSuffix), column(filtered[i]));
    }

    // Every row gets an event cell, empty except on the last row, which holds the outcome. With no
    // rows the list stays empty and no outcome is written.
    m_events.assign(rows.size(), std::string());
    if (!m_events.empty())
        m_events.back() = m_trace.outcome().captured ? "captured" : "escaped";
}

// Keeps m_names and m_numbers index-aligned. Pushing onto the deque leaves the column vectors
// already added in place.
void TraceTable::addNumbers(std::string_view name, std::vector<double> values)
{
    m_names.emplace_back(name);
    m_numbers.push_back(std::move(values));
}

// Formats from the stored trace on each call, not from the columns built here.
std::string TraceTable::csv() const
{
    return Run::TraceCsv::format(m_trace);
}

// Takes the Python object instead of the table so each array can name it as its base. The arrays
// point straight into m_ticks and m_numbers, and the object, with the table it holds, lives as
// long as any array does.
py::list TraceTable::columns(const py::object &self)
{
    const TraceTable &table = self.cast<const TraceTable &>();
    // Every column has the ticks' length, so this one count sizes them all.
    const py::ssize_t rows = py::ssize_t(table.m_ticks.size());
    py::list columns;
    columns.append(py::make_tuple(
            Reserved::TraceColumns[0],
            py::array(py::dtype::of<std::int64_t>(), {rows}, {py::ssize_t(sizeof(std::int64_t))},
                      table.m_ticks.data(), self),
            py::none()));
    for (std::size_t c = 0; c < table.m_names.size(); ++c) {
        columns.append(py::make_tuple(
                table.m_names[c],
                py::array(py::dtype::of<double>(), {rows}, {py::ssize_t(sizeof(double))},
                          table.m_numbers[c].data(), self),
                -1));
    }
    // The events are cast to a Python list of str instead of an array over the table's memory.
    columns.append(py::make_tuple(Reserved::TraceEventColumn, py::cast(table.m_events), py::none()));
    return columns;
}

void TraceTable::bind(py::module_ &module)
{
    py::class_<TraceTable, std::shared_ptr<TraceTable>>(
            module, "TraceResult",
            "One engagement traced tick by tick: the memory of its table's columns, how it "
            "started and ended, and interception-trace's CSV of it.")
            .def("csv", &TraceTable::csv, "interception-trace's CSV of the engagement.")
            .def("columns", &TraceTable::columns,
                 "(name, values, decimals) per column of the trace's table.")
            .def_property_readonly("seed", [](const TraceTable &t) { return t.trace().job().seed; })
            .def_property_readonly("engagement",
                                   [](const TraceTable &t) { return t.trace().engagement(); })
            .def_property_readonly("summary", [](const TraceTable &t) { return t.trace().summary(); },
                                   "How it ended, as interception-trace prints it.")
            .def_property_readonly("title", [](const TraceTable &t) { return t.trace().title(); },
                                   "The title of interception-trace's picture.")
            .def_property_readonly("captured",
                                   [](const TraceTable &t) { return t.trace().outcome().captured; })
            .def_property_readonly("target_start",
                                   [](const TraceTable &t) { return pointOf(t.trace().targetStart()); })
            .def_property_readonly("interceptor_start",
                                   [](const TraceTable &t) {
                                       return pointOf(t.trace().interceptorStart());
                                   })
            .def_property_readonly("start_heading",
                                   [](const TraceTable &) { return Pursuit::StartHeading; })
            // A table's metadata keeps the result; copies of the table share it.
            .def("__copy__", [](const py::object &self) { return self; })
            .def("__deepcopy__", [](const py::object &self, const py::object &) { return self; });
}

} // namespace Binding
