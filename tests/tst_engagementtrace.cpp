// One engagement traced tick by tick: the CSV holds exactly what the law
// computed in each tick, the summary names the right tick, and the picture
// comes out as a PNG or an SVG document.

#include "traceoptionparser.h"
#include "tracepainter.h"

#include "pursuit/run/engagementtrace.h"
#include "pursuit/run/tracecsv.h"

#include <QImage>
#include <QTest>
#include <QXmlStreamReader>

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace Trace;
namespace TraceCsv = Pursuit::Run::TraceCsv;

namespace {

// The CSV's header for a run whose seeker adds no columns; seekerColumns builds its longer headers
// from this one by inserting columns just before ",event".
const QByteArray Header("tick,p_x,p_y,x_x,x_y,heading,aim_x,aim_y,distance,event");

// Parses `arguments` as if they followed the program name "interception-trace". Any result other
// than Run (help, version, an error) stops the whole test with the parser's message, so a data row
// with a mistyped option fails loudly instead of tracing some default cell.
TraceOptions options(const QStringList &arguments)
{
    TraceOptionParser parser;
    if (parser.parse(QStringList{QStringLiteral("interception-trace")} + arguments)
        != TraceOptionParser::Result::Run)
        qFatal("bad test arguments: %s", qPrintable(parser.errorMessage()));
    return parser.options();
}

// Traces the engagement the options name, on the job built from the same options, so every test
// compares against the cell and engagement its arguments describe.
EngagementTrace record(const QStringList &arguments)
{
    const TraceOptions traced = options(arguments);
    return EngagementTrace::record(traced.cellJob(), traced.engagement);
}

// Compares the two doubles byte for byte, which is stricter than ==: 0.0 and -0.0 differ. A CSV
// field therefore passes only when it reads back to exactly the double the law computed, which
// needs enough digits written to round-trip.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

QPointF point(Pursuit::Vec2 at)
{
    return QPointF(at.x, at.y);
}

// The picture's title as the painter takes it.
QString qTitle(const EngagementTrace &trace)
{
    return QString::fromStdString(trace.title());
}

// The CSV as the program writes it, split into lines.
QByteArrayList csvLines(const EngagementTrace &trace)
{
    // The CSV ends with a newline, so the split leaves an empty last element: the header, one line
    // per tick, then that empty tail. Data rows are therefore lines.size() - 2.
    return QByteArray::fromStdString(TraceCsv::format(trace)).split('\n');
}

// The law's values of one tick in the CSV's column order, p_x to distance.
QList<double> columns(const Pursuit::TickRecord &step)
{
    // The order must match Header's columns 1 to 8; column 0 is the tick number and column 9 the
    // event, both checked apart from these values.
    return {step.target.x,   step.target.y, step.interceptor.x, step.interceptor.y,
            step.heading,    step.aim.x,    step.aim.y,         step.distance};
}

// The rows of an engagement before P's wrap: all of a capture's, an escape's
// but its last.
QList<TraceRow> movingRows(const EngagementTrace &trace)
{
    // Copied into a QList so that mid() can drop the last row. For an escape that row is the tick
    // on which P wraps, where its position no longer follows from the previous one; a capture's
    // last row is a real tick and stays.
    const QList<TraceRow> rows(trace.rows().begin(), trace.rows().end());
    return trace.outcome().captured ? rows : rows.mid(0, rows.size() - 1);
}

// Pixels near `color`, each channel within 60.
int pixelsNear(const QImage &image, const QColor &color)
{
    // Counts every pixel through pixelColor; a pixel matches only when each of red, green and blue
    // is strictly less than 60 away, so antialiased edges of a path count while the other paths'
    // colours do not.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (qAbs(pixel.red() - color.red()) < 60 && qAbs(pixel.green() - color.green()) < 60
                && qAbs(pixel.blue() - color.blue()) < 60)
                ++count;
        }
    }
    return count;
}

} // namespace

class TestEngagementTrace : public QObject
{
    Q_OBJECT

private slots:
    void csvHoldsEveryTick_data();
    void csvHoldsEveryTick();
    void seekerColumns_data();
    void seekerColumns();
    void noiseLeavesPsPathAlone();
    void measuredIsTrueWithoutNoise_data();
    void measuredIsTrueWithoutNoise();
    void delayShowsAnOlderPosition_data();
    void delayShowsAnOlderPosition();
    void biasTurnsTheBearingOnly_data();
    void biasTurnsTheBearingOnly();
    void filterFollowsItsFormula_data();
    void filterFollowsItsFormula();
    void pngPicture_data();
    void pngPicture();
    void svgPicture_data();
    void svgPicture();
};

