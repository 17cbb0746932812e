// The interception-trace program as a user runs it, beside interception-sweep:
// the engagement it replays ends as the sweep recorded it, on the same tick;
// bad input gives one line and exit 2 before anything is written; outputs
// are written whole, or the program says why with exit 1.

#include "programrun.h"
#include "registrynames.h"

#include "pursuit/engagementparams.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

using Run = ProgramRun;

// A thin wrapper over ProgramRun::start whose defaults let a caller give only the program and its
// arguments; the empty working directory and standard-output file are passed on unchanged.
Run start(const QString &program, const QStringList &arguments,
          const QString &workingDirectory = QString(), const QString &standardOutputFile = QString())
{
    return ProgramRun::start(program, arguments, workingDirectory, standardOutputFile);
}

// Runs the executable whose path the build supplies as TRACE_EXECUTABLE. Only outputIncomplete
// passes a standardOutputFile, to send the program's standard output to /dev/full.
Run trace(const QStringList &arguments, const QString &workingDirectory = QString(),
          const QString &standardOutputFile = QString())
{
    return start(QStringLiteral(TRACE_EXECUTABLE), arguments, workingDirectory,
                 standardOutputFile);
}

// The fields of one cell's row of a sweep's CSV by column name; `cell` is the
// row's first two fields, e.g. "0.75,1.0" or "700,120".
QHash<QByteArray, QByteArray> sweepCell(const QStringList &arguments, const QByteArray &cell)
{
    // The sweep runs to completion here; its first line is taken as the header, and each later
    // field is keyed by the header name in the same position.
    const Run run = start(QStringLiteral(SWEEP_EXECUTABLE), arguments);
    const QByteArrayList lines = run.out.split('\n');
    const QByteArrayList names = lines.first().split(',');
    QHash<QByteArray, QByteArray> fields;
    for (const QByteArray &line : lines) {
        // Matching on `cell` plus a comma keeps "0.75,1.0" from also taking a row that begins
        // "0.75,1.05". If several rows match, QHash::insert lets the later row's values replace
        // the earlier ones. If none match, the hash stays empty and value() yields an empty array,
        // which agreesWithSweep checks before using first_escape.
        if (!line.startsWith(cell + ','))
            continue;
        const QByteArrayList values = line.split(',');
        // Bounding by both sizes means a row shorter or longer than the header fills only the
        // columns the two share.
        for (int i = 0; i < names.size() && i < values.size(); ++i)
            fields.insert(names.at(i), values.at(i));
    }
    return fields;
}

// A trace's CSV rows, split into fields, header left out.
QList<QByteArrayList> rows(const QByteArray &csv)
{
    // Index 0, the header, is skipped. Empty lines are dropped, including the empty piece that
    // split() leaves after the trailing newline.
    QList<QByteArrayList> rows;
    const QByteArrayList lines = csv.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!lines.at(i).isEmpty())
            rows.append(lines.at(i).split(','));
    }
    return rows;
}

// The closest distance in the ticks before the last, an escape's wrap.
double missDistance(const QList<QByteArrayList> &rows)
{
    // Field 8 is distance in both headers checked by effortAgreesWithSweep, since turn and
    // at_limit come after it. The last row is left out because its distance belongs to the wrap
    // tick. With fewer than two rows the result stays infinite.
    double closest = qInf();
    for (qsizetype i = 0; i + 1 < rows.size(); ++i)
        closest = qMin(closest, rows.at(i).at(8).toDouble());
    return closest;
}

// A file that cannot be opened reads as empty, so two missing files would compare equal;
// defaultsGiven checks that one CSV is not empty for that reason.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each slot starts interception-trace, and some also start interception-sweep, as separate
// processes and checks only their exit codes, standard output, standard error and written files.
class TestTraceCommand : public QObject
{
    Q_OBJECT

private slots:
    // Each slot with a _data companion runs once per row that the companion adds, with the row's
    // columns read through QFETCH.
    void agreesWithSweep_data();
    void agreesWithSweep();
    void effortAgreesWithSweep_data();
    void effortAgreesWithSweep();
    void badInput_data();
    void badInput();
    void throwingLawReported();
    void help();
    void pictureFiles_data();
    void pictureFiles();
    void defaultsGiven();
    void outputIncomplete_data();
    void outputIncomplete();
    void version();
};

