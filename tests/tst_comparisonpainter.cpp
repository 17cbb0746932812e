// The comparison's picture: panels wrap into rows of at most MaxColumns, the
// picture stays within the canvas's bounds, and a comparison too large for
// them paints nothing.

#include "comparison.h"
#include "comparisonpainter.h"

#include <QImage>
#include <QTest>

using namespace Sweep;
using namespace Tool;

class TestComparisonPainter : public QObject
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void bounded();
    void secondRowPainted();
};

namespace {

// A comparison of the lead law against `count` weaves, two turn speeds and
// one gain, every cell capturing half of its engagements.
Comparison comparisonOf(int count)
{
    std::vector<Grid> grids;
    for (int i = 0; i < count; ++i) {
        Matchup matchup;
        // Targets apart, every parameter within its range.
        const Checked<TargetSpec::Target> weave =
                TargetSpec::parse(QStringLiteral("weave:period=%1").arg(i + 2));
        matchup.target = weave->target;
        matchup.params = weave->params;
        grids.push_back(SweepResult(GridAxis::create(Quantities::gain(*matchup.law), 50, 50, 1).value(),
                                    GridAxis::create(Quantities::turnSpeed(), 10, 20, 10).value(),
                                    10, 1, matchup)
                                .grid());
    }
    Comparison run(std::move(grids), 10, 1);
    for (int c = 0; c < run.cellCount(); ++c) {
        CaptureStatistics cell;
        for (int e = 0; e < 10; ++e) {
            Pursuit::EngagementOutcome outcome;
            outcome.captured = e % 2 == 0;
            outcome.ticks = outcome.captured ? 300 : 616;
            outcome.closestApproach = 40;
            cell.add(outcome);
        }
        cell.finish();
        run.cell(c) = cell;
    }
    return run;
}

} // namespace

void TestComparisonPainter::layout_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("rows");

    QTest::newRow("one") << 1 << 1;
    QTest::newRow("one full row") << ComparisonPainter::MaxColumns << 1;
    QTest::newRow("one more wraps") << ComparisonPainter::MaxColumns + 1 << 2;
    QTest::newRow("the most") << ComparisonPainter::maxPanels()
                              << ComparisonPainter::maxPanels() / ComparisonPainter::MaxColumns;
}

// Every panel inside the picture, clear of every other, in its row.
void TestComparisonPainter::layout()
{
    QFETCH(int, count);
    QFETCH(int, rows);

    const QRectF picture(QPointF(0, 0), ComparisonPainter::size(count));
    QVERIFY(Canvas::fits(ComparisonPainter::size(count)));
    QList<double> rowTops;
    for (int i = 0; i < count; ++i) {
        const QRectF panel = ComparisonPainter::panelArea(i, count);
        QVERIFY(picture.contains(panel));
        if (i > 0) {
            const QRectF before = ComparisonPainter::panelArea(i - 1, count);
            QVERIFY2(!panel.intersects(before), qPrintable(QString::number(i)));
        }
        if (!rowTops.contains(panel.top()))
            rowTops.append(panel.top());
    }
    QCOMPARE(rowTops.size(), rows);
    // A new row starts under the first panel.
    if (rows > 1) {
        QCOMPARE(ComparisonPainter::panelArea(ComparisonPainter::MaxColumns, count).left(),
                 ComparisonPainter::panelArea(0, count).left());
    }
}

// One panel more than the most no longer fits, and paints nothing.
void TestComparisonPainter::bounded()
{
    const int most = ComparisonPainter::maxPanels();
    QVERIFY(most >= 200);
    QVERIFY(!Canvas::fits(ComparisonPainter::size(most + 1)));
    QVERIFY(ComparisonPainter().png(comparisonOf(most + 1), QString()).isEmpty());
}

// The law's line crosses the middle of a panel in the second row.
void TestComparisonPainter::secondRowPainted()
{
    const int count = ComparisonPainter::MaxColumns + 1;
    const QImage image =
            QImage::fromData(ComparisonPainter().png(comparisonOf(count), QString()), "PNG");
    QCOMPARE(image.size(), ComparisonPainter::size(count));
    const QRectF last = ComparisonPainter::panelArea(count - 1, count);
    const Colour lead = ComparisonPainter::lawColour(0);
    QCOMPARE(image.pixelColor(int(last.center().x()), int(last.center().y()) - 1),
             QColor(lead.red, lead.green, lead.blue));
}

QTEST_MAIN(TestComparisonPainter)
#include "tst_comparisonpainter.moc"