void TestEngagementTrace::csvHoldsEveryTick_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("captured");

    QTest::newRow("sweep cell, captured") << QStringList{"--seed", "42"} << true;
    QTest::newRow("sweep cell, escaped")
            << QStringList{"-c", "1.50", "-t", "0.5", "--seed", "2026"} << false;
    QTest::newRow("later engagement, escaped")
            << QStringList{"--seed", "42", "--engagement", "3"} << false;
    QTest::newRow("envelope cell, captured")
            << QStringList{"--start", "700,120", "--seed", "3"} << true;
    QTest::newRow("envelope cell, escaped")
            << QStringList{"--start", "120,700", "--seed", "3"} << false;
}

// Every row reads back to the very doubles that runEngagement's observer saw
// in that tick, numbered from 1 to the tick the engagement ended on.
void TestEngagementTrace::csvHoldsEveryTick()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, captured);

    const TraceOptions traced = options(arguments);
    QList<Pursuit::TickRecord> seen;
    // The observer also reports tick 0, the start, which has no CSV row; skipping it leaves seen
    // holding ticks 1 to outcome.ticks in order.
    const Pursuit::EngagementOutcome outcome = Pursuit::runEngagement(
            traced.cellJob(), traced.engagement, [&seen](const Pursuit::TickRecord &step) {
                if (step.tick > 0)
                    seen.append(step);
            });
    // Recorded apart from the observed run: the two must agree on the outcome, which shows the
    // trace runs the same engagement and not a copy with its own state.
    const EngagementTrace trace = EngagementTrace::record(traced.cellJob(), traced.engagement);
    QCOMPARE(outcome.captured, captured);
    QCOMPARE(trace.outcome().captured, captured);
    QCOMPARE(trace.outcome().ticks, outcome.ticks);
    // The closest approach is compared by bits, as the rows are, not within a tolerance.
    QVERIFY(sameBits(trace.outcome().closestApproach, outcome.closestApproach));

    const QByteArrayList lines = csvLines(trace);
    QCOMPARE(lines.first(), Header);
    QVERIFY(lines.last().isEmpty());
    // Header and empty tail aside, one line per observed tick, and the next check ties that count
    // to the outcome's tick count.
    QCOMPARE(lines.size() - 2, seen.size());
    QCOMPARE(seen.size(), qsizetype(outcome.ticks));
    double closest = std::numeric_limits<double>::infinity();
    int closestTick = 0;
    for (int i = 0; i < seen.size(); ++i) {
        const QByteArrayList fields = lines.at(i + 1).split(',');
        QCOMPARE(fields.size(), 10);
        // Ticks are numbered from 1, the CSV's row i + 1 being the observer's record i.
        QCOMPARE(fields.first(), QByteArray::number(i + 1));
        const QList<double> expected = columns(seen.at(i));
        for (int column = 0; column < expected.size(); ++column) {
            bool ok = false;
            // `ok` catches a field that is not a number at all; sameBits then demands the exact
            // double of the observer's record.
            const double value = fields.at(column + 1).toDouble(&ok);
            QVERIFY2(ok && sameBits(value, expected.at(column)),
                     qPrintable(QStringLiteral("tick %1, %2: %3, the law's %4")
                                        .arg(i + 1)
                                        .arg(QString::fromLatin1(Header.split(',').at(column + 1)),
                                             QString::fromLatin1(fields.at(column + 1)))
                                        .arg(expected.at(column), 0, 'g', 17)));
        }
        const bool last = i + 1 == seen.size();
        // Only the row of the ending tick names the event; every earlier row leaves the last field
        // empty.
        const QByteArray event = last ? (captured ? "captured" : "escaped") : "";
        QCOMPARE(fields.last(), event);
        // The closest distance is taken over every row but the last; the strict < keeps the first
        // of equal distances, which is the tick the summary must name. For a capture this is
        // computed but not checked.
        if (!last && expected.last() < closest) {
            closest = expected.last();
            closestTick = i + 1;
        }
    }
    // A capture ends under 10 on the true distance. The summary's time is ticks over 50: 123 ticks
    // gives "2.46 s".
    const double lastDistance = columns(seen.last()).last();
    if (captured) {
        QVERIFY(lastDistance < 10);
        QVERIFY(QString::fromStdString(trace.summary()).startsWith(
                QStringLiteral("captured at tick %1 (%2 s); moving straight, closest ")
                        .arg(outcome.ticks)
                        .arg(QString::number(outcome.ticks / 50.0, 'f', 2))));
        return;
    }
    // The miss: the closest of the ticks before P wrapped, the first of equals.
    QVERIFY(sameBits(closest, outcome.closestApproach));
    QCOMPARE(trace.closestTick(), quint32(closestTick));
    // The summary shows the closest approach to three decimals, so 12.3456 reads "12.346",
    // followed by that tick's number.
    QVERIFY(QString::fromStdString(trace.summary()).startsWith(
            QStringLiteral("escaped after %1 ticks; closest approach %2 at tick %3; moving "
                           "straight, closest ")
                    .arg(outcome.ticks)
                    .arg(QString::number(closest, 'f', 3))
                    .arg(closestTick)));
}

