#include "bindings.h"

#include "availablememory.h"
#include "celloutcomerun.h"
#include "keywordvalues.h"
#include "pythonwait.h"
#include "runlock.h"
#include "runsettings.h"
#include "tracetable.h"

#include "pursuit/run/matchup.h"
#include "pursuit/run/messagetext.h"
#include "pursuit/run/numbertext.h"
#include "pursuit/run/parametertext.h"
#include "pursuit/run/rungrid.h"

#include "pursuit/benchsettings.h"
#include "pursuit/gridquantity.h"
#include "pursuit/randomsource.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace py = pybind11;

namespace Binding {

namespace {

namespace Run = Pursuit::Run;
namespace Values = KeywordValues;
using Pursuit::GridAxis;
using Values::refuse;

// The last engagement a sweep's cell can hold.
constexpr std::uint64_t MaxEngagement = std::uint64_t(Run::MaxEngagementsPerCell) - 1;

std::string quoted(const std::string &text)
{
    return Run::MessageText::quoted(text);
}

py::handle keywordOf(const py::dict &keywords, const char *name)
{
    return keywords.contains(name) ? keywords[name] : py::handle(Py_None);
}

// One cell and one engagement of it, named by the keywords of trace(),
// Engagement or outcomes() as interception-trace names them: the law and the
// target, the gain and the turn speed (single values), an envelope's starting
// heights or a comparison's second set, the engagement parameters, the seed
// and the engagement. Read and checked in the order and with the words of the
// program's options, each message naming the keyword.
class CellRequest
{
public:
    // `traced`: the keywords name one engagement (engagement=) and the seed
    // is required; outcomes() names the cell alone.
    CellRequest(const py::dict &keywords, bool traced);

    // Reads the values, under the run lock (the registries stay as they are).
    void read();
    // Engagements 0 to engagements - 1 of the cell, as the sweep (or the
    // envelope, or the comparison's second set) runs them.
    Pursuit::CellJob job(int engagements) const;
    std::uint32_t engagement() const { return m_engagement; }

private:
    void readMatchup();
    void readGain(const std::string &keyword, const std::optional<std::string> &text,
                  GridAxis &axis) const;
    void readStart();
    void readParameters();
    void readSeed();

    bool m_traced;
    std::optional<std::string> m_law, m_target, m_gainText, m_coefficientText, m_turnSpeedText,
            m_startText, m_seedText, m_engagementText;
    std::vector<Values::Entry> m_parameterEntries;
    bool m_estimate = false;

