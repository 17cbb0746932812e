// A law's named parameters, through the example plugin's law "deviated" and
// its one parameter near_range (within it, X flies straight at P): the
// grammar's refusals, the value reaching the law's steer on every engine,
// and a sweep over it split into shards and merged byte for byte.

#include "programrun.h"

#include "pursuit/run/matchup.h"

#include "pursuit/celljob.h"
#include "pursuit/laneengine.h"
#include "pursuit/plugins.h"
#include "pursuit/registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <vector>

using namespace Pursuit;

namespace {

// Returns the file's bytes, or the text (missing) when it cannot be opened, so a failed check
// prints that marker.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

ProgramRun sweep(const QStringList &arguments, const QString &directory)
{
    // Loads the example plugin first, since deviated comes from it. directory goes to
    // ProgramRun::start; the shard test passes its temporary directory and reads the -o files from
    // there.
    return ProgramRun::start(QStringLiteral(SWEEP_EXECUTABLE),
                             QStringList{"--plugin", QStringLiteral(EXAMPLE_PLUGIN)} + arguments,
                             directory);
}

CellJob deviatedCell(double nearRange)
{
    const LawInfo &law = *findLaw("deviated");
    CellJob job;
    job.law = law.id;
    job.params.gain = 30;
    job.params.turnSpeed = 3;
    job.params.law = defaultParams(law);
    job.params.law.values[0] = nearRange;
    job.seed = 7;
    job.cell = StreamKey::cellOf(30, 30);
    job.engagements = 40;
    return job;
}

QByteArray cellBytes(const CellJob &job, Engine engine)
{
    // One outcome per engagement, sized before runCell fills it through the raw pointer.
    std::vector<EngagementOutcome> outcomes(std::size_t(job.engagements));
    runCell(job, engine, outcomes.data());
    QByteArray bytes;
    // Fields are appended one at a time rather than whole structs, so no padding bytes of
    // EngagementOutcome enter the comparison; captured becomes one character.
    for (const EngagementOutcome &o : outcomes) {
        bytes.append(reinterpret_cast<const char *>(&o.ticks), sizeof o.ticks);
        bytes.append(o.captured ? '1' : '0');
        bytes.append(reinterpret_cast<const char *>(&o.closestApproach), sizeof o.closestApproach);
    }
    return bytes;
}

} // namespace

class TestLawParameters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void declared();
    void specRefused_data();
    void specRefused();
    void specRead();
    void valueReachesSteer();
    void shardsOverLawParameterMerge();
    void comparisonNamesTheParameters();
    void digestRunsTheParameters();
};

void TestLawParameters::initTestCase()
{
    // The other slots find deviated only through this plugin, so this must run first.
    loadPlugin(EXAMPLE_PLUGIN);
    QVERIFY(findLaw("deviated"));
}

void TestLawParameters::declared()
{
    const LawInfo &law = *findLaw("deviated");
    QCOMPARE(law.parameterCount, 1);
    QCOMPARE(QByteArray(law.parameters[0].name), QByteArray("near_range"));
    QCOMPARE(defaultParams(law).values[0], 0.0);
    // Laws without parameters declare none.
    QCOMPARE(findLaw("lead")->parameterCount, 0);
}

void TestLawParameters::specRefused_data()
{
    // Each row pairs a spec with the exact problem text. Together the messages show that
    // near_range takes plain decimals from 0 to 2000 in steps of 0.1, so -0 and 1e3 are refused
    // though their values lie in range.
    QTest::addColumn<QByteArray>("spec");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("unknown parameter")
            << QByteArray("deviated:far=2")
            << QByteArray("'far' is not a parameter of deviated (deviated takes near_range)");
    QTest::newRow("above its range")
            << QByteArray("deviated:near_range=2000.5")
            << QByteArray("deviated's near_range '2000.5' is not a number from 0 to 2000");
    QTest::newRow("sign where none can be")
            << QByteArray("deviated:near_range=-0")
            << QByteArray("deviated's near_range '-0' is not a number from 0 to 2000");
    QTest::newRow("not a number") << QByteArray("deviated:near_range=1e3")
                                  << QByteArray("deviated's near_range '1e3' is not a number "
                                                "from 0 to 2000");
    QTest::newRow("between its slider's positions, which --param takes")
            << QByteArray("deviated:near_range=12.3456")
            << QByteArray("deviated's near_range '12.3456' is not a number from 0 to 2000 in "
                          "steps of 0.1");
    QTest::newRow("given twice") << QByteArray("deviated:near_range=1,near_range=2")
                                 << QByteArray("'near_range' given twice");
    QTest::newRow("no value") << QByteArray("deviated:near_range")
                              << QByteArray("'near_range' is not NAME=VALUE (deviated takes "
                                            "near_range)");
    QTest::newRow("law without parameters")
            << QByteArray("pn:near_range=1")
            << QByteArray("'near_range' is not a parameter of pn (pn takes none)");
}