void TestEngagementTrace::seekerColumns_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("added"); // to the header, before event

    // Every seeker that is not ideal adds P as measured; the law decides what follows it.
    const QByteArray measured(",p_measured_x,p_measured_y");
    // Default options leave the seeker ideal: the header and rows are exactly the plain ones.
    QTest::newRow("the bench's own seeker") << QStringList{"--seed", "42"} << QByteArray();
    // The airframe is no part of the seeker.
    QTest::newRow("lag alone") << QStringList{"--seed", "42", "--param", "lag=2"} << QByteArray();
    QTest::newRow("noise, lead")
            << QStringList{"--seed", "42", "--param", "noise=2"}
            << measured + ",p_velocity_x,p_velocity_y,p_velocity_x_filtered,p_velocity_y_filtered";
    QTest::newRow("delay, lead, escaped")
            << QStringList{"--seed", "42", "--engagement", "3", "--param", "delay=3"}
            << measured + ",p_velocity_x,p_velocity_y,p_velocity_x_filtered,p_velocity_y_filtered";
    QTest::newRow("filter, pn")
            << QStringList{"--law", "pn", "--seed", "42", "--param", "filter=2.5"}
            << measured + ",los_rate,los_rate_filtered";
    QTest::newRow("bias and lag, pn's envelope")
            << QStringList{"--law", "pn", "--start", "700,120", "--seed", "3", "--param",
                           "bias=-10", "--param", "lag=1"}
            << measured + ",los_rate,los_rate_filtered";
}

// With a seeker that is not ideal, each row adds what the seeker gave the law
// in that tick, the very doubles of the observer's record; the columns
// before them stay the bench's.
void TestEngagementTrace::seekerColumns()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, added);

    const TraceOptions traced = options(arguments);
    QList<Pursuit::TickRecord> seen;
    Pursuit::runEngagement(traced.cellJob(), traced.engagement,
                           [&seen](const Pursuit::TickRecord &step) {
                               if (step.tick > 0)
                                   seen.append(step);
                           });
    const EngagementTrace trace = EngagementTrace::record(traced.cellJob(), traced.engagement);
    const QByteArrayList lines = csvLines(trace);
    // chopped() takes off the six characters of ",event" so the seeker's columns land between
    // distance and event.
    const QByteArray header = Header.chopped(QByteArray(",event").size()) + added + ",event";
    QCOMPARE(lines.first(), header);
    QCOMPARE(lines.size() - 2, seen.size());
    // Counts the rate's coordinates from the added header: the lead law's six added columns hold
    // six commas, 6 / 2 - 1 = 2 (x and y); pn's four give 4 / 2 - 1 = 1 (one line-of-sight rate).
    // An empty `added` would give -1, but those rows skip the loop below before it is used.
    const qsizetype rates = added.count(',') / 2 - 1; // coordinates of the rate
    for (int i = 0; i < seen.size(); ++i) {
        const QByteArrayList fields = lines.at(i + 1).split(',');
        // Each row has one field per header column, including the trailing event field.
        QCOMPARE(fields.size(), header.count(',') + 1);
        // With no added columns only the field count is checked; the values were covered by
        // csvHoldsEveryTick.
        if (added.isEmpty())
            continue;
        const Pursuit::TickRecord &step = seen.at(i);
        QList<double> expected = columns(step);
        expected << step.measured.x << step.measured.y;
        // Both coordinates are listed, but only the first `rates` of each are expected, so pn's
        // rows take only the x entries: rates first, then filtered rates, as in the header.
        const double rate[] = {step.rate.x, step.rate.y};
        const double filtered[] = {step.filteredRate.x, step.filteredRate.y};
        for (qsizetype c = 0; c < rates; ++c)
            expected << rate[c];
        for (qsizetype c = 0; c < rates; ++c)
            expected << filtered[c];
        for (int column = 0; column < expected.size(); ++column) {
            // Any field that fails to parse reads as 0 and then fails sameBits unless the law's
            // value is exactly 0.0.
            QVERIFY2(sameBits(fields.at(column + 1).toDouble(), expected.at(column)),
                     qPrintable(QStringLiteral("tick %1, %2: %3")
                                        .arg(i + 1)
                                        .arg(QString::fromLatin1(header.split(',').at(column + 1)),
                                             QString::fromLatin1(fields.at(column + 1)))));
        }
    }
}

