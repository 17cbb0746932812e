// The sweep's statistics per cell, their CSV rows and the progress line.

#include "pursuit/capturestatistics.h"
#include "csvwriter.h"
#include "progressreporter.h"
#include "sweepresult.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace Sweep;
using namespace Tool;

using Ticks = QList<int>;
using OptionalTicks = std::optional<double>;
// Registers std::optional<double> so that QTest data columns and QFETCH can carry expected figures
// that may be absent. A default-constructed value means the cell has no such figure.
Q_DECLARE_METATYPE(OptionalTicks)

namespace {

// Captures first, then escapes whose closest approaches are 100, 101, ...
CaptureStatistics statistics(const Ticks &captures, int escapes)
{
    // The cell starts empty and gets outcomes of the form {ticks, captured, closest approach}.
    // Captures are added first, so the index of the first escape equals the number of captures.
    CaptureStatistics cell;
    for (int ticks : captures)
        cell.add({ticks, true, 5.0});
    // Escapes last 616 ticks and get closest approaches that rise by one. For example, three
    // escapes give misses 100, 101 and 102: mean 101, median 101 and 90th percentile 102.
    for (int i = 0; i < escapes; ++i)
        cell.add({616, false, 100.0 + i});
    // Every test finishes a cell before it reads any figure from it.
    cell.finish();
    return cell;
}

using Misses = QList<double>;

} // namespace

// Qt Test runs each private slot once for every row its matching _data slot adds, fetching the
// columns by name.
class TestSweepStatistics : public QObject
{
    Q_OBJECT

private slots:
    void manyMissesPrintExactly_data();
    void manyMissesPrintExactly();
    void captureStatistics_data();
    void captureStatistics();
    void wilsonInterval_data();
    void wilsonInterval();
    void missDistances_data();
    void missDistances();
    void csvRows_data();
    void csvRows();
    void progressLine_data();
    void progressLine();
    void progressOnlyWhenEnabled();
    void partsMergeExactly_data();
    void partsMergeExactly();
    void exactSum_data();
    void exactSum();
};

