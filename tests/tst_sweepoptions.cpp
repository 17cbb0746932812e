// The sweep's command line: what it accepts, and one clear line naming the
// option for everything it refuses.

#include "argumenttext.h"
#include "registrynames.h"
#include "comparison.h"
#include "csvwriter.h"
#include "partfile.h"
#include "sweepcommand.h"
#include "sweepoptionparser.h"

#include "pursuit/engagementparams.h"
#include "pursuit/reservednames.h"

#include <QFile>
#include <QTemporaryDir>

#include <QHash>
#include <QSet>
#include <QTest>

using namespace Sweep;
using namespace Tool;

// Each private slot is run by QTest as a test function. A slot whose name ends in _data fills the
// table of rows for its namesake, and the namesake runs once per row, reading the columns with
// QFETCH.
class TestSweepOptions : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void accepted_data();
    void accepted();
    void numbers_data();
    void numbers();
    void refused_data();
    void refused();
    void engines();
    void envelope();
    void lawsAndTargets_data();
    void lawsAndTargets();
    void compare();
    void gridAxes_data();
    void gridAxes();
    void paramIsAxis_data();
    void paramIsAxis();
    void help();
    void helpTables();
    void derivedDefaultGains();
    void axisCreation_data();
    void axisCreation();
    void mergeListWithNulRefused();
    void csvColumnsReserved();
    void argumentBytes_data();
    void argumentBytes();
};

namespace {

// Builds the argument vector that SweepOptionParser::parse and SweepCommand::run take, with the
// program's name as its first element and the options after it. Each row can then list only its
// options, and an empty list means a run at every default. csvColumnsReserved writes the same
// first element out by hand.
QStringList command(const QStringList &arguments)
{
    return QStringList{QStringLiteral("interception-sweep")} + arguments;
}

} // namespace

// Checks the defaults. There are 21 gains from 0.00 to 2.00, so the step is 0.10 ((2.00 - 0.00) /
// 0.10 + 1 = 21). There are 20 turn speeds from 0.5 to 10.0, so the step is 0.5 ((10.0 - 0.5) /
// 0.5 + 1 = 20). Other defaults: 1000 engagements, no seed, threads 0, no CSV or heatmap path, and
// the capture-rate metric.
void TestSweepOptions::defaults()
{
    SweepOptionParser parser;
    QCOMPARE(parser.parse(command({})), SweepOptionParser::Result::Run);
    const SweepOptions &options = parser.options();
    QCOMPARE(options.gains.count(), 21);
    QCOMPARE(options.gains.text(0), QStringLiteral("0.00"));
    QCOMPARE(options.gains.text(20), QStringLiteral("2.00"));
    QCOMPARE(options.turnSpeeds.count(), 20);
    QCOMPARE(options.turnSpeeds.text(0), QStringLiteral("0.5"));
    QCOMPARE(options.turnSpeeds.text(19), QStringLiteral("10.0"));
    QCOMPARE(options.engagements, 1000);
    QVERIFY(!options.seed);
    QCOMPARE(options.threads, 0);
    QVERIFY(options.csvPath.isEmpty());
    QVERIFY(options.heatmapPath.isEmpty());
    QCOMPARE(options.heatmapMetric, HeatmapMetric::CaptureRate);
}

// The expected axes are in slider positions. A coefficient's position is its value in hundredths
// (0.75 is 75), and a turn speed's is its value in tenths (1.0 is 10). Each triple is the first
// position, the last position actually reached, and the step.
void TestSweepOptions::accepted_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<int>>("coefficients"); // first, last, step in slider positions
    QTest::addColumn<QList<int>>("turns");

    // These are the default ranges of defaults() in positions. Coefficients run 0.00:2.00:0.10,
    // which is 0 to 200 by 10. Turn speeds run 0.5:10.0:0.5, which is 5 to 100 by 5. Rows that set
    // only one option expect the other option's default.
    const QList<int> defaultCoefficients{0, 200, 10};
    const QList<int> defaultTurns{5, 100, 5};
    // Each range is as wide and as fine as its slider allows. The coefficient range 0:2:0.01 gives
    // positions 0 to 200 by 1. The turn range 0.1:10:0.1 gives positions 1 to 100 by 1.
    QTest::newRow("full ranges") << QStringList{"-c", "0:2:0.01", "-t", "0.1:10:0.1"}
                                 << QList<int>{0, 200, 1} << QList<int>{1, 100, 1};
    // A single value becomes an axis of one position with step 1. Both the --name=value and the
    // --name value spellings are accepted.
    QTest::newRow("single values") << QStringList{"--coefficients=0.75", "--turn-speeds", "1.0"}
                                   << QList<int>{75, 75, 1} << QList<int>{10, 10, 1};
    // FROM:TO with no STEP advances by one slider step, which is 0.01 for coefficients and 0.1 for
    // turn speeds. A value with no digit before the point, such as ".5", is read as 0.5, which is
    // position 5.
    QTest::newRow("from:to by one slider step")
            << QStringList{"-c", "0.10:0.20", "-t", ".5:1.5"} << QList<int>{10, 20, 1}
            << QList<int>{5, 15, 1};
    // 0.3 steps from 0 stop at 0.9: the last value not beyond TO.
    QTest::newRow("TO not on a step") << QStringList{"-c", "0:1:0.3"} << QList<int>{0, 90, 30}
                                      << defaultTurns;
    // Trailing zeros do not change a value's position. 0.500 is 50, 1.5000 is 150 and the step
    // 0.250 is 25.
    QTest::newRow("trailing zeros") << QStringList{"-c", "0.500:1.5000:0.250", "-t", "2.00"}
                                    << QList<int>{50, 150, 25} << QList<int>{20, 20, 1};
    // A step wider than the range keeps only FROM. The range 3:4:5 starts at position 30 with step
    // 50, and the next value, 80, lies past TO at 40, so the first and last positions are both 30.
    QTest::newRow("step wider than range") << QStringList{"-t", "3:4:5"} << defaultCoefficients
                                           << QList<int>{30, 30, 50};
    // Leading zeros do not change a value's position either. The 13 zeros before 50 still give
    // coefficient position 50, and "00000000001" is turn speed 1.0, which is position 10.
    QTest::newRow("leading zeros") << QStringList{"-c", "0000000000000.50:01.5", "-t", "00000000001"}
                                   << QList<int>{50, 150, 1} << QList<int>{10, 10, 1};
}

// Only the run/refuse outcome and the axis ends are checked here. The last entry compared is
// position(count - 1), the last value reached rather than the TO given. For 0:1:0.3 that is 90,
// not 100.
void TestSweepOptions::accepted()
{
    QFETCH(QStringList, arguments);
    QFETCH(QList<int>, coefficients);
    QFETCH(QList<int>, turns);

    SweepOptionParser parser;
    QCOMPARE(parser.parse(command(arguments)), SweepOptionParser::Result::Run);
    const GridAxis &c = parser.options().gains;
    const GridAxis &t = parser.options().turnSpeeds;
    QCOMPARE((QList<int>{c.position(0), c.position(c.count() - 1), c.step()}), coefficients);
    QCOMPARE((QList<int>{t.position(0), t.position(t.count() - 1), t.step()}), turns);
}

// Counts and seeds are read by their value: both ends of each range are
// taken, and leading zeros never matter.
void TestSweepOptions::numbers_data()
{
    // Each row is one parse. The columns are the engagement count, thread count and seed it should
    // yield.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("engagements");
    QTest::addColumn<int>("threads");
    QTest::addColumn<quint64>("seed");

    // These are the smallest accepted values: one engagement, one thread and seed 0. The seed has
    // no lower limit beyond zero.
    QTest::newRow("smallest") << QStringList{"-n", "1", "-j", "1", "-s", "0"} << 1 << 1
                              << quint64(0);
    // These are the upper limits: 1000000000 engagements, 1024 threads, and the seed at
    // 18446744073709551615, the largest quint64. The seed therefore spans the whole unsigned
    // 64-bit range.
    QTest::newRow("largest") << QStringList{"-n", "1000000000", "-j", "1024", "-s",
                                            "18446744073709551615"}
                             << 1000000000 << 1024 << quint64(18446744073709551615ULL);
    // The thread and seed texts here (20 and 27 digits) are longer than the 20 digits of the
    // largest seed, yet they are accepted. A number is bounded by its value, not by its digit
    // count.
    QTest::newRow("leading zeros") << QStringList{"-n", "0001000000000", "-j", "00000000000000000008",
                                                  "-s", "000000000000000000000000042"}
                                   << 1000000000 << 8 << quint64(42);
}

// The seed is compared as a std::optional. An explicit seed, even 0, must therefore differ from
// the unset seed of the defaults.
void TestSweepOptions::numbers()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, engagements);
    QFETCH(int, threads);
    QFETCH(quint64, seed);

    // Every row must parse to Run before the three fields are read.
    SweepOptionParser parser;
    QCOMPARE(parser.parse(command(arguments)), SweepOptionParser::Result::Run);
    QCOMPARE(parser.options().engagements, engagements);
    QCOMPARE(parser.options().threads, threads);
    QCOMPARE(parser.options().seed, std::optional<quint64>(seed));
}