void TestTraceCommand::agreesWithSweep_data()
{
    QTest::addColumn<QStringList>("sweepArguments");
    QTest::addColumn<QByteArray>("cell"); // the row of the sweep's CSV
    QTest::addColumn<QStringList>("traceArguments");
    QTest::addColumn<QString>("seed");

    // Empty trace arguments must land on the cell the sweep names with -c 0.75 -t 1.0, so this row
    // also pins the trace's default coefficient and turn speed.
    QTest::newRow("0.75, 1.0") << QStringList{"-c", "0.75", "-t", "1.0"} << "0.75,1.0"_ba
                               << QStringList{} << "42";
    // The largest 64-bit seed must be accepted and give the same engagements in both programs.
    QTest::newRow("0.75, 1.0, 64-bit seed") << QStringList{"-c", "0.75", "-t", "1.0"}
                                            << "0.75,1.0"_ba << QStringList{}
                                            << "18446744073709551615";
    // The trace writes "0" and "2" where the sweep's cell reads "0.00,2.0"; the values, not their
    // spelling, must select the same engagement.
    QTest::newRow("0.00, 2.0") << QStringList{"-c", "0.00", "-t", "2.0"} << "0.00,2.0"_ba
                               << QStringList{"-c", "0", "-t", "2"} << "5";
    QTest::newRow("1.50, 0.5") << QStringList{"-c", "1.50", "-t", "0.5"} << "1.50,0.5"_ba
                               << QStringList{"-c", "1.5", "-t", "0.5"} << "2026";
    // P's height outer, X's inner: the two cells differ, so a swap shows.
    QTest::newRow("envelope 700,120") << QStringList{"--envelope", "--heights", "120:700:580"}
                                      << "700,120"_ba << QStringList{"--start", "700,120"}
                                      << "3";
    QTest::newRow("envelope 120,700") << QStringList{"--envelope", "--heights", "120:700:580"}
                                      << "120,700"_ba << QStringList{"--start", "120,700"}
                                      << "3";
    // The gains are spelled "1.2"/"3" for the sweep and "1.20"/"3.0" for the trace, as another
    // check that spelling does not matter.
    QTest::newRow("envelope at other gains")
            << QStringList{"--envelope", "-c", "1.2", "-t", "3", "--heights", "120:700:580"}
            << "700,120"_ba << QStringList{"--start", "700,120", "-c", "1.20", "-t", "3.0"}
            << "42";
    // A sweep's single levels of engagement parameters are the trace's --param.
    QTest::newRow("noise and delay")
            << QStringList{"-c", "0.75", "-t", "1.0", "--axis", "noise=2", "--axis", "delay=3"}
            << "0.75,1.0"_ba << QStringList{"--param", "delay=3", "--param", "noise=2.00"}
            << "42";
    // Under pn the cell's first field is the gain given with -g, so the row is "3.0,2.0" and not a
    // coefficient.
    QTest::newRow("pn with a lag") << QStringList{"--law", "pn", "-g", "3", "-t", "2", "--axis",
                                                  "lag=2", "--axis", "bias=5"}
                                   << "3.0,2.0"_ba
                                   << QStringList{"--law", "pn", "-g", "3", "-t", "2", "--param",
                                                  "lag=2", "--param", "bias=5"}
                                   << "5";
    QTest::newRow("envelope, P's speed and the capture radius")
            << QStringList{"--envelope", "--heights", "120:700:580", "--axis",
                           "capture_radius=20", "--axis", "target_speed=3"}
            << "700,120"_ba
            << QStringList{"--start", "700,120", "--param", "target_speed=3", "--param",
                           "capture_radius=20"}
            << "3";
}