// Percentiles are by nearest rank: the ceil(p·n)-th smallest value. For {4, 1, 100, 3, 2} the mean
// is 110/5 = 22, the median is the 3rd of 1, 2, 3, 4, 100, and p90 is the ceil(4.5) = 5th value,
// 100.
void TestSweepStatistics::captureStatistics_data()
{
    QTest::addColumn<Ticks>("captures");
    QTest::addColumn<int>("escapes");
    QTest::addColumn<OptionalTicks>("mean");
    QTest::addColumn<OptionalTicks>("median");
    QTest::addColumn<OptionalTicks>("p90");

    // With no capture, every time figure is expected to be absent rather than zero.
    const OptionalTicks none;
    QTest::newRow("no capture") << Ticks{} << 3 << none << none << none;
    QTest::newRow("one capture") << Ticks{7} << 1 << OptionalTicks(7) << OptionalTicks(7)
                                 << OptionalTicks(7);
    QTest::newRow("odd count, outlier") << Ticks{4, 1, 100, 3, 2} << 0 << OptionalTicks(22)
                                        << OptionalTicks(3) << OptionalTicks(100);
    // Sorted 10, 20, 30, 40: the median is (20 + 30)/2 = 25 and p90 is the ceil(3.6) = 4th value,
    // 40.
    QTest::newRow("even count: middle pair averaged") << Ticks{40, 10, 30, 20} << 2
                                                      << OptionalTicks(25) << OptionalTicks(25)
                                                      << OptionalTicks(40);
    // Nearest rank: the 9th of ten values, the 10th of eleven.
    QTest::newRow("ten values") << Ticks{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << 0 << OptionalTicks(5.5)
                                << OptionalTicks(5.5) << OptionalTicks(9);
    QTest::newRow("eleven values") << Ticks{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11} << 0
                                   << OptionalTicks(6) << OptionalTicks(6) << OptionalTicks(10);
    // For 5, 5, 5, 9 the mean is 24/4 = 6, the middle pair 5 and 5 gives 5, and the 4th value
    // gives 9.
    QTest::newRow("repeated values") << Ticks{5, 5, 5, 9} << 0 << OptionalTicks(6)
                                     << OptionalTicks(5) << OptionalTicks(9);
    // Its mean and median are both (3 + 5000)/2. Whether it restores depends on MaxTicks, and the
    // test accepts either outcome through the restore check.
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

    const CaptureStatistics added = statistics(captures, escapes);
    // The longest capture is 0 when there are none, so an empty cell must always restore.
    const int longest = captures.isEmpty() ? 0 : *std::max_element(captures.begin(), captures.end());
    // A cell restored from its saved form keeps its captures as a list, and
    // must tell the same figures; captures no engagement takes cannot be restored.
    const std::optional<CaptureStatistics> restored = CaptureStatistics::restored(added.saved());
    // Restoring succeeds exactly when no capture is longer than MaxTicks.
    QCOMPARE(restored.has_value(), longest <= CaptureStatistics::MaxTicks);
    // Both the added cell and the restored one must report the same figures. When restoring
    // failed, the added cell is simply checked twice, so the loop body stays the same.
    for (const CaptureStatistics *cell : {&added, restored ? &*restored : &added}) {
        QCOMPARE(cell->engagements(), captures.size() + escapes);
        QCOMPARE(cell->captured(), captures.size());
        QCOMPARE(cell->captureRate(), double(captures.size()) / double(captures.size() + escapes));
        QCOMPARE(cell->meanTicks(), mean);
        QCOMPARE(cell->medianTicks(), median);
        QCOMPARE(cell->percentileTicks(90), p90);
        // The 100th percentile is the longest capture, or absent when nothing was captured.
        QCOMPARE(cell->percentileTicks(100), captures.isEmpty() ? OptionalTicks()
                                                                : OptionalTicks(longest));
    }
    // A cell that could not be restored has nothing left to grow.
    if (!restored)
        return;
    // More captures go into the histogram, the restored ones with them.
    CaptureStatistics grown = *restored;
    grown.add({1, true, 5.0});
    // The expected cell adds the 1-tick capture first. Since the figures depend only on the sorted
    // captures, the order of adding must not change them.
    const CaptureStatistics expected = statistics(Ticks{1} + captures, escapes);
    QCOMPARE(grown.medianTicks(), expected.medianTicks());
    QCOMPARE(grown.percentileTicks(90), expected.percentileTicks(90));
    // Saved captures are compared as the stored list of (ticks, count) pairs, so the new capture
    // must merge into that list the same way.
    QCOMPARE(grown.saved().captures, expected.saved().captures);
}

// The Wilson score interval at 95 %, worked out apart from this code
// (textbook values: 0 of 10 gives [0, 0.2775]).
void TestSweepStatistics::wilsonInterval_data()
{
    QTest::addColumn<int>("captured");
    QTest::addColumn<int>("engagements");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");

    // The expected ends have six decimals. 0 of 10 and 10 of 10 mirror each other (0.277533 +
    // 0.722467 = 1), and 5 of 10 lies symmetric about 0.5.
    QTest::newRow("0 of 10") << 0 << 10 << 0.0 << 0.277533;
    QTest::newRow("10 of 10") << 10 << 10 << 0.722467 << 1.0;
    QTest::newRow("5 of 10") << 5 << 10 << 0.236593 << 0.763407;
    QTest::newRow("73 of 100") << 73 << 100 << 0.635679 << 0.807304;
    QTest::newRow("1 of 1000") << 1 << 1000 << 0.000177 << 0.005643;
    // A single engagement still yields an interval, with its low end well above zero.
    QTest::newRow("1 of 1") << 1 << 1 << 0.206549 << 1.0;
}

void TestSweepStatistics::wilsonInterval()
{
    QFETCH(int, captured);
    QFETCH(int, engagements);
    QFETCH(double, low);
    QFETCH(double, high);

    // Every capture takes 100 ticks, because only the counts enter the interval. The remaining
    // engagements become escapes.
    const CaptureStatistics cell = statistics(Ticks(captured, 100), engagements - captured);
    const std::optional<CaptureStatistics::Interval> interval = cell.captureRateInterval();
    // The interval exists for any cell with engagements, and every row here has at least one.
    QVERIFY(interval);
    // The tolerance is half a unit in the sixth decimal. On failure the message prints both actual
    // ends to ten significant digits.
    QVERIFY2(std::abs(interval->low - low) < 5e-7 && std::abs(interval->high - high) < 5e-7,
             qPrintable(QStringLiteral("[%1, %2]").arg(interval->low, 0, 'g', 10)
                                .arg(interval->high, 0, 'g', 10)));
    // Whatever the rounding, the rate lies within and the ends within [0, 1].
    QVERIFY(interval->low >= 0 && interval->low <= cell.captureRate());
    // These checks hold even if the ends drift by rounding.
    QVERIFY(interval->high <= 1 && interval->high >= cell.captureRate());
}

// The escapes' closest approaches: mean, median and nearest-rank 90th
// percentile, and the index of the first escape, whatever came before.
void TestSweepStatistics::missDistances_data()
{
    QTest::addColumn<QList<bool>>("escaped");
    QTest::addColumn<Misses>("closest");
    QTest::addColumn<OptionalTicks>("mean");
    QTest::addColumn<OptionalTicks>("median");
    QTest::addColumn<OptionalTicks>("p90");
    QTest::addColumn<int>("firstEscape");

    const OptionalTicks none;
    // With no escape there are no miss figures, and -1 stands for no first escape.
    QTest::newRow("all captured") << QList<bool>{false, false} << Misses{3, 4} << none << none
                                  << none << -1;
    QTest::newRow("one escape after captures")
            << QList<bool>{false, false, true} << Misses{1, 2, 42.5} << OptionalTicks(42.5)
            << OptionalTicks(42.5) << OptionalTicks(42.5) << 2;
    // Captures' closest approaches never count; the escapes' middle pair is averaged.
    QTest::newRow("even escapes among captures")
            << QList<bool>{true, false, true, true, false, true} << Misses{40, 1, 10, 30, 2, 20}
            << OptionalTicks(25) << OptionalTicks(25) << OptionalTicks(40) << 0;
    // The misses are added in descending order but sort to 1..10: the median is 5.5 and the
    // ceil(9) = 9th value is 9.
    QTest::newRow("ten escapes, nearest rank")
            << QList<bool>(10, true) << Misses{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}
            << OptionalTicks(5.5) << OptionalTicks(5.5) << OptionalTicks(9) << 0;
}

void TestSweepStatistics::missDistances()
{
    QFETCH(QList<bool>, escaped);
    QFETCH(Misses, closest);
    QFETCH(OptionalTicks, mean);
    QFETCH(OptionalTicks, median);
    QFETCH(OptionalTicks, p90);
    QFETCH(int, firstEscape);

    CaptureStatistics cell;
    for (qsizetype i = 0; i < escaped.size(); ++i)
        cell.add({escaped.at(i) ? 616 : 50, !escaped.at(i), closest.at(i)});
    cell.finish();
    QCOMPARE(cell.missMean(), mean);
    QCOMPARE(cell.missMedian(), median);
    QCOMPARE(cell.missP90(), p90);
    // A -1 in the table means the cell reports no first escape.
    QCOMPARE(cell.firstEscape(),
             firstEscape < 0 ? std::optional<qint64>() : std::optional<qint64>(firstEscape));
}

void TestSweepStatistics::csvRows_data()
{
    QTest::addColumn<Ticks>("captures");
    QTest::addColumn<int>("escapes");
    QTest::addColumn<QByteArray>("row");

    // The first two fields are the cell's grid coordinates. Then come engagements, captures, rate,
    // three tick figures, three second figures, the rate interval, three miss figures and the
    // first escape. With nothing captured the six time fields are empty, while the interval
    // 0.0000–0.5615 is still written.
    QTest::newRow("no capture: empty time fields")
            << Ticks{} << 3
            << QByteArray("0.07,10.0,3,0,0.0000,,,,,,,0.0000,0.5615,101.000,101.000,102.000,0\n");
    // Four captures and one escape give a rate of 0.8 and tick figures 25, 25 and 40. These are
    // written as 0.5000, 0.5000 and 0.8000 seconds. The escape comes after the captures, so the
    // first escape is at index 4.
    QTest::newRow("captures")
            << Ticks{10, 20, 30, 40} << 1
            << QByteArray("0.07,10.0,5,4,0.8000,25.00,25.00,40.00,0.5000,0.5000,0.8000,"
                          "0.3755,0.9638,100.000,100.000,100.000,4\n");
    // The interval 0.207659... to 0.938508... rounded outward: the nearest
    // would give 0.2077 and 0.9385, both inside the true interval.
    QTest::newRow("thirds") << Ticks{1, 2} << 1
                            << QByteArray("0.07,10.0,3,2,0.6667,1.50,1.50,2.00,0.0300,0.0300,"
                                          "0.0400,0.2076,0.9386,100.000,100.000,100.000,2\n");
    // With nothing escaping, all four miss and first-escape fields are empty. The interval for 1
    // of 1 matches the Wilson row.
    QTest::newRow("no escape: empty miss fields")
            << Ticks{7} << 0 << QByteArray("0.07,10.0,1,1,1.0000,7.00,7.00,7.00,0.1400,0.1400,"
                                           "0.1400,0.2065,1.0000,,,,\n");
}

void TestSweepStatistics::csvRows()
{
    QFETCH(Ticks, captures);
    QFETCH(int, escapes);
    QFETCH(QByteArray, row);

    // Each axis is created with one fixed value, giving a one-cell grid addressed as cell 0, which
    // the table size check confirms.
    SweepResult result(GridAxis::create(Quantities::coefficient(), 7, 7, 1).value(),
                       GridAxis::create(Quantities::turnSpeed(), 100, 100, 1).value(),
                       captures.size() + escapes, 1);
    result.cell(0) = statistics(captures, escapes);
    // The formatted output must be the header followed by exactly this one row.
    QCOMPARE(CsvWriter::format(result), CsvWriter::header(result.grid()) + row);

    // The figures a client takes as numbers are what the row writes, in its
    // order and units: NaN where a field is empty (-1 for the first escape).
    const Pursuit::Run::CellTable table = result.figures();
    QCOMPARE(table.size(), std::size_t(1));
    const Pursuit::Run::CellFigures cell = table.at(0);
    const double seconds = Pursuit::SecondsPerTick;
    // These numbers are listed in the same order as the row's fields after the two coordinates.
    const double numbers[] = {double(cell.engagements), double(cell.captured), cell.captureRate,
                              cell.meanTicks, cell.medianTicks, cell.p90Ticks,
                              cell.meanTicks * seconds, cell.medianTicks * seconds,
                              cell.p90Ticks * seconds, cell.rateLow, cell.rateHigh,
                              cell.missMean, cell.missMedian, cell.missP90,
                              double(cell.firstEscape)};
    // Trimming drops the newline, and mid(2) skips the coordinates, so field i lines up with
    // numbers[i].
    const QByteArrayList fields = row.trimmed().split(',').mid(2);
    QCOMPARE(fields.size(), qsizetype(std::size(numbers)));
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const double number = numbers[i];
        if (fields.at(i).isEmpty()) {
            // Only the last field, the first escape, uses -1 for empty. Every other empty field
            // must come out as NaN.
            QVERIFY2(i + 1 == fields.size() ? number == -1 : std::isnan(number),
                     qPrintable(QStringLiteral("field %1: %2").arg(i).arg(number)));
            continue;
        }
        // Written with its decimals, an interval's ends rounded outward.
        const qsizetype point = fields.at(i).indexOf('.');
        // The allowed error is one unit in the field's last written decimal, not half a unit, so
        // outward-rounded interval ends pass. For example, 0.207659 written as 0.2076 is off by
        // 0.000059, within 1e-4.
        const int decimals = point < 0 ? 0 : int(fields.at(i).size() - point - 1);
        QVERIFY2(std::abs(fields.at(i).toDouble() - number) <= std::pow(10.0, -decimals),
                 qPrintable(QStringLiteral("field %1: %2 written %3")
                                    .arg(i)
                                    .arg(number, 0, 'g', 17)
                                    .arg(QString::fromLatin1(fields.at(i)))));
    }
}