// The seeker's draws come from slots of their own: P moves exactly as it
// does with a perfect seeker, while the law sees it elsewhere.
void TestEngagementTrace::noiseLeavesPsPathAlone()
{
    const QStringList cell{"--seed", "42", "--engagement", "3"};
    const EngagementTrace plain = record(cell);
    const EngagementTrace noisy = record(cell + QStringList{"--param", "noise=3"});
    // The shorter trace bounds the comparison, since the noisy seeker steers X differently and the
    // engagement may end on another tick.
    const std::size_t ticks = std::min(plain.rows().size(), noisy.rows().size());
    QVERIFY(ticks > 100);
    int moved = 0;
    for (std::size_t i = 0; i < ticks; ++i) {
        const TraceRow &row = noisy.rows().at(i);
        QVERIFY(sameBits(row.target.x, plain.rows().at(i).target.x));
        QVERIFY(sameBits(row.target.y, plain.rows().at(i).target.y));
        // Noise must move the measured P off the true one; the count must reach every compared
        // tick.
        if (row.measured != row.target)
            ++moved;
    }
    // Every compared tick must have been moved by the noise, not just some.
    QCOMPARE(std::size_t(moved), ticks);
}

void TestEngagementTrace::measuredIsTrueWithoutNoise_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("filter, lead") << QStringList{"--seed", "42", "--param", "filter=3"};
    QTest::newRow("noise given as 0, filter, pn")
            << QStringList{"--law", "pn", "--seed", "42", "--engagement", "3", "--param",
                           "noise=0", "--param", "filter=0.5"};
}

// A filter alone changes what the law makes of P, not where it sees it.
void TestEngagementTrace::measuredIsTrueWithoutNoise()
{
    QFETCH(QStringList, arguments);

    const EngagementTrace trace = record(arguments);
    // A filter makes the seeker non-ideal even with noise given explicitly as 0, so the measured
    // columns are written and can be checked.
    QVERIFY(!trace.idealSeeker());
    // Every row, the last included, since without noise or delay the measured P is the true one on
    // the wrap tick as well.
    for (const TraceRow &row : trace.rows()) {
        QVERIFY(sameBits(row.measured.x, row.target.x));
        QVERIFY(sameBits(row.measured.y, row.target.y));
    }
}

void TestEngagementTrace::delayShowsAnOlderPosition_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("delay");

    QTest::newRow("1 tick") << QStringList{"--seed", "42"} << 1;
    QTest::newRow("3 ticks, escaped") << QStringList{"--seed", "42", "--engagement", "3"} << 3;
    QTest::newRow("30 ticks, pn against a weave")
            << QStringList{"--law", "pn", "--target", "weave", "--seed", "7"} << 30;
}

// At tick t the law sees P where it was at tick t - k, and P's start before
// the approach began.
void TestEngagementTrace::delayShowsAnOlderPosition()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, delay);

    const EngagementTrace trace =
            record(arguments + QStringList{"--param", QStringLiteral("delay=%1").arg(delay)});
    const QList<TraceRow> rows = movingRows(trace);
    // More rows than the delay, so that some rows are checked against an earlier row and not only
    // against the start.
    QVERIFY(rows.size() > delay);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Row i is tick i + 1, so it sees tick i + 1 - delay, row i - delay. With a delay of 3,
        // rows 0 to 2 (ticks 1 to 3) see the start and row 3 (tick 4) sees row 0.
        const Pursuit::Vec2 seen = i < delay ? trace.targetStart() : rows.at(i - delay).target;
        QVERIFY2(sameBits(rows.at(i).measured.x, seen.x)
                         && sameBits(rows.at(i).measured.y, seen.y),
                 qPrintable(QStringLiteral("tick %1").arg(i + 1)));
    }
}

