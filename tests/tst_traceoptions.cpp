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

QStringList command(const QStringList &arguments)
{
    return QStringList{QStringLiteral("interception-trace")} + arguments;
}

GridAxis axis(const Tool::Quantity &quantity, int first, int last, int step)
{
    return GridAxis::create(quantity, first, last, step).value();
}

} // namespace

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
};

void TestTraceOptions::accepted_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<int>>("gains");  // coefficient and turn speed, slider positions
    QTest::addColumn<QList<int>>("start");  // P's and X's heights; empty for a sweep's cell
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<quint32>("engagement");
    QTest::addColumn<PictureFormat>("format");

    QTest::newRow("defaults") << QStringList{"--seed", "1"} << QList<int>{75, 10} << QList<int>{}
                              << quint64(1) << quint32(0) << PictureFormat::Png;
    QTest::newRow("largest numbers, leading zeros")
            << QStringList{"-s", "00018446744073709551615", "--engagement", "000999999999"}
            << QList<int>{75, 10} << QList<int>{} << quint64(18446744073709551615ull)
            << quint32(999999999) << PictureFormat::Png;
    QTest::newRow("gains as ranges of one")
            << QStringList{"-c", "0.50:0.50", "--turn-speed", "2:2.0:1", "--seed", "0"}
            << QList<int>{50, 20} << QList<int>{} << quint64(0) << quint32(0)
            << PictureFormat::Png;
    QTest::newRow("start at the scene's edges")
            << QStringList{"--start", "0,880", "--seed", "3", "--engagement", "7"}
            << QList<int>{75, 10} << QList<int>{0, 880} << quint64(3) << quint32(7)
            << PictureFormat::Png;
    QTest::newRow("start written with zeros, gains given")
            << QStringList{"--start", "0700,120.0", "-c", "1.2", "-t", "3", "--seed", "3"}
            << QList<int>{120, 30} << QList<int>{700, 120} << quint64(3) << quint32(0)
            << PictureFormat::Png;
    QTest::newRow("SVG picture") << QStringList{"--seed", "1", "--picture", "a.svg"}
                                 << QList<int>{75, 10} << QList<int>{} << quint64(1)
                                 << quint32(0) << PictureFormat::Svg;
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
    QCOMPARE(parser.parse(command(arguments)), TraceOptionParser::Result::Run);
    const TraceOptions &options = parser.options();
    QCOMPARE(options.gain.count(), 1);
    QCOMPARE(options.turnSpeed.count(), 1);
    QCOMPARE(QList<int>({options.gain.first(), options.turnSpeed.first()}), gains);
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
    QTest::newRow("sweep cell, last engagement")
            << QStringList{"-c", "2", "-t", "10", "--seed", "9", "--engagement", "999999999"}
            << false << 20 << 19;
    // An envelope over heights 100:800:20 at 0.75 and 1.0: P outer, X inner.
    QTest::newRow("envelope cell") << QStringList{"--start", "700,120", "--seed", "3"} << true
                                   << 30 << 1;
    QTest::newRow("envelope cell, heights the other way")
            << QStringList{"--start", "120,700", "--seed", "3"} << true << 1 << 30;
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
    const int engagements = int(options.engagement) + 1;
    const SweepResult grid = envelope
            ? SweepResult::envelope(options.gain, options.turnSpeed,
                                    axis(Tool::Quantities::targetStartHeight(), 100, 800, 20), engagements,
                                    options.seed, options.matchup)
            : SweepResult(Sweep::SweepOptions::defaultGains(*options.matchup.law),
                          axis(Tool::Quantities::turnSpeed(), 5, 100, 5), engagements, options.seed,
                          options.matchup);
    const Pursuit::CellJob expected = options.estimate
            ? Sweep::Comparison({grid.grid()}, engagements, options.seed)
                      .cellJob(grid.cellCount() + grid.cellIndex(outer, inner))
            : grid.cellJob(grid.cellIndex(outer, inner));
    const Pursuit::CellJob job = options.cellJob();

    QCOMPARE(job.law, expected.law);
    QCOMPARE(job.target, expected.target);
    for (int i = 0; i < Pursuit::MaxTargetParameters; ++i)
        QCOMPARE_EXACT(job.targetParams.values[i], expected.targetParams.values[i]);
    QCOMPARE_EXACT(job.params.gain, expected.params.gain);
    QCOMPARE_EXACT(job.params.turnSpeed, expected.params.turnSpeed);
    QVERIFY(job.engagement == expected.engagement);
    QCOMPARE(job.seed, expected.seed);
    QCOMPARE(job.domain, expected.domain);
    QCOMPARE(job.cell, expected.cell);
    QCOMPARE(job.fixedStart, expected.fixedStart);
    QCOMPARE_EXACT(job.targetStartY, expected.targetStartY);
    QCOMPARE_EXACT(job.interceptorStartY, expected.interceptorStartY);
    QCOMPARE(job.firstEngagement, 0);
    QVERIFY(job.engagements > int(options.engagement));
}

// The sweep refuses what it cannot run as one; so does the trace, rather
// than follow the last of several.
void TestTraceOptions::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    QTest::newRow("two laws") << QStringList{"--seed", "1", "--law", "lead", "--law", "pn"}
                              << "--law: given more than once ('lead,pn'); a trace runs one law "
                                 "against one target";
    QTest::newRow("the same target twice")
            << QStringList{"--target", "weave", "--seed", "1", "--target", "weave"}
            << "--target: given more than once ('weave,weave'); a trace runs one law against "
               "one target";
    QTest::newRow("negative zero parameter")
            << QStringList{"--seed", "1", "--target", "jink:amplitude=-0"}
            << "--target: jink's amplitude '-0' is not a number from 0 to 50";
}

void TestTraceOptions::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    TraceOptionParser parser;
    QCOMPARE(parser.parse(command(arguments)), TraceOptionParser::Result::Error);
    QCOMPARE(parser.errorMessage(), error);
}

QTEST_MAIN(TestTraceOptions)
#include "tst_traceoptions.moc"