void TestSweepStatistics::progressLine_data()
{
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<QString>("line");

    // The bar is 30 characters wide. Before anything is done there is no rate, so the ETA is shown
    // as -:--.
    QTest::newRow("start") << qint64(0) << qint64(400) << qint64(0)
                           << "[..............................]   0%  0/400 engagements  ETA -:--";
    // A quarter fills floor(7.5) = 7 marks. 300 engagements remain at 0.1 s each, which gives 30
    // s.
    QTest::newRow("a quarter in 10 s")
            << qint64(100) << qint64(400) << qint64(10000)
            << "[#######.......................]  25%  100/400 engagements  ETA 0:30";
    // 999 remaining engagements at 10 s each is 9990 s, which is 2 h 46 min 30 s, so hours get
    // their own field.
    QTest::newRow("hours left")
            << qint64(1) << qint64(1000) << qint64(10000)
            << "[..............................]   0%  1/1000 engagements  ETA 2:46:30";
    // Once finished, the ETA gives way to the elapsed time: 61.4 s is shown as 1:01.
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
        // Each pass writes into its own temporary file, and the file position afterwards shows
        // whether anything was written.
        std::FILE *stream = std::tmpfile();
        QVERIFY(stream);
        ProgressReporter progress(stream, enabled);
        progress.update(1, 2);
        progress.update(2, 2);
        progress.finish();
        const long written = std::ftell(stream);
        std::fclose(stream);
        // A disabled reporter must write nothing, even from finish. An enabled one must write
        // something.
        QCOMPARE(written > 0, enabled);
    }
    std::FILE *file = std::tmpfile();
    // A temporary file is not a terminal.
    QVERIFY(!ProgressReporter::isTerminal(file));
    std::fclose(file);
}

