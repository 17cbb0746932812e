#include "heatmappainter.h"

#include "sweepresult.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace Sweep {

namespace {

// Margins around the plot: tick labels and axis titles on the left and
// below, the colour scale on the right, the title above.
constexpr double LeftMargin = 110;
constexpr double RightMargin = 190;
constexpr double TopMargin = 80;
constexpr double BottomMargin = 90;

constexpr int ScaleTicks = 5;
const QColor TextColour(30, 30, 30);

// Points of a perceptually even scale from dark blue to yellow.
constexpr std::array<std::array<int, 3>, 9> ScaleStops = {{
    {68, 1, 84}, {71, 44, 122}, {59, 81, 139}, {44, 113, 142}, {33, 144, 141},
    {39, 173, 129}, {92, 200, 99}, {170, 220, 50}, {253, 231, 37},
}};

// Every how many cells a tick label fits beside the previous one.
int labelStride(double labelExtent, double cellExtent)
{
    return std::max(1, int(std::ceil(labelExtent / cellExtent)));
}

} // namespace

HeatmapPainter::HeatmapPainter(HeatmapMetric metric)
    : m_metric(metric), m_style(styleOf(metric))
{
}

QColor HeatmapPainter::scaleColour(double t)
{
    const double position = std::clamp(t, 0.0, 1.0) * (ScaleStops.size() - 1);
    const std::size_t below = std::min(std::size_t(position), ScaleStops.size() - 2);
    const double weight = position - double(below);
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        rgb[i] = int(std::lround(ScaleStops[below][i] * (1 - weight)
                                 + ScaleStops[below + 1][i] * weight));
    }
    return QColor(rgb[0], rgb[1], rgb[2]);
}

QColor HeatmapPainter::missingColour()
{
    return QColor(215, 215, 215);
}

// Coefficients grow upwards, like a plot; starting heights grow downwards,
// like the scene.
int HeatmapPainter::rowFromTop(const SweepResult &result, int outerIndex)
{
    if (result.kind() == SweepResult::Kind::Envelope)
        return outerIndex;
    return result.outerAxis().count() - 1 - outerIndex;
}

QRectF HeatmapPainter::plotArea()
{
    return QRectF(LeftMargin, TopMargin, Width - LeftMargin - RightMargin,
                  Height - TopMargin - BottomMargin);
}

QImage HeatmapPainter::paint(const SweepResult &result) const
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const QRectF plot = plotArea();
    const Range range = valueRange(result);
    bool missing = false;
    for (int c = 0; c < result.outerAxis().count(); ++c) {
        for (int t = 0; t < result.innerAxis().count(); ++t)
            missing = missing || !cellValue(result.cell(c, t));
    }

    drawTitle(painter, result);
    drawCells(painter, result, plot, range);
    drawAxes(painter, result, plot);
    drawScale(painter, plot, range, missing ? QLatin1String(m_style.missing) : QString());
    return image;
}

double HeatmapPainter::Range::normalised(double value) const
{
    return high > low ? (value - low) / (high - low) : 0.5;
}

std::optional<double> HeatmapPainter::cellValue(const CaptureStatistics &cell) const
{
    switch (m_metric) {
    case HeatmapMetric::CaptureRate:
        return cell.captureRate();
    case HeatmapMetric::MissDistance:
        return cell.missMedian();
    case HeatmapMetric::MedianTime:
        break;
    }
    const std::optional<double> ticks = cell.medianTicks();
    if (!ticks)
        return std::nullopt;
    return *ticks * Pursuit::SecondsPerTick;
}

HeatmapPainter::Style HeatmapPainter::styleOf(HeatmapMetric metric)
{
    switch (metric) {
    case HeatmapMetric::CaptureRate:
        return {"Capture rate (X captures P before P first wraps around)", "no capture", 2, 2,
                "", true};
    case HeatmapMetric::MissDistance:
        return {"Median miss distance (closest approach of the escapes, scene units)",
                "no escape", 1, 0, "", false};
    case HeatmapMetric::MedianTime:
        break;
    }
    return {"Median time to capture (seconds, over the captured engagements)", "no capture", 2, 1,
            " s", false};
}

// Capture rates span 0 to 1; times and distances span the values present.
HeatmapPainter::Range HeatmapPainter::valueRange(const SweepResult &result) const
{
    if (m_style.unitRange)
        return {0.0, 1.0};
    std::optional<Range> range;
    for (int c = 0; c < result.outerAxis().count(); ++c) {
        for (int t = 0; t < result.innerAxis().count(); ++t) {
            const std::optional<double> value = cellValue(result.cell(c, t));
            if (!value)
                continue;
            if (!range)
                range = Range{*value, *value};
            range->low = std::min(range->low, *value);
            range->high = std::max(range->high, *value);
        }
    }
    return range.value_or(Range{0.0, 1.0});
}

QString HeatmapPainter::valueText(double value) const
{
    return QString::number(value, 'f', m_style.scaleDecimals) + QLatin1String(m_style.unit);
}

QString HeatmapPainter::cellText(double value) const
{
    return QString::number(value, 'f', m_style.cellDecimals);
}

QFont HeatmapPainter::font(int pixelSize, bool bold) const
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void HeatmapPainter::drawTitle(QPainter &painter, const SweepResult &result) const
{
    const QString title = QLatin1String(m_style.title);
    QString subtitle = QStringLiteral("%1 engagements per cell, seed %2")
                               .arg(result.engagementsPerCell())
                               .arg(result.seed());
    if (result.kind() == SweepResult::Kind::Envelope) {
        subtitle = QStringLiteral("Envelope at tracking coefficient %1, turn speed %2; ")
                           .arg(result.coefficients().text(0), result.turnSpeeds().text(0))
                + subtitle;
    }
    painter.setPen(TextColour);
    painter.setFont(font(20, true));
    painter.drawText(QRectF(0, 12, Width, 28), Qt::AlignCenter, title);
    painter.setFont(font(13));
    painter.drawText(QRectF(0, 42, Width, 20), Qt::AlignCenter, subtitle);
}

