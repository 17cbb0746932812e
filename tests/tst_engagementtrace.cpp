// One engagement traced tick by tick: the CSV holds exactly what the law
// computed in each tick, the summary names the right tick, and the picture
// comes out as a PNG or an SVG document.

#include "engagementtrace.h"
#include "tracecsv.h"
#include "traceoptionparser.h"
#include "tracepainter.h"

#include <QImage>
#include <QTest>
#include <QXmlStreamReader>

#include <cstring>
#include <limits>

using namespace Trace;

namespace {

const QByteArray Header("tick,p_x,p_y,x_x,x_y,heading,aim_x,aim_y,distance,event");

TraceOptions options(const QStringList &arguments)
{
    TraceOptionParser parser;
    if (parser.parse(QStringList{QStringLiteral("interception-trace")} + arguments)
        != TraceOptionParser::Result::Run)
        qFatal("bad test arguments: %s", qPrintable(parser.errorMessage()));
    return parser.options();
}

EngagementTrace record(const QStringList &arguments)
{
    const TraceOptions traced = options(arguments);
    return EngagementTrace::record(traced.cellJob(), traced.engagement);
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The law's values of one tick in the CSV's column order, p_x to distance.
QList<double> columns(const Pursuit::TickRecord &step)
{
    return {step.target.x,   step.target.y, step.interceptor.x, step.interceptor.y,
            step.heading,    step.aim.x,    step.aim.y,         step.distance};
}

// Pixels near `color`, each channel within 60.
int pixelsNear(const QImage &image, const QColor &color)
{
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
    const Pursuit::EngagementOutcome outcome = Pursuit::runEngagement(
            traced.cellJob(), traced.engagement, [&seen](const Pursuit::TickRecord &step) {
                if (step.tick > 0)
                    seen.append(step);
            });
    const EngagementTrace trace = EngagementTrace::record(traced.cellJob(), traced.engagement);
    QCOMPARE(outcome.captured, captured);
    QCOMPARE(trace.outcome().captured, captured);
    QCOMPARE(trace.outcome().ticks, outcome.ticks);
    QVERIFY(sameBits(trace.outcome().closestApproach, outcome.closestApproach));

    const QByteArrayList lines = TraceCsv::format(trace).split('\n');
    QCOMPARE(lines.first(), Header);
    QVERIFY(lines.last().isEmpty());
    QCOMPARE(lines.size() - 2, seen.size());
    QCOMPARE(seen.size(), qsizetype(outcome.ticks));
    double closest = std::numeric_limits<double>::infinity();
    int closestTick = 0;
    for (int i = 0; i < seen.size(); ++i) {
        const QByteArrayList fields = lines.at(i + 1).split(',');
        QCOMPARE(fields.size(), 10);
        QCOMPARE(fields.first(), QByteArray::number(i + 1));
        const QList<double> expected = columns(seen.at(i));
        for (int column = 0; column < expected.size(); ++column) {
            bool ok = false;
            const double value = fields.at(column + 1).toDouble(&ok);
            QVERIFY2(ok && sameBits(value, expected.at(column)),
                     qPrintable(QStringLiteral("tick %1, %2: %3, the law's %4")
                                        .arg(i + 1)
                                        .arg(QString::fromLatin1(Header.split(',').at(column + 1)),
                                             QString::fromLatin1(fields.at(column + 1)))
                                        .arg(expected.at(column), 0, 'g', 17)));
        }
        const bool last = i + 1 == seen.size();
        const QByteArray event = last ? (captured ? "captured" : "escaped") : "";
        QCOMPARE(fields.last(), event);
        if (!last && expected.last() < closest) {
            closest = expected.last();
            closestTick = i + 1;
        }
    }
    const double lastDistance = columns(seen.last()).last();
    if (captured) {
        QVERIFY(lastDistance < 10);
        QVERIFY(trace.summary().startsWith(
                QStringLiteral("captured at tick %1 (%2 s); moving straight, closest ")
                        .arg(outcome.ticks)
                        .arg(QString::number(outcome.ticks / 50.0, 'f', 2))));
        return;
    }
    // The miss: the closest of the ticks before P wrapped, the first of equals.
    QVERIFY(sameBits(closest, outcome.closestApproach));
    QCOMPARE(trace.closestTick(), quint32(closestTick));
    QVERIFY(trace.summary().startsWith(
            QStringLiteral("escaped after %1 ticks; closest approach %2 at tick %3; moving "
                           "straight, closest ")
                    .arg(outcome.ticks)
                    .arg(QString::number(closest, 'f', 3))
                    .arg(closestTick)));
}

void TestEngagementTrace::pngPicture_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("captured") << QStringList{"--seed", "42"};
    // X leaves the scene over the top on its way.
    QTest::newRow("escaped") << QStringList{"--seed", "42", "--engagement", "3"};
    QTest::newRow("envelope cell") << QStringList{"--start", "120,700", "--seed", "3"};
}

// At the painter's size, with both paths drawn in their colours.
void TestEngagementTrace::pngPicture()
{
    QFETCH(QStringList, arguments);

    const EngagementTrace trace = record(arguments);
    const TracePainter painter(trace);
    const QImage image = QImage::fromData(painter.png(trace.title()), "PNG");
    QCOMPARE(image.size(), painter.size());
    QVERIFY2(pixelsNear(image, QColor(220, 30, 30)) > 500, "P's red path is missing");
    QVERIFY2(pixelsNear(image, QColor(30, 60, 220)) > 500, "X's blue path is missing");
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
}

// Well-formed XML whose title names the settings, the seed, the engagement
// and the outcome.
void TestEngagementTrace::svgPicture()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, settings);

    const EngagementTrace trace = record(arguments);
    QCOMPARE(trace.title(), settings + trace.summary());
    const TracePainter painter(trace);
    QXmlStreamReader xml(painter.svg(trace.title()));
    QString root;
    QString title;
    QString viewBox;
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
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(root, QStringLiteral("svg"));
    QCOMPARE(viewBox, QStringLiteral("0 0 %1 %2").arg(painter.size().width()).arg(painter.size().height()));
    QCOMPARE(title, trace.title());
}

QTEST_MAIN(TestEngagementTrace)
#include "tst_engagementtrace.moc"
