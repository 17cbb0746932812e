/*
 * Defines the trace program's options and reads them into TraceOptions. parse() starts from
 * default options and lets the shared code handle help, version and errors. It then refuses stray
 * arguments and runs a fixed chain of readers, each stopping at the first problem and leaving an
 * error message that names the option. The help texts are built from the registered laws, targets,
 * seeker parameters and scales, so they follow those registries. helpText() appends the law tables
 * and the column and picture documentation, with two placeholders filled in from the registries.
 */
#include "traceoptionparser.h"

#include "argumenttext.h"
#include "lawtables.h"
#include "grid.h"
#include "messagetext.h"
#include "optiontext.h"
#include "parametersettings.h"
#include "pluginoption.h"
#include "pursuit/benchsettings.h"
#include "pursuit/guidancelaw.h"

#include <limits>

#include <sys/stat.h>

namespace Trace {

namespace MessageText = Tool::MessageText;
namespace OptionText = Tool::OptionText;
namespace Quantities = Tool::Quantities;

namespace {

// "0.00 to 2.00 in steps of 0.01 (default 0.75)".
QString gainHelp(const Tool::GridAxis &start)
{
    // start.text(0) is the axis's first value; on a default TraceOptions that is the default value
    // shown in the help.
    return QStringLiteral("%1 (default %2)")
            .arg(OptionText::scaleText(start.scale()), start.text(0));
}

// The rate columns of every law that takes a rate, one line each:
// "  pn: los_rate".
QString rateNames()
{
    // Laws with an empty list of rate names are skipped; the 24-space indent lines up with the
    // help's description column.
    QString lines;
    for (const Pursuit::LawInfo &law : Pursuit::laws()) {
        const QString names = QString::fromUtf8(law.rateNames);
        if (!names.isEmpty()) {
            lines += QStringLiteral("                        %1: %2\n")
                             .arg(QLatin1String(law.name), names);
        }
    }
    return lines;
}

// The seeker's parameters as registered, for a sentence: "noise, bias,
// delay or filter".
QString seekerNames()
{
    // For example, noise, bias, delay and filter become "noise, bias, delay or filter". A single
    // name is returned alone, and no names give an empty string.
    QStringList names;
    for (const int id : Pursuit::parametersOf(Pursuit::ParameterGroup::Seeker))
        names.append(QLatin1String(Pursuit::engagementParameter(id)->name));
    const QString last = names.isEmpty() ? QString() : names.takeLast();
    return names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

// Whether `path` names something that exists and is no regular file: a
// device or a FIFO, which takes a picture under any name.
bool isSpecialFile(const QString &path)
{
    // The path is encoded to bytes in the same way the command line was decoded. stat() follows
    // links and fails on a missing path, so a name that does not exist is never special.
    struct stat status;
    // Directories are excluded as well, so they fall through to the suffix error.
    return ::stat(Tool::ArgumentText::encode(path).constData(), &status) == 0
            && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

} // namespace

// Defaults in the help, such as the gain and turn speed, come from a default TraceOptions, so the
// help always shows the values a run would use.
TraceOptionParser::TraceOptionParser()
    : m_help({QStringLiteral("h"), QStringLiteral("help")},
             QStringLiteral("Show this help and exit.")),
      m_version(QStringLiteral("version"), QStringLiteral("Show the program's version and exit.")),
      m_law(QStringLiteral("law"),
            QStringLiteral("The law the sweep ran: %1 (default %2).")
                    .arg(QString::fromStdString(Tool::LawText::names()),
                         QLatin1String(Tool::Matchup::standardLaw().name)),
            QStringLiteral("name")),
      m_target(QStringLiteral("target"),
               QStringLiteral("The target motion the sweep ran, as its --target writes it: %1 "
                              "(default %2), e.g. weave:amplitude=3,period=90.")
                       .arg(QString::fromStdString(Tool::TargetSpec::names()),
                            QLatin1String(Tool::Matchup::standardTarget().name)),
               QStringLiteral("name[:param=value,...]")),
      m_coefficient({QStringLiteral("c"), QStringLiteral("coefficient")},
                    QStringLiteral("The cell's tracking coefficient (the lead law's gain), %1.")
                            .arg(gainHelp(TraceOptions().gain)),
                    QStringLiteral("value")),
      m_gain({QStringLiteral("g"), QStringLiteral("gain")},
             QStringLiteral("The cell's gain, for any law (default the law's starting gain; "
                            "its values and starting gain are in the table of laws below)."),
             QStringLiteral("value")),
      m_turnSpeed({QStringLiteral("t"), QStringLiteral("turn-speed")},
                  QStringLiteral("The cell's turn speed in %1, %2.")
                          .arg(Quantities::turnSpeed().unit, gainHelp(TraceOptions().turnSpeed)),
                  QStringLiteral("value")),
      m_seed({QStringLiteral("s"), QStringLiteral("seed")},
             QStringLiteral("The seed the sweep ran with, 0 to %1 (required).")
                     .arg(std::numeric_limits<quint64>::max()),
             QStringLiteral("number")),
      m_start(QStringLiteral("start"),
              QStringLiteral("Replay a cell of the envelope instead (interception-sweep "
                             "--envelope): P's and X's starting heights, whole scene units from "
                             "%1 to %2, e.g. 120,400.")
                      .arg(Tool::StartHeightScale.minimum)
                      .arg(Tool::StartHeightScale.maximum),
              QStringLiteral("p,x")),
      m_estimate(QStringLiteral("estimate"),
                 QStringLiteral("Replay the cell's engagement of the second set of "
                                "interception-sweep --compare instead, the one that measures "
                                "the chosen gain.")),
      m_engagement(QStringLiteral("engagement"),
                   QStringLiteral("The engagement's 0-based index in its cell, 0 to %1 "
                                  "(default 0), e.g. the sweep's first_escape.")
                           .arg(MaxEngagement),
                   QStringLiteral("index")),
      m_parameter(Tool::ParameterSettings::option()),
      m_output({QStringLiteral("o"), QStringLiteral("output")},
               QStringLiteral("Write the CSV to this file instead of standard output "
                              "(\"-\" is standard output)."),
               QStringLiteral("file")),
      m_figures(QStringLiteral("figures"),
                QStringLiteral("Add figures to the CSV: effort, X's turn of every tick in "
                               "degrees (turn) and whether it was at the turn limit (at_limit, "
                               "0 or 1), whose sizes summed are the engagement's control "
                               "effort."),
                QStringLiteral("list")),
      m_picture(QStringLiteral("picture"),
                QStringLiteral("Also paint the engagement to this file, a PNG or an SVG picture "
                               "by its suffix, .png or .svg (not \"-\"); a device or FIFO "
                               "without either suffix, e.g. /dev/null, gets a PNG."),
                QStringLiteral("file")),
      m_plugin(Tool::PluginOption::option())
{
    // Help and version handling come from the shared option code; this description heads the help
    // text.
    m_parser.setApplicationDescription(QStringLiteral(
            "Replays one engagement of a cell of interception-sweep, tick by tick, exactly as\n"
            "the sweep ran it, and writes where P and X were, where X aimed and how far\n"
            "apart they were, as CSV and, optionally, as a picture."));
    // The order given here is the order the options appear in the help.
    m_parser.addOptions({m_help, m_version, m_law, m_target, m_coefficient, m_gain, m_turnSpeed,
                         m_seed, m_start, m_estimate, m_engagement, m_parameter, m_output,
                         m_figures, m_picture, m_plugin});
}

TraceOptionParser::Result TraceOptionParser::parse(const QStringList &arguments)
{
    // Reset so that a second parse() carries over neither the values nor the error of the first.
    m_options = TraceOptions();
    m_error.clear();
    // A value means parsing is finished (help, version or an error); no value means the options
    // should be read.
    if (const std::optional<Result> result =
                Tool::parseCommonOptions(m_parser, arguments, m_help, m_version, m_error))
        return *result;
    // Positional arguments are not accepted; any one becomes the error.
    m_error = OptionText::unexpectedArgument(m_parser);
    if (!m_error.isEmpty())
        return Result::Error;
    return readOptions() ? Result::Run : Result::Error;
}

bool TraceOptionParser::readOptions()
{
    // The order matters. readMatchup() resets the gain to the chosen law's starting gain before
    // readGain() can replace it. -c and -g both write the same gain, and readMatchup() has already
    // refused giving both. readStart() must see --estimate before the start heights.
    return readMatchup() && readGain(m_coefficient, m_options.gain)
            && readGain(m_gain, m_options.gain) && readGain(m_turnSpeed, m_options.turnSpeed)
            && readStart() && readParameters() && readSeed() && readEngagement() && readOutputs()
            && readPicture();
}

// One law and one target; -c only for the lead law, and not beside -g.
bool TraceOptionParser::readMatchup()
{
    // values() returns every occurrence, so a repeated --law or --target is caught here rather
    // than silently keeping one of them.
    for (const QCommandLineOption *option : {&m_law, &m_target}) {
        const QStringList values = m_parser.values(*option);
        if (values.size() > 1) {
            return fail(*option, QStringLiteral("given more than once (%1); a trace runs one "
                                                "law against one target")
                                         .arg(MessageText::quoted(values.join(QLatin1Char(',')))));
        }
    }
    if (m_parser.isSet(m_law)) {
        const Tool::Checked<Tool::LawSpec::Law> law =
                Tool::LawSpec::parse(Tool::ArgumentText::bytes(m_parser.value(m_law)));
        if (!law)
            return fail(m_law, QString::fromStdString(law.problem()));
        m_options.matchup.law = law->law;
        // Without --law or --target, the matchup keeps the defaults of TraceOptions.
        m_options.matchup.lawParams = law->params;
    }
    if (m_parser.isSet(m_target)) {
        const Tool::Checked<Tool::TargetSpec::Target> target =
                Tool::TargetSpec::parse(Tool::ArgumentText::bytes(m_parser.value(m_target)));
        if (!target)
            return fail(m_target, QString::fromStdString(target.problem()));
        m_options.matchup.target = target->target;
        m_options.matchup.params = target->params;
    }
    // A law that cannot run against the chosen target is reported against --target.
    const QString pairProblem = QString::fromStdString(
            Tool::Matchup::pairProblem(*m_options.matchup.law, *m_options.matchup.target));
    if (!pairProblem.isEmpty())
        return fail(m_target, pairProblem);
    const Pursuit::LawInfo &law = *m_options.matchup.law;
    if (m_parser.isSet(m_coefficient) && m_parser.isSet(m_gain))
        return fail(m_gain, QStringLiteral("-c gives the gain already; give one of them"));
    // -c is accepted only when the law is exactly the standard law, compared by address.
    if (m_parser.isSet(m_coefficient) && &law != &Tool::Matchup::standardLaw()) {
        return fail(m_coefficient, QStringLiteral("the tracking coefficient is the lead law's "
                                                  "gain; give %1's %2 with --gain")
                                           .arg(QLatin1String(law.name),
                                                QLatin1String(law.gainTitle)));
    }
    // Runs even when no gain option is given, so a trace of any law starts at that law's own
    // starting gain rather than the standard law's.
    m_options.gain = TraceOptions::startGain(law);
    return true;
}

// A single value, written as the sweep's ranges are; a range of more than one
// value is refused, as --envelope refuses it.
bool TraceOptionParser::readGain(const QCommandLineOption &option, Tool::GridAxis &gain)
{
    if (!m_parser.isSet(option))
        return true;
    const QString text = m_parser.value(option);
    // The gain's current quantity decides which values are valid, so after readMatchup() the
    // chosen law's scale applies.
    const Tool::Checked<Tool::GridAxis> range = OptionText::sliderRange(text, gain.quantity());
    if (!range)
        return fail(option, QString::fromStdString(range.problem()));
    // A single value still parses as a range of one; anything with more than one value is refused.
    if (range->count() > 1) {
        return fail(option, QStringLiteral("%1 is a range; a trace replays one cell")
                                    .arg(MessageText::quoted(text)));
    }
    gain = *range;
    return true;
}

// P,X: two whole heights from the top of the scene to its bottom edge.
bool TraceOptionParser::readStart()
{
    // Read even without --start, so --estimate alone selects the comparison engagement.
    m_options.estimate = m_parser.isSet(m_estimate);
    if (!m_parser.isSet(m_start))
        return true;
    if (m_options.estimate)
        return fail(m_estimate, QStringLiteral("has no place beside --start: a comparison "
                                               "runs no envelope"));
    const QString text = m_parser.value(m_start);
    // Exactly two parts are needed. "120,400" passes, while "120" and "1,2,3" are refused; "120,"
    // passes here and leaves the empty second part to the slider check.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2) {
        return fail(m_start, QStringLiteral("%1 is not P,X: P's and X's starting heights, "
                                            "e.g. 120,400")
                                     .arg(MessageText::quoted(text)));
    }
    int heights[2];
    for (int i = 0; i < 2; ++i) {
        const Tool::Quantity &quantity =
                i == 0 ? Quantities::targetStartHeight() : Quantities::interceptorStartHeight();
        // Each height must be a position on its own quantity's slider: P's first, then X's.
        const std::optional<int> height = OptionText::sliderPosition(parts.at(i), quantity.scale);
        if (!height)
            return fail(m_start, OptionText::notOnSlider(parts.at(i), quantity));
        heights[i] = *height;
    }
    m_options.start = TraceOptions::StartHeights{heights[0], heights[1]};
    return true;
}

bool TraceOptionParser::readParameters()
{
    const Tool::Checked<Pursuit::EngagementParams> parameters =
            Tool::ParameterSettings::parse(m_parser.values(m_parameter));
    if (!parameters)
        return fail(m_parameter, QString::fromStdString(parameters.problem()));
    m_options.parameters = *parameters;
    return true;
}

// Required: a trace without the sweep's seed would replay nothing the sweep ran.
bool TraceOptionParser::readSeed()
{
    // Unlike the other readers, a missing seed is an error.
    if (!m_parser.isSet(m_seed)) {
        return fail(m_seed, QStringLiteral("missing; give the seed the sweep ran with "
                                           "(interception-sweep prints it)"));
    }
    // The full quint64 range is accepted, from 0 up.
    const Tool::Checked<quint64> seed = OptionText::wholeNumberIn(
            m_parser.value(m_seed), 0, std::numeric_limits<quint64>::max());
    if (!seed)
        return fail(m_seed, QString::fromStdString(seed.problem()));
    m_options.seed = *seed;
    return true;
}

bool TraceOptionParser::readEngagement()
{
    if (!m_parser.isSet(m_engagement))
        return true;
    const Tool::Checked<quint64> engagement =
            OptionText::wholeNumberIn(m_parser.value(m_engagement), 0, MaxEngagement);
    if (!engagement)
        return fail(m_engagement, QString::fromStdString(engagement.problem()));
    m_options.engagement = quint32(*engagement);
    return true;
}

bool TraceOptionParser::readOutputs()
{
    const QString csv = m_parser.value(m_output);
    // An unset option also gives an empty value, so only an explicitly empty name is refused.
    if (m_parser.isSet(m_output) && csv.isEmpty())
        return fail(m_output, QStringLiteral("empty file name"));
    // "-" and an unset option both become an empty path, which means standard output.
    m_options.csvPath = csv == QLatin1String("-") ? QString() : csv;
    // --figures may be repeated and each value may hold a comma list; "effort,effort" is accepted,
    // but "effort," fails on its empty name.
    for (const QString &figure : m_parser.values(m_figures)) {
        for (const QString &name : figure.split(QLatin1Char(','))) {
            if (name != QLatin1String("effort"))
                return fail(m_figures, QStringLiteral("%1 is not a set of figures (effort)")
                                               .arg(MessageText::quoted(name)));
            m_options.effortFigures = true;
        }
    }
    return true;
}

// The suffix chooses the format, in any case: .png or .svg; a device or a
// FIFO under another name gets a PNG.
bool TraceOptionParser::readPicture()
{
    if (!m_parser.isSet(m_picture))
        return true;
    const QString path = m_parser.value(m_picture);
    if (path.isEmpty())
        return fail(m_picture, QStringLiteral("empty file name"));
    if (path == QLatin1String("-")) {
        return fail(m_picture, QStringLiteral("'-' would be standard output; the picture "
                                              "needs a file"));
    }
    // The suffix check ignores case, so ".PNG" selects PNG. The file system is consulted only when
    // neither suffix matches.
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        m_options.pictureFormat = PictureFormat::Png;
    else if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        m_options.pictureFormat = PictureFormat::Svg;
    else if (isSpecialFile(path))
        m_options.pictureFormat = PictureFormat::Png;
    else
        return fail(m_picture, QStringLiteral("%1 ends neither in .png nor in .svg")
                                       .arg(MessageText::quoted(path)));
    // The path is stored only after a format has been chosen.
    m_options.picturePath = path;
    return true;
}

bool TraceOptionParser::fail(const QCommandLineOption &option, const QString &message)
{
    // Always returns false, so the readers can return its result directly.
    m_error = OptionText::optionName(option) + QStringLiteral(": ") + message;
    return false;
}

QString TraceOptionParser::helpText() const
{
    // The placeholders are replaced after the whole text is built: @RATES@ with one line per law
    // that has rates, and @SEEKER@ with the seeker parameters as a sentence.
    return m_parser.helpText() + QStringLiteral(R"help(
The cell is named as the sweep names it: by its law and target (--law,
--target), its gain and turn speed (written as the sweep's -c or -g and -t
take a single value) or, with --start, by the starting heights of an
envelope's cell at those gains. With the seed
the sweep ran with, engagement K draws exactly what it drew in the sweep and
ends the same way on the same tick: for example, the sweep's first_escape
column names the first engagement of a cell that escaped. --param runs it
with engagement parameters other than the bench's own, e.g. --param noise=2
--param delay=3; P's path stays the same for any seeker.

)help") + Tool::LawTables::help() + QStringLiteral(R"help(
CSV columns, one row per tick:
  tick                  from 1; the last row's is the tick count the sweep
                        recorded for the engagement
  p_x, p_y              P after its step (on an escape's last row just past
                        the right edge, before it wraps)
  x_x, x_y              X after its step (on an escape's last row where it
                        stood: nothing restarts)
  heading               X's heading after the turn, degrees
  aim_x, aim_y          where the law predicted P
  distance              the true distance from X before its step to P after
                        its own, which capture and the miss go by (with an
                        ideal seeker, the distance the law measured)
  event                 on the last row only: captured or escaped
With a seeker that is not ideal (@SEEKER@ not at its
default), before event:
  p_measured_x, p_measured_y
                        P as the seeker gave it to the law this tick
  the law's rate        what the law takes from the measurements, from the
                        true positions without filter, then the same names
                        ending in _filtered: the rate as the law used it
@RATES@Numbers are written in the shortest form that reads back to the same double.

The picture shows P's path (red) and X's (blue) over the scene, where X aimed
every 10 ticks, both starting points, and the capture or the closest approach
as a line between the two points the distance runs between; its title holds the
settings (with any engagement parameter not at its default), the seed, the
engagement and the outcome, and, for any law or target but the bench's own
(lead, drift), which law against which target. With a seeker that is not
ideal it draws P as the seeker measured it too (dotted green), with a legend.

Standard error gets one line, e.g. "captured at tick 243 (4.86 s)" or
"escaped after 616 ticks; closest approach 842.172 at tick 153; moving
straight, closest 844.053 during tick 151": the law's closest measure, then
the closest the two points came with both moving straight within each tick.

Exit status: 0 on success, 2 for bad input (the error names the option),
1 when an output cannot be completed. Output files are checked before the
engagement runs and written whole or not at all; a device or FIFO that exists
(e.g. /dev/null) is written in place and never replaced. The picture cannot go
where the CSV goes, whatever the names.
)help")
            .replace(QStringLiteral("@RATES@"), rateNames())
            .replace(QStringLiteral("@SEEKER@"), seekerNames());
}

} // namespace Trace
