#include "bindings.h"

#include "availablememory.h"
#include "cellarguments.h"
#include "celloutcomerun.h"
#include "pythonwait.h"
#include "runlock.h"

#include "pursuit/run/tracecsv.h"

#include "pursuit/randomsource.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cstdlib>
#include <string>

namespace py = pybind11;

namespace Binding {

namespace {

using Arguments = std::vector<std::string>;

template<typename T>
py::array_t<T> arrayOf(std::size_t size)
{
    return py::array_t<T>(py::ssize_t(size));
}

// A NumPy array over `block`, which it owns from then on.
py::array arrayOver(CellOutcomeRun::Block block, const py::dtype &type, std::size_t rows)
{
    char *memory = block.release();
    const py::capsule owner(memory, [](void *data) { std::free(data); });
    return py::array(type, {py::ssize_t(rows)}, {type.itemsize()}, memory, owner);
}

// The filled table: a dict of column arrays, or one structured array of
// records, over the run's memory (nothing is copied).
py::object outcomeTable(CellOutcomeRun &run)
{
    const std::size_t rows = std::size_t(run.engagements());
    std::vector<CellOutcomeRun::Block> blocks = run.takeBlocks();
    const auto &columns = CellOutcomeRun::columns();
    if (run.layout() == CellOutcomeRun::Layout::Records) {
        py::list fields;
        for (const CellOutcomeRun::Column &column : columns)
            fields.append(py::make_tuple(column.name, column.format));
        return arrayOver(std::move(blocks.front()), py::dtype::from_args(fields), rows);
    }
    py::dict table;
    for (std::size_t c = 0; c < columns.size(); ++c)
        table[columns[c].name] = arrayOver(std::move(blocks[c]), py::dtype(columns[c].format), rows);
    return table;
}

// The cell's table needs `rows` rows of the table's bytes: more than the
// memory available is refused before anything is allocated.
void checkMemory(int rows, std::uint64_t available)
{
    const std::uint64_t needed = std::uint64_t(rows) * CellOutcomeRun::bytesPerEngagement();
    if (needed <= available)
        return;
    throw py::value_error("--engagements: " + std::to_string(rows) + " engagements' outcomes take "
                          + std::to_string(needed) + " bytes, more than the "
                          + std::to_string(available) + " bytes of memory available");
}

// The cell's outcomes, every engagement's row, computed and written on
// worker threads while Python waits (progress, Ctrl+C); `records` asks for a
// structured array instead of a dict of columns. `available` is the memory
// the table may take in bytes, None for availableMemory().
py::object cellOutcomes(const Arguments &traceArguments, const Arguments &runArguments,
                        const py::object &progress, bool records, const py::object &available)
{
    CellArguments::loadPlugins(traceArguments);
    const RunLock lock(RunLock::Use::Run);
    const CellArguments::RunSettings settings = CellArguments::runSettings(runArguments);
    Trace::TraceOptions options = CellArguments::traceOptions(traceArguments);
    options.engagement = quint32(settings.engagements - 1);
    checkMemory(settings.engagements,
                available.is_none() ? availableMemory() : available.cast<std::uint64_t>());
    CellOutcomeRun run(options.cellJob(), settings.engine, settings.threads,
                       records ? CellOutcomeRun::Layout::Records : CellOutcomeRun::Layout::Columns);
    PythonWait wait(progress);
    wait.run([&run, &wait] {
        run.run(wait.stopRequest(), [&wait](std::int64_t done, std::int64_t total) {
            wait.report(done, total);
        });
    });
    return outcomeTable(run);
}

Pursuit::Run::EngagementTrace recorded(const Arguments &arguments)
{
    CellArguments::loadPlugins(arguments);
    const RunLock lock(RunLock::Use::Run);
    const Trace::TraceOptions options = CellArguments::traceOptions(arguments);
    py::gil_scoped_release release;
    return Pursuit::Run::EngagementTrace::record(options.cellJob(), options.engagement);
}

// The CSV interception-trace writes for the same command line, with the
// line it prints.
py::dict traceCsv(const Arguments &arguments)
{
    const Pursuit::Run::EngagementTrace trace = recorded(arguments);
    py::dict result;
    result["csv"] = py::str(Pursuit::Run::TraceCsv::format(trace));
    result["summary"] = trace.summary();
    result["title"] = trace.title();
    result["seed"] = trace.job().seed;
    return result;
}

// The traced engagement's starts, rows and outcome, for a stepping object.
py::dict engagementRecord(const Arguments &arguments)
{
    const Pursuit::Run::EngagementTrace trace = recorded(arguments);
    const std::vector<Pursuit::Run::TraceRow> &rows = trace.rows();
    const std::size_t size = std::size_t(rows.size());
    py::array_t<std::int64_t> tick = arrayOf<std::int64_t>(size);
    const char *names[] = {"p_x", "p_y", "x_x", "x_y", "heading", "aim_x", "aim_y", "distance"};
    std::vector<py::array_t<double>> values;
    for (std::size_t i = 0; i < std::size(names); ++i)
        values.push_back(arrayOf<double>(size));
    for (std::size_t i = 0; i < size; ++i) {
        const Pursuit::Run::TraceRow &row = rows[i];
        const py::ssize_t at = py::ssize_t(i);
        tick.mutable_at(at) = row.tick;
        const double fields[] = {row.target.x, row.target.y, row.interceptor.x,
                                 row.interceptor.y, row.heading, row.aim.x, row.aim.y,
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
    result["target_start"] = py::make_tuple(trace.targetStart().x, trace.targetStart().y);
    result["interceptor_start"] =
            py::make_tuple(trace.interceptorStart().x, trace.interceptorStart().y);
    result["start_heading"] = Pursuit::StartHeading;
    result["captured"] = trace.outcome().captured;
    result["ticks"] = trace.outcome().ticks;
    result["summary"] = trace.summary();
    result["title"] = trace.title();
    result["seed"] = trace.job().seed;
    result["engagement"] = trace.engagement();
    return result;
}

} // namespace

void addTrace(py::module_ &module)
{
    module.def("cell_outcomes", &cellOutcomes, py::arg("trace_arguments"),
               py::arg("run_arguments"), py::arg("progress") = py::none(),
               py::arg("records") = false, py::arg("available_memory") = py::none(),
               "Every engagement's outcome and starting heights of the cell that "
               "interception-trace's arguments name, run as interception-sweep's arguments "
               "(--engagements, --engine, --threads) say: a dict of column arrays, or with "
               "records=True one structured array. A table larger than available_memory "
               "bytes is refused (ValueError) before anything runs.");
    module.def("available_memory", &availableMemory,
               "Bytes of memory available for new allocations (MemAvailable).");
    module.def("trace_csv", &traceCsv, py::arg("arguments"),
               "The CSV interception-trace writes for these arguments, its summary and title.");
    module.def("engagement_record", &engagementRecord, py::arg("arguments"),
               "The engagement interception-trace replays for these arguments: its starts, "
               "its rows as arrays and its outcome.");
    module.def("system_seed", &Pursuit::EngineRandomSource::systemSeed,
               "A seed from the operating system, as the programs draw one.");
}

} // namespace Binding