// The sweep's first escape escapes in the trace (and the engagement before it
// is captured), and a one-engagement sweep, which runs engagement 0, records
// the trace's capture tick or its miss distance.
void TestTraceCommand::agreesWithSweep()
{
    QFETCH(QStringList, sweepArguments);
    QFETCH(QByteArray, cell);
    QFETCH(QStringList, traceArguments);
    QFETCH(QString, seed);

    // The same seed goes to both programs; without it the trace stops with exit 2 (see "seed
    // missing").
    const QStringList seeded{"--seed", seed};
    // Two hundred engagements give the cell a chance to record an escape; first_escape is the
    // index of the first one, which --engagement then selects in the trace.
    const QByteArray firstEscape =
            sweepCell(sweepArguments + seeded + QStringList{"-n", "200"}, cell)
                    .value("first_escape");
    QVERIFY2(!firstEscape.isEmpty(), "the cell needs an escape in 200 engagements");
    const Run escaped = trace(traceArguments + seeded
                              + QStringList{"--engagement", QString::fromLatin1(firstEscape)});
    QCOMPARE(escaped.exitCode, 0);
    // The last field of the last row is the event column, which ends the trace with "escaped" or
    // "captured".
    QCOMPARE(rows(escaped.out).last().last(), "escaped"_ba);
    // Standard error carries exactly one summary line.
    QVERIFY2(escaped.err.startsWith("escaped after ") && escaped.err.count('\n') == 1,
             escaped.err.constData());
    // Engagement 0 has no predecessor. For any later first escape, every earlier engagement was
    // captured, so the one just before it is checked.
    if (firstEscape != "0") {
        const Run before = trace(traceArguments + seeded
                                 + QStringList{"--engagement",
                                               QString::number(firstEscape.toInt() - 1)});
        QCOMPARE(rows(before.out).last().last(), "captured"_ba);
    }

    // A one-engagement sweep runs engagement 0, which is also what the trace replays when
    // --engagement is left out.
    const QHash<QByteArray, QByteArray> one =
            sweepCell(sweepArguments + seeded + QStringList{"-n", "1"}, cell);
    const Run first = trace(traceArguments + seeded);
    QCOMPARE(first.exitCode, 0);
    const QList<QByteArrayList> ticks = rows(first.out);
    if (ticks.last().last() == "captured") {
        QCOMPARE(one.value("captured"), "1"_ba);
        // The median of one tick count is that count with two decimals: a capture at tick 312 must
        // read "312.00".
        QCOMPARE(one.value("median_ticks"), ticks.last().first() + ".00");
        QVERIFY2(first.err.startsWith("captured at tick " + ticks.last().first() + " ("),
                 first.err.constData());
    } else {
        QCOMPARE(one.value("captured"), "0"_ba);
        // Three decimals, matching the sweep's column: a closest distance of 12.3456 becomes
        // "12.346" and must appear in both the sweep's miss_median and the trace's summary line.
        const QByteArray miss = QByteArray::number(missDistance(ticks), 'f', 3);
        QCOMPARE(one.value("miss_median"), miss);
        QVERIFY2(first.err.contains("; closest approach " + miss + " at tick "),
                 first.err.constData());
    }
}

void TestTraceCommand::effortAgreesWithSweep_data()
{
    QTest::addColumn<QStringList>("sweepArguments");
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QStringList>("traceArguments");

    QTest::newRow("0.75, 1.0") << QStringList{"-c", "0.75", "-t", "1.0"} << "0.75,1.0"_ba
                               << QStringList{};
    // Moving X's start and turning its heading tests that engagement parameters reach the effort
    // figures in the same way in both programs.
    QTest::newRow("pn, the start turned and moved")
            << QStringList{"--law", "pn", "-g", "3", "-t", "2", "--axis", "heading_error=-120",
                           "--axis", "x_start_x=900"}
            << "3.0,2.0"_ba
            << QStringList{"--law", "pn", "-g", "3", "-t", "2", "--param", "heading_error=-120",
                           "--param", "x_start_x=900"};
}