// Past the escapes a cell keeps one by one, the miss distances go into bins;
// the figures must still print as they do from every value: the median's two
// middle values in one bin or straddling two, odd and even counts, values
// that sit on a printed boundary.
void TestSweepStatistics::manyMissesPrintExactly_data()
{
    QTest::addColumn<qint64>("escapes");
    QTest::addColumn<double>("spread");

    // The counts are two to three times the number of misses kept one by one, so most misses are
    // binned.
    const qint64 many = qint64(CaptureStatistics::MissesKeptExactly);
    QTest::newRow("odd, wide") << many * 3 + 1 << 500.0;
    QTest::newRow("even, wide") << many * 3 << 500.0;
    QTest::newRow("even, narrow: middle values share bins") << many * 2 + 2 << 0.01;
    QTest::newRow("even, on the boundaries") << many * 2 << 0.0;
}

void TestSweepStatistics::manyMissesPrintExactly()
{
    QFETCH(qint64, escapes);
    QFETCH(double, spread);

    CaptureStatistics cell;
    std::vector<double> all;
    quint64 state = 2026;
    for (qint64 i = 0; i < escapes; ++i) {
        // A 64-bit linear congruential step that wraps modulo 2^64 gives the same values on every
        // run.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits, scaled by 2^-53, give u in [0, 1).
        const double u = double(state >> 11) * 0x1.0p-53;
        // With no spread, values sit on halves of a thousandth and beside them.
        const double miss = spread > 0 ? 10 + spread * u
                                       : 20.0005 + (i % 3 - 1) * 0x1p-40 + double(i % 4) / 1000;
        all.push_back(miss);
        Pursuit::EngagementOutcome outcome;
        outcome.ticks = 616;
        outcome.closestApproach = miss;
        // Setting the effort equal to the miss lets the same expected mean and median check the
        // effort figures.
        outcome.effort = miss; // the effort's median is kept as the misses' is
        cell.add(outcome);
    }
    cell.finish();

    double sum = 0;
    for (double miss : all)
        sum += miss;
    std::sort(all.begin(), all.end());
    const std::size_t count = all.size();
    // For 5 values the middle index is 2. For 4 values it is 1, and indices 1 and 2 are averaged.
    const std::size_t middle = (count - 1) / 2;
    const double median = count % 2 ? all[middle] : (all[middle] + all[middle + 1]) / 2.0;
    // (90·count + 99)/100 is ceil(0.9·count) in integers, and minus one makes it an index. For 10
    // values that gives 999/100 = 9, which is index 8.
    const double p90 = all[(90 * count + 99) / 100 - 1];
    // Figures are compared as printed to three decimals, the precision the CSV uses for misses.
    const auto printed = [](double value) { return QByteArray::number(value, 'f', 3); };
    QCOMPARE(printed(*cell.missMean()), printed(sum / double(count)));
    QCOMPARE(printed(*cell.missMedian()), printed(median));
    QCOMPARE(printed(*cell.missP90()), printed(p90));
    QCOMPARE(printed(*cell.effortMean()), printed(sum / double(count)));
    QCOMPARE(printed(*cell.effortMedian()), printed(median));
}

