#include "bindings.h"
#include "pythonwait.h"
#include "runlock.h"

#include "comparison.h"
#include "csvwriter.h"
#include "sweepoptionparser.h"
#include "sweepoptions.h"
#include "sweepresult.h"

#include "pursuit/randomsource.h"

#include <pybind11/stl.h>

#include <QStringList>

#include <string>
#include <vector>

namespace py = pybind11;

namespace Binding {

namespace {

// Engagements a worker runs before it looks for a stop request: short
// enough that Ctrl+C ends a sweep on the scalar engine well within a
// second. The statistics do not depend on it.
constexpr int ChunkEngagements = 1024;

QStringList argumentList(const std::vector<std::string> &arguments)
{
    QStringList list;
    for (const std::string &argument : arguments)
        list.append(QString::fromStdString(argument));
    return list;
}

// The options as the program reads them; its message as ValueError. What
// only writes files (outputs, shards, merges, the help) is not the
// module's to do.
Sweep::SweepOptions parsedOptions(const QStringList &arguments)
{
    Sweep::SweepOptionParser parser;
    const Sweep::SweepOptionParser::Result result = parser.parse(arguments);
    if (result == Sweep::SweepOptionParser::Result::Error)
        throw py::value_error(parser.errorMessage().toStdString());
    const Sweep::SweepOptions &options = parser.options();
    if (result != Sweep::SweepOptionParser::Result::Run || options.merge || options.shard
        || !options.csvPath.isEmpty() || !options.heatmapPath.isEmpty())
        throw py::value_error("the module runs sweeps, envelopes and comparisons; it writes "
                              "no files and shows no help");
    return options;
}

// Every cell of `run` on the options' engine and threads, while Python
// waits for it (progress, Ctrl+C).
void runCells(Sweep::Comparison &run, const Sweep::SweepOptions &options,
              const py::object &progress)
{
    Sweep::SweepRunner runner(run.cellCount(), [&run](int index) { return run.cellJob(index); });
    runner.setThreadCount(options.threads);
    runner.setEngine(options.engine);
    runner.setChunkEngagements(ChunkEngagements);
    PythonWait wait(progress);
    runner.setStopRequest(&wait.stopRequest());
    runner.setProgressCallback([&wait](qint64 done, qint64 total) { wait.report(done, total); });
    std::vector<Pursuit::CaptureStatistics> statistics;
    try {
        wait.run([&runner, &statistics] { statistics = runner.run(); });
    } catch (const py::error_already_set &) {
        throw;
    } catch (const std::exception &error) {
        throw std::runtime_error(std::string("the sweep failed: ") + error.what());
    }
    for (int i = 0; i < run.cellCount(); ++i)
        run.cell(i) = std::move(statistics[std::size_t(i)]);
}

// interception-sweep's command line -> (the CSV it writes, the seed it ran with).
// As the program: the plugins first, so that every option knows their laws
// and targets; then the run, which no load interrupts.
py::tuple runSweep(const std::vector<std::string> &arguments, const py::object &progress)
{
    const QStringList list = argumentList(arguments);
    loadPlugins(list);
    const RunLock lock(RunLock::Use::Run);
    const Sweep::SweepOptions options = parsedOptions(list);
    const quint64 seed =
            options.seed ? *options.seed : Pursuit::EngineRandomSource::systemSeed();
    Sweep::Comparison run = options.run(seed);
    runCells(run, options, progress);
    const QByteArray csv = Sweep::CsvWriter::formatRun(run);
    return py::make_tuple(py::str(csv.constData(), std::size_t(csv.size())), seed);
}

} // namespace

void addSweep(py::module_ &module)
{
    module.def("run_sweep", &runSweep, py::arg("arguments"), py::arg("progress") = py::none(),
               "Runs interception-sweep's command line (arguments[0] is the program's name) "
               "and returns (the CSV it writes, the seed). progress(done, total), if given, is "
               "called a few times a second; Ctrl+C stops the run.");
}

} // namespace Binding
