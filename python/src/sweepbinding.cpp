#include "bindings.h"
#include "keywordvalues.h"
#include "pythonwait.h"
#include "runlock.h"
#include "runsettings.h"
#include "sweeptable.h"

#include "pursuit/run/comparison.h"
#include "pursuit/run/matchup.h"
#include "pursuit/run/messagetext.h"
#include "pursuit/run/numbertext.h"
#include "pursuit/run/rungrid.h"
#include "pursuit/run/sweepcsv.h"
#include "pursuit/run/sweeprunner.h"

#include "pursuit/benchsettings.h"
#include "pursuit/gridquantity.h"
#include "pursuit/randomsource.h"

#include <algorithm>
#include <limits>
#include <map>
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

// Engagements a worker runs before it looks for a stop request: short
// enough that Ctrl+C ends a sweep on the scalar engine well within a
// second. The statistics do not depend on it.
constexpr int ChunkEngagements = 1024;
// The limit interception-sweep sets: the cells of a run that its part
// files can name.
constexpr long long MaxCells = 1 << 20;
constexpr int DefaultEngagements = 1000;
constexpr int DefaultCompareEngagements = 500;

std::string quoted(const std::string &text)
{
    return Run::MessageText::quoted(text);
}

std::vector<std::string> split(const std::string &text, char separator)
{
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

std::string joined(const std::vector<std::string> &texts, const std::string &separator)
{
    std::string line;
    for (std::size_t i = 0; i < texts.size(); ++i)
        line += (i ? separator : std::string()) + texts[i];
    return line;
}

// What a run of the sweep is asked for: a sweep of the gains, an envelope
// or a comparison, from the keywords of sweep(), envelope() or compare(),
// read and checked in the order and with the words of interception-sweep's
// options, each message naming the keyword.
class SweepRequest
{
public:
    enum class Kind { Sweep, Envelope, Compare };

    SweepRequest(Kind kind, const py::dict &keywords);

    Run::Comparison run(std::uint64_t seed) const;
    std::optional<std::uint64_t> seed() const { return m_seed; }
    Pursuit::Engine engine() const { return m_engine; }
    int threads() const { return m_threads; }

private:
    py::handle keyword(const char *name) const
    {
        return m_keywords.contains(name) ? m_keywords[name] : py::handle(Py_None);
    }
    void readLaws(const std::vector<std::string> &values);
    void readTargets(const std::vector<std::string> &values);
    void readCompare(const std::vector<std::string> &laws, const std::vector<std::string> &targets);
    void readParameterAxes();
    std::optional<GridAxis> readParameterAxis(const std::string &keyword,
                                              const Values::Entry &entry, bool over);
    void readGains();
    void readAxis(const std::string &keyword, GridAxis &axis) const;
    void readEnvelope();
    void readOver();
    void readLimits() const;
    int readCount(const std::string &keyword, int maximum) const;

    bool given(const std::string &keyword) const { return m_texts.count(keyword) > 0; }
    std::string valueOf(const std::string &keyword) const { return m_texts.at(keyword); }
    long long cellCount() const;

    Kind m_kind;
    py::dict m_keywords;
    // The range of each of gains, coefficients, turn_speeds and heights
    // given, by keyword or by name among the parameters.
    std::map<std::string, std::string> m_texts;
    // params= or axes=, whichever was given, and its entries.
    std::string m_parameterKeyword = "params";
    std::vector<Values::Entry> m_parameterEntries;
    std::vector<Values::Entry> m_overEntries;

    Run::Matchup m_matchup;
    std::vector<const Pursuit::LawInfo *> m_laws;
    std::vector<Pursuit::LawParams> m_lawParams; // of each of m_laws, in the same order
    std::vector<Run::TargetSpec::Target> m_targets;
    GridAxis m_gains = GridAxis::defaultGains(Run::Matchup::standardLaw());
    std::vector<GridAxis> m_compareGains;
    GridAxis m_turnSpeeds = GridAxis::create(Pursuit::GridQuantities::turnSpeed(), 5, 100, 5).value();
    GridAxis m_heights = GridAxis::defaultHeights();
    std::vector<GridAxis> m_parameters;
    std::optional<GridAxis> m_over;
    int m_engagements = DefaultEngagements;
    int m_threads = 0;
    std::optional<std::uint64_t> m_seed;
    Pursuit::Engine m_engine = Pursuit::bestEngine();
};

SweepRequest::SweepRequest(Kind kind, const py::dict &keywords) : m_kind(kind), m_keywords(keywords)
{
    // Every value's Python type first, as the keywords come.
    const bool compare = kind == Kind::Compare;
    const std::vector<std::string> laws = compare
            ? Values::strings("law", keyword("law"), "a name or a sequence of names")
            : std::vector<std::string>();
    std::optional<std::string> law = compare ? std::nullopt : Values::text("law", keyword("law"));
    const std::vector<std::string> targets = compare
            ? Values::strings("target", keyword("target"), "a string or a sequence of strings")
            : std::vector<std::string>();
    std::optional<std::string> target =
            compare ? std::nullopt : Values::text("target", keyword("target"));
    for (const char *name : {"gains", "coefficients", "turn_speeds", "heights"}) {
        if (const std::optional<std::string> text = Values::range(name, keyword(name)))
            m_texts[name] = *text;
    }
    const py::handle params = keyword("params");
    const py::handle axes = keyword("axes");
    if (!params.is_none() && !axes.is_none())
        throw py::type_error("params, axes: axes= is params= by its former name; give one of them");
    if (!axes.is_none())
        m_parameterKeyword = "axes";
    m_parameterEntries = Values::assignments(m_parameterKeyword,
                                             axes.is_none() ? params : axes, !compare);
    m_overEntries = Values::assignments("over", keyword("over"), true);
    const std::optional<std::string> engagements =
            Values::number("engagements", keyword("engagements"), true);
    const std::optional<std::string> seed = Values::number("seed", keyword("seed"), true);
    const std::optional<std::string> engine = Values::text("engine", keyword("engine"));
    const std::optional<std::string> threads = Values::number("threads", keyword("threads"), true);

    // Then the values, as the program reads its options.
    std::vector<std::string> lawNames = laws;
    if (law)
        lawNames.push_back(*law);
    std::vector<std::string> targetSpecs = targets;
    if (target)
        targetSpecs.push_back(*target);
    readLaws(lawNames);
    readTargets(targetSpecs);
    readCompare(lawNames, targetSpecs);
    readParameterAxes();
    readGains();
    readAxis("turn_speeds", m_turnSpeeds);
    readAxis("heights", m_heights);
    readEnvelope();
    readOver();
    readLimits();
    if (engagements)
        m_engagements = readCount("engagements", Run::MaxEngagementsPerCell);
    if (threads)
        m_threads = readCount("threads", RunSettings::MaxThreads);
    if (seed)
        m_seed = RunSettings::wholeNumber("seed", *seed, std::numeric_limits<std::uint64_t>::max());
    if (engine)
        m_engine = RunSettings::engine(*engine);
}

// A law with parameters per string ("name:param=value", as --law takes
// it), or names separated by commas; no law twice.
void SweepRequest::readLaws(const std::vector<std::string> &values)
{
    for (const std::string &value : values) {
        const std::vector<std::string> specs = value.find(':') != std::string::npos
                ? std::vector<std::string>{value}
                : split(value, ',');
        for (const std::string &spec : specs) {
            const Run::Checked<Run::LawSpec::Law> law = Run::LawSpec::parse(spec);
            if (!law)
                refuse("law", Values::inKeywords(law.problem()));
            if (std::find(m_laws.begin(), m_laws.end(), law->law) != m_laws.end())
                refuse("law", quoted(spec) + " given twice");
            m_laws.push_back(law->law);
            m_lawParams.push_back(law->params);
        }
    }
}

// A target with parameters per string, or names separated by commas; no
// target twice.
void SweepRequest::readTargets(const std::vector<std::string> &values)
{
    for (const std::string &value : values) {
        const std::vector<std::string> specs = value.find(':') != std::string::npos
                ? std::vector<std::string>{value}
                : split(value, ',');
        for (const std::string &spec : specs) {
            const Run::Checked<Run::TargetSpec::Target> target = Run::TargetSpec::parse(spec);
            if (!target)
                refuse("target", target.problem());
            const Pursuit::LawInfo *law = &Run::Matchup::standardLaw();
            for (const Run::TargetSpec::Target &seen : m_targets) {
                if (Run::Matchup{law, seen.target, seen.params}
                    == Run::Matchup{law, target->target, target->params})
                    refuse("target", quoted(spec) + " given twice");
            }
            m_targets.push_back(*target);
        }
    }
}

// One law and one target for a sweep or an envelope; any number to compare,
// all of them unless chosen.
void SweepRequest::readCompare(const std::vector<std::string> &laws,
                               const std::vector<std::string> &targets)
{
    if (m_kind == Kind::Compare) {
        if (m_laws.empty()) {
            for (const Pursuit::LawInfo &law : Pursuit::laws()) {
                m_laws.push_back(&law);
                m_lawParams.push_back(Pursuit::defaultParams(law));
            }
        }
        if (m_targets.empty()) {
            for (const Pursuit::TargetInfo &target : Pursuit::targets())
                m_targets.push_back({&target, Pursuit::defaultParams(target)});
        }
        m_engagements = DefaultCompareEngagements;
        for (const Pursuit::LawInfo *law : m_laws) {
            for (const Run::TargetSpec::Target &target : m_targets) {
                const std::string problem = Run::Matchup::pairProblem(*law, *target.target);
                if (!problem.empty())
                    refuse("target", problem);
            }
        }
        return;
    }
    if (m_laws.size() > 1)
        refuse("law", quoted(joined(laws, ",")) + " names more than one law; compare() runs several");
    if (m_targets.size() > 1) {
        refuse("target", quoted(joined(targets, ","))
                       + " names more than one target; compare() runs several");
    }
    if (!m_laws.empty()) {
        m_matchup.setLaw(*m_laws.front(), m_lawParams.front());
    }
    if (!m_targets.empty()) {
        m_matchup.target = m_targets.front().target;
        m_matchup.params = m_targets.front().params;
    }
    const std::string problem = Run::Matchup::pairProblem(*m_matchup.law, *m_matchup.target);
    if (!problem.empty())
        refuse("target", problem);
}

// params= (or axes=): an engagement parameter per entry, in the grid's
// order; a range is an axis of many values, a value an axis of one, which
// fixes it for every cell. The gain's and the turn speed's names stand for
// gains= and turn_speeds=. Beside compare(), a parameter at one value.
void SweepRequest::readParameterAxes()
{
    for (const Values::Entry &entry : m_parameterEntries) {
        const std::optional<GridAxis> axis = readParameterAxis(m_parameterKeyword, entry, false);
        if (!axis)
            continue;
        if (m_kind == Kind::Compare && axis->count() > 1) {
            refuse(entry.entry, quoted(entry.text) + " is a range; beside compare() "
                           + m_parameterKeyword + "= fixes a parameter at one value, and over= "
                           "names what it runs over");
        }
        m_parameters.push_back(*axis);
    }
}

std::optional<GridAxis> SweepRequest::readParameterAxis(const std::string &keyword,
                                                        const Values::Entry &entry, bool over)
{
    const std::string &name = entry.name;
    const Pursuit::GridQuantity *quantity = Pursuit::GridQuantities::named(name, *m_matchup.law);
    const bool compare = m_kind == Kind::Compare;
    // A comparison's laws each have gains of their own; beside it params=
    // fixes an engagement parameter only.
    const bool setting = compare && !over;
    if (setting && quantity && quantity->role == Pursuit::CellRole::TurnSpeed) {
        refuse(keyword, quoted(name) + " beside compare(): " + keyword
                       + "= fixes an engagement parameter; turn_speeds= or over= gives the turn "
                         "speed");
    }
    if (compare && quantity && quantity->role == Pursuit::CellRole::Gain)
        quantity = nullptr;
    if (!quantity) {
        std::vector<std::string> names;
        for (const Pursuit::EngagementParameterInfo &info : Pursuit::engagementParameters())
            names.push_back(info.name);
        if (!setting)
            names.push_back(Pursuit::GridQuantities::turnSpeed().name);
        if (!compare)
            names.push_back(Pursuit::GridQuantities::gain(*m_matchup.law).name);
        const std::string kinds = setting ? "an engagement parameter"
                : compare                 ? "an engagement parameter or the turn speed"
                                          : "an engagement parameter, the turn speed or the law's gain";
        refuse(keyword, quoted(name) + " is not " + kinds + " (" + joined(names, ", ") + ")");
    }
    if (quantity->role != Pursuit::CellRole::Parameter) {
        const bool gain = quantity->role == Pursuit::CellRole::Gain;
        const std::string same = gain ? "gains" : "turn_speeds";
        if (given(same) || (gain && given("coefficients")))
            refuse(keyword, quoted(name) + " is given twice");
        m_texts[same] = entry.text;
        return std::nullopt;
    }
    for (const GridAxis &seen : m_parameters) {
        if (&seen.quantity() == quantity && over) {
            refuse(keyword, quoted(name) + " is fixed by " + m_parameterKeyword
                           + "=; a comparison runs over another quantity than those it fixes");
        }
        if (&seen.quantity() == quantity)
            refuse(keyword, quoted(name) + " is given twice");
    }
    const Run::Checked<GridAxis> values = Run::NumberText::sliderRange(entry.text, *quantity);
    if (!values)
        refuse(entry.entry, values.problem());
    return *values;
}

// coefficients= for the lead law's, gains= for any law's; the law's
// default gains without either. A comparison of several laws runs each
// over its own default gains.
void SweepRequest::readGains()
{
    const std::vector<const Pursuit::LawInfo *> laws = m_kind == Kind::Compare
            ? m_laws
            : std::vector<const Pursuit::LawInfo *>{m_matchup.law};
    if (given("coefficients") && given("gains"))
        refuse("gains", "coefficients= gives the gains already; give one of them");
    const std::string keyword = given("coefficients") ? "coefficients" : "gains";
    if (given(keyword)) {
        if (laws.size() > 1) {
            refuse(keyword, "gives one law's gains; compare() of several laws runs each over its "
                            "default gains");
        }
        if (keyword == "coefficients" && laws.front() != &Run::Matchup::standardLaw()) {
            refuse(keyword, std::string("tracking coefficients are the lead law's gains; give ")
                           + laws.front()->name + "'s " + laws.front()->gainTitle
                           + "s with gains=");
        }
    }
    m_gains = GridAxis::defaultGains(*laws.front());
    readAxis(keyword, m_gains);
    for (const Pursuit::LawInfo *law : laws)
        m_compareGains.push_back(laws.size() == 1 ? m_gains : GridAxis::defaultGains(*law));
}

// FROM:TO:STEP, FROM:TO (by one slider step) or a single VALUE, all on the
// slider's grid and in its range.
void SweepRequest::readAxis(const std::string &keyword, GridAxis &axis) const
{
    if (!given(keyword))
        return;
    const Run::Checked<GridAxis> range = Run::NumberText::sliderRange(valueOf(keyword), axis.quantity());
    if (!range)
        refuse(keyword, range.problem());
    axis = *range;
}

// The envelope runs at the bench's starting gains unless gains= and
// turn_speeds= say otherwise.
void SweepRequest::readEnvelope()
{
    if (m_kind != Kind::Envelope)
        return;
    const std::string gains = !keyword("coefficients").is_none() ? "coefficients" : "gains";
    if (!given(gains))
        m_gains = GridAxis::startGain(*m_matchup.law);
    if (!given("turn_speeds"))
        m_turnSpeeds = GridAxis::single(Pursuit::GridQuantities::turnSpeed(), Pursuit::StartTurnSpeed);
    for (const std::string &keyword : {gains, std::string("turn_speeds")}) {
        const GridAxis &axis = keyword == gains ? m_gains : m_turnSpeeds;
        if (axis.count() > 1)
            refuse(keyword, quoted(valueOf(keyword)) + " is a range; envelope() runs at one value");
    }
}

// over= beside compare(): over the turn speeds as turn_speeds= gives them,
// or over a parameter's levels at one turn speed.
void SweepRequest::readOver()
{
    if (m_overEntries.empty())
        return;
    if (m_overEntries.size() > 1)
        refuse("over", "is given twice; a comparison runs over one quantity");
    const bool turnSpeedsGiven = given("turn_speeds");
    const std::optional<GridAxis> over = readParameterAxis("over", m_overEntries.front(), true);
    if (!over) {
        readAxis("turn_speeds", m_turnSpeeds);
        return;
    }
    if (!turnSpeedsGiven)
        m_turnSpeeds = GridAxis::single(Pursuit::GridQuantities::turnSpeed(), Pursuit::StartTurnSpeed);
    if (m_turnSpeeds.count() > 1) {
        refuse("turn_speeds", quoted(valueOf("turn_speeds")) + " is a range; over= "
                       + over->quantity().name + " runs at one turn speed");
    }
    m_over = over;
}

long long SweepRequest::cellCount() const
{
    if (m_kind == Kind::Compare) {
        const long long levels = m_over ? m_over->count() : m_turnSpeeds.count();
        long long cells = 0;
        for (const GridAxis &gains : m_compareGains)
            cells += (long long)gains.count() * levels * (long long)m_targets.size();
        return cells;
    }
    long long cells = m_kind == Kind::Envelope
            ? (long long)m_heights.count() * m_heights.count()
            : (long long)m_gains.count() * m_turnSpeeds.count();
    // Each axis holds at most 2^16 values: checked as it grows, the count
    // stays far from overflowing.
    for (const GridAxis &axis : m_parameters) {
        if (cells > MaxCells)
            break;
        cells *= axis.count();
    }
    return cells;
}

// A run that the program's part files could not name is refused, as the
// program refuses it.
void SweepRequest::readLimits() const
{
    const long long cells = cellCount();
    if (cells <= MaxCells)
        return;
    const std::string keyword = m_kind == Kind::Compare ? "law, target"
            : !m_parameters.empty()                      ? m_parameterKeyword
            : m_kind == Kind::Envelope                   ? "heights"
                                                         : "turn_speeds";
    refuse(keyword, "the run has " + std::to_string(cells) + " cells, more than the "
                   + std::to_string(MaxCells) + " that a part file can name");
}

int SweepRequest::readCount(const std::string &keyword, int maximum) const
{
    const std::optional<std::string> text = Values::number(keyword, this->keyword(keyword.c_str()), true);
    return RunSettings::count(keyword, *text, maximum);
}

Run::Comparison SweepRequest::run(std::uint64_t seed) const
{
    if (m_kind == Kind::Envelope) {
        return Run::Comparison(Run::SweepResult(
                Run::Grid::envelope(m_gains, m_turnSpeeds, m_heights, m_matchup, m_parameters),
                m_engagements, seed));
    }
    if (m_kind == Kind::Sweep) {
        return Run::Comparison(Run::SweepResult(
                Run::Grid::gains(m_gains, m_turnSpeeds, m_matchup, m_parameters), m_engagements,
                seed));
    }
    std::vector<Run::Grid> grids;
    for (std::size_t l = 0; l < m_laws.size(); ++l) {
        for (const Run::TargetSpec::Target &target : m_targets) {
            const Run::Matchup matchup{m_laws[l], target.target, target.params, m_lawParams[l]};
            // The parameters' single values are settings of every cell,
            // beside the one turn speed of a comparison over a parameter.
            std::vector<GridAxis> settings = m_parameters;
            if (m_over)
                settings.insert(settings.begin(), m_turnSpeeds);
            grids.push_back(Run::Grid::create(m_compareGains[l], m_over ? *m_over : m_turnSpeeds,
                                              std::move(settings),
                                              Pursuit::StreamKey::SweepCell, matchup));
        }
    }
    return Run::Comparison(std::move(grids), m_engagements, seed);
}

// Every cell of `run` on the request's engine and threads, while Python
// waits for it (progress, Ctrl+C).
void runCells(Run::Comparison &run, const SweepRequest &request, const py::object &progress)
{
    Run::SweepRunner runner(run.cellCount(), [&run](int index) { return run.cellJob(index); });
    runner.setThreadCount(request.threads());
    runner.setEngine(request.engine());
    runner.setChunkEngagements(ChunkEngagements);
    PythonWait wait(progress);
    runner.setStopRequest(&wait.stopRequest());
    runner.setProgressCallback([&wait](std::int64_t done, std::int64_t total) { wait.report(done, total); });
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

// sweep(), envelope() or compare() (`kind`) with these keywords -> the
// run's result. As the program: the plugins first, so that every keyword
// knows their laws and targets; then the run, which no load interrupts.
std::shared_ptr<SweepTable> runSweep(const std::string &kind, const py::dict &keywords,
                                     const py::object &progress)
{
    const SweepRequest::Kind kinds[] = {SweepRequest::Kind::Sweep, SweepRequest::Kind::Envelope,
                                        SweepRequest::Kind::Compare};
    const char *names[] = {"sweep", "envelope", "compare"};
    const auto at = std::find(std::begin(names), std::end(names), kind);
    if (at == std::end(names))
        throw py::value_error("kind: " + quoted(kind) + " is not sweep, envelope or compare");
    if (!progress.is_none() && !PyCallable_Check(progress.ptr()))
        Values::wrongType("progress", "a callable progress(done, total)", progress);
    loadPlugins(Values::paths("plugins", keywords.contains("plugins") ? keywords["plugins"]
                                                                    : py::handle(Py_None)),
                "plugins");
    const RunLock lock(RunLock::Use::Run);
    const SweepRequest request(kinds[at - std::begin(names)], keywords);
    const std::uint64_t seed =
            request.seed() ? *request.seed() : Pursuit::EngineRandomSource::systemSeed();
    Run::Comparison run = request.run(seed);
    runCells(run, request, progress);
    return std::make_shared<SweepTable>(std::move(run));
}

} // namespace

void addSweep(py::module_ &module)
{
    SweepTable::bind(module);
    module.def("run_sweep", &runSweep, py::arg("kind"), py::arg("keywords"),
               py::arg("progress") = py::none(),
               "Runs sweep(), envelope() or compare() (kind) with these keywords and returns "
               "the result. progress(done, total), if given, is called a few times a second; "
               "Ctrl+C stops the run.");
}

} // namespace Binding