// Every row expects Result::Error and this exact one-line message. The message names the option at
// fault first, except for unknown options and stray positional arguments.
void TestSweepOptions::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    // This is the shared tail of every refused coefficient. Coefficient positions run 0 to 200,
    // that is 0.00 to 2.00 in hundredths.
    const QString coefficient = QStringLiteral(
            " is not a tracking coefficient the slider can take (0.00 to 2.00 in steps of 0.01)");
    // This is the shared tail of every refused turn speed. Turn positions run 1 to 100, so 0.0
    // lies below the slider (see the "turn speed 0" row).
    const QString turn = QStringLiteral(
            " is not a turn speed the slider can take (0.1 to 10.0 in steps of 0.1)");
    QTest::newRow("unknown option") << QStringList{"--speed", "3"}
                                    << "unknown option '--speed'";
    QTest::newRow("unknown short option") << QStringList{"-x"} << "unknown option '-x'";
    QTest::newRow("missing value") << QStringList{"--seed"} << "missing value after '--seed'";
    QTest::newRow("positional") << QStringList{"out.csv"} << "unexpected argument 'out.csv'";
    // An empty value is reported as an empty range, not as an unparsable number.
    QTest::newRow("empty range") << QStringList{"-c", ""}
                                 << "--coefficients: empty range; expected FROM:TO:STEP, FROM:TO "
                                    "or a single VALUE";
    QTest::newRow("reversed range") << QStringList{"-t", "5.0:1.0:0.5"}
                                    << "--turn-speeds: range 5.0:1.0 is reversed (FROM is "
                                       "greater than TO)";
    // A range has at most three colon-separated parts, and a fourth makes the whole text no range
    // at all.
    QTest::newRow("too many parts") << QStringList{"-c", "0:1:0.1:2"}
                                    << "--coefficients: '0:1:0.1:2' is not a range; expected "
                                       "FROM:TO:STEP, FROM:TO or a single VALUE";
    // 0.005 is half of a coefficient step, so it has no slider position and is refused even though
    // it lies within 0.00 to 2.00.
    QTest::newRow("coefficient off the grid") << QStringList{"-c", "0.005"}
                                              << "--coefficients: '0.005'" + coefficient;
    QTest::newRow("coefficient above the slider") << QStringList{"-c", "0:2.01:0.01"}
                                                  << "--coefficients: '2.01'" + coefficient;
    QTest::newRow("negative coefficient") << QStringList{"-c", "-0.1:1:0.1"}
                                          << "--coefficients: '-0.1'" + coefficient;
    // 1e-1 equals 0.1 but is written with an exponent. Only plain decimals are accepted, and the
    // message echoes the text as given.
    QTest::newRow("not a number") << QStringList{"-c", "1e-1"}
                                  << "--coefficients: '1e-1'" + coefficient;
    QTest::newRow("turn speed 0") << QStringList{"-t", "0"} << "--turn-speeds: '0'" + turn;
    QTest::newRow("turn speed off the grid") << QStringList{"-t", "0.25:1:0.5"}
                                             << "--turn-speeds: '0.25'" + turn;
    QTest::newRow("turn speed above the slider") << QStringList{"-t", "10.1"}
                                                 << "--turn-speeds: '10.1'" + turn;
    // The step must be a positive whole number of slider steps. Here 0, a negative step and 0.05
    // (half of a 0.1 turn step) are all refused with the same wording.
    QTest::newRow("step 0") << QStringList{"-c", "0:1:0"}
                            << "--coefficients: step '0' is not a positive multiple of 0.01";
    QTest::newRow("negative step") << QStringList{"-t", "1:2:-0.1"}
                                   << "--turn-speeds: step '-0.1' is not a positive multiple of 0.1";
    QTest::newRow("step off the grid") << QStringList{"-t", "1:2:0.05"}
                                       << "--turn-speeds: step '0.05' is not a positive multiple "
                                          "of 0.1";
    // A count is read as text of decimal digits only. 0, "0000", "2.5", "+5" and numbers above
    // 1000000000 are refused. So is a 23-digit number beyond 64 bits, which is echoed as typed
    // rather than as any wrapped value.
    QTest::newRow("no engagements") << QStringList{"-n", "0"}
                                    << "--engagements: '0' is not a whole number from 1 to "
                                       "1000000000";
    QTest::newRow("fractional engagements") << QStringList{"--engagements", "2.5"}
                                            << "--engagements: '2.5' is not a whole number from "
                                               "1 to 1000000000";
    QTest::newRow("engagements beyond the maximum")
            << QStringList{"-n", "1000000001"}
            << "--engagements: '1000000001' is not a whole number from 1 to 1000000000";
    QTest::newRow("engagements beyond 64 bits")
            << QStringList{"-n", "99999999999999999999999"}
            << "--engagements: '99999999999999999999999' is not a whole number from 1 to "
               "1000000000";
    QTest::newRow("zeros only") << QStringList{"-n", "0000"}
                                << "--engagements: '0000' is not a whole number from 1 to "
                                   "1000000000";
    QTest::newRow("signed engagements") << QStringList{"-n", "+5"}
                                        << "--engagements: '+5' is not a whole number from 1 to "
                                           "1000000000";
    // "01025" has value 1025, one more than the 1024-thread maximum. The leading zero neither
    // hides the excess nor is stripped from the echo.
    QTest::newRow("threads beyond the maximum") << QStringList{"-j", "01025"}
                                                << "--threads: '01025' is not a whole number from "
                                                   "1 to 1024";
    QTest::newRow("no threads") << QStringList{"-j", "0"}
                                << "--threads: '0' is not a whole number from 1 to 1024";
    QTest::newRow("negative threads") << QStringList{"--threads", "-2"}
                                      << "--threads: '-2' is not a whole number from 1 to 1024";
    // A leading space makes a seed invalid. The text is never trimmed before it is read.
    QTest::newRow("seed with spaces") << QStringList{"--seed", " 7"}
                                      << "--seed: ' 7' is not a whole number from 0 to "
                                         "18446744073709551615";
    QTest::newRow("negative seed") << QStringList{"--seed", "-1"}
                                   << "--seed: '-1' is not a whole number from 0 to "
                                      "18446744073709551615";
    // This is 2^64, one past the largest seed. It must be refused rather than wrap around to 0.
    QTest::newRow("seed beyond 64 bits") << QStringList{"-s", "18446744073709551616"}
                                         << "--seed: '18446744073709551616' is not a whole "
                                            "number from 0 to 18446744073709551615";
    // The list of known laws comes from RegistryNames::laws(), so this row keeps matching whatever
    // laws are registered. The same holds for targets below.
    QTest::newRow("unknown law") << QStringList{"--law", "lqr"}
                                 << "--law: 'lqr' is not a law (" + RegistryNames::laws()
                    + "); a plugin's law loads with --plugin FILE or from a folder in "
                      "INTERCEPTION_BENCH_PLUGIN_PATH";
    // Under --compare a comma list may name several laws, but a name repeated in it is refused.
    QTest::newRow("law twice") << QStringList{"--compare", "--law", "pn,pn"}
                               << "--law: 'pn' given twice";
    // Two --law options are joined into one list, and the message echoes them as "lead,pn".
    // Without --compare more than one law is refused however they are given.
    QTest::newRow("two laws without --compare")
            << QStringList{"--law", "lead", "--law", "pn"}
            << "--law: 'lead,pn' names more than one law; --compare runs several";
    QTest::newRow("unknown target") << QStringList{"--target", "spiral:radius=3"}
                                    << "--target: 'spiral' is not a target motion ("
                    + RegistryNames::targets() + ")";
    // An unknown target parameter is reported together with the parameters that target takes. A
    // target with none says "takes none", and a parameter with no '=' is refused as not
    // NAME=VALUE.
    QTest::newRow("unknown parameter") << QStringList{"--target", "weave:amp=3"}
                                       << "--target: 'amp' is not a parameter of weave (weave "
                                          "takes amplitude or period)";
    QTest::newRow("parameter of a target without any") << QStringList{"--target", "drift:k=1"}
                                                       << "--target: 'k' is not a parameter of "
                                                          "drift (drift takes none)";
    QTest::newRow("parameter without a value") << QStringList{"--target", "jink:interval"}
                                               << "--target: 'interval' is not NAME=VALUE (jink "
                                                  "takes amplitude or interval)";
    // Each target parameter has its own range. Weave's period runs from 2 to 100000 and amplitudes
    // from 0 to 50. An interval must be whole, so 2.5 is refused with the "whole number" wording.
    QTest::newRow("parameter beyond its range")
            << QStringList{"--target", "weave:period=1.5"}
            << "--target: weave's period '1.5' is not a number from 2 to 100000";
    QTest::newRow("negative parameter") << QStringList{"--target", "jink:amplitude=-1"}
                                        << "--target: jink's amplitude '-1' is not a number "
                                           "from 0 to 50";
    // "-0" equals zero numerically but is still refused. The sign in the text is rejected before
    // the value is compared with the range's lower end of 0.
    QTest::newRow("negative zero parameter") << QStringList{"--target", "weave:amplitude=-0"}
                                             << "--target: weave's amplitude '-0' is not a "
                                                "number from 0 to 50";
    QTest::newRow("fractional whole parameter")
            << QStringList{"--target", "jink:interval=2.5"}
            << "--target: jink's interval '2.5' is not a whole number from 1 to 100000";
    QTest::newRow("parameter with an exponent") << QStringList{"--target", "weave:amplitude=1e1"}
                                                << "--target: weave's amplitude '1e1' is not a "
                                                   "number from 0 to 50";
    QTest::newRow("parameter twice") << QStringList{"--target", "weave:period=9,period=10"}
                                     << "--target: 'period' given twice";
    QTest::newRow("two targets without --compare") << QStringList{"--target", "weave,jink"}
                                                   << "--target: 'weave,jink' names more than "
                                                      "one target; --compare runs several";
    // -c names the lead law's tracking coefficients. With --law pn the gains are navigation
    // constants and must come with -g; -c beside -g is refused because both set the gains.
    QTest::newRow("coefficients of another law")
            << QStringList{"--law", "pn", "-c", "0.5"}
            << "--coefficients: tracking coefficients are the lead law's gains; give pn's "
               "navigation constants with --gains";
    QTest::newRow("coefficients and gains") << QStringList{"-c", "0.5", "-g", "0.5"}
                                            << "--gains: -c gives the gains already; give one "
                                               "of them";
    // -g is checked against the chosen law's slider, which for pn runs 0.0 to 8.0 by 0.1. The end
    // 8.5 falls outside it.
    QTest::newRow("gain off the law's slider")
            << QStringList{"--law", "pn", "-g", "0:8.5:0.5"}
            << "--gains: '8.5' is not a navigation constant the slider can take (0.0 to 8.0 in "
               "steps of 0.1)";
    // --compare without --law runs every law, each over its own default gains, so a single -g
    // range cannot apply to them all.
    QTest::newRow("gains of several laws") << QStringList{"--compare", "-g", "1:2"}
                                           << "--gains: gives one law's gains; --compare of "
                                              "several laws runs each over its default gains";
    QTest::newRow("envelope beside --compare") << QStringList{"--compare", "--envelope"}
                                               << "--envelope: has no place beside --compare";
    QTest::newRow("metric beside --compare")
            << QStringList{"--compare", "--heatmap", "a.png", "--heatmap-metric", "median-time"}
            << "--heatmap-metric: has no place beside --compare";
    // Runs whose parts no merge could read: refused as they are set up.
    QStringList manyCells{"--compare", "--law", "lead", "-c", "0:2:0.01", "-t", "0.1:10:0.1",
                          "--seed", "1", "--shard", "0/100"};
    // Each target differs only by its amplitude (0, 0.5, 1.0, ...), so no two specs repeat.
    for (int k = 0; k < 53; ++k)
        manyCells << "--target" << "weave:amplitude=" + QString::number(k * 0.5);
    QTest::newRow("comparison of more cells than a part names")
            << manyCells
            << "--compare: the run has 1065300 cells, more than the 1048576 that a part file "
               "can name";
    // These two calls drop the last "--target" and its spec, leaving 52 targets. That gives 201 ×
    // 100 × 52 = 1045200 cells, which is under the limit.
    manyCells.removeLast();
    manyCells.removeLast();
    // With 52 targets the cell count passes. The appended "--threads 0" gives a known later error,
    // which shows the count check let this run through and so fixes the limit between 1045200 and
    // 1065300 cells.
    QTest::newRow("comparison of as many cells as a part names, nearly")
            << manyCells + QStringList{"--threads", "0"}
            << "--threads: '0' is not a whole number from 1 to 1024";
    QStringList longTargets{"--compare", "-t", "1"};
    // The expected line length starts from "targets\n". sizeof counts the string literal's
    // terminating NUL, so subtracting 1 gives 8 bytes.
    qsizetype targetsLine = qsizetype(sizeof "targets\n") - 1;
    // Periods 2 to 2301 give 2300 distinct targets. Each spec is 25 characters plus its digits: 8
    // one-digit, 90 two-digit, 900 three-digit and 1302 four-digit periods. That makes 57500 +
    // 8096 = 65596 characters in all.
    for (int period = 2; period < 2302; ++period) {
        const QString spec = QStringLiteral("weave:amplitude=3,period=%1").arg(period);
        longTargets << "--target" << spec;
        // Each target adds its spec plus one more byte beside it. For 2300 targets that is 8 +
        // 65596 + 2300 = 67904 bytes, which is over the 65536-byte line limit.
        targetsLine += 1 + spec.size();
    }
    QTest::newRow("targets beyond a part's longest line")
            << longTargets
            << QStringLiteral("--target: 2300 targets take a line of %1 bytes in a part file, "
                              "longer than the 65536 of its longest")
                       .arg(targetsLine);
    // --merge and --merge-list take the law, targets, comparison, parameters and check mode from
    // the part files. Each of those options beside them is refused, named by the option itself.
    QTest::newRow("law beside --merge") << QStringList{"--merge", "--law", "pn", "a.part"}
                                        << "--law: --merge takes the run from its parts";
    QTest::newRow("compare beside --merge") << QStringList{"--merge", "--compare", "a.part"}
                                            << "--compare: --merge takes the run from its parts";
    QTest::newRow("law beside --merge-list") << QStringList{"--merge-list", "parts", "--law", "pn"}
                                             << "--law: --merge-list takes the run from its parts";
    QTest::newRow("--merge-list beside --merge")
            << QStringList{"--merge", "a.part", "--merge-list", "parts"}
            << "--merge-list: names the parts; give --merge or --merge-list";
    QTest::newRow("--merge-list twice")
            << QStringList{"--merge-list", "parts", "--merge-list", "more"}
            << "--merge-list: is given twice; a merge reads one list";
    QTest::newRow("--check-only beside --merge")
            << QStringList{"--merge", "a.part", "--check-only"}
            << "--check-only: --merge takes the run from its parts";
    // With --merge-list the parts come from the list file, so a positional part name is an
    // unexpected argument.
    QTest::newRow("part beside --merge-list") << QStringList{"--merge-list", "parts", "a.part"}
                                              << "unexpected argument 'a.part'";
    QTest::newRow("empty output") << QStringList{"-o", ""} << "--output: empty file name";
    QTest::newRow("empty heatmap") << QStringList{"--heatmap="} << "--heatmap: empty file name";
    // '-' is refused as a heatmap name because the PNG must go to a file; an empty name is refused
    // separately.
    QTest::newRow("heatmap to standard output")
            << QStringList{"--heatmap", "-"}
            << "--heatmap: '-' would be standard output; the PNG heatmap needs a file";
    QTest::newRow("unknown metric") << QStringList{"--heatmap", "a.png", "--heatmap-metric", "mean"}
                                    << "--heatmap-metric: 'mean' is not capture-rate, "
                                       "median-time or miss-distance";
    // The figures list is checked name by name. 'effort' is accepted and the first unknown name,
    // 'speed', is the one reported.
    QTest::newRow("unknown figures") << QStringList{"--figures", "effort,speed"}
                                     << "--figures: 'speed' is not a set of figures (effort)";
    QTest::newRow("unknown ranking") << QStringList{"--compare", "--rank", "effort"}
                                     << "--rank: 'effort' is neither capture nor capture,effort";
    QTest::newRow("ranking without --compare") << QStringList{"--rank", "capture,effort"}
                                               << "--rank: ranks the gains of --compare";
    // Axes of engagement parameters, and what is run over them.
    QStringList parameterNames;
    for (const Pursuit::EngagementParameterInfo &info : Pursuit::engagementParameters())
        parameterNames.append(QLatin1String(info.name));
    // Only the chosen law's gain may be an axis. With the default lead law, pn's
    // navigation_constant is as unknown as a made-up name.
    QTest::newRow("axis of no parameter")
            << QStringList{"--axis", "speedy=1"}
            << "--axis: 'speedy' is not an engagement parameter, the turn speed or the law's "
               "gain ("
                    + parameterNames.join(QStringLiteral(", ")) + ", turn_speed, coefficient)";
    QTest::newRow("axis of another law's gain")
            << QStringList{"--axis", "navigation_constant=1"}
            << "--axis: 'navigation_constant' is not an engagement parameter, the turn speed or "
               "the law's gain ("
                    + parameterNames.join(QStringLiteral(", ")) + ", turn_speed, coefficient)";
    // --over accepts engagement parameters and the turn speed but no gain, so its list ends at
    // turn_speed.
    QTest::newRow("comparison over a gain")
            << QStringList{"--compare", "--over", "coefficient=1"}
            << "--over: 'coefficient' is not an engagement parameter or the turn speed ("
                    + parameterNames.join(QStringLiteral(", ")) + ", turn_speed)";
    QTest::newRow("axis without a range") << QStringList{"--axis", "noise"}
                                          << "--axis: 'noise' is not NAME=RANGE";
    // Capture radius is on a 0.0 to 100.0 scale by 0.1. 100.5 lies beyond it and 5.05 falls
    // between steps.
    QTest::newRow("axis off its scale")
            << QStringList{"--axis", "capture_radius=5:100.5:5"}
            << "--axis: '100.5' is not a capture radius the model can take (0.0 to 100.0 in "
               "steps of 0.1)";
    QTest::newRow("axis off its scale's grid")
            << QStringList{"--axis", "capture_radius=5.05"}
            << "--axis: '5.05' is not a capture radius the model can take (0.0 to 100.0 in "
               "steps of 0.1)";
    QTest::newRow("axis given twice") << QStringList{"--axis", "noise=1", "--axis", "noise=2"}
                                      << "--axis: 'noise' is given twice";
    // -t and an axis named turn_speed set the same quantity, as do -c and coefficient, so giving
    // both is a duplicate.
    QTest::newRow("turn speed by name and by -t")
            << QStringList{"-t", "2", "--axis", "turn_speed=1:2"}
            << "--axis: 'turn_speed' is given twice";
    QTest::newRow("coefficient by name and by -c")
            << QStringList{"-c", "0.5", "--axis", "coefficient=1"}
            << "--axis: 'coefficient' is given twice";
    // Beside --compare, --axis fixes a parameter other than --over's at one value.
    QTest::newRow("a range beside --compare")
            << QStringList{"--compare", "--over", "noise=0:4:1", "--axis", "filter=0:3"}
            << "--axis: 'filter=0:3' is a range; beside --compare --axis fixes a parameter at "
               "one value, and --over names what it runs over";
    // Beside --compare, the turn speed comes from -t or --over and the gains from the laws'
    // defaults. --axis may fix neither.
    QTest::newRow("the turn speed fixed beside --compare")
            << QStringList{"--compare", "--axis", "turn_speed=2"}
            << "--axis: 'turn_speed' beside --compare: --axis fixes an engagement parameter; -t "
               "or --over gives the turn speed";
    QTest::newRow("a gain fixed beside --compare")
            << QStringList{"--compare", "--axis", "coefficient=1"}
            << "--axis: 'coefficient' is not an engagement parameter ("
                    + parameterNames.join(QStringLiteral(", ")) + ")";
    // A quantity fixed by --axis or --param cannot also be the one a comparison runs over.
    QTest::newRow("over what --axis fixes")
            << QStringList{"--compare", "--axis", "noise=2", "--over", "noise=0:4:1"}
            << "--over: 'noise' is fixed by --axis; a comparison runs over another quantity "
               "than those it fixes";
    // --param is the option's name, --axis its former one: each message
    // names the one given, and one parameter by both is given twice.
    QTest::newRow("--param, then --axis of one parameter")
            << QStringList{"--param", "noise=0:2:1", "--axis", "noise=1"}
            << "--axis: 'noise' is given twice";
    QTest::newRow("--axis, then --param of one parameter")
            << QStringList{"--axis", "noise=1", "--param", "noise=0:2:1"}
            << "--param: 'noise' is given twice";
    QTest::newRow("--param without a value") << QStringList{"--param", "noise"}
                                             << "--param: 'noise' is not NAME=VALUE or NAME=RANGE";
    QTest::newRow("--param of no parameter")
            << QStringList{"--param", "speedy=1"}
            << "--param: 'speedy' is not an engagement parameter, the turn speed or the law's "
               "gain (" + parameterNames.join(QStringLiteral(", "))
                    + ", turn_speed, coefficient)";
    QTest::newRow("a --param range beside --compare")
            << QStringList{"--compare", "--over", "noise=0:4:1", "--param", "filter=0:3"}
            << "--param: 'filter=0:3' is a range; beside --compare --param fixes a parameter at "
               "one value, and --over names what it runs over";
    QTest::newRow("over what --param fixes")
            << QStringList{"--compare", "--param", "noise=2", "--over", "noise=0:4:1"}
            << "--over: 'noise' is fixed by --param; a comparison runs over another quantity "
               "than those it fixes";
    QTest::newRow("--param beside --merge") << QStringList{"--merge", "--param", "noise=1", "a.part"}
                                            << "--param: --merge takes the run from its parts";
    QTest::newRow("a parameter fixed twice beside --compare")
            << QStringList{"--compare", "--axis", "lag=1", "--axis", "lag=2"}
            << "--axis: 'lag' is given twice";
    QTest::newRow("over without --compare") << QStringList{"--over", "noise=0:2"}
                                            << "--over: needs --compare";
    // A comparison over a parameter runs at one turn speed, so a turn range from -t is refused.
    QTest::newRow("over a parameter at several turn speeds")
            << QStringList{"--compare", "-t", "1:2", "--over", "noise=0:2"}
            << "--turn-speeds: '1:2' is a range; --over noise runs at one turn speed";
    QTest::newRow("over twice")
            << QStringList{"--compare", "--over", "noise=0:2", "--over", "lag=1"}
            << "--over: is given twice; a comparison runs over one quantity";
    QTest::newRow("over the turn speed by name and by -t")
            << QStringList{"--compare", "-t", "1", "--over", "turn_speed=1:2"}
            << "--over: 'turn_speed' is given twice";
    // The cell count here is 201 × 100 × 101 noise levels (0:50:0.5), which is 2030100. That is
    // over the 1048576 a part file can name, and the limit applies to a plain sweep too.
    QTest::newRow("grid of more cells than a part names")
            << QStringList{"-c", "0:2:0.01", "-t", "0.1:10:0.1", "--axis", "noise=0:50:0.5"}
            << "--axis: the run has 2030100 cells, more than the 1048576 that a part file can "
               "name";
    QTest::newRow("axis beside --merge") << QStringList{"--merge", "--axis", "noise=1", "a.part"}
                                         << "--axis: --merge takes the run from its parts";
    // The default 21 gains, the 11 turn speeds of 1:2 and the noise levels of 0:1 are three ranged
    // axes. A heatmap can show only two.
    QTest::newRow("heatmap of three ranged axes")
            << QStringList{"-t", "1:2", "--axis", "noise=0:1", "--heatmap", "a.png"}
            << "--heatmap: the grid has more than two axes of more than one value (coefficient, "
               "turn_speed, noise); give --heatmap-axes two of them and the others one value";
    // The chosen axes leave coefficient at its default 21 values, and that range has no place in a
    // picture of turn_speed against noise.
    QTest::newRow("heatmap axes beside a third ranged axis")
            << QStringList{"-t", "1:2", "--axis", "noise=0:1", "--heatmap", "a.png",
                           "--heatmap-axes", "turn_speed,noise"}
            << "--heatmap-axes: 'coefficient' has more than one value, which a picture of "
               "turn_speed and noise cannot show; give it one";
    QTest::newRow("heatmap axis of no axis")
            << QStringList{"--heatmap", "a.png", "--heatmap-axes", "coefficient,lag"}
            << "--heatmap-axes: 'lag' is not an axis of the grid (coefficient, turn_speed)";
    QTest::newRow("heatmap axis twice")
            << QStringList{"--heatmap", "a.png", "--heatmap-axes", "turn_speed,turn_speed"}
            << "--heatmap-axes: 'turn_speed,turn_speed' is not two different axes A,B";
    QTest::newRow("heatmap axes without a heatmap")
            << QStringList{"--heatmap-axes", "coefficient,turn_speed"}
            << "--heatmap-axes: needs --heatmap";
    // Echoed values stay on one line and short.
    QTest::newRow("newline in a value") << QStringList{"-c", "1\n2"}
                                        << "--coefficients: '1\\n2'" + coefficient;
    // Tab, carriage return, escape and DEL are each echoed as a backslash escape. No raw control
    // character reaches the terminal.
    QTest::newRow("controls in a value") << QStringList{"-s", "4\t2\r\x1b[31m\x7f"}
                                         << "--seed: '4\\t2\\r\\x1b[31m\\x7f' is not a whole "
                                            "number from 0 to 18446744073709551615";
    QTest::newRow("line separator") << QStringList{"-t", QString(QChar(0x2028)) + QChar(0x85)}
                                    << "--turn-speeds: '\\u2028\\u0085'" + turn;
    // Non-ASCII letters are echoed as they are; only control and separator characters are escaped.
    QTest::newRow("letters kept") << QStringList{"--heatmap", "a.png", "--heatmap-metric", "médiane"}
                                  << "--heatmap-metric: 'médiane' is not capture-rate, "
                                     "median-time or miss-distance";
    // A long value is cut to its first 60 characters followed by "…", and the full length of
    // 100000 is given in brackets.
    QTest::newRow("long value") << QStringList{"-n", QString(100000, 'x')}
                                << "--engagements: '" + QString(60, 'x')
                                           + "…' (100000 characters) is not a whole number from 1 "
                                             "to 1000000000";
    // The length is counted in characters, not UTF-16 units. 61 emoji are 122 units, yet the
    // message says 61 characters and keeps 60 whole emoji, so no surrogate pair is split.
    QTest::newRow("long value of pairs") << QStringList{"-s", QString::fromUtf8("😀").repeated(61)}
                                         << "--seed: '" + QString::fromUtf8("😀").repeated(60)
                                                    + "…' (61 characters) is not a whole number "
                                                      "from 0 to 18446744073709551615";
    // FROM is 70 zeros and a 5, which is 71 characters with value 5. That is greater than TO at
    // 0.1, so the range is reversed, and FROM is echoed cut to 60 characters with its length.
    QTest::newRow("long reversed range") << QStringList{"-t", QString(70, '0') + "5:0.1"}
                                         << "--turn-speeds: range " + QString(60, '0')
                                                    + "… (71 characters):0.1 is reversed (FROM is "
                                                      "greater than TO)";
    QTest::newRow("long step") << QStringList{"-t", "1:2:" + QString(61, '9')}
                               << "--turn-speeds: step '" + QString(60, '9')
                                          + "…' (61 characters) is not a positive multiple of 0.1";
    // ArgumentText::decode keeps bytes that are not UTF-8 as escape code units. The message shows
    // them as \x followed by the original byte.
    QTest::newRow("byte that is not UTF-8") << QStringList{"-c", ArgumentText::decode("1\xff\x80")}
                                            << "--coefficients: '1\\xff\\x80'" + coefficient;
    // "%1" and "%2" are echoed as written. Nothing in building the message replaces them the way
    // QString::arg would.
    QTest::newRow("placeholder in a count") << QStringList{"-n", "%1"}
                                            << "--engagements: '%1' is not a whole number from 1 "
                                               "to 1000000000";
    QTest::newRow("placeholder in a seed") << QStringList{"-s", "%2"}
                                           << "--seed: '%2' is not a whole number from 0 to "
                                              "18446744073709551615";
    // A trailing newline (as from $(cat file)) is no part of a number.
    QTest::newRow("count ending in a newline") << QStringList{"-n", "100\n"}
                                               << "--engagements: '100\\n' is not a whole number "
                                                  "from 1 to 1000000000";
    QTest::newRow("seed ending in a newline") << QStringList{"-s", "7\n"}
                                              << "--seed: '7\\n' is not a whole number from 0 to "
                                                 "18446744073709551615";
    QTest::newRow("coefficient ending in a newline") << QStringList{"-c", "0.5\n"}
                                                     << "--coefficients: '0.5\\n'" + coefficient;
    // A shard is K/N with 0 <= K < N <= 1000000. A trailing newline is refused here just as it is
    // in numbers.
    QTest::newRow("shard ending in a newline")
            << QStringList{"--seed", "1", "--shard", "0/2\n"}
            << "--shard: '0/2\\n' is not K/N with 0 <= K < N <= 1000000";
    // Characters that would reorder or hide the rest of the line in a terminal.
    QTest::newRow("bidi override in a value") << QStringList{"-n", "1\u202e2"}
                                              << "--engagements: '1\\u202e2' is not a whole "
                                                 "number from 1 to 1000000000";
    QTest::newRow("zero-width space in a value") << QStringList{"-s", "1\u200b"}
                                                 << "--seed: '1\\u200b' is not a whole number "
                                                    "from 0 to 18446744073709551615";
    // Unknown options and stray arguments are escaped like values, so a newline in them also stays
    // on one line.
    QTest::newRow("newline in an unknown option") << QStringList{"--spe\ned"}
                                                  << "unknown option '--spe\\ned'";
    QTest::newRow("newline in an argument") << QStringList{"out\n.csv"}
                                            << "unexpected argument 'out\\n.csv'";
    QTest::newRow("metric without heatmap") << QStringList{"--heatmap-metric", "median-time"}
                                            << "--heatmap-metric: needs --heatmap";
    // --envelope runs at a single gain and a single turn speed, so a range for either is refused.
    QTest::newRow("gain range with --envelope") << QStringList{"--envelope", "-c", "0.5:1.0"}
            << "--coefficients: '0.5:1.0' is a range; --envelope runs at one value";
    QTest::newRow("turn range with --envelope") << QStringList{"--envelope", "-t", "1:2"}
            << "--turn-speeds: '1:2' is a range; --envelope runs at one value";
    QTest::newRow("heights without --envelope") << QStringList{"--heights", "100"}
            << "--heights: needs --envelope";
    // Starting heights are whole scene positions from 0 to 880. Values below or above that, or a
    // fractional step, are refused.
    QTest::newRow("height below the scene") << QStringList{"--envelope", "--heights", "-10:100"}
            << "--heights: '-10' is not a whole starting height in the scene (0 to 880 in steps "
               "of 1)";
    QTest::newRow("height beyond the scene") << QStringList{"--envelope", "--heights", "881"}
            << "--heights: '881' is not a whole starting height in the scene (0 to 880 in steps "
               "of 1)";
    QTest::newRow("height not whole") << QStringList{"--envelope", "--heights", "50:100:2.5"}
            << "--heights: step '2.5' is not a positive multiple of 1";
    // Engine names must be lowercase and match exactly; "AVX2" in capitals is refused.
    QTest::newRow("unknown engine") << QStringList{"--engine", "neon"}
                                    << "--engine: 'neon' is not scalar, sse2, avx2 or avx512";
    QTest::newRow("engine in capitals") << QStringList{"--engine", "AVX2"}
                                        << "--engine: 'AVX2' is not scalar, sse2, avx2 or avx512";
    // A row is added only for the instruction sets this CPU lacks, so on a CPU with all three
    // there is none. Scalar is not among the engines checked here.
    for (const Pursuit::Engine engine :
         {Pursuit::Engine::Sse2, Pursuit::Engine::Avx2, Pursuit::Engine::Avx512}) {
        if (Pursuit::engineSupported(engine))
            continue;
        const QString name = QString::fromStdString(Pursuit::engineName(engine));
        // The expected message names the CPU feature as the engine's name in capitals.
        QTest::newRow(qPrintable("engine this CPU lacks: " + name))
                << QStringList{"--engine", name}
                << "--engine: '" + name + "' needs a CPU with " + name.toUpper()
                        + ", which this one lacks";
    }
}

