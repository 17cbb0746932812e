// The trace's command line, and the cell it names: the very job the sweep (or
// the envelope) runs for that cell, inside a grid of any size.

#include "comparison.h"
#include "exactcompare.h"
#include "sweepoptions.h"
#include "sweepresult.h"
#include "traceoptionparser.h"

#include <QTest>

using namespace Trace;
using Tool::GridAxis;
using Sweep::SweepResult;

Q_DECLARE_METATYPE(Trace::PictureFormat)

namespace {

// Prepends a program name so each row lists only its options, while the parser still receives a
// whole command line with the name in front.
QStringList command(const QStringList &arguments)
{
    return QStringList{QStringLiteral("interception-trace")} + arguments;
}

// Engagement parameters by id, each with its value.
using ParameterValues = QList<std::pair<int, double>>;

// The bounds are integers in the axis's own steps: the turn-speed axis below is 5 to 100 by 5,
// which is 0.5 to 10.0 turns. Because create's result is unwrapped with value(), each call here
// relies on its bounds making a valid axis.
GridAxis axis(const Tool::Quantity &quantity, int first, int last, int step)
{
    return GridAxis::create(quantity, first, last, step).value();
}

} // namespace

// Each test slot is paired with a _data slot whose rows QTest runs one at a time.
class TestTraceOptions : public QObject
{
    Q_OBJECT

private slots:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void cellJobIsTheSweeps_data();
    void cellJobIsTheSweeps();
    void parameters_data();
    void parameters();
};

void TestTraceOptions::accepted_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Slider positions are whole numbers: a coefficient of 0.50 reads as 50 and a turn speed of 2
    // as 20. The "start written with zeros" row follows the same rule: -c 1.2 becomes 120 and -t 3
    // becomes 30.
    QTest::addColumn<QList<int>>("gains");  // coefficient and turn speed, slider positions
    QTest::addColumn<QList<int>>("start");  // P's and X's heights; empty for a sweep's cell
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<quint32>("engagement");
    QTest::addColumn<PictureFormat>("format");

    // With only a seed given, the gains come out at 75 and 10, the 0.75 and 1.0 that the envelope
    // rows below also assume.
    QTest::newRow("defaults") << QStringList{"--seed", "1"} << QList<int>{75, 10} << QList<int>{}
                              << quint64(1) << quint32(0) << PictureFormat::Png;
    // 18446744073709551615 is the largest quint64. The leading zeros show that both numbers are
    // read as plain decimal and that zeros do not count against any length.
    QTest::newRow("largest numbers, leading zeros")
            << QStringList{"-s", "00018446744073709551615", "--engagement", "000999999999"}
            << QList<int>{75, 10} << QList<int>{} << quint64(18446744073709551615ull)
            << quint32(999999999) << PictureFormat::Png;
    // Both the first:last and the first:last:step forms are accepted when the range holds a single
    // value. accepted() then checks that each gain has a count of exactly 1.
    QTest::newRow("gains as ranges of one")
            << QStringList{"-c", "0.50:0.50", "--turn-speed", "2:2.0:1", "--seed", "0"}
            << QList<int>{50, 20} << QList<int>{} << quint64(0) << quint32(0)
            << PictureFormat::Png;
    // The heights are given as P's and then X's, in the order that accepted() reads them back as
    // target and interceptor.
    QTest::newRow("start at the scene's edges")
            << QStringList{"--start", "0,880", "--seed", "3", "--engagement", "7"}
            << QList<int>{75, 10} << QList<int>{0, 880} << quint64(3) << quint32(7)
            << PictureFormat::Png;
    QTest::newRow("start written with zeros, gains given")
            << QStringList{"--start", "0700,120.0", "-c", "1.2", "-t", "3", "--seed", "3"}
            << QList<int>{120, 30} << QList<int>{700, 120} << quint64(3) << quint32(0)
            << PictureFormat::Png;
    // The picture format follows the file's suffix.
    QTest::newRow("SVG picture") << QStringList{"--seed", "1", "--picture", "a.svg"}
                                 << QList<int>{75, 10} << QList<int>{} << quint64(1)
                                 << quint32(0) << PictureFormat::Svg;
    // The suffix is matched without regard to case, so .PNG counts as PNG.
    QTest::newRow("suffix in capitals") << QStringList{"--seed", "1", "--picture", "A.PNG"}
                                        << QList<int>{75, 10} << QList<int>{} << quint64(1)
                                        << quint32(0) << PictureFormat::Png;
    // As the help promises: a device takes the picture under its own name.
    QTest::newRow("picture to /dev/null") << QStringList{"--seed", "1", "--picture", "/dev/null"}
                                          << QList<int>{75, 10} << QList<int>{} << quint64(1)
                                          << quint32(0) << PictureFormat::Png;
}

