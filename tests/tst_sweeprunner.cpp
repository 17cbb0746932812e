// The sweep over a grid: the same CSV whatever the number of threads, cell
// results independent of the grid around them, and the progress it reports.

#include "csvwriter.h"
#include "engagementtrial.h"
#include "pursuit/randomsource.h"
#include "sweeprunner.h"

#include <QSet>
#include <QTest>

using namespace Sweep;

namespace {

// 5 x 3 cells, with settings that capture and settings that let P escape.
const SliderAxis Coefficients = SliderAxis::create(CoefficientSlider, 50, 150, 25).value();
const SliderAxis Turns = SliderAxis::create(TurnSpeedSlider, 5, 45, 20).value();
constexpr int Engagements = 30;

QByteArray sweepCsv(const SliderAxis &coefficients, const SliderAxis &turns, quint64 seed,
                    int threads)
{
    SweepRunner runner(coefficients, turns, Engagements, seed);
    runner.setThreadCount(threads);
    return CsvWriter::format(runner.run());
}

} // namespace

class TestSweepRunner : public QObject
{
    Q_OBJECT

private slots:
    void sameCsvForAnyThreadCount();
    void cellIndependentOfGrid();
    void seedMatters();
    void cellSeedsDiffer_data();
    void cellSeedsDiffer();
    void cellDrawsFromItsOwnSeed_data();
    void cellDrawsFromItsOwnSeed();
    void reportsProgress();
};

void TestSweepRunner::sameCsvForAnyThreadCount()
{
    const QByteArray oneThread = sweepCsv(Coefficients, Turns, 77, 1);
    QCOMPARE(oneThread.count('\n'), 1 + 5 * 3);
    for (int threads : {2, 3, 64})
        QCOMPARE(sweepCsv(Coefficients, Turns, 77, threads), oneThread);
}

void TestSweepRunner::cellIndependentOfGrid()
{
    const QList<QByteArray> grid = sweepCsv(Coefficients, Turns, 5, 2).split('\n');
    const SliderAxis coefficient = SliderAxis::create(CoefficientSlider, 100, 100, 1).value();
    const SliderAxis turn = SliderAxis::create(TurnSpeedSlider, 25, 25, 1).value();
    const QList<QByteArray> single = sweepCsv(coefficient, turn, 5, 1).split('\n');
    QVERIFY(single.at(1).startsWith("1.00,2.5,"));
    QVERIFY(grid.contains(single.at(1)));
}

void TestSweepRunner::seedMatters()
{
    QVERIFY(sweepCsv(Coefficients, Turns, 1, 2) != sweepCsv(Coefficients, Turns, 2, 2));
}

// Every cell of the full slider grid gets a seed of its own, so no two cells
// of any sweep replay the same draws.
void TestSweepRunner::cellSeedsDiffer_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::newRow("0") << quint64(0);
    QTest::newRow("2026") << quint64(2026);
    QTest::newRow("largest") << quint64(18446744073709551615ULL);
}

void TestSweepRunner::cellSeedsDiffer()
{
    QFETCH(quint64, seed);
    QSet<quint64> seeds;
    int cells = 0;
    for (int c = CoefficientSlider.minimum; c <= CoefficientSlider.maximum; ++c) {
        for (int t = TurnSpeedSlider.minimum; t <= TurnSpeedSlider.maximum; ++t, ++cells)
            seeds.insert(SweepRunner::cellSeed(seed, c, t));
    }
    QCOMPARE(seeds.size(), cells);
}

// A cell of a sweep runs exactly the engagements that a generator seeded with
// cellSeed() of its own slider positions gives: every tick of every
// engagement counts in ticksRun().
void TestSweepRunner::cellDrawsFromItsOwnSeed_data()
{
    QTest::addColumn<int>("coefficientIndex");
    QTest::addColumn<int>("turnIndex");
    QTest::newRow("first") << 0 << 0;
    QTest::newRow("inner") << 2 << 1;
    QTest::newRow("last") << 4 << 2;
    QTest::newRow("across the diagonal") << 1 << 2;
}

void TestSweepRunner::cellDrawsFromItsOwnSeed()
{
    QFETCH(int, coefficientIndex);
    QFETCH(int, turnIndex);
    constexpr quint64 seed = 31;

    SweepRunner runner(Coefficients, Turns, Engagements, seed);
    runner.setThreadCount(2);
    const SweepResult result = runner.run();
    const CaptureStatistics &swept = result.cell(coefficientIndex, turnIndex);

    Pursuit::EngineRandomSource random(SweepRunner::cellSeed(
            seed, Coefficients.position(coefficientIndex), Turns.position(turnIndex)));
    Pursuit::GuidanceParams params;
    params.coefficient = Coefficients.value(coefficientIndex);
    params.turnSpeed = Turns.value(turnIndex);
    Pursuit::Engagement engagement(Pursuit::SceneSize(), random, params);
    CaptureStatistics alone;
    for (int i = 0; i < Engagements; ++i)
        alone.add(EngagementTrial::run(engagement));

    QCOMPARE(swept.ticksRun(), alone.ticksRun());
    QCOMPARE(swept.captured(), alone.captured());
    QCOMPARE(swept.medianTicks(), alone.medianTicks());
}

void TestSweepRunner::reportsProgress()
{
    SweepRunner runner(Coefficients, Turns, Engagements, 3);
    qint64 lastDone = -1;
    qint64 lastTotal = -1;
    bool monotonic = true;
    runner.setProgressCallback([&](qint64 done, qint64 total) {
        monotonic = monotonic && done >= lastDone;
        lastDone = done;
        lastTotal = total;
    });
    const SweepResult result = runner.run();
    QVERIFY(monotonic);
    QCOMPARE(lastTotal, qint64(5 * 3 * Engagements));
    QCOMPARE(lastDone, lastTotal);
    for (int c = 0; c < Coefficients.count(); ++c) {
        for (int t = 0; t < Turns.count(); ++t)
            QCOMPARE(result.cell(c, t).engagements(), qint64(Engagements));
    }
}

QTEST_MAIN(TestSweepRunner)
#include "tst_sweeprunner.moc"