// The envelope runs at the bench's starting gains and over heights 50 to 810
// by 20 unless told otherwise.
void TestSweepOptions::envelope()
{
    // The envelope's defaults are gain position 75 (0.75) and turn position 10 (1.0). Heights run
    // 50 to 810 by 20, which is 39 heights.
    SweepOptionParser parser;
    QCOMPARE(parser.parse(command({"--envelope"})), SweepOptionParser::Result::Run);
    const SweepOptions &options = parser.options();
    QVERIFY(options.envelope);
    QCOMPARE(options.gains.count(), 1);
    QCOMPARE(options.gains.position(0), 75);
    QCOMPARE(options.turnSpeeds.count(), 1);
    QCOMPARE(options.turnSpeeds.position(0), 10);
    QCOMPARE(options.heights.position(0), 50);
    QCOMPARE(options.heights.position(options.heights.count() - 1), 810);
    QCOMPARE(options.heights.step(), 20);

    // The same parser is parsed again, and the new options replace the earlier ones. Heights
    // 0:880:440 give three values: 0, 440 and 880.
    QCOMPARE(parser.parse(command({"--envelope", "-c", "1.60", "-t", "3.0", "--heights", "0:880:440"})),
             SweepOptionParser::Result::Run);
    QCOMPARE(parser.options().gains.position(0), 160);
    QCOMPARE(parser.options().turnSpeeds.position(0), 30);
    QCOMPARE(parser.options().heights.count(), 3);
    QCOMPARE(parser.options().heights.text(2), QStringLiteral("880"));
}