void TestTraceOptions::accepted()
{
    QFETCH(QStringList, arguments);
    QFETCH(QList<int>, gains);
    QFETCH(QList<int>, start);
    QFETCH(quint64, seed);
    QFETCH(quint32, engagement);
    QFETCH(PictureFormat, format);

    TraceOptionParser parser;
    // Every row must parse to Run. A row that gave Error would fail here before any of the options
    // were read.
    QCOMPARE(parser.parse(command(arguments)), TraceOptionParser::Result::Run);
    const TraceOptions &options = parser.options();
    // Even an option written as a range must leave exactly one value, so first() reads the only
    // entry.
    QCOMPARE(options.gain.count(), 1);
    QCOMPARE(options.turnSpeed.count(), 1);
    QCOMPARE(QList<int>({options.gain.first(), options.turnSpeed.first()}), gains);
    // A start is present exactly when the row gives heights. The dereference on the next line is
    // guarded because of that.
    QCOMPARE(options.start.has_value(), !start.isEmpty());
    if (options.start)
        QCOMPARE(QList<int>({options.start->target, options.start->interceptor}), start);
    QCOMPARE(options.seed, seed);
    QCOMPARE(options.engagement, engagement);
    QCOMPARE(options.pictureFormat, format);
}

// The trace's job against the one the sweep builds for the same cell in a
// larger grid: the same gains, start and stream, so the same draws.
void TestTraceOptions::cellJobIsTheSweeps_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("envelope");
    QTest::addColumn<int>("outer"); // the cell's indexes in the grid below
    QTest::addColumn<int>("inner");

    // The sweep's default grid: coefficients 0.00:2.00:0.10, turn speeds 0.5:10.0:0.5.
    QTest::newRow("sweep cell") << QStringList{"-c", "0.40", "-t", "3.5", "--seed", "9"} << false
                                << 4 << 6;
    // The grid's far corner: 2.00 gives 200 / 10 = 20 and 10.0 gives (100 − 5) / 5 = 19.
    // Engagement 999999999 makes a grid of 1000000000 engagements, which still fits in an int.
    QTest::newRow("sweep cell, last engagement")
            << QStringList{"-c", "2", "-t", "10", "--seed", "9", "--engagement", "999999999"}
            << false << 20 << 19;
    // An envelope over heights 100:800:20 at 0.75 and 1.0: P outer, X inner.
    QTest::newRow("envelope cell") << QStringList{"--start", "700,120", "--seed", "3"} << true
                                   << 30 << 1;
    QTest::newRow("envelope cell, heights the other way")
            << QStringList{"--start", "120,700", "--seed", "3"} << true << 1 << 30;
    // Both heights of 500 land at (500 − 100) / 20 = 20, the cell on the envelope's diagonal.
    QTest::newRow("envelope cell, equal heights")
            << QStringList{"--start", "500,500", "--seed", "3"} << true << 20 << 20;
    // Another law and target: pn's default gains 0.0:8.0:0.5.
    QTest::newRow("pn against a jink")
            << QStringList{"--law", "pn", "--target", "jink:interval=30", "-g", "2.5", "-t",
                           "3.5", "--seed", "9"}
            << false << 5 << 6;
    // The cell as a comparison runs it on its second set.
    QTest::newRow("a comparison's second set")
            << QStringList{"--law", "pn", "--target", "weave", "-g", "2.5", "-t", "3.5",
                           "--estimate", "--seed", "9"}
            << false << 5 << 6;
    QTest::newRow("pn's envelope against a weave")
            << QStringList{"--law", "pn", "--target", "weave", "--start", "700,120", "--seed",
                           "3"}
            << true << 30 << 1;
}

