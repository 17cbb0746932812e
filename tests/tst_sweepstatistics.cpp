// The sweep's statistics per cell, their CSV rows and the progress line.

#include "capturestatistics.h"
#include "csvwriter.h"
#include "progressreporter.h"
#include "sweepresult.h"

#include <QTest>

#include <cstdio>

using namespace Sweep;

using Ticks = QList<int>;
using OptionalTicks = std::optional<double>;
Q_DECLARE_METATYPE(OptionalTicks)

namespace {

CaptureStatistics statistics(const Ticks &captures, int escapes)
{
    CaptureStatistics cell;
    for (int ticks : captures)
        cell.add({ticks, true});
    for (int i = 0; i < escapes; ++i)
        cell.add({616, false});
    return cell;
}

} // namespace

class TestSweepStatistics : public QObject
{
    Q_OBJECT

private slots:
    void captureStatistics_data();
    void captureStatistics();
    void csvRows_data();
    void csvRows();
    void progressLine_data();
    void progressLine();
    void progressOnlyWhenEnabled();
};

void TestSweepStatistics::captureStatistics_data()
{
    QTest::addColumn<Ticks>("captures");
    QTest::addColumn<int>("escapes");
    QTest::addColumn<OptionalTicks>("mean");
    QTest::addColumn<OptionalTicks>("median");
    QTest::addColumn<OptionalTicks>("p90");

    const OptionalTicks none;
    QTest::newRow("no capture") << Ticks{} << 3 << none << none << none;
    QTest::newRow("one capture") << Ticks{7} << 1 << OptionalTicks(7) << OptionalTicks(7)
                                 << OptionalTicks(7);
    QTest::newRow("odd count, outlier") << Ticks{4, 1, 100, 3, 2} << 0 << OptionalTicks(22)
                                        << OptionalTicks(3) << OptionalTicks(100);
    QTest::newRow("even count: middle pair averaged") << Ticks{40, 10, 30, 20} << 2
                                                      << OptionalTicks(25) << OptionalTicks(25)
                                                      << OptionalTicks(40);
    // Nearest rank: the 9th of ten values, the 10th of eleven.
    QTest::newRow("ten values") << Ticks{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << 0 << OptionalTicks(5.5)
                                << OptionalTicks(5.5) << OptionalTicks(9);
    QTest::newRow("eleven values") << Ticks{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11} << 0
                                   << OptionalTicks(6) << OptionalTicks(6) << OptionalTicks(10);
    QTest::newRow("repeated values") << Ticks{5, 5, 5, 9} << 0 << OptionalTicks(6)
                                     << OptionalTicks(5) << OptionalTicks(9);
    QTest::newRow("long capture") << Ticks{3, 5000} << 0 << OptionalTicks(2501.5)
                                  << OptionalTicks(2501.5) << OptionalTicks(5000);
}

void TestSweepStatistics::captureStatistics()
{
    QFETCH(Ticks, captures);
    QFETCH(int, escapes);
    QFETCH(OptionalTicks, mean);
    QFETCH(OptionalTicks, median);
    QFETCH(OptionalTicks, p90);

    const CaptureStatistics cell = statistics(captures, escapes);
    QCOMPARE(cell.engagements(), captures.size() + escapes);
    QCOMPARE(cell.captured(), captures.size());
    QCOMPARE(cell.captureRate(), double(captures.size()) / double(captures.size() + escapes));
    QCOMPARE(cell.meanTicks(), mean);
    QCOMPARE(cell.medianTicks(), median);
    QCOMPARE(cell.percentileTicks(90), p90);
    QCOMPARE(cell.percentileTicks(100), captures.isEmpty() ? OptionalTicks()
                                                           : OptionalTicks(*std::max_element(
                                                                   captures.begin(),
                                                                   captures.end())));
}

void TestSweepStatistics::csvRows_data()
{
    QTest::addColumn<Ticks>("captures");
    QTest::addColumn<int>("escapes");
    QTest::addColumn<QByteArray>("row");

    QTest::newRow("no capture: empty time fields")
            << Ticks{} << 3 << QByteArray("0.07,10.0,3,0,0.0000,,,,,,\n");
    QTest::newRow("captures")
            << Ticks{10, 20, 30, 40} << 1
            << QByteArray("0.07,10.0,5,4,0.8000,25.00,25.00,40.00,0.5000,0.5000,0.8000\n");
    QTest::newRow("thirds") << Ticks{1, 2} << 1
                            << QByteArray("0.07,10.0,3,2,0.6667,1.50,1.50,2.00,0.0300,0.0300,0.0400\n");
}

void TestSweepStatistics::csvRows()
{
    QFETCH(Ticks, captures);
    QFETCH(int, escapes);
    QFETCH(QByteArray, row);

    SweepResult result(SliderAxis::create(CoefficientSlider, 7, 7, 1).value(),
                       SliderAxis::create(TurnSpeedSlider, 100, 100, 1).value(),
                       captures.size() + escapes, 1);
    result.cell(0) = statistics(captures, escapes);
    QCOMPARE(CsvWriter::format(result), CsvWriter::header() + row);
}

void TestSweepStatistics::progressLine_data()
{
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<QString>("line");

    QTest::newRow("start") << qint64(0) << qint64(400) << qint64(0)
                           << "[..............................]   0%  0/400 engagements  ETA -:--";
    QTest::newRow("a quarter in 10 s")
            << qint64(100) << qint64(400) << qint64(10000)
            << "[#######.......................]  25%  100/400 engagements  ETA 0:30";
    QTest::newRow("hours left")
            << qint64(1) << qint64(1000) << qint64(10000)
            << "[..............................]   0%  1/1000 engagements  ETA 2:46:30";
    QTest::newRow("done") << qint64(400) << qint64(400) << qint64(61400)
                          << "[##############################] 100%  400/400 engagements  done in 1:01";
}

void TestSweepStatistics::progressLine()
{
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(qint64, elapsedMs);
    QFETCH(QString, line);

    QCOMPARE(ProgressReporter::line(done, total, elapsedMs), line);
}

void TestSweepStatistics::progressOnlyWhenEnabled()
{
    for (bool enabled : {false, true}) {
        std::FILE *stream = std::tmpfile();
        QVERIFY(stream);
        ProgressReporter progress(stream, enabled);
        progress.update(1, 2);
        progress.update(2, 2);
        progress.finish();
        const long written = std::ftell(stream);
        std::fclose(stream);
        QCOMPARE(written > 0, enabled);
    }
    std::FILE *file = std::tmpfile();
    QVERIFY(!ProgressReporter::isTerminal(file));
    std::fclose(file);
}

QTEST_MAIN(TestSweepStatistics)
#include "tst_sweepstatistics.moc"