// The law names the gain axis and its defaults; the target keeps its
// defaults unless a parameter is given.
void TestSweepOptions::lawsAndTargets_data()
{
    // "gains" is the axis written as FROM:TO:STEP with as many decimals as the law's slider.
    // Coefficients have two and navigation constants one.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("gainName");
    QTest::addColumn<QString>("gains");
    QTest::addColumn<QString>("target");

    QTest::newRow("defaults") << QStringList{} << "coefficient" << "0.00:2.00:0.10" << "drift";
    // pn runs by default over 0.0 to 8.0 by 0.5. With -g 2:5 and no step, it advances by one
    // slider step, 0.1.
    QTest::newRow("pn's default gains") << QStringList{"--law", "pn"} << "navigation_constant"
                                        << "0.0:8.0:0.5" << "drift";
    QTest::newRow("pn with -g") << QStringList{"--law=pn", "-g", "2:5"} << "navigation_constant"
                                << "2.0:5.0:0.1" << "drift";
    QTest::newRow("lead with -g") << QStringList{"-g", "0.5:1"} << "coefficient"
                                  << "0.50:1.00:0.01" << "drift";
    // Under --envelope, pn's gain becomes one value, written as FROM:TO:STEP with FROM equal to
    // TO.
    QTest::newRow("pn's envelope") << QStringList{"--law", "pn", "--envelope"}
                                   << "navigation_constant" << "3.0:3.0:0.1" << "drift";
    QTest::newRow("target at its defaults") << QStringList{"--target", "weave"} << "coefficient"
                                            << "0.00:2.00:0.10" << "weave";
    // Once a parameter differs from its default, the target name lists every parameter: period=90
    // also brings amplitude=2.
    QTest::newRow("one parameter given") << QStringList{"--target", "weave:period=90"}
                                         << "coefficient" << "0.00:2.00:0.10"
                                         << "weave:amplitude=2,period=90";
    // Parameters given at their default values, even with leading zeros (060 is 60), leave the
    // name bare as "jink".
    QTest::newRow("parameters at their defaults, leading zeros")
            << QStringList{"--target", "jink:interval=060,amplitude=2.0"} << "coefficient"
            << "0.00:2.00:0.10" << "jink";
}