// A one-engagement sweep's effort figures are the trace's turns: the sum of
// their sizes, and the mean of at_limit; the columns come before event.
void TestTraceCommand::effortAgreesWithSweep()
{
    QFETCH(QStringList, sweepArguments);
    QFETCH(QByteArray, cell);
    QFETCH(QStringList, traceArguments);

    // The seed is fixed here, and --figures effort adds the turn and at_limit columns to the trace
    // and the effort columns to the sweep.
    const QStringList options{"--seed", "42", "--figures", "effort"};
    const QHash<QByteArray, QByteArray> one =
            sweepCell(sweepArguments + options + QStringList{"-n", "1"}, cell);
    const Run traced = trace(traceArguments + options);
    QCOMPARE(traced.exitCode, 0);
    // The two new columns sit between distance and event, so distance stays field 8 and event
    // stays last.
    QVERIFY(traced.out.startsWith("tick,") && traced.out.contains(",distance,turn,at_limit,event\n"));
    double effort = 0;
    int atLimit = 0;
    const QList<QByteArrayList> ticks = rows(traced.out);
    for (const QByteArrayList &row : ticks) {
        // Field 9 is the turn; effort is the sum of its absolute values, so turns either way add
        // up.
        effort += std::fabs(row.at(9).toDouble());
        QVERIFY(row.at(10) == "0" || row.at(10) == "1");
        atLimit += row.at(10).toInt();
    }
    // With one engagement the mean and median of effort are the same number, formatted with three
    // decimals.
    QCOMPARE(one.value("effort_mean"), QByteArray::number(effort, 'f', 3));
    QCOMPARE(one.value("effort_median"), one.value("effort_mean"));
    // The share is ticks at the limit over all ticks, with four decimals: for example, 30 of 400
    // ticks gives "0.0750".
    QCOMPARE(one.value("at_limit_share"),
             QByteArray::number(double(atLimit) / double(ticks.size()), 'f', 4));

    // Without the option the columns are not there.
    const Run plain = trace(traceArguments + QStringList{"--seed", "42"});
    // The plain header is matched exactly, so no effort column can slip in without the option.
    QVERIFY(plain.out.startsWith("tick,p_x,p_y,x_x,x_y,heading,aim_x,aim_y,distance,event\n"));
}