void TestLawParameters::specRefused()
{
    QFETCH(QByteArray, spec);
    QFETCH(QByteArray, message);
    // A refused spec converts to false and carries its message in problem().
    const auto law = Run::LawSpec::parse(spec.toStdString());
    QVERIFY(!law);
    QCOMPARE(QByteArray::fromStdString(law.problem()), message);
}

void TestLawParameters::specRead()
{
    const auto set = Run::LawSpec::parse("deviated:near_range=12.5");
    QVERIFY(set);
    QCOMPARE(set->params.values[0], 12.5);
    const auto plain = Run::LawSpec::parse("deviated");
    QVERIFY(plain);
    QCOMPARE(plain->params.values[0], 0.0);
    // Written back as a part file keeps it, and named alone at its defaults.
    Run::Matchup matchup;
    matchup.law = set->law;
    matchup.lawParams = set->params;
    QCOMPARE(matchup.lawSpec(), std::string("deviated:near_range=12.5"));
    QCOMPARE(matchup.lawName(), std::string("deviated:near_range=12.5"));
    // lawSpec always writes the parameter, even at its default of 0, while lawName drops it when
    // the values are the defaults.
    matchup.lawParams = plain->params;
    QCOMPARE(matchup.lawName(), std::string("deviated"));
    QCOMPARE(matchup.lawSpec(), std::string("deviated:near_range=0"));
}

// Tick by tick on the one-lane reference: within near_range X aims
// straight at P (its aim point is P), beyond it 30 degrees off; every
// engine then gives the reference's outcomes, which the parameter changes.
void TestLawParameters::valueReachesSteer()
{
    constexpr double NearRange = 150;
    const CellJob job = deviatedCell(NearRange);
    int near = 0;
    int far = 0;
    for (std::uint32_t engagement = 0; engagement < 4; ++engagement) {
        runEngagement(job, engagement, [&](const TickRecord &r) {
            if (r.tick == 0 || r.captured || r.wrapped)
                return;
            // off is the distance from X's aim point to P. Near 0 means X aims straight at P;
            // above 1 means it aims elsewhere.
            const double off = std::hypot(r.aim.x - r.target.x, r.aim.y - r.target.y);
            if (r.distance < NearRange) {
                ++near;
                // The tick number is the failure message, to find the tick that broke the rule.
                QVERIFY2(off < 1e-6, qPrintable(QString::number(r.tick)));
            } else {
                ++far;
                QVERIFY2(off > 1, qPrintable(QString::number(r.tick)));
            }
        });
    }
    // Both counts must be nonzero, so the four engagements crossed near_range and both branches of
    // the steer were seen.
    QVERIFY(near > 0);
    QVERIFY(far > 0);

    const QByteArray scalar = cellBytes(job, Engine::Scalar);
    // The outcomes at 150 must differ from those at 0, showing the parameter reaches the steer.
    // Each supported vector engine must then give the scalar bytes exactly.
    QVERIFY(scalar != cellBytes(deviatedCell(0), Engine::Scalar));
    for (const Engine engine : {Engine::Sse2, Engine::Avx2, Engine::Avx512, Engine::Advsimd}) {
        if (engineSupported(engine))
            QVERIFY2(cellBytes(job, engine) == scalar, engineName(engine).c_str());
    }
}