namespace {

// Every figure of a finished cell, the miss mean's bits included.
QByteArray fingerprint(const CaptureStatistics &cell)
{
    // The fingerprint is built from the saved form, so it covers exactly what a cell saves.
    const CaptureStatistics::Saved saved = cell.saved();
    QByteArray text = QByteArray::number(saved.engagements) + ' ' + QByteArray::number(saved.ticksRun);
    // Captures appear as ticks×count pairs in their saved order.
    for (const auto &[ticks, count] : saved.captures)
        text += ' ' + QByteArray::number(ticks) + 'x' + QByteArray::number(count);
    for (const std::optional<double> &figure : {saved.missMean, saved.missMedian, saved.missP90,
                                                 saved.effortMean, saved.effortMedian,
                                                 saved.limitShareMean})
        text += ' ' + (figure ? QByteArray::number(*figure, 'g', 17) : QByteArray("-"));
    return text + ' ' + (saved.firstEscape ? QByteArray::number(*saved.firstEscape) : "-");
}

} // namespace

// A cell added in parts, merged in any order, finishes as the same bits as the
// cell added one outcome at a time: kept misses and binned ones, parts that
// cross the number of misses kept exactly, and the effort figures with them.
void TestSweepStatistics::partsMergeExactly_data()
{
    QTest::addColumn<int>("engagements");
    QTest::addColumn<int>("escapeEvery"); // 0: nothing escapes
    QTest::addColumn<int>("partSize");

    QTest::newRow("all captured") << 1000 << 0 << 64;
    // With 999, only engagement 998 escapes, and it falls in the part starting at 900.
    QTest::newRow("one escape, in the last part") << 1000 << 999 << 100;
    QTest::newRow("misses kept exactly") << 5000 << 3 << 7;
    const int kept = int(CaptureStatistics::MissesKeptExactly);
    // Each part stays under the kept limit, so binning starts only once parts are merged.
    QTest::newRow("binned across parts") << kept + 3000 << 1 << kept / 2 + 1;
    // A single part already exceeds the limit and bins on its own.
    QTest::newRow("a part binned on its own") << kept + 3000 << 1 << kept + 1000;
}