void TestTraceCommand::badInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("named");

    // Most rows include a seed so that the error reported is about the option under test and not
    // about a missing seed.
    const QStringList seed{"--seed", "1"};
    QTest::newRow("coefficient range") << seed + QStringList{"-c", "0.50:0.70"}
                                       << "--coefficient: '0.50:0.70' is a range"_ba;
    QTest::newRow("turn speed range") << seed + QStringList{"-t", "1:2"}
                                      << "--turn-speed: '1:2' is a range"_ba;
    QTest::newRow("coefficient off the slider") << seed + QStringList{"-c", "2.5"}
                                                << "--coefficient: '2.5' is not"_ba;
    // Starting heights must be whole numbers; the message quotes only the offending field.
    QTest::newRow("height not whole") << seed + QStringList{"--start", "10.5,20"}
                                      << "--start: '10.5' is not a whole starting height"_ba;
    // Heights at -1 and at 900 fall outside the accepted range on either side.
    QTest::newRow("height below the scene") << seed + QStringList{"--start", "20,-1"}
                                            << "--start: '-1' is not"_ba;
    QTest::newRow("height beyond the scene") << seed + QStringList{"--start", "900,1"}
                                             << "--start: '900' is not"_ba;
    // --start needs exactly two comma-separated fields; a colon, as in a sweep's range, is not a
    // separator here.
    QTest::newRow("one height") << seed + QStringList{"--start", "1"}
                                << "--start: '1' is not P,X"_ba;
    QTest::newRow("three heights") << seed + QStringList{"--start", "1,2,3"}
                                   << "--start: '1,2,3' is not P,X"_ba;
    QTest::newRow("heights with a colon") << seed + QStringList{"--start", "100:200"}
                                          << "--start: '100:200' is not P,X"_ba;
    // An empty second field is quoted as ''.
    QTest::newRow("empty height") << seed + QStringList{"--start", "100,"}
                                  << "--start: '' is not"_ba;
    QTest::newRow("a comparison's second set of an envelope")
            << seed + QStringList{"--estimate", "--start", "100,200"}
            << "--estimate: has no place beside --start"_ba;
    // A trailing newline is rejected, and the message shows it escaped as a backslash and an n,
    // which keeps the error on one line.
    QTest::newRow("engagement ending in a newline") << seed + QStringList{"--engagement", "3\n"}
                                                    << "--engagement: '3\\n' is not"_ba;
    QTest::newRow("seed ending in a newline") << QStringList{"--seed", "1\n"}
                                              << "--seed: '1\\n' is not"_ba;
    QTest::newRow("negative engagement") << seed + QStringList{"--engagement", "-1"}
                                         << "--engagement: '-1' is not"_ba;
    // The message gives the accepted range, 0 to 999999999, so one past the top is refused even
    // though it fits in 64 bits.
    QTest::newRow("engagement beyond the sweep's")
            << seed + QStringList{"--engagement", "1000000000"}
            << "--engagement: '1000000000' is not a whole number from 0 to 999999999"_ba;
    // One past the largest 64-bit value must be refused and not wrap around.
    QTest::newRow("engagement beyond 64 bits")
            << seed + QStringList{"--engagement", "18446744073709551616"}
            << "--engagement: '18446744073709551616' is not"_ba;
    QTest::newRow("seed missing") << QStringList{"-c", "0.75"} << "--seed: missing"_ba;
    QTest::newRow("figures unknown") << seed + QStringList{"--figures", "effort,speed"}
                                     << "--figures: 'speed' is not a set of figures (effort)"_ba;
    QTest::newRow("negative seed") << QStringList{"--seed", "-1"} << "--seed: '-1' is not"_ba;
    QTest::newRow("picture suffix unknown") << seed + QStringList{"--picture", "trace.jpg"}
                                            << "--picture: 'trace.jpg' ends neither"_ba;
    QTest::newRow("picture without suffix") << seed + QStringList{"--picture", "png"}
                                            << "--picture: 'png' ends neither"_ba;
    // "-" is refused for the picture because it would mean standard output.
    QTest::newRow("picture to standard output") << seed + QStringList{"--picture", "-"}
                                                << "--picture: '-' would be standard output"_ba;
    // "./t.svg" and "t.svg" name the same file, so the clash is found by path and not by comparing
    // the strings.
    QTest::newRow("picture where the CSV goes")
            << seed + QStringList{"-o", "t.svg", "--picture", "./t.svg"}
            << "--picture: './t.svg' is where the CSV goes too"_ba;
    // No folder named "missing" exists in the fresh temporary directory. The check happens before
    // the CSV is written, which badInput confirms by finding the directory empty.
    QTest::newRow("picture in a missing folder")
            << seed + QStringList{"-o", "t.csv", "--picture", "missing/t.png"}
            << "--picture: cannot write 'missing/t.png'"_ba;
    QTest::newRow("CSV in a missing folder") << seed + QStringList{"-o", "missing/t.csv"}
                                             << "--output: cannot write 'missing/t.csv'"_ba;
    // A 100-character value is quoted only as its first 60 characters, followed by a mark and the
    // full length.
    QTest::newRow("long value") << seed + QStringList{"--start", QString(100, '7')}
                                << "--start: '" + QByteArray(60, '7') + "\xe2\x80\xa6' (100 characters)";
    // The message lists every registered law and says how a plugin's law can be loaded.
    QTest::newRow("unknown law") << seed + QStringList{"--law", "pursuit", "-o", "t.csv"}
                                 << "--law: 'pursuit' is not a law (" + RegistryNames::laws().toUtf8()
                    + "); a plugin's law loads with --plugin FILE or from a folder in "
                      "INTERCEPTION_BENCH_PLUGIN_PATH";
    QTest::newRow("two laws") << seed + QStringList{"--law", "lead,pn"}
                              << "--law: 'lead,pn' is not a law"_ba;
    QTest::newRow("unknown target") << seed + QStringList{"--target", "loop", "-o", "t.csv"}
                                    << "--target: 'loop' is not a target motion"_ba;
    QTest::newRow("unknown target parameter") << seed + QStringList{"--target", "jink:every=3"}
                                              << "--target: 'every' is not a parameter of jink"_ba;
    // The extra -o and --picture options show that validating the target still writes nothing.
    QTest::newRow("target parameter off its range")
            << seed + QStringList{"--target", "jink:interval=0", "--picture", "t.png"}
            << "--target: jink's interval '0' is not a whole number from 1"_ba;
    // -c belongs only to the lead law; under pn the message points to the navigation constant
    // given with -g.
    QTest::newRow("coefficient of pn") << seed + QStringList{"--law", "pn", "-c", "0.5"}
                                       << "--coefficient: the tracking coefficient is the lead "
                                          "law's gain; give pn's navigation constant"_ba;
    QTest::newRow("gain off pn's slider") << seed + QStringList{"--law", "pn", "-g", "8.1"}
                                          << "--gain: '8.1' is not a navigation constant"_ba;
    QTest::newRow("unknown engagement parameter")
            << seed + QStringList{"--param", "speed=2", "-o", "t.csv", "--picture", "t.png"}
            << "--param: 'speed' is not an engagement parameter"_ba;
    QTest::newRow("engagement parameter off its scale")
            << seed + QStringList{"--param", "noise=51", "-o", "t.csv"}
            << "--param: noise '51' is not a value it can take"_ba;
    // A parameter given twice is refused, and the message quotes both values.
    QTest::newRow("engagement parameter twice")
            << seed + QStringList{"--param", "delay=2", "--param", "delay=3", "-o", "t.csv"}
            << "--param: delay given twice ('2' and '3')"_ba;
    // "--engagements" is not accepted as a spelling of "--engagement".
    QTest::newRow("unknown option") << seed + QStringList{"--engagements", "3"}
                                    << "unknown option '--engagements'"_ba;
}

