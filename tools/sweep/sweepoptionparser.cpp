/*
 * Turns the sweep's command line into SweepOptions. The constructor builds each QCommandLineOption
 * with help text drawn from the defaults. parse resets all state and then either takes the merge
 * path (readMerge, readOutputs, readHeatmapAxes) or runs readOptions, a chain of readers in a
 * fixed order in which each may rely on what earlier ones stored in m_options. A reader that
 * refuses stops the chain through fail, which leaves one message naming the option in m_error.
 * Ranges of the gain or turn speed given by name through --param, --axis or --over are parked in
 * m_byName, which given and valueOf consult beside the command line.
 */
#include "sweepoptionparser.h"

#include "argumenttext.h"
#include "heatmappainter.h"
#include "lawtables.h"
#include "grid.h"
#include "messagetext.h"
#include "optiontext.h"
#include "partfile.h"
#include "pluginoption.h"
#include "pursuit/benchsettings.h"
#include "pursuit/guidancelaw.h"

#include <algorithm>
#include <limits>

namespace Sweep {

namespace MessageText = Tool::MessageText;
namespace OptionText = Tool::OptionText;

namespace {

// "0.00 to 2.00 in steps of 0.01 (default 0.00:2.00:0.10)".
QString rangeHelp(const GridAxis &defaults)
{
    // Both halves of the text come from the GridAxis passed in: its slider scale and its own
    // range.
    return QStringLiteral("%1 (default %2)")
            .arg(OptionText::scaleText(defaults.scale()), defaults.rangeText());
}

// Every law, or every target motion at its defaults.
std::vector<const Pursuit::LawInfo *> allLaws()
{
    // These are pointers to the entries of Pursuit::laws(), in its order; readCompare pairs each
    // with its default parameters when --compare names no law.
    std::vector<const Pursuit::LawInfo *> laws;
    for (const Pursuit::LawInfo &law : Pursuit::laws())
        laws.push_back(&law);
    return laws;
}

std::vector<Tool::TargetSpec::Target> allTargets()
{
    // Each target motion comes with its default parameters; these are used when --compare names no
    // target.
    std::vector<Tool::TargetSpec::Target> targets;
    for (const Pursuit::TargetInfo &target : Pursuit::targets())
        targets.push_back({&target, Pursuit::defaultParams(target)});
    return targets;
}

} // namespace

// The help texts are built once here from the defaults, for example -n's default from a freshly
// constructed SweepOptions and -c's range from the standard law's default gains.
SweepOptionParser::SweepOptionParser()
    : m_help({QStringLiteral("h"), QStringLiteral("help")},
             QStringLiteral("Show this help and exit.")),
      m_version(QStringLiteral("version"), QStringLiteral("Show the program's version and exit.")),
      m_law(QStringLiteral("law"),
            QStringLiteral("The guidance law: %1 (default %2), with its parameters, if it has "
                           "any, after a colon, e.g. NAME:param=value. With --compare, the "
                           "laws to compare: names separated by commas, or the option once "
                           "per law (default all, at their defaults).")
                    .arg(QString::fromStdString(Tool::LawText::names()), QLatin1String(Matchup::standardLaw().name)),
            QStringLiteral("name[:param=value,...]")),
      m_target(QStringLiteral("target"),
               QStringLiteral("How P moves: %1 (default %2), with parameters after a colon, "
                              "e.g. weave:amplitude=3,period=90. With --compare, the targets "
                              "to compare: names separated by commas, or the option once per "
                              "target (default all, at their defaults).")
                       .arg(QString::fromStdString(Tool::TargetSpec::names()),
                            QLatin1String(Matchup::standardTarget().name)),
               QStringLiteral("name[:param=value,...]")),
      m_coefficients({QStringLiteral("c"), QStringLiteral("coefficients")},
                     QStringLiteral("Tracking coefficients of the lead law, %1.")
                             .arg(rangeHelp(SweepOptions::defaultGains(Matchup::standardLaw()))),
                     QStringLiteral("from:to:step")),
      m_gains({QStringLiteral("g"), QStringLiteral("gains")},
              QStringLiteral("The law's gains, for any law (its values and default sweep are "
                             "in the table of laws below)."),
              QStringLiteral("from:to:step")),
      m_turnSpeeds({QStringLiteral("t"), QStringLiteral("turn-speeds")},
                   QStringLiteral("Turn speeds in %1, %2.")
                           .arg(Quantities::turnSpeed().unit,
                                rangeHelp(SweepOptions::defaultTurnSpeeds())),
                   QStringLiteral("from:to:step")),
      m_compare(QStringLiteral("compare"),
                QStringLiteral("Compare laws against targets instead: for every law, target and "
                               "turn speed, the law's best gain on one set of engagements and "
                               "its capture rate on a second (see below); -n defaults to %1.")
                        .arg(SweepOptions::DefaultCompareEngagements)),
      m_envelope(QStringLiteral("envelope"),
                 QStringLiteral("Run the engagement envelope instead: at one gain and one "
                                "turn speed (default the law's starting gain, %1 for %2, and "
                                "%3), a cell for every pair of starting heights of P and X.")
                         .arg(SweepOptions::startGain(Matchup::standardLaw()).text(0),
                              QLatin1String(Matchup::standardLaw().name),
                              SweepOptions::startTurnSpeed().text(0))),
      m_heights(QStringLiteral("heights"),
                QStringLiteral("With --envelope: the starting heights, whole scene units from %1 "
                               "to %2 (default %3).")
                        .arg(Tool::StartHeightScale.minimum)
                        .arg(Tool::StartHeightScale.maximum)
                        .arg(GridAxis::defaultHeights().rangeText()),
                QStringLiteral("from:to:step")),
      m_param(QStringLiteral("param"),
              QStringLiteral("An engagement parameter (the table below), the option once per "
                             "parameter: NAME=RANGE, its values as -g takes them, makes it a "
                             "further axis of the grid, every level on the same engagements' "
                             "draws; NAME=VALUE fixes it for every cell (beside --compare, a "
                             "VALUE only). The gain's and the turn speed's names give -g and -t. "
                             "--axis is its former name."),
              QStringLiteral("name=value|range")),
      m_axis(QStringLiteral("axis"),
             QStringLiteral("A further axis of the grid: NAME an engagement parameter (the "
                            "table below), RANGE its values as -g takes them; the option once "
                            "per parameter. Every level runs on the same engagements' draws. "
                            "The gain's and the turn speed's names give -g and -t. Beside "
                            "--compare, NAME=VALUE fixes a parameter for every cell."),
             QStringLiteral("name=range")),
      m_over(QStringLiteral("over"),
             QStringLiteral("With --compare: what it runs over, an engagement parameter or "
                            "turn_speed, at the values of RANGE (default turn_speed, as -t "
                            "gives it). Over a parameter it runs at one turn speed: -t's, or "
                            "%1 without it.")
                     .arg(SweepOptions::startTurnSpeed().text(0)),
             QStringLiteral("name=range")),
      m_engagements({QStringLiteral("n"), QStringLiteral("engagements")},
                    QStringLiteral("Engagements per cell, 1 to %1 (default %2).")
                            .arg(MaxEngagements)
                            .arg(SweepOptions().engagements),
                    QStringLiteral("count")),
      m_seed({QStringLiteral("s"), QStringLiteral("seed")},
             QStringLiteral("Seed, 0 to %1 (default: drawn from the system). "
                            "The seed in use is printed on standard error.")
                     .arg(std::numeric_limits<quint64>::max()),
             QStringLiteral("number")),
      m_threads({QStringLiteral("j"), QStringLiteral("threads")},
                QStringLiteral("Worker threads, 1 to %1 (default: one per core of the machine "
                               "it runs on). The results do not depend on it.")
                        .arg(MaxThreads),
                QStringLiteral("count")),
      m_engine(QStringLiteral("engine"),
               QStringLiteral("How a cell's engagements run: scalar (one after the other), sse2 "
                              "(2 side by side), avx2 (4) or avx512 (8) (default: the widest "
                              "this CPU runs). The results do not depend on it."),
               QStringLiteral("name")),
      m_output({QStringLiteral("o"), QStringLiteral("output")},
               QStringLiteral("Write the CSV to this file instead of standard output "
                              "(\"-\" is standard output)."),
               QStringLiteral("file")),
      m_heatmap(QStringLiteral("heatmap"),
                QStringLiteral("Also paint a PNG heatmap over the grid to this file (not \"-\")."),
                QStringLiteral("file")),
      m_metric(QStringLiteral("heatmap-metric"),
               QStringLiteral("What the heatmap shows: capture-rate (default), median-time or "
                              "miss-distance."),
               QStringLiteral("metric")),
      m_figures(QStringLiteral("figures"),
                QStringLiteral("Add figures to the CSV: effort, X's control effort (the sum of "
                               "the sizes of its turns over an engagement, degrees) as "
                               "effort_mean and effort_median, and the mean share of ticks at "
                               "the turn limit as at_limit_share; a comparison's of the chosen "
                               "gain. With --shard the part keeps them; --merge needs it again."),
                QStringLiteral("list")),
      m_rank(QStringLiteral("rank"),
             QStringLiteral("How --compare chooses the best gain: capture (default: the most "
                            "captures, then the shorter median time) or capture,effort (the "
                            "most captures, then the smaller mean control effort, then the "
                            "time). --merge needs it again."),
             QStringLiteral("order")),
      m_heatmapAxes(QStringLiteral("heatmap-axes"),
                    QStringLiteral("The heatmap's two axes by name, up then across (default: "
                                   "the two of more than one value, the gains and turn speeds "
                                   "of a sweep); every other axis must have one value."),
                    QStringLiteral("a,b")),
      m_shard(QStringLiteral("shard"),
              QStringLiteral("Run only shard K of N of the cells (0 <= K < N) and write its part "
                             "file instead of the CSV; needs --seed. --merge joins the parts."),
              QStringLiteral("K/N")),
      m_merge(QStringLiteral("merge"),
              QStringLiteral("Join the part files given as arguments, all the shards of one run, "
                             "into the CSV (and heatmap) that the run unsharded writes.")),
      m_mergeList(QStringLiteral("merge-list"),
                  QStringLiteral("Join the part files that this file names instead, one path a "
                                 "line (relative to the current directory), as --merge joins "
                                 "them: for more parts than a command line takes (at most %1).")
                          .arg(PartFile::MaxListedParts),
                  QStringLiteral("file")),
      m_checkOnly(QStringLiteral("check-only"),
                  QStringLiteral("Check every option, the outputs' among them (--heatmap-axes "
                                 "against the grid, --heatmap-metric against --compare), and "
                                 "exit: 0 if the run would start, 2 with the message if not. "
                                 "Runs no engagement and writes no file; not with --merge, "
                                 "whose parts hold the run.")),
      m_plugin(Tool::PluginOption::option())
{
    // --axis is still read, in command-line order together with --param, but it is kept out of the
    // help.
    m_axis.setFlags(QCommandLineOption::HiddenFromHelp);
    m_parser.setApplicationDescription(QStringLiteral(
            "Runs many engagements of the interception law for every setting of the two\n"
            "sliders on a grid and writes, per setting, how often and how fast X captures P."));
    // The options are registered in the order in which the help lists them.
    m_parser.addOptions({m_help, m_version, m_law, m_target, m_coefficients, m_gains,
                         m_turnSpeeds, m_compare, m_envelope, m_heights, m_param, m_axis, m_over,
                         m_engagements, m_seed, m_threads, m_engine, m_output, m_heatmap,
                         m_metric, m_figures, m_rank, m_heatmapAxes, m_shard, m_merge, m_mergeList, m_checkOnly,
                         m_plugin});
    // Only --merge reads the positional parts; every other run refuses them through
    // OptionText::unexpectedArgument.
    m_parser.addPositionalArgument(QStringLiteral("parts"),
                                   QStringLiteral("With --merge: the part files."),
                                   QStringLiteral("[PART...]"));
}

SweepOptionParser::Result SweepOptionParser::parse(const QStringList &arguments)
{
    // Everything a previous parse stored is reset, so each parse starts again from the defaults.
    m_options = SweepOptions();
    m_parameterOptions.clear();
    m_byName.clear();
    m_error.clear();
    // When parseCommonOptions gives a result, the parse ends with that result and reads none of
    // the sweep's own options.
    if (const std::optional<Result> result =
                Tool::parseCommonOptions(m_parser, arguments, m_help, m_version, m_error))
        return *result;
    // A merge reads only what its parts cannot supply, namely the outputs and the heatmap's axes;
    // readMerge refuses every option that shapes the run, --check-only among them.
    if (m_parser.isSet(m_merge) || m_parser.isSet(m_mergeList))
        return readMerge() && readOutputs() && readHeatmapAxes() ? Result::Run : Result::Error;
    m_error = OptionText::unexpectedArgument(m_parser);
    if (!m_error.isEmpty())
        return Result::Error;
    // --check-only changes none of the checks: readOptions runs them all, and the command stops
    // before opening its outputs.
    m_options.checkOnly = m_parser.isSet(m_checkOnly);
    return readOptions() ? Result::Run : Result::Error;
}

bool SweepOptionParser::readOptions()
{
    // The order is required. readCompare needs the laws and targets first. readParameterAxes needs
    // the compare flag and the chosen law, and parks gain and turn-speed ranges given by name for
    // readGains and readAxis(-t). readEnvelope replaces the gains and turn speeds read before it.
    // readOver uses -t's result. readLimits counts cells once every axis is known. readShard needs
    // the seed and the heatmap path. && stops at the first failure, and its message stays in
    // m_error.
    return readLaws() && readTargets() && readCompare() && readParameterAxes() && readGains()
            && readAxis(m_turnSpeeds, m_options.turnSpeeds) && readAxis(m_heights, m_options.heights)
            && readEnvelope() && readOver() && readLimits()
            && readCount(m_engagements, MaxEngagements, m_options.engagements)
            && readCount(m_threads, MaxThreads, m_options.threads) && readSeed() && readEngine()
            && readOutputs() && readHeatmapAxes() && readShard();
}

// A law with parameters per --law option, or names separated by commas, in
// any number of --law options; no law twice.
bool SweepOptionParser::readLaws()
{
    // A value with a colon is one law with parameters, whose commas separate those parameters;
    // without a colon, commas separate law names. "pn,lead" gives two laws, and "NAME:a=1,b=2"
    // gives one.
    for (const QString &value : m_parser.values(m_law)) {
        const QStringList specs = value.contains(QLatin1Char(':'))
                ? QStringList{value}
                : value.split(QLatin1Char(','));
        for (const QString &name : specs) {
            // Each name goes to LawSpec::parse as bytes, and its problem text becomes the message.
            const Tool::Checked<Tool::LawSpec::Law> law =
                    Tool::LawSpec::parse(Tool::ArgumentText::bytes(name));
            if (!law)
                return fail(m_law, QString::fromStdString(law.problem()));
            // Duplicates are judged by the law alone, so the same law with two sets of parameters
            // is refused too.
            if (std::find(m_options.laws.begin(), m_options.laws.end(), law->law)
                != m_options.laws.end())
                return fail(m_law, QStringLiteral("%1 given twice").arg(MessageText::quoted(name)));
            // laws and lawParams grow together and stay in step, index for index.
            m_options.laws.push_back(law->law);
            m_options.lawParams.push_back(law->params);
        }
    }
    return true;
}

// A target with parameters per --target option, or names separated by
// commas; no target twice.
bool SweepOptionParser::readTargets()
{
    for (const QString &value : m_parser.values(m_target)) {
        // The value is split as --law's is: a colon makes the whole value one target with its
        // parameters.
        const QStringList specs = value.contains(QLatin1Char(':'))
                ? QStringList{value}
                : value.split(QLatin1Char(','));
        for (const QString &spec : specs) {
            const Tool::Checked<Tool::TargetSpec::Target> target = Tool::TargetSpec::parse(Tool::ArgumentText::bytes(spec));
            if (!target)
                return fail(m_target, QString::fromStdString(target.problem()));
            for (const Tool::TargetSpec::Target &seen : m_options.targets) {
                // Both sides are wrapped in Matchups with the same standard law, so equality turns
                // on the target and its parameters alone. weave at two amplitudes is kept, while
                // the same spec given twice is refused.
                const Pursuit::LawInfo *law = &Matchup::standardLaw();
                if (Matchup{law, seen.target, seen.params}
                    == Matchup{law, target->target, target->params})
                    return fail(m_target,
                                QStringLiteral("%1 given twice").arg(MessageText::quoted(spec)));
            }
            m_options.targets.push_back(*target);
        }
    }
    return true;
}

// One law and one target for a sweep or an envelope; any number to compare,
// all of them unless chosen.
bool SweepOptionParser::readCompare()
{
    m_options.compare = m_parser.isSet(m_compare);
    if (m_options.compare) {
        // The envelope, its heights and the heatmap metric belong to single-grid runs; a
        // comparison's picture shows capture rates only.
        for (const QCommandLineOption *option : {&m_envelope, &m_heights, &m_metric}) {
            if (m_parser.isSet(*option))
                return fail(*option, QStringLiteral("has no place beside --compare"));
        }
        // With no --law every law is compared, each at its default parameters, appended so that
        // lawParams stays in step with laws.
        if (m_options.laws.empty()) {
            m_options.laws = allLaws();
            for (const Pursuit::LawInfo *law : m_options.laws)
                m_options.lawParams.push_back(Pursuit::defaultParams(*law));
        }
        if (m_options.targets.empty())
            m_options.targets = allTargets();
        // The comparison's default engagement count is set here; readCount runs later in the
        // chain, so an explicit -n still overrides it.
        m_options.engagements = SweepOptions::DefaultCompareEngagements;
        // Every law is checked against every target, so a pair that the matchup refuses fails
        // before any cell runs.
        for (const Pursuit::LawInfo *law : m_options.laws) {
            for (const Tool::TargetSpec::Target &target : m_options.targets) {
                const QString problem = QString::fromStdString(Tool::Matchup::pairProblem(*law, *target.target));
                if (!problem.isEmpty())
                    return fail(m_compare, problem);
            }
        }
        return true;
    }
    // Outside --compare, at most one law and one target are allowed; the message quotes all --law
    // values joined by commas.
    if (m_options.laws.size() > 1) {
        return fail(m_law, QStringLiteral("%1 names more than one law; --compare runs several")
                                   .arg(MessageText::quoted(m_parser.values(m_law).join(','))));
    }
    if (m_options.targets.size() > 1) {
        return fail(m_target,
                    QStringLiteral("%1 names more than one target; --compare runs several")
                            .arg(MessageText::quoted(m_parser.values(m_target).join(','))));
    }
    // Without --law or --target, the matchup keeps the law or target it already has from
    // SweepOptions.
    if (!m_options.laws.empty()) {
        m_options.matchup.law = m_options.laws.front();
        m_options.matchup.lawParams = m_options.lawParams.front();
    }
    if (!m_options.targets.empty()) {
        m_options.matchup.target = m_options.targets.front().target;
        m_options.matchup.params = m_options.targets.front().params;
    }
    // The single pair is checked as a comparison's pairs are, and its problem is reported against
    // --target.
    const QString problem = QString::fromStdString(
            Tool::Matchup::pairProblem(*m_options.matchup.law, *m_options.matchup.target));
    if (!problem.isEmpty())
        return fail(m_target, problem);
    return true;
}

QList<std::pair<const QCommandLineOption *, QString>> SweepOptionParser::parameterTexts() const
{
    // Pairs each --param and --axis value with its option, in the order given: "--param a=1 --axis
    // b=1:2 --param c=3" gives --param a=1, --axis b=1:2, --param c=3. The two value lists are
    // consumed in step with optionNames, which repeats a name for each occurrence, and the
    // counters stop at the number of values.
    QList<std::pair<const QCommandLineOption *, QString>> texts;
    const QStringList params = m_parser.values(m_param);
    const QStringList axes = m_parser.values(m_axis);
    qsizetype param = 0;
    qsizetype axis = 0;
    for (const QString &name : m_parser.optionNames()) {
        if (name == m_param.names().constFirst() && param < params.size())
            texts.append({&m_param, params.at(param++)});
        else if (name == m_axis.names().constFirst() && axis < axes.size())
            texts.append({&m_axis, axes.at(axis++)});
    }
    return texts;
}

// NAME=RANGE or NAME=VALUE of --param (or --axis, its former name): an
// engagement parameter, each once, in the grid's order; a range is an axis
// of many values, a value an axis of one, which fixes it for every cell. The
// gain's and the turn speed's names stand for -g and -t, which then must not
// be given too. Beside --compare, --over names what it runs over and --param
// fixes a parameter at one value for every cell.
bool SweepOptionParser::readParameterAxes()
{
    // A gain or turn-speed name leaves axis empty, with its range parked for -g or -t, so nothing
    // is added to parameters in that case.
    for (const auto &[option, text] : parameterTexts()) {
        std::optional<GridAxis> axis;
        if (!readParameterAxis(*option, text, axis))
            return false;
        // Beside --compare, --param may only fix a value, so readSetting refuses a range before it
        // is stored.
        if (m_options.compare && axis && !readSetting(*option, text, *axis))
            return false;
        if (axis) {
            // m_parameterOptions stays in step with parameters, index for index, so later messages
            // (readLimits, --over) can name the option behind each axis.
            m_options.parameters.push_back(*axis);
            m_parameterOptions.push_back(option);
        }
    }
    return true;
}

// NAME=VALUE of --param beside --compare: a parameter at one value.
bool SweepOptionParser::readSetting(const QCommandLineOption &option, const QString &text,
                                    const GridAxis &axis)
{
    // A range of more than one value is refused here: NAME=FROM:TO spanning several steps fails,
    // while NAME=VALUE gives an axis of one value that fixes the parameter.
    if (axis.count() > 1) {
        return fail(option, QStringLiteral("%1 is a range; beside --compare %2 fixes a "
                                           "parameter at one value, and --over names what it "
                                           "runs over")
                                    .arg(MessageText::quoted(text), OptionText::optionName(option)));
    }
    return true;
}

// One NAME=RANGE of `option` into `axis`: a parameter's; or, for the gain
// or the turn speed, its range kept for -g or -t (`axis` left empty).
bool SweepOptionParser::readParameterAxis(const QCommandLineOption &option, const QString &text,
                                          std::optional<GridAxis> &axis)
{
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    // equals is -1 without '=' and 0 with an empty name, so "noise" and "=1" are both refused;
    // only --param is offered NAME=VALUE in the message.
    if (equals <= 0) {
        return fail(option, QStringLiteral("%1 is not %2")
                                    .arg(MessageText::quoted(text),
                                         &option == &m_param ? QStringLiteral("NAME=VALUE or NAME=RANGE")
                                                             : QStringLiteral("NAME=RANGE")));
    }
    const QString name = text.left(equals);
    const QString range = text.mid(equals + 1);
    // A law's parameter belongs to that law alone: a comparison takes it
    // when it compares that one law.
    const bool oneLaw = !m_options.compare || m_options.laws.size() == 1;
    const Pursuit::LawInfo &law = m_options.compare && oneLaw ? *m_options.laws.front()
                                                              : *m_options.matchup.law;
    const Tool::Quantity *quantity = Quantities::named(name, law);
    // A name that is a parameter of one of several compared laws is refused with that law named,
    // since varying it would touch that law alone.
    if (!oneLaw && !quantity) {
        for (const Pursuit::LawInfo *each : m_options.laws) {
            for (int i = 0; i < each->parameterCount; ++i) {
                if (name == QLatin1String(each->parameters[i].name)) {
                    return fail(option, QStringLiteral("%1 is a parameter of the law %2, one of "
                                                       "the %3 laws compared; a law's parameter "
                                                       "varies with that law alone (--law %4)")
                                                .arg(MessageText::quoted(name),
                                                     MessageText::quoted(QLatin1String(each->name)))
                                                .arg(m_options.laws.size())
                                                .arg(QLatin1String(each->name)));
                }
            }
        }
    }
    // A comparison's laws each have gains of their own; beside it --param
    // fixes an engagement parameter only.
    const bool setting = m_options.compare && &option != &m_over;
    if (setting && quantity && quantity->role == Tool::Role::TurnSpeed) {
        return fail(option, QStringLiteral("%1 beside --compare: %2 fixes an engagement "
                                           "parameter; -t or --over gives the turn speed")
                                    .arg(MessageText::quoted(name), OptionText::optionName(option)));
    }
    // Beside --compare the gain counts as unknown, because each compared law has its own gains.
    if (m_options.compare && quantity && quantity->role == Tool::Role::Gain)
        quantity = nullptr;
    if (!quantity) {
        // The names offered depend on the context: a setting offers engagement parameters (plus
        // the law's parameters when one law is in play), --over adds the turn speed, and outside
        // --compare the law's gain is added as well; kinds words the refusal to match.
        QStringList names;
        for (const Pursuit::EngagementParameterInfo &info : Pursuit::engagementParameters())
            names.append(QLatin1String(info.name));
        if (!setting)
            names.append(Quantities::turnSpeed().name);
        if (!m_options.compare)
            names.append(Quantities::gain(*m_options.matchup.law).name);
        if (oneLaw) {
            for (int i = 0; i < law.parameterCount; ++i)
                names.append(QLatin1String(law.parameters[i].name));
        }
        const QString kinds = setting ? QStringLiteral("an engagement parameter")
                : m_options.compare
                ? QStringLiteral("an engagement parameter or the turn speed")
                : QStringLiteral("an engagement parameter, the turn speed or the law's gain");
        return fail(option, QStringLiteral("%1 is not %2 (%3)")
                                    .arg(MessageText::quoted(name), kinds,
                                         names.join(QStringLiteral(", "))));
    }
    // The gain or the turn speed given by name stands for -g or -t: its range is parked in
    // m_byName under that option, where given and valueOf see it. Naming it a second time, or also
    // giving -t, -g or (for the gain) -c, is refused as given twice.
    if (!quantity->isParameter()) {
        const QCommandLineOption &same =
                quantity->role == Tool::Role::Gain ? m_gains : m_turnSpeeds;
        if (given(same) || (&same == &m_gains && given(m_coefficients))) {
            return fail(option, QStringLiteral("%1 is given twice").arg(MessageText::quoted(name)));
        }
        m_byName.insert(&same, range);
        return true;
    }
    // A law's parameter set after its name by --law is set once: --param
    // would run every cell at other values than the run's law names.
    if (lawSpecSets(law, name)) {
        return fail(option, QStringLiteral("%1 is given twice: by --law and by %2")
                                    .arg(MessageText::quoted(name), OptionText::optionName(option)));
    }
    // Each parameter is allowed once across --param and --axis; --over naming a parameter that a
    // --param fixed gets its own message naming that option.
    for (std::size_t i = 0; i < m_options.parameters.size(); ++i) {
        const GridAxis &seen = m_options.parameters[i];
        if (&seen.quantity() == quantity && &option == &m_over) {
            return fail(option, QStringLiteral("%1 is fixed by %2; a comparison runs over "
                                               "another quantity than those it fixes")
                                        .arg(MessageText::quoted(name),
                                             OptionText::optionName(*m_parameterOptions[i])));
        }
        if (&seen.quantity() == quantity)
            return fail(option, QStringLiteral("%1 is given twice").arg(MessageText::quoted(name)));
    }
    // The range is read against the quantity's slider, so a single VALUE gives an axis of one
    // value.
    const Tool::Checked<GridAxis> values = OptionText::sliderRange(range, *quantity);
    if (!values)
        return fail(option, QString::fromStdString(values.problem()));
    axis = *values;
    return true;
}

bool SweepOptionParser::lawSpecSets(const Pursuit::LawInfo &law, const QString &name) const
{
    // Scans the raw --law values for this law's spec. A value without a colon sets no parameter;
    // in a value with a colon, each comma-separated assignment is matched by its text before '='.
    // With --law NAME:k=2,m=1, both k and m count as set.
    for (const QString &value : m_parser.values(m_law)) {
        const qsizetype colon = value.indexOf(QLatin1Char(':'));
        if (colon < 0 || value.left(colon) != QLatin1String(law.name))
            continue;
        for (const QString &assignment : value.mid(colon + 1).split(QLatin1Char(','))) {
            if (assignment.section(QLatin1Char('='), 0, 0) == name)
                return true;
        }
    }
    return false;
}

// --over NAME=RANGE beside --compare: over the turn speeds as -t gives them,
// or over a parameter's levels at one turn speed.
bool SweepOptionParser::readOver()
{
    // --over applies only beside --compare, and only once, since a comparison runs over one
    // quantity.
    if (!m_parser.isSet(m_over))
        return true;
    if (!m_options.compare)
        return fail(m_over, QStringLiteral("needs --compare"));
    if (m_parser.values(m_over).size() > 1)
        return fail(m_over, QStringLiteral("is given twice; a comparison runs over one quantity"));
    const bool turnSpeedsGiven = given(m_turnSpeeds);
    std::optional<GridAxis> over;
    if (!readParameterAxis(m_over, m_parser.value(m_over), over))
        return false;
    // Over the turn speed, readParameterAxis has parked the range in m_byName, and readAxis reads
    // it into turnSpeeds as it would read -t.
    if (!over) // the turn speeds
        return readAxis(m_turnSpeeds, m_options.turnSpeeds);
    // Over a parameter the run has one turn speed: -t's if given, otherwise the start turn speed;
    // -t with more than one value is refused.
    if (!turnSpeedsGiven)
        m_options.turnSpeeds = SweepOptions::startTurnSpeed();
    if (m_options.turnSpeeds.count() > 1) {
        return fail(m_turnSpeeds, QStringLiteral("%1 is a range; --over %2 runs at one turn speed")
                                          .arg(MessageText::quoted(valueOf(m_turnSpeeds)),
                                               over->quantity().name));
    }
    m_options.over = over;
    return true;
}

bool SweepOptionParser::given(const QCommandLineOption &option) const
{
    // An option counts as given when it is on the command line or when --param, --axis or --over
    // named its quantity.
    return m_parser.isSet(option) || m_byName.contains(&option);
}

QString SweepOptionParser::valueOf(const QCommandLineOption &option) const
{
    // A value parked by name comes first, otherwise the command line's. readParameterAxis refuses
    // to park a name for an option that is already given, so at most one of the two exists.
    return m_byName.value(&option, m_parser.value(option));
}

// -c for the lead law's coefficients, -g for any law's gains; the law's
// default gains without either. A comparison of several laws runs each over
// its own default gains.
bool SweepOptionParser::readGains()
{
    // A comparison reads gains for all its laws; any other run reads gains for its one matchup
    // law.
    const std::vector<const Pursuit::LawInfo *> laws =
            m_options.compare ? m_options.laws
                              : std::vector<const Pursuit::LawInfo *>{m_options.matchup.law};
    if (given(m_coefficients) && given(m_gains))
        return fail(m_gains, QStringLiteral("-c gives the gains already; give one of them"));
    // -c when given, otherwise -g; when neither is given, readAxis below leaves the defaults as
    // they are.
    const QCommandLineOption &option =
            given(m_coefficients) ? m_coefficients : m_gains;
    if (given(option)) {
        if (laws.size() > 1) {
            return fail(option, QStringLiteral("gives one law's gains; --compare of several laws "
                                               "runs each over its default gains"));
        }
        // -c means the standard law's coefficients, so with another law it is refused and --gains
        // is suggested under that law's gain title.
        if (&option == &m_coefficients && laws.front() != &Matchup::standardLaw()) {
            return fail(m_coefficients,
                        QStringLiteral("tracking coefficients are the lead law's gains; give "
                                       "%1's %2s with --gains")
                                .arg(QLatin1String(laws.front()->name),
                                     QLatin1String(laws.front()->gainTitle)));
        }
    }
    // The first law's defaults are the starting point, replaced by the option's range when a range
    // was given; a malformed or off-slider range fails against whichever of -c and -g was used.
    m_options.gains = SweepOptions::defaultGains(*laws.front());
    if (!readAxis(option, m_options.gains))
        return false;
    // compareGains gets one axis per law, in the order of laws: the gains just read when there is
    // one law (or no comparison), and each law's defaults when several laws are compared.
    for (const Pursuit::LawInfo *law : laws)
        m_options.compareGains.push_back(laws.size() == 1 ? m_options.gains
                                                          : SweepOptions::defaultGains(*law));
    return true;
}

// FROM:TO:STEP, FROM:TO (by one slider step) or a single VALUE, all on the slider's grid and in its range.
bool SweepOptionParser::readAxis(const QCommandLineOption &option, GridAxis &axis)
{
    // When the option is absent, the axis keeps what it already holds, whether a default or a
    // value set by an earlier reader; a given range is read against the axis's own quantity.
    if (!given(option))
        return true;
    const Tool::Checked<GridAxis> range =
            OptionText::sliderRange(valueOf(option), axis.quantity());
    if (!range)
        return fail(option, QString::fromStdString(range.problem()));
    axis = *range;
    return true;
}

// The envelope runs at the bench's starting gains unless -c and -t say
// otherwise; its heights make no sense without it.
bool SweepOptionParser::readEnvelope()
{
    m_options.envelope = m_parser.isSet(m_envelope);
    if (!m_options.envelope) {
        if (m_parser.isSet(m_heights))
            return fail(m_heights, QStringLiteral("needs --envelope"));
        return true;
    }
    // -c is taken as the gain option only when it appears on the command line; otherwise -g is
    // used, which given also counts as named through --param.
    const QCommandLineOption &gains = m_parser.isSet(m_coefficients) ? m_coefficients : m_gains;
    // Absent values fall back to the start gain of the matchup's law and to the start turn speed.
    if (!given(gains))
        m_options.gains = SweepOptions::startGain(*m_options.matchup.law);
    if (!given(m_turnSpeeds))
        m_options.turnSpeeds = SweepOptions::startTurnSpeed();
    // Both must hold one value: a -t FROM:TO spanning more than one step is refused, and the
    // message quotes the text the value came from.
    for (const QCommandLineOption *option : {&gains, static_cast<const QCommandLineOption *>(&m_turnSpeeds)}) {
        const GridAxis &axis = option == &gains ? m_options.gains : m_options.turnSpeeds;
        if (axis.count() > 1) {
            return fail(*option, QStringLiteral("%1 is a range; --envelope runs at one value")
                                         .arg(MessageText::quoted(valueOf(*option))));
        }
    }
    return true;
}

// A run that no part could name is refused before any cell runs: its
// shards could never be merged.
bool SweepOptionParser::readLimits()
{
    // The error for too many cells is charged to --compare for a comparison, otherwise to the
    // first --param or --axis, otherwise to --heights for an envelope, and otherwise to -t.
    const qint64 cells = m_options.cellCount();
    if (cells > PartFile::MaxCells) {
        const QCommandLineOption &option = m_options.compare ? m_compare
                : !m_parameterOptions.empty()              ? *m_parameterOptions.front()
                : m_options.envelope                       ? m_heights
                                                           : m_turnSpeeds;
        return fail(option, QStringLiteral("the run has %1 cells, more than the %2 that a part "
                                           "file can name")
                                    .arg(cells)
                                    .arg(PartFile::MaxCells));
    }
    if (!m_options.compare)
        return true;
    // Only a comparison has a targets line. Its length is measured as a part file would write it,
    // so a run whose line no part could hold never starts; the message is charged to --target,
    // since more targets make the line longer.
    const qint64 bytes = PartFile::targetsLine(m_options.targetMatchups()).size();
    if (bytes > PartFile::MaxLineBytes) {
        return fail(m_target, QStringLiteral("%1 targets take a line of %2 bytes in a part file, "
                                             "longer than the %3 of its longest")
                                      .arg(m_options.targets.size())
                                      .arg(bytes)
                                      .arg(PartFile::MaxLineBytes));
    }
    return true;
}

bool SweepOptionParser::readCount(const QCommandLineOption &option, int maximum, int &count)
{
    if (!m_parser.isSet(option))
        return true;
    // -n and -j pass through here with bounds of 1 to MaxEngagements or MaxThreads; the bound is
    // an int, so the value fits in int.
    const Tool::Checked<quint64> value =
            OptionText::wholeNumberIn(m_parser.value(option), 1, quint64(maximum));
    if (!value)
        return fail(option, QString::fromStdString(value.problem()));
    count = int(*value);
    return true;
}

bool SweepOptionParser::readSeed()
{
    if (!m_parser.isSet(m_seed))
        return true;
    // Any 64-bit value, 0 included, is accepted as a seed.
    const Tool::Checked<quint64> seed = OptionText::wholeNumberIn(
            m_parser.value(m_seed), 0, std::numeric_limits<quint64>::max());
    if (!seed)
        return fail(m_seed, QString::fromStdString(seed.problem()));
    m_options.seed = *seed;
    return true;
}

bool SweepOptionParser::readOutputs()
{
    const QString csv = m_parser.value(m_output);
    // An empty value is refused only when -o was given; "-" means standard output and is stored as
    // an empty csvPath.
    if (m_parser.isSet(m_output) && csv.isEmpty())
        return fail(m_output, QStringLiteral("empty file name"));
    m_options.csvPath = csv == QLatin1String("-") ? QString() : csv;

    m_options.heatmapPath = m_parser.value(m_heatmap);
    if (m_parser.isSet(m_heatmap) && m_options.heatmapPath.isEmpty())
        return fail(m_heatmap, QStringLiteral("empty file name"));
    if (m_options.heatmapPath == QLatin1String("-")) {
        return fail(m_heatmap, QStringLiteral("'-' would be standard output; the PNG heatmap "
                                              "needs a file"));
    }

    for (const QString &figure : m_parser.values(m_figures)) {
        // --figures takes comma lists in any number of options; effort is the one name accepted,
        // and giving it twice is accepted.
        for (const QString &name : figure.split(QLatin1Char(','))) {
            if (name != QLatin1String("effort"))
                return fail(m_figures, QStringLiteral("%1 is not a set of figures (effort)")
                                               .arg(MessageText::quoted(name)));
            // Besides the CSV columns, effortFigures decides whether a part keeps effort and
            // whether a merge demands it.
            m_options.effortFigures = true;
        }
    }
    if (m_parser.isSet(m_rank)) {
        const QString rank = m_parser.value(m_rank);
        // Exactly these two texts are accepted; "effort,capture", for example, is refused.
        if (rank == QLatin1String("capture,effort"))
            m_options.rankByEffort = true;
        else if (rank != QLatin1String("capture"))
            return fail(m_rank, QStringLiteral("%1 is neither capture nor capture,effort")
                                        .arg(MessageText::quoted(rank)));
        // --rank is refused outside --compare, except with --merge, whose parts may be of a
        // comparison; readMerge has already set merge by this point.
        if (!m_options.merge && !m_options.compare)
            return fail(m_rank, QStringLiteral("ranks the gains of --compare"));
    }

    if (!m_parser.isSet(m_metric))
        return true;
    // heatmapMetricGiven lets a merge refuse the metric once its first part turns out to be a
    // comparison; a run with --compare has already refused it in readCompare.
    m_options.heatmapMetricGiven = true;
    const QString metric = m_parser.value(m_metric);
    // The three metric names map one to one onto HeatmapMetric; anything else is refused.
    if (metric == QLatin1String("capture-rate"))
        m_options.heatmapMetric = HeatmapMetric::CaptureRate;
    else if (metric == QLatin1String("median-time"))
        m_options.heatmapMetric = HeatmapMetric::MedianTime;
    else if (metric == QLatin1String("miss-distance"))
        m_options.heatmapMetric = HeatmapMetric::MissDistance;
    else
        return fail(m_metric, QStringLiteral("%1 is not capture-rate, median-time or miss-distance")
                                      .arg(MessageText::quoted(metric)));
    // A metric without --heatmap has nothing to paint, so it is refused.
    if (!m_parser.isSet(m_heatmap))
        return fail(m_metric, QStringLiteral("needs --heatmap"));
    return true;
}

// The heatmap's two axes, by name or by default: a picture of the grid
// must be one of two axes with every other at one value.
bool SweepOptionParser::readHeatmapAxes()
{
    const bool named = m_parser.isSet(m_heatmapAxes);
    // Named axes need a heatmap, and they are not taken beside --compare, whose picture is of its
    // own kind.
    if (named && !m_parser.isSet(m_heatmap))
        return fail(m_heatmapAxes, QStringLiteral("needs --heatmap"));
    if (named && m_options.compare)
        return fail(m_heatmapAxes, QStringLiteral("has no place beside --compare"));
    // Named axes are split at commas as given; HeatmapPainter::planeOf judges their number and
    // names, either here or at the merge.
    if (named)
        m_options.heatmapAxes = m_parser.value(m_heatmapAxes).split(QLatin1Char(','));
    // The plane is checked here only for a sweep or envelope with a heatmap; a merge's grid comes
    // from its parts, and SweepCommand::planeFits checks it there.
    if (m_options.merge || m_options.compare || !m_parser.isSet(m_heatmap))
        return true;
    const Tool::Checked<std::pair<int, int>> plane =
            HeatmapPainter::planeOf(m_options.sweepGrid(), m_options.heatmapAxes);
    // The error is charged to --heatmap-axes when axes were named, otherwise to --heatmap, whose
    // default axes do not fit.
    if (!plane)
        return fail(named ? m_heatmapAxes : m_heatmap, QString::fromStdString(plane.problem()));
    return true;
}

bool SweepOptionParser::readEngine()
{
    if (!m_parser.isSet(m_engine))
        return true;
    const QString name = m_parser.value(m_engine);
    // The name is matched against each engine's name; a known engine that this CPU cannot run is
    // refused with its name upper-cased, so "avx2" appears as AVX2. Without --engine,
    // m_options.engine is left as SweepOptions set it.
    for (const Pursuit::Engine engine :
         {Pursuit::Engine::Scalar, Pursuit::Engine::Sse2, Pursuit::Engine::Avx2,
          Pursuit::Engine::Avx512}) {
        if (name != QString::fromStdString(Pursuit::engineName(engine)))
            continue;
        if (!Pursuit::engineSupported(engine))
            return fail(m_engine, QStringLiteral("%1 needs a CPU with %2, which this one lacks")
                                          .arg(MessageText::quoted(name), name.toUpper()));
        m_options.engine = engine;
        return true;
    }
    return fail(m_engine, QStringLiteral("%1 is not scalar, sse2, avx2 or avx512")
                                  .arg(MessageText::quoted(name)));
}

bool SweepOptionParser::readShard()
{
    if (!m_parser.isSet(m_shard))
        return true;
    const QString text = m_parser.value(m_shard);
    // ShardPlan::parse refuses anything but K/N in range, such as "4/4" or "1/0".
    m_options.shard = ShardPlan::parse(text);
    if (!m_options.shard) {
        return fail(m_shard, QStringLiteral("%1 is not K/N with 0 <= K < N <= %2")
                                     .arg(MessageText::quoted(text))
                                     .arg(ShardPlan::MaxShards));
    }
    // Every shard of a run must draw from the same streams.
    if (!m_options.seed)
        return fail(m_shard, QStringLiteral("needs --seed, the same for every shard of the run"));
    // A shard writes a part file, not a picture, so --heatmap is refused; the merge does the
    // painting.
    if (!m_options.heatmapPath.isEmpty())
        return fail(m_heatmap, QStringLiteral("a shard writes a part file; --merge paints"));
    return true;
}

// The parts name their run: the grid, the gains, the engagements and the seed
// come from them, so those options have no place beside --merge. The parts
// are its arguments, or the lines of the file of --merge-list (which the
// command reads).
bool SweepOptionParser::readMerge()
{
    const bool listed = m_parser.isSet(m_mergeList);
    // --merge and --merge-list exclude each other, since each one names the parts.
    if (listed && m_parser.isSet(m_merge))
        return fail(m_mergeList, QStringLiteral("names the parts; give --merge or --merge-list"));
    const QString merge = OptionText::optionName(listed ? m_mergeList : m_merge);
    // The options that shape the run are refused, together with --check-only; outputs, --figures,
    // --rank, --heatmap, --heatmap-metric, --heatmap-axes and --plugin are not in the list.
    for (const QCommandLineOption *option :
          {&m_law, &m_target, &m_coefficients, &m_gains, &m_turnSpeeds, &m_compare, &m_envelope,
          &m_heights, &m_param, &m_axis, &m_over, &m_engagements, &m_seed, &m_threads, &m_engine,
          &m_shard, &m_checkOnly}) {
        if (m_parser.isSet(*option))
            return fail(*option, QStringLiteral("%1 takes the run from its parts").arg(merge));
    }
    // merge is set before the list is read, so readOutputs and readHeatmapAxes, which run
    // afterwards, see a merge.
    m_options.merge = true;
    if (listed) {
        // With a list, positional arguments are refused; the empty-name check may replace that
        // message, and either one makes the merge fail. partList keeps the path as typed, and the
        // command reads it after the parse.
        if (m_parser.values(m_mergeList).size() > 1)
            return fail(m_mergeList, QStringLiteral("is given twice; a merge reads one list"));
        m_error = OptionText::unexpectedArgument(m_parser);
        m_options.partList = m_parser.value(m_mergeList);
        if (m_options.partList.isEmpty())
            return fail(m_mergeList, QStringLiteral("empty file name"));
        return m_error.isEmpty();
    }
    // Without a list the positional arguments are the parts, and there must be at least one.
    m_options.parts = m_parser.positionalArguments();
    if (m_options.parts.isEmpty())
        return fail(m_merge, QStringLiteral("no part files given"));
    return true;
}

bool SweepOptionParser::fail(const QCommandLineOption &option, const QString &message)
{
    // Each message starts with the option's name; returning false lets every reader write return
    // fail(...).
    m_error = OptionText::optionName(option) + QStringLiteral(": ") + message;
    return false;
}

QString SweepOptionParser::helpText() const
{
    // The placeholders are filled by .arg in number order, not in the order they appear: %1 is the
    // scene width even though it first shows in the envelope paragraph, the two-string .arg fills
    // %4 and %5, and the divisors appear with one decimal. @LAWTABLES@ is replaced only after
    // every .arg, so a % in the law tables is never taken for a placeholder.
    return m_parser.helpText() + QStringLiteral(R"(
Values are those the bench's sliders can take and are formed as the sliders
form them (slider position / %2 and / %3). A range FROM:TO:STEP runs
FROM, FROM + STEP, ... up to the last value not beyond TO; FROM:TO steps by
one slider step (%4 or %5); a single VALUE is a range of one.

Each engagement starts as the bench's reset button starts one (with
--envelope: P at (%6, its cell's P height), X at (%1, its X height),
heading %7, so only P's jitter is random) and runs tick by tick until X
first captures P (captured, after n ticks) or P first wraps around at the
right edge (escaped). A tick is %8 ms.

The law flies X (--law) and the target motion moves P (--target), each as
the tables below say. The law, the target and its parameters belong to the
run: --merge refuses parts of another. A law or target of a plugin belongs to
it by the SHA-256 of the plugin's file: --merge needs the plugin loaded
(--plugin) and refuses parts written with another build of it.

@LAWTABLES@

CSV columns, one row per cell, the law's gains outer, turn speeds inner:
  coefficient, turn_speed     the cell's slider values ("0.75", "1.0"); the
                              first is named by the law, as its gain in the
                              table of laws;
                              with --envelope p_start_y, x_start_y, the
                              starting heights, P's outer, X's inner
  noise, ...                  with --param, the cell's value of each
                              parameter, named by it, in the order given,
                              the last innermost
  engagements, captured       engagements run and how many ended in a capture
  capture_rate                captured / engagements, 4 decimals
  mean_ticks, median_ticks, p90_ticks
                              over the captured engagements only: the mean,
                              the median (the middle value, or the mean of the
                              two middle values for an even count) and the
                              90th percentile by nearest rank (the smallest
                              n such that at least 90 % of the captures took
                              n ticks or fewer)
  mean_seconds, median_seconds, p90_seconds
                              the same at %9 s a tick
  capture_rate_low, capture_rate_high
                              the Wilson score interval at 95 % around
                              capture_rate, 4 decimals, rounded outward (low
                              down, high up) so that it still holds the rate
  miss_mean, miss_median, miss_p90
                              over the escaped engagements only, the closest
                              approach (the smallest true distance of X from P
                              in the ticks before P wrapped), scene units, 3
                              decimals, with the same rules as the times
  first_escape                the 0-based index of the cell's first escaped
                              engagement (interception-trace replays it)
In a cell without any capture the six time fields are empty; in one without
any escape the miss fields and first_escape are.

With --compare, every chosen law runs over its gains against every chosen
target at every turn speed (-t), on the same streams, and every cell runs
twice, on two independent sets of -n engagements: the first chooses the
best gain, the second measures it, so that the rate reported is not the
highest of many (which reads high). The CSV starts with two comment lines
("# ...") that say so, then has one row per law, target and turn speed,
laws outer, then targets, then turn speeds:
  law, target, turn_speed     the law, the target (its name, or its name with
                              every parameter where not at the defaults,
                              quoted) and the turn speed
  gain_name, best_gain        the gain's name (the law's, as in the table of
                              laws) and the best gain at that
                              turn speed on the first set: the highest
                              capture rate; among equal rates the shorter
                              median time to capture; among equal times the
                              smaller gain
  selection_captured, selection_capture_rate
                              the best gain's captures and capture rate on
                              the first set, where it was chosen
  engagements, captured, capture_rate, capture_rate_low, capture_rate_high
                              of the best gain on the second set, as above
  reaches_99                  yes when capture_rate_low is at least 0.99,
                              otherwise no
  median_ticks, median_seconds, miss_median
                              of the best gain on the second set, as above
  tied_gains                  how many other gains at that turn speed are
                              statistically tied with the best on the first
                              set: their Wilson intervals overlap its own
At the end of its report on standard error, per law and target, the
smallest turn speed at which the best gain reaches 99 %: the lower end of
its Wilson interval on the second set is at least 0.99 (with -n 500 only
500 of 500 does), or "never". Its --heatmap is one picture with a panel
per target: turn speed across, the best gain's capture rate on the second
set up, a line per law with its interval as a band. --compare --shard K/N
writes a part of the comparison, with the cells of both sets; --merge joins
such parts into the comparison's CSV and picture. interception-trace
--estimate replays an engagement of the second set. With --over NAME=RANGE
of an engagement parameter the rows and the picture are per level of it
instead of per turn speed, its name heading the third column, all at one
turn speed (the first comment line names both), and the report names every
level at which the best gain reaches 99 %; every level runs on the same
draws, so the levels differ by the parameter alone. --param NAME=VALUE beside
--compare fixes a parameter other than --over's at one value for every
cell (a range is refused); the first comment line, the report's first line
and the picture's title name the values, and the part files name them too,
so --merge refuses parts run at other values.

The heatmap paints two axes of the grid (--heatmap-axes), the others held
at their one value, which its subtitle names. Engagement parameters do not
enter a cell's streams: with --param, every level of a parameter runs the
same engagements' draws, and the part files name the axes, so --merge
refuses parts of another grid.

The same seed and options give byte-identical CSV for any number of threads,
any engine and any x86-64 machine: engagement K of a cell draws from a
counter-based stream of its own (Philox4x32-10 keyed by the seed, at the
cell's two grid positions and K), and the law's maths gives the same bits
everywhere.

Exit status: 0 on success, 2 for bad input (the error names the option),
1 when an output cannot be completed. Output files are checked before the
sweep and written whole or not at all; a device or FIFO that exists (e.g.
/dev/null) is written in place and never replaced. The heatmap cannot go
where the CSV goes, whatever the names.
)")
            .arg(Pursuit::SceneWidth)
            .arg(Pursuit::CoefficientSlider.divisor, 0, 'f', 1)
            .arg(Pursuit::TurnSpeedSlider.divisor, 0, 'f', 1)
            .arg(QString::fromStdString(Pursuit::CoefficientSlider.text(1)),
                 QString::fromStdString(Pursuit::TurnSpeedSlider.text(1)))
            .arg(Pursuit::ResetTargetX)
            .arg(Pursuit::StartHeading)
            .arg(Pursuit::TickInterval)
            .arg(Pursuit::SecondsPerTick)
            .replace(QStringLiteral("@LAWTABLES@\n"), Tool::LawTables::help());
}

} // namespace Sweep