void TestTraceOptions::cellJobIsTheSweeps()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, envelope);
    QFETCH(int, outer);
    QFETCH(int, inner);

    TraceOptionParser parser;
    QCOMPARE(parser.parse(command(arguments)), TraceOptionParser::Result::Run);
    const TraceOptions &options = parser.options();
    // The engagement option is a zero-based index, so the grid needs one more engagement than that
    // index for the requested one to lie inside it.
    const int engagements = int(options.engagement) + 1;
    // The envelope crosses the trace's own single gains with the height axis, which holds 36
    // heights. A sweep instead takes the law's default gains against the 20 turn speeds, so each
    // row's indexes are worked out on that law's grid.
    const SweepResult grid = envelope
            ? SweepResult::envelope(options.gain, options.turnSpeed,
                                    axis(Tool::Quantities::targetStartHeight(), 100, 800, 20), engagements,
                                    options.seed, options.matchup)
            : SweepResult(Sweep::SweepOptions::defaultGains(*options.matchup.law),
                          axis(Tool::Quantities::turnSpeed(), 5, 100, 5), engagements, options.seed,
                          options.matchup);
    // With --estimate, the expected job is the one a comparison over this single grid runs. Its
    // second set follows the first's cellCount cells, so the index is shifted by cellCount.
    const Pursuit::CellJob expected = options.estimate
            ? Sweep::Comparison({grid.grid()}, engagements, options.seed)
                      .cellJob(grid.cellCount() + grid.cellIndex(outer, inner))
            : grid.cellJob(grid.cellIndex(outer, inner));
    const Pursuit::CellJob job = options.cellJob();

    QCOMPARE(job.law, expected.law);
    QCOMPARE(job.target, expected.target);
    // The doubles are checked with QCOMPARE_EXACT instead of QCOMPARE, whose double comparison is
    // fuzzy. Only exactly equal inputs guarantee the same draws.
    for (int i = 0; i < Pursuit::MaxTargetParameters; ++i)
        QCOMPARE_EXACT(job.targetParams.values[i], expected.targetParams.values[i]);
    QCOMPARE_EXACT(job.params.gain, expected.params.gain);
    QCOMPARE_EXACT(job.params.turnSpeed, expected.params.turnSpeed);
    // job.engagement holds the engagement parameters, indexed by parameter id as in parameters().
    // The whole set is compared here with ==.
    QVERIFY(job.engagement == expected.engagement);
    QCOMPARE(job.seed, expected.seed);
    QCOMPARE(job.domain, expected.domain);
    QCOMPARE(job.cell, expected.cell);
    QCOMPARE(job.fixedStart, expected.fixedStart);
    QCOMPARE_EXACT(job.targetStartY, expected.targetStartY);
    QCOMPARE_EXACT(job.interceptorStartY, expected.interceptorStartY);
    // The trace starts at engagement 0 and runs at least up to the requested engagement. Its draws
    // can therefore come from the same stream, in the same order, as the sweep's.
    QCOMPARE(job.firstEngagement, 0);
    QVERIFY(job.engagements > int(options.engagement));
}