    Run::Matchup m_matchup;
    GridAxis m_gain = GridAxis::startGain(Run::Matchup::standardLaw());
    GridAxis m_turnSpeed = GridAxis::single(Pursuit::GridQuantities::turnSpeed(), Pursuit::StartTurnSpeed);
    struct Heights
    {
        int target = 0;
        int interceptor = 0;
    };
    std::optional<Heights> m_start;
    Pursuit::EngagementParams m_parameters = Pursuit::defaultEngagementParams();
    std::uint64_t m_seed = 0;
    std::uint32_t m_engagement = 0;
};

// Every value's Python type first, as the keywords come.
CellRequest::CellRequest(const py::dict &keywords, bool traced) : m_traced(traced)
{
    const auto keyword = [&keywords](const char *name) { return keywordOf(keywords, name); };
    m_law = Values::text("law", keyword("law"));
    m_target = Values::text("target", keyword("target"));
    m_gainText = Values::number("gain", keyword("gain"));
    m_coefficientText = Values::number("coefficient", keyword("coefficient"));
    m_turnSpeedText = Values::number("turn_speed", keyword("turn_speed"));
    m_parameterEntries = Values::assignments("params", keyword("params"), false);
    m_startText = Values::pair("start", keyword("start"), "a pair of heights (P, X)");
    m_estimate = keywords.contains("estimate") && Values::flag("estimate", keywords["estimate"]);
    m_seedText = Values::number("seed", keyword("seed"), true);
    if (traced)
        m_engagementText = Values::number("engagement", keyword("engagement"), true);
}

void CellRequest::read()
{
    readMatchup();
    readGain("coefficient", m_coefficientText, m_gain);
    readGain("gain", m_gainText, m_gain);
    readGain("turn_speed", m_turnSpeedText, m_turnSpeed);
    readStart();
    readParameters();
    readSeed();
    if (m_engagementText)
        m_engagement = std::uint32_t(RunSettings::wholeNumber("engagement", *m_engagementText,
                                                              MaxEngagement));
}

// One law (with its parameters) and one target; coefficient= only for the
// lead law, and not beside gain=.
void CellRequest::readMatchup()
{
    if (m_law) {
        const Run::Checked<Run::LawSpec::Law> law = Run::LawSpec::parse(*m_law);
        if (!law)
            refuse("law", Values::inKeywords(law.problem()));
        m_matchup.setLaw(*law->law, law->params);
    }
    if (m_target) {
        const Run::Checked<Run::TargetSpec::Target> target = Run::TargetSpec::parse(*m_target);
        if (!target)
            refuse("target", Values::inKeywords(target.problem()));
        m_matchup.target = target->target;
        m_matchup.params = target->params;
    }
    const std::string problem = Run::Matchup::pairProblem(*m_matchup.law, *m_matchup.target);
    if (!problem.empty())
        refuse("target", problem);
    const Pursuit::LawInfo &law = *m_matchup.law;
    if (m_coefficientText && m_gainText)
        refuse("gain", "coefficient= gives the gain already; give one of them");
    if (m_coefficientText && &law != &Run::Matchup::standardLaw()) {
        refuse("coefficient", std::string("the tracking coefficient is the lead law's gain; give ")
                       + law.name + "'s " + law.gainTitle + " with gain=");
    }
    m_gain = GridAxis::startGain(law);
}

// A single value, written as the sweep's ranges are; a range of more than
// one value is refused.
void CellRequest::readGain(const std::string &keyword, const std::optional<std::string> &text,
                           GridAxis &axis) const
{
    if (!text)
        return;
    const Run::Checked<GridAxis> range = Run::NumberText::sliderRange(*text, axis.quantity());
    if (!range)
        refuse(keyword, range.problem());
    if (range->count() > 1)
        refuse(keyword, quoted(*text) + " is a range; a trace replays one cell");
    axis = *range;
}

// P,X: two whole heights from the top of the scene to its bottom edge.
void CellRequest::readStart()
{
    if (!m_startText)
        return;
    if (m_estimate)
        refuse("estimate", "has no place beside start=: a comparison runs no envelope");
    const std::string &text = *m_startText;
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos)
        refuse("start", quoted(text) + " is not P,X: P's and X's starting heights, e.g. 120,400");
    const std::string parts[] = {text.substr(0, comma), text.substr(comma + 1)};
    int heights[2];
    for (int i = 0; i < 2; ++i) {
        const Pursuit::GridQuantity &quantity = i == 0
                ? Pursuit::GridQuantities::targetStartHeight()
                : Pursuit::GridQuantities::interceptorStartHeight();
        const std::optional<int> height = Run::NumberText::sliderPosition(parts[i], quantity.scale);
        if (!height)
            refuse("start", Run::NumberText::notOnSlider(parts[i], quantity));
        heights[i] = *height;
    }
    m_start = Heights{heights[0], heights[1]};
}

// params=: NAME=VALUE per entry, as the program's --param reads them; a
// message that names the entry's parameter names the entry instead.
void CellRequest::readParameters()
{
    Run::ParameterText::Assignments assignments;
    for (const Values::Entry &entry : m_parameterEntries) {
        const Run::Checked<const Pursuit::EngagementParameterInfo *> added =
                assignments.add(entry.name + '=' + entry.text);
        if (added)
            continue;
        const std::string &problem = added.problem();
        if (problem.compare(0, entry.name.size() + 1, entry.name + ' ') == 0)
            refuse(entry.entry, problem.substr(entry.name.size() + 1));
        refuse("params", problem);
    }
    m_parameters = assignments.params();
}

// Required for a trace: without the sweep's seed it would replay nothing
// the sweep ran.
void CellRequest::readSeed()
{
    if (!m_seedText) {
        if (m_traced)
            refuse("seed", "missing; give the seed the sweep ran with (interception-sweep prints it)");
        m_seed = Pursuit::EngineRandomSource::systemSeed();
        return;
    }
    m_seed = RunSettings::wholeNumber("seed", *m_seedText, std::numeric_limits<std::uint64_t>::max());
}

// The job comes from a grid as the sweep builds it, so that it draws from
// the very streams the sweep's cell draws from.
Pursuit::CellJob CellRequest::job(int engagements) const
{
    const auto withParameters = [this](Pursuit::CellJob job) {
        job.engagement = m_parameters;
        return job;
    };
    if (!m_start) {
        const Run::Grid grid = Run::Grid::gains(m_gain, m_turnSpeed, m_matchup);
        if (!m_estimate)
            return withParameters(grid.cellJob(0, m_seed, engagements));
        return withParameters(Run::Grid::create(grid.outer(), grid.inner(), grid.settings(),
                                                Pursuit::StreamKey::EstimateCell, m_matchup)
                                      .cellJob(0, m_seed, engagements));
    }
    // The envelope's heights are one axis for P (outer) and X (inner): an
    // axis through both heights holds the cell.
    const int low = std::min(m_start->target, m_start->interceptor);
    const int high = std::max(m_start->target, m_start->interceptor);
    const GridAxis heights = GridAxis::create(Pursuit::GridQuantities::targetStartHeight(), low,
                                              high, std::max(high - low, 1))
                                     .value();
    const Run::Grid grid = Run::Grid::envelope(m_gain, m_turnSpeed, heights, m_matchup);
    const auto index = [&heights](int height) { return (height - heights.first()) / heights.step(); };
    return withParameters(grid.cellJob(
            grid.cellIndex(index(m_start->target), index(m_start->interceptor)), m_seed,
            engagements));
}

// The plugins that plugins= names (and those of the search path), loaded
// before anything else is read, as the programs load theirs.
void loadPluginsOf(const py::dict &keywords)
{
    loadPlugins(Values::paths("plugins", keywordOf(keywords, "plugins")), "plugins");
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
    refuse("engagements", std::to_string(rows) + " engagements' outcomes take "
                   + std::to_string(needed) + " bytes, more than the "
                   + std::to_string(available) + " bytes of memory available");
}

// The cell's outcomes, every engagement's row, computed and written on
// worker threads while Python waits (progress, Ctrl+C); `records` asks for a
// structured array instead of a dict of columns. `available` is the memory
// the table may take in bytes, None for availableMemory().
py::object cellOutcomes(const py::dict &keywords, const py::object &progress, bool records,
                        const py::object &available)
{
    CellRequest request(keywords, false);
    const py::handle engagementsValue = keywordOf(keywords, "engagements");
    if (engagementsValue.is_none())
        Values::wrongType("engagements", "an integer", engagementsValue);
    const std::string engagementsText = *Values::number("engagements", engagementsValue, true);
    const std::optional<std::string> engine = Values::text("engine", keywordOf(keywords, "engine"));
    const std::optional<std::string> threadsText =
            Values::number("threads", keywordOf(keywords, "threads"), true);
    if (!progress.is_none() && !PyCallable_Check(progress.ptr()))
        Values::wrongType("progress", "a callable progress(done, total)", progress);

    loadPluginsOf(keywords);
    const RunLock lock(RunLock::Use::Run);
    request.read();
    const int engagements =
            RunSettings::count("engagements", engagementsText, Run::MaxEngagementsPerCell);
    const Pursuit::Engine chosen = engine ? RunSettings::engine(*engine) : Pursuit::bestEngine();
    const int threads = threadsText ? RunSettings::count("threads", *threadsText, RunSettings::MaxThreads) : 0;
    checkMemory(engagements, available.is_none() ? availableMemory() : available.cast<std::uint64_t>());
    CellOutcomeRun run(request.job(engagements), chosen, threads,
                       records ? CellOutcomeRun::Layout::Records : CellOutcomeRun::Layout::Columns);
    PythonWait wait(progress);
    wait.run([&run, &wait] {
        run.run(wait.stopRequest(), [&wait](std::int64_t done, std::int64_t total) {
            wait.report(done, total);
        });
    });
    return outcomeTable(run);
}

// The engagement that trace() and Engagement name, recorded tick by tick
// on the scalar path, as interception-trace records it.
std::shared_ptr<TraceTable> traceEngagement(const py::dict &keywords)
{
    CellRequest request(keywords, true);
    loadPluginsOf(keywords);
    const RunLock lock(RunLock::Use::Run);
    request.read();
    const Pursuit::CellJob job = request.job(int(request.engagement()) + 1);
    py::gil_scoped_release release;
    return std::make_shared<TraceTable>(Run::EngagementTrace::record(job, request.engagement()));
}

} // namespace

void addTrace(py::module_ &module)
{
    TraceTable::bind(module);
    module.def("cell_outcomes", &cellOutcomes, py::arg("keywords"),
               py::arg("progress") = py::none(), py::arg("records") = false,
               py::arg("available_memory") = py::none(),
               "Every engagement's outcome and starting heights of the cell that outcomes()'s "
               "keywords name, run on the engine and threads they ask for: a dict of column "
               "arrays, or with records=True one structured array. A table larger than "
               "available_memory bytes is refused (ValueError) before anything runs.");
    module.def("available_memory", &availableMemory,
               "Bytes of memory available for new allocations (MemAvailable).");
    module.def("trace", &traceEngagement, py::arg("keywords"),
               "The engagement that trace()'s keywords name, recorded tick by tick.");
    module.def("system_seed", &Pursuit::EngineRandomSource::systemSeed,
               "A seed from the operating system, as the programs draw one.");
}

} // namespace Binding