// Exit 2 and one line naming the option, before anything is written.
void TestTraceCommand::badInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, named);

    // The temporary directory is the working directory, so any relative -o or --picture file would
    // appear in it.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Run run = trace(arguments, dir.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    // Exactly one line, starting with the program's name and ending in a newline.
    QVERIFY2(run.err.startsWith("interception-trace: ") && run.err.endsWith('\n')
                     && run.err.count('\n') == 1,
             run.err.constData());
    QVERIFY2(run.err.contains(named), run.err.constData());
    // The directory must still be empty, even for rows that named -o or --picture.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// A plugin's law that throws as the engagement starts: one line and exit 2,
// as the sweep reports a failed cell, not an abort; nothing written.
void TestTraceCommand::throwingLawReported()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The variable is set only around this one run and unset straight after, so later runs start
    // without it.
    qputenv("TST_BAD_TABLE", "law throws");
    const Run run = trace({"--seed", "1", "--plugin", BAD_TABLE_PLUGIN, "--law", "fresh", "-o",
                           "t.csv", "--picture", "t.png"},
                          dir.path());
    qunsetenv("TST_BAD_TABLE");
    QCOMPARE(run.exitCode, 2);
    // The whole of standard error is compared, so the law's own message must come through inside a
    // single line.
    QCOMPARE(run.err, "interception-trace: the engagement failed: the fresh law has no gain "
                      "today\n"_ba);
    // Neither t.csv nor t.png may exist after the failure.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestTraceCommand::help()
{
    const Run run = trace({"--help"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("--start"));
    QVERIFY(run.out.contains("first_escape"));
    // The tables of laws and targets, an entry for each.
    for (const Pursuit::LawInfo &law : Pursuit::laws())
        QVERIFY2(run.out.contains("\n  " + QByteArray(law.name) + "  "), law.name);
    for (const Pursuit::TargetInfo &target : Pursuit::targets())
        QVERIFY2(run.out.contains("\n  " + QByteArray(target.name) + "  "), target.name);
    QVERIFY(run.out.contains("\nEngagement parameters (--param NAME=...):\n"));
    for (const Pursuit::EngagementParameterInfo &parameter : Pursuit::engagementParameters()) {
        QVERIFY2(run.out.contains("\n  " + QByteArray(parameter.name) + "  "),
                 parameter.name);
    }
    // Help goes only to standard output.
    QVERIFY(run.err.isEmpty());
}

void TestTraceCommand::pictureFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start"); // of the file

    // Each picture file is identified by its first bytes: the PNG signature, or an XML declaration
    // for SVG.
    QTest::newRow("PNG") << "trace.png" << "\x89PNG\r\n"_ba;
    QTest::newRow("SVG") << "trace.svg" << "<?xml"_ba;
    // The suffix is matched without regard to case.
    QTest::newRow("SVG in capitals") << "TRACE.SVG" << "<?xml"_ba;
}