void TestEngagementTrace::biasTurnsTheBearingOnly_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<double>("bias"); // degrees

    QTest::newRow("-45, lead") << QStringList{"--seed", "42"} << -45.0;
    QTest::newRow("12.5, pn, escaped")
            << QStringList{"--law", "pn", "--seed", "42", "--engagement", "3"} << 12.5;
}

// P measured lies as far from X as P does, its bearing turned by the bias.
void TestEngagementTrace::biasTurnsTheBearingOnly()
{
    QFETCH(QStringList, arguments);
    QFETCH(double, bias);

    const EngagementTrace trace =
            record(arguments + QStringList{"--param", QStringLiteral("bias=%1").arg(bias)});
    const QList<TraceRow> rows = movingRows(trace);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The bearing is turned about X where it stood when the tick began, the position
        // interceptorBefore gives for tick i + 1.
        const QPointF from = point(trace.interceptorBefore(quint32(i + 1)));
        const QPointF truth = point(rows.at(i).target) - from;
        const QPointF seen = point(rows.at(i).measured) - from;
        const double distance = std::hypot(truth.x(), truth.y());
        // The measured P's distance from X must match the true distance to within a relative 1e-9;
        // the bias leaves the range alone.
        QVERIFY2(std::abs(std::hypot(seen.x(), seen.y()) - distance) < 1e-9 * distance,
                 qPrintable(QStringLiteral("tick %1").arg(i + 1)));
        const double turned = qRadiansToDegrees(std::atan2(seen.y(), seen.x())
                                                - std::atan2(truth.y(), truth.x()));
        // remainder() brings the angle's difference into [-180, 180], so a turn that crosses the
        // atan2 cut at 180 degrees still compares with a bias such as -45.
        const double wrapped = std::remainder(turned, 360.0);
        QVERIFY2(std::abs(wrapped - bias) < 1e-9,
                 qPrintable(QStringLiteral("tick %1: turned by %2").arg(i + 1).arg(wrapped)));
    }
}

void TestEngagementTrace::filterFollowsItsFormula_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<double>("tau");

    QTest::newRow("pn, 2.5") << QStringList{"--law", "pn", "--seed", "42"} << 2.5;
    QTest::newRow("lead, 0.1, escaped") << QStringList{"--seed", "42", "--engagement", "3"}
                                        << 0.1;
    QTest::newRow("pn, 50") << QStringList{"--law", "pn", "--seed", "9"} << 50.0;
}

// With P seen exactly, the filtered rate is the unfiltered one through
// y += (x - y) / (1 + tau), primed with the approach's first.
void TestEngagementTrace::filterFollowsItsFormula()
{
    QFETCH(QStringList, arguments);
    QFETCH(double, tau);

    const EngagementTrace trace =
            record(arguments + QStringList{"--param", QStringLiteral("filter=%1").arg(tau)});
    const std::vector<TraceRow> &rows = trace.rows();
    // The filter is primed with the first row's raw rate, so row 0 expects exactly that rate,
    // unsmoothed.
    QPointF filtered = point(rows.front().rate);
    int smoothed = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QPointF rate = point(rows.at(i).rate);
        if (i > 0)
            filtered += (rate - filtered) / (1 + tau);
        const QPointF written = point(rows.at(i).filteredRate);
        QVERIFY2(sameBits(written.x(), filtered.x()) && sameBits(written.y(), filtered.y()),
                 qPrintable(QStringLiteral("tick %1: %2, expected %3")
                                    .arg(i + 1)
                                    .arg(written.x(), 0, 'g', 17)
                                    .arg(filtered.x(), 0, 'g', 17)));
        // At least one row must differ from its raw rate, or the filter would be proved only to
        // pass values through.
        if (written != rate)
            ++smoothed;
    }
    QVERIFY(smoothed > 0);
}

void TestEngagementTrace::pngPicture_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("captured") << QStringList{"--seed", "42"};
    // X leaves the scene over the top on its way.
    QTest::newRow("escaped") << QStringList{"--seed", "42", "--engagement", "3"};
    QTest::newRow("envelope cell") << QStringList{"--start", "120,700", "--seed", "3"};
    QTest::newRow("noise") << QStringList{"--seed", "42", "--param", "noise=3"};
    QTest::newRow("lag alone") << QStringList{"--seed", "42", "--param", "lag=2"};
    QTest::newRow("pn, delay, escaped")
            << QStringList{"--law", "pn", "--seed", "42", "--engagement", "3", "--param",
                           "delay=5"};
}

