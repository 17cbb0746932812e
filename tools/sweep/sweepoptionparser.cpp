#include "sweepoptionparser.h"

#include "messagetext.h"
#include "optiontext.h"
#include "pursuit/benchsettings.h"
#include "pursuit/guidancelaw.h"

#include <limits>

namespace Sweep {

namespace MessageText = Tool::MessageText;
namespace OptionText = Tool::OptionText;

namespace {

// "0.00 to 2.00 in steps of 0.01 (default 0.00:2.00:0.10)".
QString rangeHelp(const GridAxis &defaults)
{
    return QStringLiteral("%1 (default %2)")
            .arg(OptionText::scaleText(defaults.scale()), defaults.rangeText());
}

} // namespace

SweepOptionParser::SweepOptionParser()
    : m_help({QStringLiteral("h"), QStringLiteral("help")},
             QStringLiteral("Show this help and exit.")),
      m_version(QStringLiteral("version"), QStringLiteral("Show the program's version and exit.")),
      m_coefficients({QStringLiteral("c"), QStringLiteral("coefficients")},
                     QStringLiteral("Tracking coefficients, %1.")
                             .arg(rangeHelp(SweepOptions::defaultCoefficients())),
                     QStringLiteral("from:to:step")),
      m_turnSpeeds({QStringLiteral("t"), QStringLiteral("turn-speeds")},
                   QStringLiteral("Turn speeds in %1, %2.")
                           .arg(Quantities::turnSpeed().unit,
                                rangeHelp(SweepOptions::defaultTurnSpeeds())),
                   QStringLiteral("from:to:step")),
      m_envelope(QStringLiteral("envelope"),
                 QStringLiteral("Run the engagement envelope instead: at one tracking "
                                "coefficient and one turn speed (default %1 and %2), a cell "
                                "for every pair of starting heights of P and X.")
                         .arg(SweepOptions::startCoefficient().text(0),
                              SweepOptions::startTurnSpeed().text(0))),
      m_heights(QStringLiteral("heights"),
                QStringLiteral("With --envelope: the starting heights, whole scene units from %1 "
                               "to %2 (default %3).")
                        .arg(Tool::StartHeightScale.minimum)
                        .arg(Tool::StartHeightScale.maximum)
                        .arg(GridAxis::defaultHeights().rangeText()),
                QStringLiteral("from:to:step")),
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
      m_shard(QStringLiteral("shard"),
              QStringLiteral("Run only shard K of N of the cells (0 <= K < N) and write its part "
                             "file instead of the CSV; needs --seed. --merge joins the parts."),
              QStringLiteral("K/N")),
      m_merge(QStringLiteral("merge"),
              QStringLiteral("Join the part files given as arguments, all the shards of one run, "
                             "into the CSV (and heatmap) that the run unsharded writes."))
{
    m_parser.setApplicationDescription(QStringLiteral(
            "Runs many engagements of the interception law for every setting of the two\n"
            "sliders on a grid and writes, per setting, how often and how fast X captures P."));
    m_parser.addOptions({m_help, m_version, m_coefficients, m_turnSpeeds, m_envelope, m_heights, m_engagements, m_seed, m_threads,
                         m_engine, m_output, m_heatmap, m_metric, m_shard, m_merge});
    m_parser.addPositionalArgument(QStringLiteral("parts"),
                                   QStringLiteral("With --merge: the part files."),
                                   QStringLiteral("[PART...]"));
}

SweepOptionParser::Result SweepOptionParser::parse(const QStringList &arguments)
{
    m_options = SweepOptions();
    m_error.clear();
    if (!m_parser.parse(arguments)) {
        m_error = OptionText::parseError(m_parser);
        return Result::Error;
    }
    if (m_parser.isSet(m_help))
        return Result::Help;
    if (m_parser.isSet(m_version))
        return Result::Version;
    if (m_parser.isSet(m_merge))
        return readMerge() && readOutputs() ? Result::Run : Result::Error;
    m_error = OptionText::unexpectedArgument(m_parser);
    if (!m_error.isEmpty())
        return Result::Error;
    return readOptions() ? Result::Run : Result::Error;
}

bool SweepOptionParser::readOptions()
{
    return readAxis(m_coefficients, m_options.coefficients)
            && readAxis(m_turnSpeeds, m_options.turnSpeeds) && readAxis(m_heights, m_options.heights)
            && readEnvelope()
            && readCount(m_engagements, MaxEngagements, m_options.engagements)
            && readCount(m_threads, MaxThreads, m_options.threads) && readSeed() && readEngine()
            && readOutputs() && readShard();
}

// FROM:TO:STEP, FROM:TO (by one slider step) or a single VALUE, all on the slider's grid and in its range.
bool SweepOptionParser::readAxis(const QCommandLineOption &option, GridAxis &axis)
{
    if (!m_parser.isSet(option))
        return true;
    const Tool::Checked<GridAxis> range =
            OptionText::sliderRange(m_parser.value(option), axis.quantity());
    if (!range)
        return fail(option, range.problem());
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
    if (!m_parser.isSet(m_coefficients))
        m_options.coefficients = SweepOptions::startCoefficient();
    if (!m_parser.isSet(m_turnSpeeds))
        m_options.turnSpeeds = SweepOptions::startTurnSpeed();
    for (const QCommandLineOption *option : {&m_coefficients, &m_turnSpeeds}) {
        const GridAxis &axis =
                option == &m_coefficients ? m_options.coefficients : m_options.turnSpeeds;
        if (axis.count() > 1) {
            return fail(*option, QStringLiteral("%1 is a range; --envelope runs at one value")
                                         .arg(MessageText::quoted(m_parser.value(*option))));
        }
    }
    return true;
}

bool SweepOptionParser::readCount(const QCommandLineOption &option, int maximum, int &count)
{
    if (!m_parser.isSet(option))
        return true;
    const Tool::Checked<quint64> value =
            OptionText::wholeNumberIn(m_parser.value(option), 1, quint64(maximum));
    if (!value)
        return fail(option, value.problem());
    count = int(*value);
    return true;
}

bool SweepOptionParser::readSeed()
{
    if (!m_parser.isSet(m_seed))
        return true;
    const Tool::Checked<quint64> seed = OptionText::wholeNumberIn(
            m_parser.value(m_seed), 0, std::numeric_limits<quint64>::max());
    if (!seed)
        return fail(m_seed, seed.problem());
    m_options.seed = *seed;
    return true;
}

bool SweepOptionParser::readOutputs()
{
    const QString csv = m_parser.value(m_output);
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

    if (!m_parser.isSet(m_metric))
        return true;
    const QString metric = m_parser.value(m_metric);
    if (metric == QLatin1String("capture-rate"))
        m_options.heatmapMetric = HeatmapMetric::CaptureRate;
    else if (metric == QLatin1String("median-time"))
        m_options.heatmapMetric = HeatmapMetric::MedianTime;
    else if (metric == QLatin1String("miss-distance"))
        m_options.heatmapMetric = HeatmapMetric::MissDistance;
    else
        return fail(m_metric, QStringLiteral("%1 is not capture-rate, median-time or miss-distance")
                                      .arg(MessageText::quoted(metric)));
    if (!m_parser.isSet(m_heatmap))
        return fail(m_metric, QStringLiteral("needs --heatmap"));
    return true;
}

bool SweepOptionParser::readEngine()
{
    if (!m_parser.isSet(m_engine))
        return true;
    const QString name = m_parser.value(m_engine);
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
    m_options.shard = ShardPlan::parse(text);
    if (!m_options.shard) {
        return fail(m_shard, QStringLiteral("%1 is not K/N with 0 <= K < N <= %2")
                                     .arg(MessageText::quoted(text))
                                     .arg(ShardPlan::MaxShards));
    }
    // Every shard of a run must draw from the same streams.
    if (!m_options.seed)
        return fail(m_shard, QStringLiteral("needs --seed, the same for every shard of the run"));
    if (!m_options.heatmapPath.isEmpty())
        return fail(m_heatmap, QStringLiteral("a shard writes a part file; --merge paints"));
    return true;
}

// The parts name their run: the grid, the gains, the engagements and the seed
// come from them, so those options have no place beside --merge.
bool SweepOptionParser::readMerge()
{
    for (const QCommandLineOption *option :
         {&m_coefficients, &m_turnSpeeds, &m_envelope, &m_heights, &m_engagements, &m_seed,
          &m_threads, &m_engine, &m_shard}) {
        if (m_parser.isSet(*option))
            return fail(*option, QStringLiteral("--merge takes the run from its parts"));
    }
    m_options.merge = true;
    m_options.parts = m_parser.positionalArguments();
    if (m_options.parts.isEmpty())
        return fail(m_merge, QStringLiteral("no part files given"));
    return true;
}

bool SweepOptionParser::fail(const QCommandLineOption &option, const QString &message)
{
    m_error = OptionText::optionName(option) + QStringLiteral(": ") + message;
    return false;
}

QString SweepOptionParser::helpText() const
{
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

CSV columns, one row per cell, coefficients outer, turn speeds inner:
  coefficient, turn_speed     the cell's slider values ("0.75", "1.0");
                              with --envelope p_start_y, x_start_y, the
                              starting heights, P's outer, X's inner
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
                              approach (the smallest distance the law measured
                              in the ticks before P wrapped), scene units, 3
                              decimals, with the same rules as the times
  first_escape                the 0-based index of the cell's first escaped
                              engagement (interception-trace replays it)
In a cell without any capture the six time fields are empty; in one without
any escape the miss fields and first_escape are.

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
            .arg(Pursuit::SecondsPerTick);
}

} // namespace Sweep
