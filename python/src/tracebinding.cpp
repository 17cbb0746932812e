#include "bindings.h"

#include "cellarguments.h"
#include "celloutcomerun.h"
#include "engagementtrace.h"
#include "pythonwait.h"
#include "tracecsv.h"

#include "pursuit/randomsource.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <limits>

namespace py = pybind11;

namespace Binding {

namespace {

using Arguments = std::vector<std::string>;

template<typename T>
py::array_t<T> arrayOf(std::size_t size)
{
    return py::array_t<T>(py::ssize_t(size));
}

// The outcomes as columns of NumPy arrays.
py::dict outcomeColumns(const CellOutcomeRun &run)
{
    const std::vector<Pursuit::EngagementOutcome> &outcomes = run.outcomes();
    const std::size_t size = outcomes.size();
    py::array_t<std::int64_t> engagement = arrayOf<std::int64_t>(size);
    py::array_t<bool> captured = arrayOf<bool>(size);
    py::array_t<std::int64_t> ticks = arrayOf<std::int64_t>(size);
    py::array_t<double> miss = arrayOf<double>(size);
    auto e = engagement.mutable_unchecked<1>();
    auto c = captured.mutable_unchecked<1>();
    auto t = ticks.mutable_unchecked<1>();
    auto m = miss.mutable_unchecked<1>();
    for (std::size_t i = 0; i < size; ++i) {
        const py::ssize_t at = py::ssize_t(i);
        e(at) = std::int64_t(i);
        c(at) = outcomes[i].captured;
        t(at) = outcomes[i].ticks;
        m(at) = outcomes[i].captured ? std::numeric_limits<double>::quiet_NaN()
                                     : outcomes[i].closestApproach;
    }
    py::dict columns;
    columns["engagement"] = engagement;
    columns["captured"] = captured;
    columns["ticks"] = ticks;
    columns["miss_distance"] = miss;
    columns["target_start_y"] = py::array_t<double>(py::ssize_t(size), run.targetStarts().data());
    columns["interceptor_start_y"] =
            py::array_t<double>(py::ssize_t(size), run.interceptorStarts().data());
    return columns;
}

py::dict cellOutcomes(const Arguments &traceArguments, const Arguments &runArguments,
                      const py::object &progress)
{
    const CellArguments::RunSettings settings = CellArguments::runSettings(runArguments);
    Trace::TraceOptions options = CellArguments::traceOptions(traceArguments);
    options.engagement = quint32(settings.engagements - 1);
    CellOutcomeRun run(options.cellJob(), settings.engine, settings.threads);
    PythonWait wait(progress);
    wait.run([&run, &wait] {
        run.run(wait.stopRequest(), [&wait](std::int64_t done, std::int64_t total) {
            wait.report(done, total);
        });
    });
    return outcomeColumns(run);
}

Trace::EngagementTrace recorded(const Arguments &arguments)
{
    const Trace::TraceOptions options = CellArguments::traceOptions(arguments);
    py::gil_scoped_release release;
    return Trace::EngagementTrace::record(options.cellJob(), options.engagement);
}

// The CSV interception-trace writes for the same command line, with the
// line it prints.
py::dict traceCsv(const Arguments &arguments)
{
    const Trace::EngagementTrace trace = recorded(arguments);
    py::dict result;
    result["csv"] = py::str(Trace::TraceCsv::format(trace).toStdString());
    result["summary"] = trace.summary().toStdString();
    result["title"] = trace.title().toStdString();
    result["seed"] = trace.job().seed;
    return result;
}

// The traced engagement's starts, rows and outcome, for a stepping object.
py::dict engagementRecord(const Arguments &arguments)
{
    const Trace::EngagementTrace trace = recorded(arguments);
    const QList<Trace::TraceRow> &rows = trace.rows();
    const std::size_t size = std::size_t(rows.size());
    py::array_t<std::int64_t> tick = arrayOf<std::int64_t>(size);
    const char *names[] = {"p_x", "p_y", "x_x", "x_y", "heading", "aim_x", "aim_y", "distance"};
    std::vector<py::array_t<double>> values;
    for (std::size_t i = 0; i < std::size(names); ++i)
        values.push_back(arrayOf<double>(size));
    for (std::size_t i = 0; i < size; ++i) {
        const Trace::TraceRow &row = rows.at(qsizetype(i));
        const py::ssize_t at = py::ssize_t(i);
        tick.mutable_at(at) = row.tick;
        const double fields[] = {row.target.x(), row.target.y(), row.interceptor.x(),
                                 row.interceptor.y(), row.heading, row.aim.x(), row.aim.y(),
                                 row.distance};
        for (std::size_t f = 0; f < std::size(names); ++f)
            values[f].mutable_at(at) = fields[f];
    }
    py::dict columns;
    columns["tick"] = tick;
    for (std::size_t f = 0; f < std::size(names); ++f)
        columns[names[f]] = values[f];
    py::dict result;
    result["columns"] = columns;
    result["target_start"] = py::make_tuple(trace.targetStart().x(), trace.targetStart().y());
    result["interceptor_start"] =
            py::make_tuple(trace.interceptorStart().x(), trace.interceptorStart().y());
    result["start_heading"] = Pursuit::StartHeading;
    result["captured"] = trace.outcome().captured;
    result["ticks"] = trace.outcome().ticks;
    result["summary"] = trace.summary().toStdString();
    result["title"] = trace.title().toStdString();
    result["seed"] = trace.job().seed;
    result["engagement"] = trace.engagement();
    return result;
}

} // namespace

void addTrace(py::module_ &module)
{
    module.def("cell_outcomes", &cellOutcomes, py::arg("trace_arguments"),
               py::arg("run_arguments"), py::arg("progress") = py::none(),
               "Every engagement's outcome and starting heights of the cell that "
               "interception-trace's arguments name, run as interception-sweep's arguments "
               "(--engagements, --engine, --threads) say.");
    module.def("trace_csv", &traceCsv, py::arg("arguments"),
               "The CSV interception-trace writes for these arguments, its summary and title.");
    module.def("engagement_record", &engagementRecord, py::arg("arguments"),
               "The engagement interception-trace replays for these arguments: its starts, "
               "its rows as arrays and its outcome.");
    module.def("system_seed", &Pursuit::EngineRandomSource::systemSeed,
               "A seed from the operating system, as the programs draw one.");
}

} // namespace Binding