// At the painter's size, with both paths drawn in their colours, and the
// measured track in its own (with its legend) when the seeker is not ideal.
void TestEngagementTrace::pngPicture()
{
    QFETCH(QStringList, arguments);

    const EngagementTrace trace = record(arguments);
    const TracePainter painter(trace);
    // Decodes the painter's PNG bytes; a failure to decode yields an empty image, and the size
    // check then fails.
    const QImage image = QImage::fromData(painter.png(qTitle(trace)), "PNG");
    // The image is at the size the painter reports.
    QCOMPARE(image.size(), painter.size());
    QVERIFY2(pixelsNear(image, QColor(220, 30, 30)) > 500, "P's red path is missing");
    QVERIFY2(pixelsNear(image, QColor(30, 60, 220)) > 500, "X's blue path is missing");
    // Green pixels mark the measured track: none at all with an ideal seeker, more than 100
    // otherwise.
    const int measured = pixelsNear(image, QColor(0, 150, 80));
    if (trace.idealSeeker())
        QCOMPARE(measured, 0);
    else
        QVERIFY2(measured > 100, qPrintable(QStringLiteral("%1 pixels of the measured track")
                                                    .arg(measured)));
}

void TestEngagementTrace::svgPicture_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("settings"); // the title before the outcome

    QTest::newRow("sweep cell") << QStringList{"-c", "1.50", "-t", "0.5", "--seed", "2026"}
                                << "coefficient 1.50, turn speed 0.5; seed 2026, engagement 0: ";
    QTest::newRow("later engagement, 64-bit seed")
            << QStringList{"--seed", "18446744073709551615", "--engagement", "12"}
            << "coefficient 0.75, turn speed 1.0; seed 18446744073709551615, engagement 12: ";
    QTest::newRow("envelope cell")
            << QStringList{"--start", "700,120", "-c", "1.2", "-t", "3", "--seed", "3"}
            << "coefficient 1.20, turn speed 3.0, starting heights P 700, X 120; seed 3, "
               "engagement 0: ";
    QTest::newRow("engagement parameters, in the registry's order")
            << QStringList{"--seed", "42", "--param", "lag=0.5", "--param", "noise=2",
                           "--param", "target_speed=2", "--param", "boost_range=400"}
            << "coefficient 0.75, turn speed 1.0, boost_range 400, noise 2.00, lag 0.5; seed 42, "
               "engagement 0: ";
    QTest::newRow("pn's envelope with a delay")
            << QStringList{"--law", "pn", "--target", "weave", "--start", "700,120", "--seed",
                           "3", "--param", "delay=4"}
            << "Proportional navigation against Weave: navigation constant 3.0, turn speed 1.0, "
               "starting heights P 700, X 120, delay 4; seed 3, engagement 0: ";
}

// Well-formed XML whose title names the settings, the seed, the engagement
// and the outcome.
void TestEngagementTrace::svgPicture()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, settings);

    const EngagementTrace trace = record(arguments);
    // The title is the settings prefix of each data row followed by the trace's own summary.
    QCOMPARE(qTitle(trace), settings + QString::fromStdString(trace.summary()));
    const TracePainter painter(trace);
    QXmlStreamReader xml(painter.svg(qTitle(trace)));
    QString root;
    QString title;
    QString viewBox;
    // The first start element is taken as the root, with its viewBox; any later title element
    // gives the title's text, the last one found winning.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (root.isEmpty()) {
            root = xml.name().toString();
            viewBox = xml.attributes().value(QStringLiteral("viewBox")).toString();
        } else if (xml.name() == QLatin1String("title")) {
            title = xml.readElementText();
        }
    }
    // hasError() is checked after the whole document is read, so a malformed document fails here
    // even if the root and title were found.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(root, QStringLiteral("svg"));
    // The viewBox spans the painter's size from the origin.
    QCOMPARE(viewBox, QStringLiteral("0 0 %1 %2").arg(painter.size().width()).arg(painter.size().height()));
    QCOMPARE(title, qTitle(trace));
}

QTEST_MAIN(TestEngagementTrace)
#include "tst_engagementtrace.moc"