// The picture beside a CSV file, which holds what standard output would.
void TestTraceCommand::pictureFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, start);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // With the default law and gains, seed 42 and engagement 3 give an escape after 616 ticks.
    const QStringList cell{"--seed", "42", "--engagement", "3"};
    const Run run = trace(cell + QStringList{"-o", "t.csv", "--picture", name}, dir.path());
    QCOMPARE(run.exitCode, 0);
    // With -o, the CSV goes to the file and nothing goes to standard output.
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.startsWith("escaped after 616 ticks; closest approach ")
                     && run.err.count('\n') == 1,
             run.err.constData());
    QVERIFY(readFile(dir.filePath(name)).startsWith(start));
    // The CSV file must equal, byte for byte, what the same run writes to standard output without
    // -o.
    QCOMPARE(readFile(dir.filePath("t.csv")), trace(cell).out);
}

// Every engagement parameter given at its default: the CSV and the picture
// are byte for byte those of a trace without --param.
void TestTraceCommand::defaultsGiven()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList defaults;
    // Each default is written with the parameter's own scale text, so the trace has to read back
    // exactly what it would print.
    for (const Pursuit::EngagementParameterInfo &parameter : Pursuit::engagementParameters()) {
        defaults << "--param"
                 << QStringLiteral("%1=%2").arg(QLatin1String(parameter.name),
                                               QString::fromStdString(parameter.scale.valueText(
                                                       parameter.defaultValue)));
    }
    const QStringList cell{"--law", "pn", "--seed", "42", "--engagement", "3"};
    const Run plain = trace(cell + QStringList{"-o", "plain.csv", "--picture", "plain.svg"},
                            dir.path());
    const Run given = trace(cell + defaults + QStringList{"-o", "given.csv", "--picture",
                                                          "given.svg"},
                            dir.path());
    QCOMPARE(plain.exitCode, 0);
    QCOMPARE(given.exitCode, 0);
    // The summary lines must match as well as the files.
    QCOMPARE(given.err, plain.err);
    // Without this check, two unreadable files would both read as empty and pass the comparisons
    // below.
    QVERIFY(!readFile(dir.filePath("plain.csv")).isEmpty());
    QCOMPARE(readFile(dir.filePath("given.csv")), readFile(dir.filePath("plain.csv")));
    QCOMPARE(readFile(dir.filePath("given.svg")), readFile(dir.filePath("plain.svg")));
}

// A full disk: exit 1 and one line saying what was lost.
void TestTraceCommand::outputIncomplete_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("standardOutput");
    QTest::addColumn<QByteArray>("error");

    // Writes to /dev/full fail with "No space left on device", which lets a full disk be tested
    // without filling one.
    QTest::newRow("CSV file")
            << QStringList{"--seed", "1", "-o", "/dev/full"} << QString()
            << "interception-trace: --output: cannot write '/dev/full': No space left on device\n"_ba;
    // Here standard output itself is /dev/full, so the failure shows up when the CSV is written
    // there.
    QTest::newRow("standard output")
            << QStringList{"--seed", "1"} << "/dev/full"
            << "interception-trace: cannot write the CSV to standard output: "
               "No space left on device\n"_ba;
    // Help output is checked for the same failure.
    QTest::newRow("help") << QStringList{"--help"} << "/dev/full"
                          << "interception-trace: cannot write the help to standard output: "
                             "No space left on device\n"_ba;
}

void TestTraceCommand::outputIncomplete()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, standardOutput);
    QFETCH(QByteArray, error);

    // Exit 1, not 2, separates a failed write from bad input; the whole of standard error is
    // compared.
    const Run run = trace(arguments, QString(), standardOutput);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, error);
}

void TestTraceCommand::version()
{
    // Both programs must answer --version in the same way.
    for (const QString &program : {QStringLiteral(TRACE_EXECUTABLE), QStringLiteral(SWEEP_EXECUTABLE)}) {
        const Run run = ProgramRun::start(program, {"--version"});
        QCOMPARE(run.exitCode, 0);
        // The expected line is the program's file name, a space, BENCH_VERSION and a newline; the
        // literal and the macro join into one string at compile time.
        QCOMPARE(run.out, QFileInfo(program).fileName().toUtf8() + " " BENCH_VERSION "\n");
        QVERIFY(run.err.isEmpty());
    }
}

// Generates the main function that runs every private slot of TestTraceCommand.
QTEST_MAIN(TestTraceCommand)
#include "tst_tracecommand.moc"