void TestSweepOptions::lawsAndTargets()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, gainName);
    QFETCH(QString, gains);
    QFETCH(QString, target);

    SweepOptionParser parser;
    QCOMPARE(parser.parse(command(arguments)), SweepOptionParser::Result::Run);
    const SweepOptions &options = parser.options();
    QCOMPARE(options.gains.quantity().name, gainName);
    // The gain axis must refer to the very Quantity object that Quantities::gain returns for the
    // law, not just to one with the same name.
    QCOMPARE(&options.gains.quantity(), &Quantities::gain(*options.matchup.law));
    QCOMPARE(options.gains.rangeText(), gains);
    QCOMPARE(QString::fromStdString(options.matchup.targetName()), target);
}

// Every law against every target by default, each law over its own gains;
// -g for a single law; targets by name, or one with parameters per option.
void TestSweepOptions::compare()
{
    // options is a copy, not a reference, so it can be assigned again after the second parse.
    SweepOptionParser parser;
    QCOMPARE(parser.parse(command({"--compare"})), SweepOptionParser::Result::Run);
    SweepOptions options = parser.options();
    QVERIFY(options.compare);
    QCOMPARE(options.engagements, SweepOptions::DefaultCompareEngagements);
    QCOMPARE(options.laws.size(), Pursuit::laws().size());
    QCOMPARE(options.targets.size(), Pursuit::targets().size());
    // There is one gain axis per law, in the same order as options.laws, and each equals that
    // law's default sweep.
    QCOMPARE(options.compareGains.size(), options.laws.size());
    for (std::size_t l = 0; l < options.laws.size(); ++l)
        QCOMPARE(options.compareGains[l].rangeText(),
                 SweepOptions::defaultGains(*options.laws[l]).rangeText());
    QCOMPARE(options.turnSpeeds.rangeText(), SweepOptions::defaultTurnSpeeds().rangeText());

    // Targets keep the order given across options, and a comma list inside one option is split.
    // The expected names are jink, drift, and then the weave with parameters.
    QCOMPARE(parser.parse(command({"--compare", "--law", "pn", "-g", "1:3:1", "--target",
                                   "jink,drift", "--target", "weave:amplitude=3,period=90",
                                   "-n", "7"})),
             SweepOptionParser::Result::Run);
    options = parser.options();
    QCOMPARE(options.laws.size(), std::size_t(1));
    QCOMPARE(options.compareGains.front().rangeText(), QStringLiteral("1.0:3.0:1.0"));
    QCOMPARE(options.engagements, 7);
    QStringList targets;
    for (const TargetSpec::Target &target : options.targets)
        targets.append(QString::fromStdString(
                Matchup{options.laws.front(), target.target, target.params}.targetName()));
    QCOMPARE(targets, QStringList({"jink", "drift", "weave:amplitude=3,period=90"}));
}