// The sweep refuses what it cannot run as one; so does the trace, rather
// than follow the last of several.
void TestTraceOptions::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    // The refusal message joins the repeated values with a comma.
    QTest::newRow("two laws") << QStringList{"--seed", "1", "--law", "lead", "--law", "pn"}
                              << "--law: given more than once ('lead,pn'); a trace runs one law "
                                 "against one target";
    // Repeating an option is refused even when both values are the same.
    QTest::newRow("the same target twice")
            << QStringList{"--target", "weave", "--seed", "1", "--target", "weave"}
            << "--target: given more than once ('weave,weave'); a trace runs one law against "
               "one target";
    // Minus zero is refused even though its value lies within 0 to 50.
    QTest::newRow("negative zero parameter")
            << QStringList{"--seed", "1", "--target", "jink:amplitude=-0"}
            << "--target: jink's amplitude '-0' is not a number from 0 to 50";
    // The message lists all twelve parameter names that the parser accepts.
    QTest::newRow("unknown parameter")
            << QStringList{"--seed", "1", "--param", "speed=2"}
            << "--param: 'speed' is not an engagement parameter (target_speed, jitter_max, "
               "interceptor_speed, boost_range, capture_radius, noise, bias, delay, filter, lag, "
               "heading_error or x_start_x)";
    // A parameter with no '=' is refused before its name is looked up.
    QTest::newRow("parameter without a value")
            << QStringList{"--seed", "1", "--param", "noise"}
            << "--param: 'noise' is not NAME=VALUE, e.g. noise=2";
    // Names are matched with case, so NOISE is taken as an unknown parameter.
    QTest::newRow("parameter's name in capitals")
            << QStringList{"--seed", "1", "--param", "NOISE=2"}
            << "--param: 'NOISE' is not an engagement parameter (target_speed, jitter_max, "
               "interceptor_speed, boost_range, capture_radius, noise, bias, delay, filter, lag, "
               "heading_error or x_start_x)";
    // Each scale has a range and a step, and both are stated in the message. Here 50.01 lies just
    // past the top of 50.00.
    QTest::newRow("parameter beyond its scale")
            << QStringList{"--seed", "1", "--param", "noise=50.01"}
            << "--param: noise '50.01' is not a value it can take (0.00 to 50.00 in steps of "
               "0.01 scene units)";
    // Delay moves in whole ticks, so 1.5 falls between two of its steps.
    QTest::newRow("parameter between its steps")
            << QStringList{"--seed", "1", "--param", "delay=1.5"}
            << "--param: delay '1.5' is not a value it can take (0 to 30 in steps of 1 ticks)";
    QTest::newRow("parameter below its scale")
            << QStringList{"--seed", "1", "--param", "bias=-45.1"}
            << "--param: bias '-45.1' is not a value it can take (-45.0 to 45.0 in steps of "
               "0.1 degrees)";
    // Lag's scale starts at 0.0, so any leading sign is refused, even on a zero.
    QTest::newRow("a sign where the scale has none")
            << QStringList{"--seed", "1", "--param", "lag=-0"}
            << "--param: lag '-0' is not a value it can take (0.0 to 50.0 in steps of 0.1 ticks)";
    // An empty value is refused as a value the parameter cannot take, not as a missing '='.
    QTest::newRow("empty value") << QStringList{"--seed", "1", "--param", "filter="}
                                 << "--param: filter '' is not a value it can take (0.0 to "
                                    "50.0 in steps of 0.1 ticks)";
    // Target speed's scale starts at 0.1, so 0 lies below it.
    QTest::newRow("below the smallest P's speed")
            << QStringList{"--seed", "1", "--param", "target_speed=0"}
            << "--param: target_speed '0' is not a value it can take (0.1 to 20.0 in steps of "
               "0.1 units per tick)";
    // Even at the same value: the second would silently win otherwise.
    QTest::newRow("a parameter twice")
            << QStringList{"--seed", "1", "--param", "noise=1", "--param", "delay=2", "--param",
                           "noise=1.00"}
            << "--param: noise given twice ('1' and '1.00'); give each parameter once";
}

void TestTraceOptions::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    TraceOptionParser parser;
    // Each row must fail with exactly this message text.
    QCOMPARE(parser.parse(command(arguments)), TraceOptionParser::Result::Error);
    QCOMPARE(parser.errorMessage(), error);
}

