// The sweep over a grid: the same CSV whatever the number of threads and the
// engine, cell results independent of the grid around them, and the progress
// it reports.

#include "csvwriter.h"
#include "sweepresult.h"

#include <QSet>
#include <QTest>

using namespace Sweep;
using namespace Tool;

namespace {

// 5 x 3 cells, with settings that capture and settings that let P escape.
const GridAxis Coefficients = GridAxis::create(Quantities::coefficient(), 50, 150, 25).value();
const GridAxis Turns = GridAxis::create(Quantities::turnSpeed(), 5, 45, 20).value();
constexpr int Engagements = 30;

SweepResult runSweep(const GridAxis &coefficients, const GridAxis &turns, quint64 seed,
                     int threads, Pursuit::Engine engine = Pursuit::bestEngine(),
                     const SweepRunner::ProgressCallback &progress = {})
{
    SweepResult result(coefficients, turns, Engagements, seed);
    SweepRunner runner(result.cellCount(), [&result](int index) { return result.cellJob(index); });
    runner.setThreadCount(threads);
    runner.setEngine(engine);
    runner.setProgressCallback(progress);
    result.setCells(runner.run());
    return result;
}

QByteArray sweepCsv(const GridAxis &coefficients, const GridAxis &turns, quint64 seed,
                    int threads, Pursuit::Engine engine = Pursuit::bestEngine())
{
    return CsvWriter::format(runSweep(coefficients, turns, seed, threads, engine));
}

} // namespace

class TestSweepRunner : public QObject
{
    Q_OBJECT

private slots:
    void sameCsvForAnyThreadCountAndEngine();
    void cellIndependentOfGrid();
    void seedMatters();
    void cellStreamsDiffer();
    void cellDrawsFromItsOwnStreams_data();
    void cellDrawsFromItsOwnStreams();
    void reportsProgress();
    void envelopeDeterministic();
    void envelopeCellIsItsEngagements();
    void oneCellSplitIntoChunks_data();
    void oneCellSplitIntoChunks();
    void workerFailureThrown_data();
    void workerFailureThrown();
    void stopRequestEndsRun_data();
    void stopRequestEndsRun();
};

void TestSweepRunner::sameCsvForAnyThreadCountAndEngine()
{
    const QByteArray reference = sweepCsv(Coefficients, Turns, 77, 1, Pursuit::Engine::Scalar);
    QCOMPARE(reference.count('\n'), 1 + 5 * 3);
    for (const Pursuit::Engine engine :
         {Pursuit::Engine::Scalar, Pursuit::Engine::Avx2, Pursuit::Engine::Avx512}) {
        if (!Pursuit::engineSupported(engine))
            continue;
        for (int threads : {1, 2, 3, 64}) {
            QVERIFY2(sweepCsv(Coefficients, Turns, 77, threads, engine) == reference,
                     qPrintable(QStringLiteral("%1, %2 threads")
                                        .arg(QString::fromStdString(Pursuit::engineName(engine)))
                                        .arg(threads)));
        }
    }
}

void TestSweepRunner::cellIndependentOfGrid()
{
    const QList<QByteArray> grid = sweepCsv(Coefficients, Turns, 5, 2).split('\n');
    const GridAxis coefficient = GridAxis::create(Quantities::coefficient(), 100, 100, 1).value();
    const GridAxis turn = GridAxis::create(Quantities::turnSpeed(), 25, 25, 1).value();
    const QList<QByteArray> single = sweepCsv(coefficient, turn, 5, 1).split('\n');
    QVERIFY(single.at(1).startsWith("1.00,2.5,"));
    QVERIFY(grid.contains(single.at(1)));
}

void TestSweepRunner::seedMatters()
{
    QVERIFY(sweepCsv(Coefficients, Turns, 1, 2) != sweepCsv(Coefficients, Turns, 2, 2));
}

// Every cell of the full slider grid draws from streams of its own, so no two
// cells of any sweep replay the same draws.
void TestSweepRunner::cellStreamsDiffer()
{
    QSet<quint32> cells;
    int count = 0;
    for (int c = Pursuit::CoefficientSlider.minimum; c <= Pursuit::CoefficientSlider.maximum; ++c) {
        for (int t = Pursuit::TurnSpeedSlider.minimum; t <= Pursuit::TurnSpeedSlider.maximum; ++t, ++count)
            cells.insert(Pursuit::StreamKey::cellOf(c, t));
    }
    QCOMPARE(cells.size(), count);
}

// A cell of a sweep runs exactly the engagements that its own streams give,
// each replayed alone: every tick of every engagement counts in ticksRun().
void TestSweepRunner::cellDrawsFromItsOwnStreams_data()
{
    QTest::addColumn<int>("coefficientIndex");
    QTest::addColumn<int>("turnIndex");
    QTest::newRow("first") << 0 << 0;
    QTest::newRow("inner") << 2 << 1;
    QTest::newRow("last") << 4 << 2;
    QTest::newRow("across the diagonal") << 1 << 2;
}