// The axes and settings of the grid the options ask for, as "name count"
// and "name value": a sweep's, or the first section's of a comparison.
void TestSweepOptions::gridAxes_data()
{
    // Axes are the grid's dimensions, listed as name and count. Settings are quantities held at
    // one value, listed as name and value.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("axes");
    QTest::addColumn<QString>("settings");

    // An extra parameter axis follows the gain and turn axes. 5:15:5 gives 3 radii.
    QTest::newRow("a parameter after the gains")
            << QStringList{"--axis", "capture_radius=5:15:5"}
            << "coefficient 21, turn_speed 20, capture_radius 3" << "";
    // Parameter axes come in the order given, after the gain and turn axes. lag 0:2:0.5 gives 5
    // values, and a single noise value is still an axis of one.
    QTest::newRow("parameters in the order given")
            << QStringList{"-c", "1", "-t", "2", "--axis", "lag=0:2:0.5", "--axis=noise=1.5"}
            << "coefficient 1, turn_speed 1, lag 5, noise 1" << "";
    // Named this way, the law's gain and turn speed replace the defaults, with no further axis
    // added: 1:2:0.5 and 1:3:1 each give 3.
    QTest::newRow("the gain and the turn speed by name")
            << QStringList{"--law", "pn", "--axis", "navigation_constant=1:2:0.5", "--axis",
                           "turn_speed=1:3:1"}
            << "navigation_constant 3, turn_speed 3" << "";
    QTest::newRow("a parameter fixed by --param")
            << QStringList{"-c", "1", "--param", "noise=1"}
            << "coefficient 1, turn_speed 20, noise 1" << "";
    // In an envelope the two start heights, p_start_y and x_start_y, become axes (100:300:100
    // gives 3 each). The gain and turn speed are settings at the bench's starting values.
    QTest::newRow("an envelope over a parameter")
            << QStringList{"--envelope", "--heights", "100:300:100", "--axis", "lag=0:2:1"}
            << "p_start_y 3, x_start_y 3, lag 3" << "coefficient 0.75, turn_speed 1.0";
    QTest::newRow("a comparison over the turn speed by name")
            << QStringList{"--compare", "--law", "lead", "--over", "turn_speed=1:2:0.5"}
            << "coefficient 21, turn_speed 3" << "";
    // In a comparison the first axis is the law's gain: pn's 0.0:8.0:0.5 gives 17, lead's gives
    // 21. The --over quantity is the second axis, and the turn speed becomes a setting.
    QTest::newRow("a comparison over a parameter at the starting turn speed")
            << QStringList{"--compare", "--law", "pn", "--over", "noise=0:4:2"}
            << "navigation_constant 17, noise 3" << "turn_speed 1.0";
    QTest::newRow("a comparison over a parameter at -t")
            << QStringList{"--compare", "--law", "lead", "-t", "2", "--over", "lag=0:2:1"}
            << "coefficient 21, lag 3" << "turn_speed 2.0";
    // In a comparison, parameters fixed by --axis are settings shown with one decimal, after the
    // turn speed.
    QTest::newRow("a comparison over a parameter with others fixed")
            << QStringList{"--compare", "--law", "lead", "-t", "2", "--over", "noise=0:4:1",
                           "--axis", "filter=3", "--axis", "lag=1.5"}
            << "coefficient 21, noise 5" << "turn_speed 2.0, filter 3.0, lag 1.5";
    QTest::newRow("a comparison over the turn speed with a parameter fixed")
            << QStringList{"--compare", "--law", "pn", "-t", "1:3:1", "--axis",
                           "capture_radius=40"}
            << "navigation_constant 17, turn_speed 3" << "capture_radius 40.0";
}

void TestSweepOptions::gridAxes()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, axes);
    QFETCH(QString, settings);

    SweepOptionParser parser;
    QCOMPARE(parser.parse(command(arguments)), SweepOptionParser::Result::Run);
    const SweepOptions &options = parser.options();
    // A comparison's grid is read from its first section, and a sweep's from sweepGrid().
    const Grid grid = options.compare ? options.comparison(1).section(0).grid()
                                      : options.sweepGrid();
    QStringList axisTexts;
    for (const GridAxis &axis : grid.axes())
        axisTexts.append(axis.quantity().name + ' ' + QString::number(axis.count()));
    QStringList settingTexts;
    for (const GridAxis &setting : grid.settings())
        settingTexts.append(setting.quantity().name + ' ' + setting.text(0));
    QCOMPARE(axisTexts.join(QStringLiteral(", ")), axes);
    QCOMPARE(settingTexts.join(QStringLiteral(", ")), settings);
    // A cell's streams are those of its gain and turn speed (or heights):
    // every level of a parameter draws the same, no other two cells do; and
    // each cell runs at its parameters' values.
    QHash<quint32, QString> drawsOfWord;
    for (int index = 0; index < grid.cellCount(); ++index) {
        const Pursuit::CellJob job = grid.cellJob(index, 1, 1);
        // Cells with fixed start heights (the envelope) key their draws by the two heights. All
        // other cells key them by the gain and turn speed.
        const QString draws = job.fixedStart
                ? QStringLiteral("%1 %2").arg(job.targetStartY).arg(job.interceptorStartY)
                : QStringLiteral("%1 %2").arg(job.params.gain).arg(job.params.turnSpeed);
        // QHash::value with a default returns draws itself the first time a cell word is seen. The
        // check therefore applies only on a repeat, which must bring the same draws.
        QCOMPARE(drawsOfWord.value(job.cell, draws), draws);
        drawsOfWord.insert(job.cell, draws);
        // indices() splits the flat cell index into one index per axis, in the order of axes().
        const std::vector<int> at = grid.indices(index);
        // Only parameter axes are checked here, against the value that reaches job.engagement.
        // Gain and turn axes are covered by the draws key.
        for (std::size_t a = 0; a < at.size(); ++a) {
            const GridAxis &axis = grid.axes()[a];
            if (axis.quantity().isParameter())
                QCOMPARE(job.engagement[axis.quantity().core->parameter], axis.value(at[a]));
        }
        for (const GridAxis &setting : grid.settings()) {
            if (setting.quantity().isParameter())
                QCOMPARE(job.engagement[setting.quantity().core->parameter], setting.value(0));
        }
    }
    const QList<QString> draws = drawsOfWord.values();
    // If the number of distinct draw keys equals the number of distinct cell words, no two words
    // share draws. Together with the check at 834, words and keys match one to one.
    QCOMPARE(QSet<QString>(draws.begin(), draws.end()).size(), drawsOfWord.size());
    // The option's cell count is the grid's count times laws × targets for a comparison, or the
    // grid's count alone for a sweep.
    QCOMPARE(qint64(grid.cellCount()) * (options.compare ? qint64(options.laws.size())
                                                               * qint64(options.targets.size())
                                                         : 1),
             options.cellCount());
}