void TestSweepStatistics::partsMergeExactly()
{
    QFETCH(int, engagements);
    QFETCH(int, escapeEvery);
    QFETCH(int, partSize);

    std::vector<Pursuit::EngagementOutcome> outcomes;
    quint64 state = 7;
    for (int i = 0; i < engagements; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        Pursuit::EngagementOutcome outcome;
        // The top 9 bits give ticks from 100 to 611.
        outcome.ticks = 100 + int(state >> 55);
        // An engagement escapes when i + 1 is a multiple of escapeEvery, so escapeEvery 1 makes
        // every one escape.
        outcome.captured = !escapeEvery || (i + 1) % escapeEvery;
        // Sums of these round differently in different orders.
        outcome.closestApproach = double(state >> 11) * 0x1.0p-47 + double(i % 5) * 0.3;
        outcome.effort = double(state >> 13) * 0x1.0p-40 + double(i % 7) * 0.1;
        // By i % 4, the time at the limit is 0, a third, two thirds or all of the ticks. The
        // modulo keeps it within 0..ticks. For example, 300 ticks give 0, 100, 200 or 300.
        outcome.ticksAtLimit = outcome.ticks * (i % 4) / 3 % (outcome.ticks + 1);
        outcomes.push_back(outcome);
    }
    CaptureStatistics whole;
    for (const Pursuit::EngagementOutcome &outcome : outcomes)
        whole.add(outcome);
    whole.finish();

    std::vector<CaptureStatistics> parts;
    for (int first = 0; first < engagements; first += partSize) {
        // Each part is given the index of its first outcome, and the fingerprint compares the
        // merged first escape with the whole cell's.
        CaptureStatistics part(first);
        for (int i = first; i < std::min(engagements, first + partSize); ++i)
            part.add(outcomes[std::size_t(i)]);
        parts.push_back(std::move(part));
    }
    // Last first, then the rest from the front.
    std::rotate(parts.begin(), parts.end() - 1, parts.end());
    CaptureStatistics merged;
    for (CaptureStatistics &part : parts)
        merged.merge(std::move(part));
    merged.finish();
    // The merged cell must match the cell built one outcome at a time to the last bit of every
    // figure.
    QCOMPARE(fingerprint(merged), fingerprint(whole));
}