void TestLawParameters::shardsOverLawParameterMerge()
{
    QTemporaryDir dir;
    // Set after the law's name too, the parameter would have two values.
    const ProgramRun both = sweep({"--law", "deviated:near_range=40", "--param",
                                   "near_range=0:300:150", "--check-only"},
                                  dir.path());
    // Even with --check-only the doubled parameter is refused, with exit code 2 and this exact
    // message on stderr.
    QCOMPARE(both.exitCode, 2);
    QCOMPARE(both.err, QByteArray("interception-sweep: --param: 'near_range' is given twice: by "
                                  "--law and by --param (see --help)\n"));

    // The whole run and both shards share this grid and the fixed seed, so the merge can be
    // compared byte for byte with whole.csv.
    const QStringList grid{"--law", "deviated", "-g", "0:40:20", "-t", "2",
                           "--param", "near_range=0:300:150", "-n", "30", "--seed", "5"};
    const ProgramRun whole = sweep(grid + QStringList{"-o", "whole.csv"}, dir.path());
    QCOMPARE(whole.exitCode, 0);
    // near_range gets its own column after the two grid axes.
    QVERIFY(readFile(dir.filePath("whole.csv")).startsWith("deviation,turn_speed,near_range,"));
    QStringList parts;
    // Shards 0/2 and 1/2 together cover the grid, each writing a part file named after k.
    for (int k = 0; k < 2; ++k) {
        const QString part = QStringLiteral("part-%1.part").arg(k);
        const ProgramRun run =
                sweep(grid + QStringList{"--shard", QStringLiteral("%1/2").arg(k), "-o", part},
                      dir.path());
        QCOMPARE(run.exitCode, 0);
        parts.append(part);
    }
    // The part file names the law with its parameter written out, as lawSpec does, though --law
    // gave plain deviated.
    QVERIFY(readFile(dir.filePath(parts[0])).contains(":near_range=0\n"));
    const ProgramRun merge =
            sweep(QStringList{"--merge"} + parts + QStringList{"-o", "merged.csv"}, dir.path());
    QCOMPARE(merge.exitCode, 0);
    // The merged file must equal the unsharded one, including the order of its rows.
    QCOMPARE(readFile(dir.filePath("merged.csv")), readFile(dir.filePath("whole.csv")));
}

// A comparison's rows and report name the law as the run set it, so that
// two settings of one law compared apart are told apart.
void TestLawParameters::comparisonNamesTheParameters()
{
    // An empty directory is passed; the checks read only stdout and stderr.
    const ProgramRun run = sweep({"--compare", "--law", "deviated:near_range=12.5", "--target",
                                  "drift", "-t", "2", "-n", "5", "--seed", "3"},
                                 QString());
    QCOMPARE(run.exitCode, 0);
    // The row names the law with its parameter, so two settings of deviated are told apart.
    QVERIFY2(run.out.contains("\ndeviated:near_range=12.5,drift,2.0,"), run.out.constData());
    QVERIFY2(run.err.contains("\n  deviated:near_range=12.5 against drift: "),
             run.err.constData());
}

// The digest's grid runs the law at the parameters --law gives it.
void TestLawParameters::digestRunsTheParameters()
{
    // Gives the digest's stdout, or the exit code and stderr on failure, so the checks below print
    // why a run failed.
    const auto digest = [](const QString &law) {
        const ProgramRun run = ProgramRun::start(
                QStringLiteral(DIGEST_EXECUTABLE),
                {"--plugin", QStringLiteral(EXAMPLE_PLUGIN), "--law", law, "-n", "20"});
        return run.exitCode == 0 ? run.out : "exit " + QByteArray::number(run.exitCode) + run.err;
    };
    const QByteArray plain = digest("deviated");
    // QVERIFY2 prints the output in full when its size is wrong.
    QVERIFY2(plain.size() == 65, plain.constData());
    // Naming near_range at its default must give the same digest as plain deviated, while 150 must
    // change it.
    QCOMPARE(digest("deviated:near_range=0"), plain);
    QVERIFY(digest("deviated:near_range=150") != plain);
}

QTEST_GUILESS_MAIN(TestLawParameters)
#include "tst_lawparameters.moc"