// --param NAME=RANGE|VALUE is --axis by its new name: the same grid, the
// same CSV (or part file) byte for byte, with the two spellings mixed in any
// order; a single value is an axis of one, the parameter fixed for every cell.
void TestSweepOptions::paramIsAxis_data()
{
    QTest::addColumn<QStringList>("param");
    QTest::addColumn<QStringList>("axis");
    QTest::addColumn<QString>("axes");

    // This small grid has 3 coefficients (0.5:0.7:0.1) and 11 turn speeds (1:2 by 0.1). A fixed
    // seed lets the two runs' outputs be compared byte for byte.
    const QStringList small{"-c", "0.5:0.7:0.1", "-t", "1:2", "-n", "20", "--seed", "5"};
    QTest::newRow("a range makes an axis")
            << small + QStringList{"--param", "noise=0:2:1"}
            << small + QStringList{"--axis", "noise=0:2:1"}
            << "coefficient 3, turn_speed 11, noise 3";
    QTest::newRow("a value fixes it")
            << small + QStringList{"--param", "noise=1"} << small + QStringList{"--axis", "noise=1"}
            << "coefficient 3, turn_speed 11, noise 1";
    QTest::newRow("both spellings, in the order given")
            << small + QStringList{"--param=lag=0:1:1", "--axis", "capture_radius=5:15:5",
                                   "--param", "noise=1"}
            << small + QStringList{"--axis", "lag=0:1:1", "--axis", "capture_radius=5:15:5",
                                   "--axis=noise=1"}
            << "coefficient 3, turn_speed 11, lag 2, capture_radius 3, noise 1";
    QTest::newRow("the gain by name")
            << QStringList{"-t", "2", "-n", "20", "--seed", "5", "--param", "coefficient=0.5:0.7:0.1"}
            << QStringList{"-t", "2", "-n", "20", "--seed", "5", "--axis", "coefficient=0.5:0.7:0.1"}
            << "coefficient 3, turn_speed 1";
    QTest::newRow("an envelope")
            << QStringList{"--envelope", "--heights", "100:300:100", "-n", "20", "--seed", "5",
                           "--param", "lag=0:2:1"}
            << QStringList{"--envelope", "--heights", "100:300:100", "-n", "20", "--seed", "5",
                           "--axis", "lag=0:2:1"}
            << "p_start_y 3, x_start_y 3, lag 3";
    QTest::newRow("a shard's part file")
            << small + QStringList{"--shard", "1/2", "--param", "noise=0:2:1"}
            << small + QStringList{"--shard", "1/2", "--axis", "noise=0:2:1"}
            << "coefficient 3, turn_speed 11, noise 3";
    const QStringList compare{"--compare", "--law", "lead,pn", "--target", "drift", "-n", "20",
                              "--seed", "5", "--over", "noise=0:2:1"};
    // The expected axes are those of the comparison's first section: the lead law's 21 gains and 3
    // noise levels. filter=3 is only a setting.
    QTest::newRow("a value beside --compare")
            << compare + QStringList{"--param", "filter=3"}
            << compare + QStringList{"--axis", "filter=3"} << "coefficient 21, noise 3";
}

void TestSweepOptions::paramIsAxis()
{
    QFETCH(QStringList, param);
    QFETCH(QStringList, axis);
    QFETCH(QString, axes);

    // Each spelling writes its output to its own file in a temporary directory that is removed
    // when the test ends.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray outputs[2];
    for (int spelling = 0; spelling < 2; ++spelling) {
        const QStringList &arguments = spelling == 0 ? param : axis;
        SweepOptionParser parser;
        QCOMPARE(parser.parse(command(arguments)), SweepOptionParser::Result::Run);
        const SweepOptions &options = parser.options();
        const Grid grid = options.compare ? options.comparison(1).section(0).grid()
                                          : options.sweepGrid();
        QStringList axisTexts;
        for (const GridAxis &each : grid.axes())
            axisTexts.append(each.quantity().name + ' ' + QString::number(each.count()));
        QCOMPARE(axisTexts.join(QStringLiteral(", ")), axes);

        const QString path = dir.filePath(QString::number(spelling));
        SweepCommand sweep;
        // The sweep itself is run on one thread (-j 1) into the file, and it must exit with 0
        // before its bytes are read.
        QCOMPARE(sweep.run(command(arguments + QStringList{"-j", "1", "-o", path})), 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        outputs[spelling] = file.readAll();
    }
    // This check keeps the equality below from passing on two empty outputs.
    QVERIFY(!outputs[0].isEmpty());
    QCOMPARE(outputs[0], outputs[1]);
}

// Every engine this CPU has can be chosen; the default is the widest.
void TestSweepOptions::engines()
{
    // The default engine must be bestEngine(). Each engine the CPU supports must then parse by its
    // own name, reusing one parser.
    SweepOptionParser parser;
    QCOMPARE(parser.parse(command({})), SweepOptionParser::Result::Run);
    QCOMPARE(parser.options().engine, Pursuit::bestEngine());
    for (const Pursuit::Engine engine :
         {Pursuit::Engine::Scalar, Pursuit::Engine::Sse2, Pursuit::Engine::Avx2,
          Pursuit::Engine::Avx512}) {
        if (!Pursuit::engineSupported(engine))
            continue;
        QCOMPARE(parser.parse(command({"--engine", QString::fromStdString(Pursuit::engineName(engine))})),
                 SweepOptionParser::Result::Run);
        QCOMPARE(parser.options().engine, engine);
    }
}

void TestSweepOptions::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    SweepOptionParser parser;
    QCOMPARE(parser.parse(command(arguments)), SweepOptionParser::Result::Error);
    QCOMPARE(parser.errorMessage(), error);
}

