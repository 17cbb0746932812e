// The heatmap shows each cell's value in the cell's place: coefficients
// upward, turn speeds to the right, grey where there is no value.

#include "heatmappainter.h"
#include "sweepresult.h"

#include <QImage>
#include <QTest>

using namespace Sweep;
using namespace Tool;

namespace Tool {
// A colour as QCOMPARE prints it.
char *toString(const Colour &colour)
{
    return QTest::toString(
            QStringLiteral("rgb(%1, %2, %3)").arg(colour.red).arg(colour.green).arg(colour.blue));
}
} // namespace Tool

namespace {

// 2 coefficients x 3 turn speeds; cell (c, t) captures `captures[c][t]` of `perCell`.
SweepResult result(const int captures[2][3], int perCell = 4)
{
    SweepResult result(GridAxis::create(Quantities::coefficient(), 50, 100, 50).value(),
                       GridAxis::create(Quantities::turnSpeed(), 10, 30, 10).value(), perCell, 9);
    for (int c = 0; c < 2; ++c) {
        for (int t = 0; t < 3; ++t) {
            CaptureStatistics &cell = result.cell(result.cellIndex(c, t));
            for (int i = 0; i < perCell; ++i)
                cell.add({100 + 100 * t + 10 * c, i < captures[c][t]});
        }
    }
    return result;
}

QImage painted(HeatmapMetric metric, const SweepResult &result)
{
    return QImage::fromData(HeatmapPainter(metric).png(result), "PNG");
}

// A pixel near the top left corner of cell (c, t), clear of its label.
Colour cellPixel(const QImage &image, int c, int t)
{
    const QRectF plot = HeatmapPainter::plotArea();
    const double width = plot.width() / 3;
    const double height = plot.height() / 2;
    const QColor pixel = image.pixelColor(int(plot.left() + t * width + 6),
                                          int(plot.bottom() - (c + 1) * height + 6));
    return Colour{pixel.red(), pixel.green(), pixel.blue()};
}

// Whether the top left corner of cell (c, t), clear of its label, holds more
// than one colour: the hatching of a thin median.
bool hatched(const QImage &image, int c, int t)
{
    const QRectF plot = HeatmapPainter::plotArea();
    const int left = int(plot.left() + t * plot.width() / 3 + 4);
    const int top = int(plot.bottom() - (c + 1) * plot.height() / 2 + 4);
    for (int y = top; y < top + 30; ++y) {
        for (int x = left; x < left + 30; ++x) {
            if (image.pixel(x, y) != image.pixel(left, top))
                return true;
        }
    }
    return false;
}

} // namespace

class TestHeatmapPainter : public QObject
{
    Q_OBJECT

private slots:
    void captureRate();
    void medianTime();
    void sameBytes();
    void planeOfAGrid();
};

void TestHeatmapPainter::captureRate()
{
    const int captures[2][3] = {{0, 1, 2}, {3, 4, 4}};
    const QImage image = painted(HeatmapMetric::CaptureRate, result(captures));
    QCOMPARE(image.size(), QSize(HeatmapPainter::Width, HeatmapPainter::Height));
    for (int c = 0; c < 2; ++c) {
        for (int t = 0; t < 3; ++t)
            QCOMPARE(cellPixel(image, c, t), HeatmapPainter::scaleColour(captures[c][t] / 4.0));
    }
    QCOMPARE(HeatmapPainter::scaleColour(0), (Colour{68, 1, 84}));
    QCOMPARE(HeatmapPainter::scaleColour(1), (Colour{253, 231, 37}));
}

// Medians span their own range: 100 ticks (2 s) is the bottom of the scale,
// 310 ticks (6.2 s) the top. A cell without a capture is grey; a median of
// fewer than five captures is hatched.
void TestHeatmapPainter::medianTime()
{
    const int captures[2][3] = {{8, 8, 0}, {2, 8, 8}};
    const QImage image = painted(HeatmapMetric::MedianTime, result(captures, 8));
    QVERIFY(hatched(image, 1, 0));
    QVERIFY(!hatched(image, 0, 0));
    QVERIFY(!hatched(image, 1, 2));
    QCOMPARE(cellPixel(image, 0, 0), HeatmapPainter::scaleColour(0));
    QCOMPARE(cellPixel(image, 1, 2), HeatmapPainter::scaleColour(1));
    QCOMPARE(cellPixel(image, 0, 1), HeatmapPainter::scaleColour((200 - 100) / 210.0));
    QCOMPARE(cellPixel(image, 0, 2), HeatmapPainter::missingColour());
}

// The same run paints the same file, byte for byte: a second picture of a
// rerun differs only where the results do.
void TestHeatmapPainter::sameBytes()
{
    const int captures[2][3] = {{8, 8, 0}, {2, 8, 8}};
    const QByteArray first = HeatmapPainter(HeatmapMetric::MedianTime).png(result(captures, 8));
    QVERIFY(first.startsWith("\x89PNG"));
    QCOMPARE(HeatmapPainter(HeatmapMetric::MedianTime).png(result(captures, 8)), first);
}

// A grid of one coefficient, three turn speeds and two levels of seeker
// noise: its picture is a plane of two of its axes, each cell the grid's
// own, the coefficient held at its one value.
void TestHeatmapPainter::planeOfAGrid()
{
    const Quantity &noise = Quantities::parameter(*Pursuit::findEngagementParameter("noise"));
    SweepResult grid(GridAxis::single(Quantities::coefficient(), 0.75),
                     GridAxis::create(Quantities::turnSpeed(), 10, 30, 10).value(), 4, 9, {},
                     {GridAxis::create(noise, 0, 100, 100).value()});
    const int captures[2][3] = {{0, 1, 2}, {3, 4, 4}}; // by noise, then turn speed
    for (int index = 0; index < grid.cellCount(); ++index) {
        const std::vector<int> at = grid.grid().indices(index);
        for (int i = 0; i < 4; ++i)
            grid.cell(index).add({100, i < captures[at[2]][at[1]]});
    }
    using Plane = std::pair<int, int>;
    QCOMPARE(*HeatmapPainter::planeOf(grid.grid(), {}), Plane(1, 2));
    QCOMPARE(*HeatmapPainter::planeOf(grid.grid(), {"noise", "turn_speed"}), Plane(2, 1));
    QVERIFY(!HeatmapPainter::planeOf(grid.grid(), {"noise", "lag"}));

    const SweepResult plane = grid.plane(2, 1);
    QCOMPARE(plane.outerAxis().quantity().name, QStringLiteral("noise"));
    QCOMPARE(plane.innerAxis().quantity().name, QStringLiteral("turn_speed"));
    QCOMPARE(plane.heldAxes().size(), std::size_t(1));
    QCOMPARE(plane.heldAxes().front().quantity().name, QStringLiteral("coefficient"));
    const QImage image = painted(HeatmapMetric::CaptureRate, plane);
    for (int n = 0; n < 2; ++n) {
        for (int t = 0; t < 3; ++t)
            QCOMPARE(cellPixel(image, n, t), HeatmapPainter::scaleColour(captures[n][t] / 4.0));
    }
}

QTEST_MAIN(TestHeatmapPainter)
#include "tst_heatmappainter.moc"