// The values given, the others at their defaults, on the cell's job, which
// is otherwise the one without them: the same cell, stream and draws.
void TestTraceOptions::parameters_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<ParameterValues>("changed"); // the rest at their defaults

    namespace Id = Pursuit::ParameterId;
    using Changed = ParameterValues;
    // With no --param given, every parameter keeps its default.
    QTest::newRow("none") << QStringList{} << Changed{};
    // These values are taken to equal the defaults: noise 0, target_speed 2 and boost_range 800.
    // The leading zero in 0800 does not matter, so the expected changes stay empty.
    QTest::newRow("the defaults, given")
            << QStringList{"--param", "noise=0", "--param", "target_speed=2", "--param",
                           "boost_range=0800"}
            << Changed{};
    // Fractional, negative and whole-tick values all land unchanged on their ids.
    QTest::newRow("the seeker and the airframe")
            << QStringList{"--param", "noise=2.5", "--param", "bias=-12.5", "--param",
                           "delay=3", "--param", "filter=4", "--param", "lag=0.5"}
            << Changed{{Id::Noise, 2.5}, {Id::Bias, -12.5}, {Id::Delay, 3},
                       {Id::Filter, 4}, {Id::Lag, 0.5}};
    // This row uses the --param=VALUE form and a value with no digit before the point. It reaches
    // the bottoms of target_speed and jitter_max and the tops of capture_radius and bias, with
    // trailing zeros allowed.
    QTest::newRow("ends of the scales, written as the option allows")
            << QStringList{"--param=target_speed=.1", "--param", "capture_radius=100.000",
                           "--param", "bias=45", "--param", "jitter_max=0"}
            << Changed{{Id::TargetSpeed, 0.1}, {Id::CaptureRadius, 100},
                       {Id::Bias, 45}, {Id::JitterMax, 0}};
    // Parameters apply to a cell given by --start as well as to one chosen by gains.
    QTest::newRow("an envelope's cell")
            << QStringList{"--start", "700,120", "--param", "interceptor_speed=4.5"}
            << Changed{{Id::InterceptorSpeed, 4.5}};
}

void TestTraceOptions::parameters()
{
    QFETCH(QStringList, arguments);
    QFETCH(ParameterValues, changed);

    TraceOptionParser parser;
    // Every row gets the same --seed 9, so the jobs compared below differ only in their
    // parameters.
    QCOMPARE(parser.parse(command(arguments + QStringList{"--seed", "9"})),
             TraceOptionParser::Result::Run);
    // Expected values start from the defaults and are overwritten only for the ids the row
    // changes.
    Pursuit::EngagementParams expected = Pursuit::defaultEngagementParams();
    for (const auto &[id, value] : changed)
        expected[id] = value;
    const Pursuit::CellJob job = parser.options().cellJob();
    // Every id up to MaxEngagementParameters is checked, both on the parsed options and on the job
    // built from them. A parameter that was dropped on its way into the job would fail on the
    // second check.
    for (int id = 0; id < Pursuit::MaxEngagementParameters; ++id) {
        QCOMPARE_EXACT(parser.options().parameters[id], expected[id]);
        QCOMPARE_EXACT(job.engagement[id], expected[id]);
    }

    // This copy keeps every option except the parameters, which are reset to their defaults. The
    // fields compared below must match it, showing that the parameters move neither the cell, the
    // stream nor the starting heights.
    TraceOptions plain = parser.options();
    plain.parameters = Pursuit::defaultEngagementParams();
    const Pursuit::CellJob cell = plain.cellJob();
    QCOMPARE(job.seed, cell.seed);
    QCOMPARE(job.domain, cell.domain);
    QCOMPARE(job.cell, cell.cell);
    QCOMPARE_EXACT(job.params.gain, cell.params.gain);
    QCOMPARE_EXACT(job.params.turnSpeed, cell.params.turnSpeed);
    QCOMPARE_EXACT(job.targetStartY, cell.targetStartY);
    QCOMPARE_EXACT(job.interceptorStartY, cell.interceptorStartY);
}

// QTEST_MAIN supplies main() for the test. The included moc output is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestTraceOptions)
#include "tst_traceoptions.moc"