void TestSweepOptions::help()
{
    SweepOptionParser parser;
    // --help wins over the other options, even after a valid -n 5, and parse returns Help.
    QCOMPARE(parser.parse(command({"-n", "5", "--help"})), SweepOptionParser::Result::Help);
    const QString help = parser.helpText();
    for (const char *option : {"--coefficients", "--turn-speeds", "--engagements", "--seed",
                               "--threads", "--output", "--heatmap", "--heatmap-metric",
                               "--engine", "--envelope", "--heights", "--param"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
    // --axis, --param's former name, works but is no longer offered.
    QVERIFY(!help.contains(QStringLiteral("--axis <")));
    // These phrases show the help also documents the output's fields, not just the options.
    QVERIFY(help.contains(QStringLiteral("the six time fields are empty")));
    QVERIFY(help.contains(QStringLiteral("first_escape")));
    QVERIFY(help.contains(QStringLiteral("nearest rank")));
}

// A law registered without a default sweep is swept over its whole slider
// in at most 21 values by a round step.
void TestSweepOptions::derivedDefaultGains()
{
    // law is a copy of each registry entry, so clearing sweepGains here leaves the registry
    // unchanged.
    for (Pursuit::LawInfo law : Pursuit::laws()) {
        law.sweepGains = {};
        const GridAxis gains = SweepOptions::defaultGains(law);
        QCOMPARE(gains.first(), law.gainScale.minimum);
        QVERIFY2(gains.count() <= 21, law.name);
        // The last value plus one step passes the slider's maximum, so no further value would fit
        // on the slider.
        QVERIFY2(gains.last() + gains.step() > law.gainScale.maximum, law.name);
        // The step, in slider positions, is stripped of its trailing zeros and must then be 1, 2
        // or 5. A step of 50 reduces to 5 and a step of 20 to 2.
        int mantissa = gains.step();
        while (mantissa % 10 == 0)
            mantissa /= 10;
        QVERIFY2(mantissa == 1 || mantissa == 2 || mantissa == 5, law.name);
    }
}

// The help's tables: an entry for every law, with its gain's name, values,
// default sweep and starting value, and for every target with each of its
// parameters; none wider than the help.
void TestSweepOptions::helpTables()
{
    SweepOptionParser parser;
    QCOMPARE(parser.parse(command({"--help"})), SweepOptionParser::Result::Help);
    const QString help = parser.helpText();
    // The law table runs from its heading up to the target heading. The target table ends at the
    // first blank line after that.
    const qsizetype lawsAt = help.indexOf(QStringLiteral("\nLaws (--law NAME)"));
    const qsizetype targetsAt = help.indexOf(QStringLiteral("\nTarget motions (--target"));
    QVERIFY(lawsAt >= 0 && targetsAt > lawsAt);
    const qsizetype end = help.indexOf(QStringLiteral("\n\n"), targetsAt + 1);
    QVERIFY(end > targetsAt);
    // simplified() collapses the alignment spaces and line breaks, so an entry such as "name
    // title" can be found as one phrase.
    const QString lawTable = help.mid(lawsAt, targetsAt - lawsAt).simplified();
    const QString targetTable = help.mid(targetsAt, end - targetsAt).simplified();
    for (const QString &line : help.mid(lawsAt, end - lawsAt).split(QLatin1Char('\n')))
        QVERIFY2(line.size() <= 79, qPrintable(line));

    for (const Pursuit::LawInfo &law : Pursuit::laws()) {
        const QString entry = QStringLiteral("%1 %2").arg(QLatin1String(law.name),
                                                          QString::fromUtf8(law.title));
        QVERIFY2(lawTable.contains(entry), qPrintable(entry));
        const GridAxis sweep = SweepOptions::defaultGains(law);
        for (const QString &fact : {QString::fromUtf8(law.gainName), sweep.rangeText(),
                                    SweepOptions::startGain(law).text(0)})
            QVERIFY2(lawTable.contains(fact), qPrintable(entry + QStringLiteral(": ") + fact));
    }
    for (const Pursuit::TargetInfo &target : Pursuit::targets()) {
        const QString entry = QStringLiteral("%1 %2").arg(QLatin1String(target.name),
                                                          QString::fromUtf8(target.title));
        QVERIFY2(targetTable.contains(entry), qPrintable(entry));
        for (int i = 0; i < target.parameterCount; ++i) {
            // In the target table each parameter name is followed by a comma; the comma keeps one
            // name from matching inside another.
            const QString parameter = QLatin1String(target.parameters[i].name) + QLatin1Char(',');
            QVERIFY2(targetTable.contains(parameter), qPrintable(entry + QLatin1Char(' ') + parameter));
        }
    }
}

// An axis exists only with a positive step, its ends in order and on the slider.
void TestSweepOptions::axisCreation_data()
{
    // The axis is made on the turn-speed quantity, whose slider runs from position 1 to 100.
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("count"); // 0: refused

    QTest::newRow("whole slider") << 1 << 100 << 1 << 100;
    QTest::newRow("single position") << 37 << 37 << 1 << 1;
    // Positions run 5, 15, ..., 95: ten values. 105 would pass 100, so the last value is not on
    // 100.
    QTest::newRow("last not on a step") << 5 << 100 << 10 << 10;
    QTest::newRow("step wider than range") << 30 << 40 << 500 << 1;
    QTest::newRow("step 0") << 10 << 20 << 0 << 0;
    QTest::newRow("negative step") << 10 << 20 << -1 << 0;
    QTest::newRow("reversed") << 20 << 10 << 1 << 0;
    // Position 0 is below the turn slider's first position, 1, and 101 is above its last, 100.
    QTest::newRow("below the slider") << 0 << 10 << 1 << 0;
    QTest::newRow("above the slider") << 10 << 101 << 1 << 0;
}

void TestSweepOptions::axisCreation()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, step);
    QFETCH(int, count);

    // GridAxis::create returns no axis at all, rather than an empty one, for any row with count 0.
    const std::optional<GridAxis> axis = GridAxis::create(Quantities::turnSpeed(), first, last, step);
    QCOMPARE(axis.has_value(), count > 0);
    if (!axis)
        return;
    QCOMPARE(axis->count(), count);
    QCOMPARE(axis->position(0), first);
    QVERIFY(axis->position(count - 1) <= last);
    // The last position lies within last, and one more step would pass it. These are the same two
    // bounds as in derivedDefaultGains.
    QVERIFY(axis->position(count - 1) + step > last);
}

// Arguments become text and go back to the very bytes they came from; bytes
// that are not UTF-8 stand in the text as U+DC80..U+DCFF, one each.
void TestSweepOptions::argumentBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // A byte b that is not part of valid UTF-8 becomes the single code unit U+DC00 + b. Byte 0xff,
    // for example, becomes U+DCFF.
    const auto escape = [](uchar byte) { return QString(QChar(0xdc00 + byte)); };
    QTest::newRow("ASCII") << QByteArray("grid.csv") << QStringLiteral("grid.csv");
    QTest::newRow("UTF-8") << QByteArray("r\xc3\xa9sultat-\xf0\x9f\x98\x80.csv")
                           << QString::fromUtf8("résultat-😀.csv");
    QTest::newRow("byte 0xff") << QByteArray("x\xffy") << "x" + escape(0xff) + "y";
    QTest::newRow("truncated sequence") << QByteArray("\xe2\x82") << escape(0xe2) + escape(0x82);
    QTest::newRow("lone continuation") << QByteArray("a\x80") << "a" + escape(0x80);
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << escape(0xc0) + escape(0xaf);
    QTest::newRow("encoded surrogate")
            << QByteArray("\xed\xb3\xbf") << escape(0xed) + escape(0xb3) + escape(0xbf);
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80")
                                     << escape(0xf4) + escape(0x90) + escape(0x80) + escape(0x80);
    // A leading byte order mark is kept as U+FEFF, not dropped. A valid U+FFFD stays itself and is
    // not taken for an escaped byte.
    QTest::newRow("leading byte order mark") << QByteArray("\xef\xbb\xbf" "a")
                                             << QString(QChar(0xfeff)) + "a";
    QTest::newRow("replacement character") << QByteArray("\xef\xbf\xbd")
                                           << QString(QChar(0xfffd));
    // U+10080's low surrogate is U+DC80: a pair, not an escaped byte.
    QTest::newRow("pair ending like an escape") << QByteArray("\xf0\x90\x82\x80")
                                                << QString::fromUcs4(U"\U00010080", 1);
}

void TestSweepOptions::argumentBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    // The check runs both ways: decode gives the expected text, and encode gives back exactly the
    // original bytes.
    QCOMPARE(ArgumentText::decode(bytes), text);
    QCOMPARE(ArgumentText::encode(text), bytes);
}

// QTEST_MAIN defines main(), which runs every slot declared in the class in order. That includes
// the two defined below it.
QTEST_MAIN(TestSweepOptions)
// A NUL inside a line of --merge-list's file names no path: "a.part\0b"
// must not be read as a.part.
void TestSweepOptions::mergeListWithNulRefused()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("parts"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The explicit length of 16 writes the bytes after the NUL as well: 7 for "a.part\n", then
    // "b.part", the NUL, "c" and the newline. The NUL is in the second line.
    file.write(QByteArray("a.part\nb.part\0c\n", 16));
    file.close();
    // readList returns a Checked list. It converts to false when reading fails and carries the
    // problem text.
    const Tool::Checked<QStringList> list = PartFile::readList(path.toLocal8Bit());
    QVERIFY(!list);
    QCOMPARE(QString::fromStdString(list.problem()), QStringLiteral("has a NUL byte in line 2, which no path holds"));
}

// Every column the CSVs write beside the law's own (its gain, its rates) and
// every engagement parameter is a reserved name, which no plugin's gain,
// rate or parameter may take (pursuit/reservednames.h).
void TestSweepOptions::csvColumnsReserved()
{
    // The QByteArray is passed as a string_view with its explicit size, so the name's length comes
    // from the array itself.
    const auto reserved = [](const QByteArray &name) {
        return Pursuit::ReservedNames::contains(std::string_view(name.constData(),
                                                                 std::size_t(name.size())));
    };
    for (const Pursuit::EngagementParameterInfo &info : Pursuit::engagementParameters())
        QVERIFY2(reserved(info.name), info.name);
    SweepOptionParser parser;
    // Here the program name is written out instead of using command(). On failure, QVERIFY2 prints
    // the parser's error.
    QVERIFY2(parser.parse({"interception-sweep", "--axis", "noise=0:1:1"})
                     == SweepOptionParser::Result::Run,
             qPrintable(parser.errorMessage()));
    // The header is trimmed of its line end and split at commas. The first column must be the lead
    // law's gain, which is not reserved (see below), so only the later columns are checked.
    const QByteArrayList columns = CsvWriter::header(parser.options().sweepGrid()).trimmed().split(',');
    QCOMPARE(columns.first(), QByteArray("coefficient"));
    for (const QByteArray &column : columns.mid(1))
        QVERIFY2(reserved(column), column.constData());
    // The envelope's start-height columns and the turn speed are reserved names as well, even
    // though this grid has none of them.
    QVERIFY(reserved("p_start_y") && reserved("x_start_y") && reserved("turn_speed"));
    QVERIFY(Pursuit::ReservedNames::containsAsKey("turn_speed"));
    QVERIFY(Pursuit::ReservedNames::containsAsKey("height"));
    // The laws' own gain and rate names stay free, because each law writes its own columns.
    QVERIFY(!reserved("coefficient") && !reserved("navigation_constant") && !reserved("los_rate"));
}

#include "tst_sweepoptions.moc"

