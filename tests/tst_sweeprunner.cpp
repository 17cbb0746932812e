// The sweep over a grid: the same CSV whatever the number of threads, cell
// results independent of the grid around them, and the progress it reports.

#include "csvwriter.h"
#include "sweeprunner.h"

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