void TestSweepRunner::cellDrawsFromItsOwnStreams()
{
    QFETCH(int, coefficientIndex);
    QFETCH(int, turnIndex);
    constexpr quint64 seed = 31;

    const SweepResult result = runSweep(Coefficients, Turns, seed, 2);
    const CaptureStatistics &swept = result.cell(coefficientIndex, turnIndex);

    Pursuit::CellJob job;
    job.params.gain = Coefficients.value(coefficientIndex);
    job.params.turnSpeed = Turns.value(turnIndex);
    job.seed = seed;
    job.cell = Pursuit::StreamKey::cellOf(Coefficients.position(coefficientIndex),
                                          Turns.position(turnIndex));
    CaptureStatistics alone;
    for (int i = 0; i < Engagements; ++i)
        alone.add(Pursuit::runEngagement(job, quint32(i)));

    QCOMPARE(swept.ticksRun(), alone.ticksRun());
    QCOMPARE(swept.captured(), alone.captured());
    QCOMPARE(swept.medianTicks(), alone.medianTicks());
}

void TestSweepRunner::reportsProgress()
{
    qint64 lastDone = -1;
    qint64 lastTotal = -1;
    bool monotonic = true;
    const SweepResult result = runSweep(Coefficients, Turns, 3, 0, Pursuit::bestEngine(),
                                        [&](qint64 done, qint64 total) {
                                            monotonic = monotonic && done >= lastDone;
                                            lastDone = done;
                                            lastTotal = total;
                                        });
    QVERIFY(monotonic);
    QCOMPARE(lastTotal, qint64(5 * 3 * Engagements));
    QCOMPARE(lastDone, lastTotal);
    for (int c = 0; c < Coefficients.count(); ++c) {
        for (int t = 0; t < Turns.count(); ++t)
            QCOMPARE(result.cell(c, t).engagements(), qint64(Engagements));
    }
}

namespace {

SweepResult runEnvelope(const GridAxis &heights, int threads, Pursuit::Engine engine)
{
    SweepResult result = SweepResult::envelope(
            GridAxis::create(Quantities::coefficient(), 160, 160, 1).value(),
            GridAxis::create(Quantities::turnSpeed(), 30, 30, 1).value(), heights, Engagements, 9);
    SweepRunner runner(result.cellCount(), [&result](int index) { return result.cellJob(index); });
    runner.setThreadCount(threads);
    runner.setEngine(engine);
    result.setCells(runner.run());
    return result;
}

} // namespace

// The envelope: the same CSV for any thread count and engine, and a cell's
// row whatever heights surround it.
void TestSweepRunner::envelopeDeterministic()
{
    const GridAxis heights = GridAxis::create(Quantities::targetStartHeight(), 100, 700, 200).value();
    const QByteArray reference =
            CsvWriter::format(runEnvelope(heights, 1, Pursuit::Engine::Scalar));
    QVERIFY(reference.startsWith("p_start_y,x_start_y,engagements,"));
    QCOMPARE(reference.count('\n'), 1 + 4 * 4);
    for (const Pursuit::Engine engine : {Pursuit::Engine::Avx2, Pursuit::Engine::Avx512}) {
        if (Pursuit::engineSupported(engine))
            QCOMPARE(CsvWriter::format(runEnvelope(heights, 3, engine)), reference);
    }
    const GridAxis one = GridAxis::create(Quantities::targetStartHeight(), 300, 300, 1).value();
    const QList<QByteArray> single = CsvWriter::format(runEnvelope(one, 1, Pursuit::bestEngine()))
                                             .split('\n');
    QVERIFY(single.at(1).startsWith("300,300,"));
    QVERIFY(reference.split('\n').contains(single.at(1)));
}

// A cell of the envelope runs its engagements from its two heights, each
// replayed alone from the same stream.
void TestSweepRunner::envelopeCellIsItsEngagements()
{
    const GridAxis heights = GridAxis::create(Quantities::targetStartHeight(), 200, 600, 400).value();
    const SweepResult result = runEnvelope(heights, 2, Pursuit::bestEngine());
    const Pursuit::CellJob job = result.cellJob(result.cellIndex(1, 0));
    QCOMPARE(job.targetStartY, 600.0);
    QCOMPARE(job.interceptorStartY, 200.0);
    CaptureStatistics alone;
    for (int i = 0; i < Engagements; ++i) {
        QList<Pursuit::TickRecord> states;
        alone.add(Pursuit::runEngagement(
                job, quint32(i),
                [&states](const Pursuit::TickRecord &record) { states.append(record); }));
        QCOMPARE(QPointF(states.first().target.x, states.first().target.y), QPointF(50, 600));
        QCOMPARE(QPointF(states.first().interceptor.x, states.first().interceptor.y),
                 QPointF(1280, 200));
    }
    alone.finish();
    const CaptureStatistics &swept = result.cell(1, 0);
    QCOMPARE(swept.ticksRun(), alone.ticksRun());
    QCOMPARE(swept.captured(), alone.captured());
    QCOMPARE(swept.missMedian(), alone.missMedian());
    QCOMPARE(swept.firstEscape(), alone.firstEscape());
}

