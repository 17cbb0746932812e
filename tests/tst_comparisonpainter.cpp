// The comparison's picture: panels wrap into rows of at most MaxColumns, the
// picture stays within the canvas's bounds, a comparison too large for them
// paints nothing, and no tick label meets another, in its panel or the next.

#include "comparison.h"
#include "comparisonpainter.h"
#include "optiontext.h"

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
    void tickLabelsApart_data();
    void tickLabelsApart();
    void titlesFitOnePanel();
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
                TargetSpec::parse("weave:period=" + std::to_string(i + 2));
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



void TestComparisonPainter::tickLabelsApart_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("range");
    // Whether every label stays centred on its tick, as the default
    // comparison's always were.
    QTest::addColumn<bool>("centred");

    QTest::newRow("the default turn speeds") << "turn_speed" << "0.5:10:0.5" << true;
    QTest::newRow("every turn speed") << "turn_speed" << "0.1:10:0.1" << false;
    QTest::newRow("noise, labels at both ends") << "noise" << "0:4:1" << false;
    QTest::newRow("noise, wide labels") << "noise" << "10:50:10" << false;
    QTest::newRow("bias, signed") << "bias" << "-45:45:15" << false;
    QTest::newRow("capture radius") << "capture_radius" << "0:100:25" << false;
    QTest::newRow("boost distance, many levels") << "boost_range" << "20:5000:1" << false;
    QTest::newRow("one level") << "lag" << "2" << true;
}

// Side by side, the labels of two panels keep apart: within a panel and
// across the gap between them.
void TestComparisonPainter::tickLabelsApart()
{
    QFETCH(QString, name);
    QFETCH(QString, range);
    QFETCH(bool, centred);

    const Quantity *quantity = Quantities::named(name, Matchup::standardLaw());
    QVERIFY(quantity);
    const Checked<GridAxis> read = OptionText::sliderRange(range, *quantity);
    QVERIFY2(read, read.problem().c_str());
    const GridAxis levels = *read;
    Canvas canvas(Canvas::Format::Png, ComparisonPainter::size(2));
    canvas.setFont(ComparisonPainter::TickFontSize);
    QList<QRectF> boxes;
    for (int panel = 0; panel < 2; ++panel) {
        const QRectF plot = ComparisonPainter::panelArea(panel, 2);
        const std::vector<ComparisonPainter::TickLabel> labels =
                ComparisonPainter::tickLabels(canvas, levels, plot);
        QVERIFY(!labels.empty());
        QCOMPARE(labels.front().index, 0);
        for (const ComparisonPainter::TickLabel &label : labels) {
            const double tick = levels.count() == 1
                    ? plot.center().x()
                    : plot.left() + plot.width() * label.index / (levels.count() - 1);
            if (centred)
                QCOMPARE(label.box.center().x(), tick);
            // Its text under its tick, and as wide as the text.
            QVERIFY(label.box.left() <= tick && tick <= label.box.right());
            QCOMPARE(label.box.width(), canvas.textWidth(levels.text(label.index)));
            boxes.append(label.box);
        }
    }
    for (qsizetype i = 1; i < boxes.size(); ++i) {
        // As far apart as a space and more, also across the gap between two
        // panels, where "4.00" and "0.00" once read as "4.000.00".
        QVERIFY2(boxes.at(i - 1).right() + 10 < boxes.at(i).left(),
                 qPrintable(QStringLiteral("label %1 of %2").arg(i).arg(boxes.size())));
    }
    const QRectF picture(QPointF(0, 0), ComparisonPainter::size(2));
    QVERIFY(picture.contains(boxes.front()) && picture.contains(boxes.back()));
}

// A picture of one panel is narrower than the subtitle at its usual size:
// the subtitle shrinks to fit, leaving the picture's edges blank.
void TestComparisonPainter::titlesFitOnePanel()
{
    const Comparison run = comparisonOf(1);
    const QImage image =
            QImage::fromData(ComparisonPainter().png(run, pictureSubtitle(run)), "PNG");
    QCOMPARE(image.size(), ComparisonPainter::size(1));
    int inked = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool dark = qGray(image.pixel(x, y)) < 128;
            inked += dark;
            if (x < 4 || x >= image.width() - 4)
                QVERIFY2(!dark, qPrintable(QStringLiteral("ink at %1, %2").arg(x).arg(y)));
        }
    }
    QVERIFY(inked > 0);
}

QTEST_MAIN(TestComparisonPainter)
#include "tst_comparisonpainter.moc"