// The exact sum rounds once: what a running sum loses it keeps.
void TestSweepStatistics::exactSum_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("sum");

    QTest::newRow("nothing") << QList<double>{} << 0.0;
    // A running sum would round each half-ulp away (ties to even) and stay at 1. Together the two
    // halves make one ulp.
    QTest::newRow("halves of an ulp") << QList<double>{1.0, 0x1p-53, 0x1p-53} << 1.0 + 0x1p-52;
    QTest::newRow("tie to even") << QList<double>{1.0, 0x1p-53} << 1.0;
    // A value far below the ulp still breaks the tie upward.
    QTest::newRow("just above a tie") << QList<double>{1.0, 0x1p-53, 0x1p-1000} << 1.0 + 0x1p-52;
    // A running sum loses the 1.0 in 1e300 and then returns 0.
    QTest::newRow("cancelling") << QList<double>{1e300, 1.0, -1e300} << 1.0;
    QTest::newRow("negative") << QList<double>{-2.5, 0.5} << -2.0;
    QTest::newRow("subnormals") << QList<double>{0x1p-1074, 0x1p-1074} << 0x1p-1073;
    // The largest finite double plus 2^1023 exceeds the range, so the single rounding gives
    // +infinity.
    QTest::newRow("overflow") << QList<double>{0x1.fffffffffffffp1023, 0x1p1023}
                              << __builtin_huge_val();
    QTest::newRow("infinity") << QList<double>{1.0, __builtin_huge_val()} << __builtin_huge_val();
}

void TestSweepStatistics::exactSum()
{
    QFETCH(QList<double>, values);
    QFETCH(double, sum);

    Pursuit::ExactSum forward;
    Pursuit::ExactSum backward;
    Pursuit::ExactSum odd;
    // The same values are summed forward and backward, and the odd-indexed ones are also summed
    // apart.
    for (qsizetype i = 0; i < values.size(); ++i) {
        forward.add(values.at(i));
        backward.add(values.at(values.size() - 1 - i));
        if (i % 2)
            odd.add(values.at(i));
    }
    Pursuit::ExactSum split;
    for (qsizetype i = 0; i < values.size(); i += 2)
        split.add(values.at(i));
    // The even-indexed values plus the merged sum of the odd ones must round the same as a single
    // pass.
    split.add(odd);
    // Every bit: QCOMPARE on doubles would forgive the last ones.
    const auto bits = [](double value) { return QByteArray::number(value, 'g', 17); };
    QCOMPARE(bits(forward.value()), bits(sum));
    QCOMPARE(bits(backward.value()), bits(sum));
    QCOMPARE(bits(split.value()), bits(sum));
}

// QTEST_MAIN supplies main() to run every slot. The moc include is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(TestSweepStatistics)
#include "tst_sweepstatistics.moc"