namespace {

// One cell at a turn speed where P escapes about as often as not, run in
// chunks of `chunk` engagements; every figure of the cell, the miss mean's
// bits included.
QByteArray oneCell(int threads, Pursuit::Engine engine, int chunk)
{
    SweepResult result(GridAxis::create(Quantities::coefficient(), 100, 100, 1).value(),
                       GridAxis::create(Quantities::turnSpeed(), 15, 15, 1).value(), 500, 31);
    SweepRunner runner(result.cellCount(), [&result](int index) { return result.cellJob(index); });
    runner.setThreadCount(threads);
    runner.setEngine(engine);
    runner.setChunkEngagements(chunk);
    result.setCells(runner.run());
    const CaptureStatistics::Saved saved = result.cell(0, 0).saved();
    return CsvWriter::format(result) + QByteArray::number(*saved.missMean, 'g', 17);
}

} // namespace

// A cell's chunks run on any thread, in any order, and merge into the bits
// the whole cell makes on one thread.
void TestSweepRunner::oneCellSplitIntoChunks_data()
{
    QTest::addColumn<int>("chunk");
    QTest::newRow("one engagement") << 1;
    QTest::newRow("uneven") << 7;
    QTest::newRow("last chunk short") << 64;
    QTest::newRow("whole cell") << SweepRunner::DefaultChunkEngagements;
}

void TestSweepRunner::oneCellSplitIntoChunks()
{
    QFETCH(int, chunk);
    static const QByteArray reference =
            oneCell(1, Pursuit::Engine::Scalar, SweepRunner::DefaultChunkEngagements);
    QVERIFY(reference.contains(",500,"));
    for (const int threads : {1, 2, 3, 7}) {
        QVERIFY2(oneCell(threads, Pursuit::bestEngine(), chunk) == reference,
                 qPrintable(QStringLiteral("%1 threads").arg(threads)));
    }
}

// A cell that cannot run (a law that does not exist) stops the run: what its
// worker threw comes out of run() once every thread has ended, with or
// without a progress callback waiting for them.
void TestSweepRunner::workerFailureThrown_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<bool>("progress");
    QTest::newRow("one thread") << 1 << false;
    QTest::newRow("three threads, progress") << 3 << true;
}

void TestSweepRunner::workerFailureThrown()
{
    QFETCH(int, threads);
    QFETCH(bool, progress);

    SweepResult result(Coefficients, Turns, Engagements, 4);
    SweepRunner runner(result.cellCount(), [&result](int index) {
        Pursuit::CellJob job = result.cellJob(index);
        if (index == 7)
            job.law = -1;
        return job;
    });
    runner.setThreadCount(threads);
    runner.setChunkEngagements(4);
    int reports = 0;
    if (progress)
        runner.setProgressCallback([&reports](qint64, qint64) { ++reports; });
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, runner.run());
    QCOMPARE(reports > 0, progress);
}

// A stop request, set before the run or while it runs, makes the threads
// take no more chunks: run() throws Stopped long before the grid is done,
// and nothing of it stays behind: a run afterwards gives the usual bits.
void TestSweepRunner::stopRequestEndsRun_data()
{
    QTest::addColumn<bool>("beforeRun");
    QTest::newRow("before the run") << true;
    QTest::newRow("while it runs") << false;
}

void TestSweepRunner::stopRequestEndsRun()
{
    QFETCH(bool, beforeRun);

    SweepResult result(Coefficients, Turns, 100000, 5);
    SweepRunner runner(result.cellCount(), [&result](int index) { return result.cellJob(index); });
    runner.setThreadCount(2);
    runner.setEngine(Pursuit::Engine::Scalar);
    runner.setChunkEngagements(64);
    std::atomic<bool> stop{beforeRun};
    runner.setStopRequest(&stop);
    qint64 lastDone = 0;
    qint64 total = 0;
    runner.setProgressCallback([&](qint64 done, qint64 engagementsTotal) {
        stop = true;
        lastDone = done;
        total = engagementsTotal;
    });
    QVERIFY_THROWS_EXCEPTION(SweepRunner::Stopped, runner.run());
    QCOMPARE(total, qint64(result.cellCount()) * 100000);
    QVERIFY(lastDone < total / 2);
    if (beforeRun)
        QCOMPARE(lastDone, qint64(0));

    // Run again, unstopped, on a grid small enough to finish.
    SweepResult small(Coefficients, Turns, Engagements, 77);
    SweepRunner again(small.cellCount(), [&small](int index) { return small.cellJob(index); });
    stop = false;
    again.setStopRequest(&stop);
    small.setCells(again.run());
    QCOMPARE(CsvWriter::format(small), sweepCsv(Coefficients, Turns, 77, 1));
}

QTEST_MAIN(TestSweepRunner)
#include "tst_sweeprunner.moc"