void HeatmapPainter::drawCells(QPainter &painter, const SweepResult &result, const QRectF &plot,
                               const Range &range) const
{
    const int columns = result.innerAxis().count();
    const int rows = result.outerAxis().count();
    const double cellWidth = plot.width() / columns;
    const double cellHeight = plot.height() / rows;
    painter.setFont(font(10));
    const QFontMetricsF metrics(painter.font());
    const bool labelled = metrics.horizontalAdvance(cellText(range.high)) + 4 < cellWidth
            && metrics.height() + 2 < cellHeight;

    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int c = 0; c < rows; ++c) {
        for (int t = 0; t < columns; ++t) {
            // Cell edges on whole pixels, so neighbours meet without seams.
            const int row = rowFromTop(result, c);
            const QRect cell(QPoint(int(std::lround(plot.left() + t * cellWidth)),
                                    int(std::lround(plot.top() + row * cellHeight))),
                             QPoint(int(std::lround(plot.left() + (t + 1) * cellWidth)) - 1,
                                    int(std::lround(plot.top() + (row + 1) * cellHeight)) - 1));
            const std::optional<double> value = cellValue(result.cell(c, t));
            const QColor colour = value ? scaleColour(range.normalised(*value)) : missingColour();
            painter.fillRect(cell, colour);
            if (labelled && value) {
                const double luma = 0.299 * colour.redF() + 0.587 * colour.greenF()
                        + 0.114 * colour.blueF();
                painter.setPen(luma > 0.5 ? TextColour : QColor(Qt::white));
                painter.drawText(cell, Qt::AlignCenter, cellText(*value));
            }
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(TextColour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
}

void HeatmapPainter::drawAxes(QPainter &painter, const SweepResult &result,
                              const QRectF &plot) const
{
    const SliderAxis &turns = result.innerAxis();
    const SliderAxis &coefficients = result.outerAxis();
    const bool gains = result.kind() == SweepResult::Kind::Gains;
    const double cellWidth = plot.width() / turns.count();
    const double cellHeight = plot.height() / coefficients.count();
    painter.setFont(font(12));
    painter.setPen(TextColour);
    const QFontMetricsF metrics(painter.font());

    const int xStride = labelStride(metrics.horizontalAdvance(QStringLiteral("10.0")) + 10, cellWidth);
    for (int t = 0; t < turns.count(); t += xStride) {
        const double x = plot.left() + (t + 0.5) * cellWidth;
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 5));
        painter.drawText(QRectF(x - 30, plot.bottom() + 7, 60, metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, turns.text(t));
    }
    const int yStride = labelStride(metrics.height() + 4, cellHeight);
    for (int c = 0; c < coefficients.count(); c += yStride) {
        const double y = plot.top() + (rowFromTop(result, c) + 0.5) * cellHeight;
        painter.drawLine(QPointF(plot.left() - 5, y), QPointF(plot.left(), y));
        painter.drawText(QRectF(plot.left() - 60, y - metrics.height() / 2, 52, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, coefficients.text(c));
    }

    painter.setFont(font(14, true));
    painter.drawText(QRectF(plot.left(), plot.bottom() + 40, plot.width(), 24), Qt::AlignCenter,
                     gains ? QStringLiteral("Turn speed (degrees per tick)")
                           : QStringLiteral("X's starting height (scene units)"));
    painter.save();
    painter.translate(plot.left() - 80, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, -12, plot.height(), 24), Qt::AlignCenter,
                     gains ? QStringLiteral("Tracking coefficient")
                           : QStringLiteral("P's starting height (scene units)"));
    painter.restore();
}

void HeatmapPainter::drawScale(QPainter &painter, const QRectF &plot, const Range &range,
                               const QString &missing) const
{
    const QRectF bar(plot.right() + 40, plot.top(), 24, plot.height());
    QLinearGradient gradient(bar.bottomLeft(), bar.topLeft());
    for (std::size_t i = 0; i < ScaleStops.size(); ++i) {
        const double t = double(i) / double(ScaleStops.size() - 1);
        gradient.setColorAt(t, scaleColour(t));
    }
    painter.fillRect(bar, gradient);
    painter.setPen(QPen(TextColour, 1));
    painter.drawRect(bar);

    painter.setFont(font(12));
    const QFontMetricsF metrics(painter.font());
    for (int i = 0; i < ScaleTicks; ++i) {
        const double t = double(i) / (ScaleTicks - 1);
        const double y = bar.bottom() - t * bar.height();
        painter.drawLine(QPointF(bar.right(), y), QPointF(bar.right() + 5, y));
        painter.drawText(QRectF(bar.right() + 8, y - metrics.height() / 2, 100, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         valueText(range.low + t * (range.high - range.low)));
    }
    if (!missing.isEmpty()) {
        const QRectF swatch(bar.left(), bar.bottom() + 20, 24, 16);
        painter.fillRect(swatch, missingColour());
        painter.drawRect(swatch);
        painter.drawText(QRectF(swatch.right() + 8, swatch.top() - 2, 120, 20),
                         Qt::AlignLeft | Qt::AlignVCenter, missing);
    }
}

} // namespace Sweep
