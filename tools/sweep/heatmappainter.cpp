/*
 * Paints a sweep's results as a PNG heat map: one cell per pair of outer and inner axis levels,
 * coloured on a dark-blue-to-yellow scale by the chosen metric (capture rate, median miss distance
 * or median time to capture). png first scans every cell to learn whether any lacks a value or is
 * thin. It then draws the title, the cells, the axes and the colour scale on one canvas, passing
 * the same plot rectangle and value range to each. The style picked for the metric at construction
 * sets the titles, decimals, unit and whether the range is fixed at 0 to 1. planeOf chooses the
 * two grid axes a picture shows, or refuses with a message.
 */
#include "heatmappainter.h"

#include "messagetext.h"
#include "sweepresult.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Sweep {

using Tool::Canvas;
using Tool::Colour;
namespace MessageText = Tool::MessageText;

namespace {

// Margins around the plot: tick labels and axis titles on the left and
// below, the colour scale on the right, the title above.
constexpr double LeftMargin = 110;
constexpr double RightMargin = 190;
constexpr double TopMargin = 80;
constexpr double BottomMargin = 90;

// How many evenly spaced ticks a linear colour scale gets.
constexpr int ScaleTicks = 5;
const Colour TextColour{30, 30, 30};
const Colour White{255, 255, 255};
using H = Canvas::Horizontal;
using V = Canvas::Vertical;

// Points of a perceptually even scale from dark blue to yellow.
constexpr std::array<std::array<int, 3>, 9> ScaleStops = {{
    {68, 1, 84}, {71, 44, 122}, {59, 81, 139}, {44, 113, 142}, {33, 144, 141},
    {39, 173, 129}, {92, 200, 99}, {170, 220, 50}, {253, 231, 37},
}};

// Every how many cells a tick label fits beside the previous one.
int labelStride(double labelExtent, double cellExtent)
{
    // The label's extent divided by the cell's, rounded up. A 45 px label over 20 px cells gives
    // ceil(2.25) = 3, so every third cell is labelled. The floor of 1 keeps the callers' loops
    // advancing when cells are wider than labels.
    return std::max(1, int(std::ceil(labelExtent / cellExtent)));
}

} // namespace

HeatmapPainter::HeatmapPainter(HeatmapMetric metric)
    : m_metric(metric), m_style(styleOf(metric))
{
}

Colour HeatmapPainter::scaleColour(double t)
{
    // Maps t onto the 8 intervals between the 9 stops and mixes the two stops around it. For t =
    // 0.3, position is 2.4, so stops 2 and 3 are mixed with weight 0.4. Values outside 0 to 1 are
    // clamped first.
    const double position = std::clamp(t, 0.0, 1.0) * (ScaleStops.size() - 1);
    // At t = 1 the position is 8. Capping `below` at 7 gives weight 1 on the last stop instead of
    // reading past the table.
    const std::size_t below = std::min(std::size_t(position), ScaleStops.size() - 2);
    const double weight = position - double(below);
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        rgb[i] = int(std::lround(ScaleStops[below][i] * (1 - weight)
                                 + ScaleStops[below + 1][i] * weight));
    }
    return Colour{rgb[0], rgb[1], rgb[2]};
}

Colour HeatmapPainter::missingColour()
{
    // A grey outside the scale, used both for cells without a value and for the legend's swatch of
    // them.
    return Colour{215, 215, 215};
}

// Coefficients grow upwards, like a plot; starting heights grow downwards,
// like the scene.
int HeatmapPainter::rowFromTop(const SweepResult &result, int outerIndex)
{
    if (result.outerAxis().quantity().downwards)
        return outerIndex;
    return result.outerAxis().count() - 1 - outerIndex;
}

QRectF HeatmapPainter::plotArea()
{
    // What the margins leave. The cells, axes and colour bar are all placed relative to this
    // rectangle.
    return QRectF(LeftMargin, TopMargin, Width - LeftMargin - RightMargin,
                  Height - TopMargin - BottomMargin);
}

QByteArray HeatmapPainter::png(const SweepResult &result) const
{
    Canvas canvas(Canvas::Format::Png, QSize(Width, Height));
    if (!canvas.isValid())
        return {};

    const QRectF plot = plotArea();
    const Range range = valueRange(result);
    bool missing = false;
    bool thin = false;
    // `missing` records any cell without a value. `thin` counts only cells that have one, since
    // empty cells are painted grey rather than hatched.
    for (int c = 0; c < result.outerAxis().count(); ++c) {
        for (int t = 0; t < result.innerAxis().count(); ++t) {
            const CaptureStatistics &cell = result.cell(c, t);
            missing = missing || !cellValue(cell);
            thin = thin || (cellValue(cell) && isThin(cell));
        }
    }

    drawTitle(canvas, result);
    drawCells(canvas, result, plot, range);
    drawAxes(canvas, result, plot);
    // An empty string tells drawScale to leave out the missing-value swatch.
    drawScale(canvas, plot, range, missing ? QLatin1String(m_style.missing) : QString(), thin);
    return canvas.encoded();
}

double HeatmapPainter::Range::normalised(double value) const
{
    // A range that is a single value (or not ordered) puts everything at the middle of the scale.
    if (!(high > low))
        return 0.5;
    // From low 2 to high 200, the value 20 sits at log(10)/log(100) = 0.5.
    if (logarithmic)
        return std::log(value / low) / std::log(high / low);
    return (value - low) / (high - low);
}

std::vector<double> HeatmapPainter::Range::ticks() const
{
    std::vector<double> values;
    if (!logarithmic || !(high > low)) {
        // Five evenly spaced values, e.g. 0, 0.25, 0.5, 0.75 and 1 for a 0-to-1 range. A
        // single-value range gets five equal ticks.
        for (int i = 0; i < ScaleTicks; ++i)
            values.push_back(low + (high - low) * i / (ScaleTicks - 1));
        return values;
    }
    // The round values inside the range: 1, 2 and 5 times powers of ten,
    // or every digit times them where those are too few.
    for (const std::vector<int> &mantissas : {std::vector<int>{1, 2, 5},
                                               std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}}) {
        values.clear();
        // From low 3 to high 40, exponents 0 through 2 are tried and {1, 2, 5} yields 5, 10 and
        // 20.
        for (int exponent = int(std::floor(std::log10(low))); exponent <= int(std::ceil(std::log10(high)));
             ++exponent) {
            for (const int mantissa : mantissas) {
                const double value = mantissa * std::pow(10.0, exponent);
                // The relative tolerance keeps an endpoint that is itself round from being dropped
                // by floating-point error in pow.
                if (value >= low * (1 - 1e-9) && value <= high * (1 + 1e-9))
                    values.push_back(value);
            }
        }
        // A narrow range such as 3 to 4 finds no 1, 2 or 5 multiple, so the pass over every digit
        // gives 3 and 4. If even that finds fewer than two, only the endpoints are used.
        if (values.size() >= 2)
            return values;
    }
    return {low, high};
}

bool HeatmapPainter::isThin(const CaptureStatistics &cell) const
{
    // A median is called thin when fewer than ThinCount engagements feed it. For time that is the
    // captures, for miss distance the escapes (engagements minus captures). A capture rate is
    // never thin.
    switch (m_metric) {
    case HeatmapMetric::CaptureRate:
        return false;
    case HeatmapMetric::MedianTime:
        return cell.captured() < ThinCount;
    case HeatmapMetric::MissDistance:
        break;
    }
    return cell.engagements() - cell.captured() < ThinCount;
}

QString HeatmapPainter::cellLabel(const CaptureStatistics &cell, double value) const
{
    if (m_metric == HeatmapMetric::CaptureRate) {
        // 1.00 and 0.00 claim every engagement, or none.
        const double smallest = 0.5 * std::pow(10.0, -m_style.cellDecimals);
        if (cell.captured() < cell.engagements() && value >= 1 - smallest)
            return QStringLiteral(">") + cellText(1 - 2 * smallest);
        if (cell.captured() > 0 && value < smallest)
            return QStringLiteral("<") + cellText(2 * smallest);
    }
    return cellText(value);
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
    // The median in ticks converted to seconds. A cell with no median has no value and is painted
    // grey.
    const std::optional<double> ticks = cell.medianTicks();
    if (!ticks)
        return std::nullopt;
    return *ticks * Pursuit::SecondsPerTick;
}

HeatmapPainter::Style HeatmapPainter::styleOf(HeatmapMetric metric)
{
    // Only capture rate uses the fixed unit range, and only time carries a unit suffix. Rates and
    // times are missing when nothing was captured, distances when nothing escaped.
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
    // Capture rates always span 0 to 1, whatever values the cells hold.
    if (m_style.unitRange)
        return {0.0, 1.0, false};
    std::optional<Range> range;
    for (int c = 0; c < result.outerAxis().count(); ++c) {
        for (int t = 0; t < result.innerAxis().count(); ++t) {
            const std::optional<double> value = cellValue(result.cell(c, t));
            if (!value)
                continue;
            // The first value found sets both ends, so the min and max below only ever widen the
            // range.
            if (!range)
                range = Range{*value, *value};
            range->low = std::min(range->low, *value);
            range->high = std::max(range->high, *value);
        }
    }
    // With no values at all the range falls back to a linear 0 to 1.
    Range found = range.value_or(Range{0.0, 1.0});
    // Every escape came farther than the capture distance: the logarithm is defined.
    found.logarithmic = m_metric == HeatmapMetric::MissDistance && range && found.low > 0;
    return found;
}

QString HeatmapPainter::valueText(double value) const
{
    // Used on the scale; adds the style's unit, which cellText leaves off the cells.
    return QString::number(value, 'f', m_style.scaleDecimals) + QLatin1String(m_style.unit);
}

QString HeatmapPainter::cellText(double value) const
{
    return QString::number(value, 'f', m_style.cellDecimals);
}

void HeatmapPainter::drawTitle(Canvas &canvas, const SweepResult &result) const
{
    const QString title = QLatin1String(m_style.title);
    QString subtitle = QStringLiteral("%1 engagements per cell, seed %2")
                               .arg(result.engagementsPerCell())
                               .arg(result.seed());
    if (result.kind() == SweepResult::Kind::Envelope) {
        // Each part is put in front, so the final order is the matchup title, then the held axes,
        // then the envelope's gain and turn speed, then the engagement count and seed.
        subtitle = QStringLiteral("Envelope at %1 %2, turn speed %3; ")
                           .arg(QLatin1String(result.matchup().law->gainTitle),
                                result.gains().text(0), result.turnSpeeds().text(0))
                + subtitle;
    }
    // The axes that the picture holds at one value.
    QStringList held;
    for (const GridAxis &axis : result.heldAxes())
        held.append(axis.quantity().inSentence() + QLatin1Char(' ') + axis.text(0));
    if (!held.isEmpty())
        subtitle = QStringLiteral("At %1; ").arg(held.join(QStringLiteral(", "))) + subtitle;
    // The bench's own law and target go unnamed, as they always did.
    if (!result.matchup().isStandard())
        subtitle = QString::fromStdString(result.matchup().title()) + QStringLiteral("; ") + subtitle;
    canvas.setFont(20, true);
    canvas.text(QRectF(0, 12, Width, 28), H::Centre, V::Middle, title, TextColour);
    canvas.setFont(13);
    canvas.text(QRectF(0, 42, Width, 20), H::Centre, V::Middle, subtitle, TextColour);
}

void HeatmapPainter::drawCells(Canvas &canvas, const SweepResult &result, const QRectF &plot,
                               const Range &range) const
{
    const int columns = result.innerAxis().count();
    const int rows = result.outerAxis().count();
    const double cellWidth = plot.width() / columns;
    const double cellHeight = plot.height() / rows;
    canvas.setFont(10);
    // For capture rates the widest possible label is the ">0.99" form; otherwise the range's high
    // value stands in. Labels appear in every cell or none, and only if that width fits with 4 px
    // to spare and a line fits with 2 px.
    const QString widest = m_metric == HeatmapMetric::CaptureRate
            ? QStringLiteral(">") + cellText(0.99)
            : cellText(range.high);
    const bool labelled = canvas.textWidth(widest) + 4 < cellWidth
            && canvas.lineHeight() + 2 < cellHeight;

    // Antialiasing is off while the whole-pixel cells are filled, and back on for the frame.
    canvas.setAntialias(false);
    for (int c = 0; c < rows; ++c) {
        for (int t = 0; t < columns; ++t) {
            // Cell edges on whole pixels, so neighbours meet without seams.
            const int row = rowFromTop(result, c);
            // Each edge is rounded from the same formula, so cell t's right edge equals cell t+1's
            // left edge.
            const QRectF cell(QPointF(std::lround(plot.left() + t * cellWidth),
                                      std::lround(plot.top() + row * cellHeight)),
                              QPointF(std::lround(plot.left() + (t + 1) * cellWidth),
                                      std::lround(plot.top() + (row + 1) * cellHeight)));
            const CaptureStatistics &statistics = result.cell(c, t);
            const std::optional<double> value = cellValue(statistics);
            const Colour colour = value ? scaleColour(range.normalised(*value)) : missingColour();
            canvas.fillRect(cell, colour);
            // Dark ink on light colours and white on dark ones, split at luma 0.5. The hatching
            // uses the same ink as the label.
            const Colour ink = colour.luma() > 0.5 ? TextColour : White;
            if (value && isThin(statistics))
                canvas.hatchRect(cell, ink);
            if (labelled && value) {
                canvas.text(cell, H::Centre, V::Middle, cellLabel(statistics, *value), ink);
            }
        }
    }
    canvas.setAntialias(true);
    canvas.strokeRect(plot, {TextColour});
}

void HeatmapPainter::drawAxes(Canvas &canvas, const SweepResult &result,
                              const QRectF &plot) const
{
    const GridAxis &turns = result.innerAxis();
    const GridAxis &coefficients = result.outerAxis();
    const double cellWidth = plot.width() / turns.count();
    const double cellHeight = plot.height() / coefficients.count();
    canvas.setFont(12);
    const double lineHeight = canvas.lineHeight();

    // "10.0" plus 10 px stands in for the width of a turn-speed label when choosing the stride.
    const int xStride = labelStride(canvas.textWidth(QStringLiteral("10.0")) + 10, cellWidth);
    for (int t = 0; t < turns.count(); t += xStride) {
        const double x = plot.left() + (t + 0.5) * cellWidth;
        canvas.line(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 5), {TextColour});
        canvas.text(QRectF(x - 30, plot.bottom() + 7, 60, lineHeight), H::Centre, V::Top,
                    turns.text(t), TextColour);
    }
    const int yStride = labelStride(lineHeight + 4, cellHeight);
    for (int c = 0; c < coefficients.count(); c += yStride) {
        // rowFromTop makes each coefficient label line up with the row its cells were drawn in.
        const double y = plot.top() + (rowFromTop(result, c) + 0.5) * cellHeight;
        canvas.line(QPointF(plot.left() - 5, y), QPointF(plot.left(), y), {TextColour});
        canvas.text(QRectF(plot.left() - 60, y - lineHeight / 2, 52, lineHeight), H::Right,
                    V::Middle, coefficients.text(c), TextColour);
    }

    canvas.setFont(14, true);
    canvas.text(QRectF(plot.left(), plot.bottom() + 40, plot.width(), 24), H::Centre, V::Middle,
                turns.quantity().axisTitle(), TextColour);
    // The vertical title is drawn after rotating about a point 80 px left of the plot's middle.
    // restore must follow, or all later drawing would stay rotated.
    canvas.save();
    canvas.translate(QPointF(plot.left() - 80, plot.center().y()));
    canvas.rotate(-90);
    canvas.text(QRectF(-plot.height() / 2, -12, plot.height(), 24), H::Centre, V::Middle,
                coefficients.quantity().axisTitle(), TextColour);
    canvas.restore();
}

void HeatmapPainter::drawScale(Canvas &canvas, const QRectF &plot, const Range &range,
                               const QString &missing, bool thin) const
{
    // The colour bar sits 40 px right of the plot and spans its full height.
    const QRectF bar(plot.right() + 40, plot.top(), 24, plot.height());
    std::vector<std::pair<double, Colour>> stops;
    // The gradient's stops sit at the same 9 positions as ScaleStops, so the bar matches
    // scaleColour between them.
    for (std::size_t i = 0; i < ScaleStops.size(); ++i) {
        const double t = double(i) / double(ScaleStops.size() - 1);
        stops.emplace_back(t, scaleColour(t));
    }
    canvas.fillVerticalGradient(bar, stops);
    canvas.strokeRect(bar, {TextColour});

    canvas.setFont(12);
    const double lineHeight = canvas.lineHeight();
    for (const double value : range.ticks()) {
        // Ticks are measured up from the bar's bottom, so the high end is at the top.
        const double y = bar.bottom() - range.normalised(value) * bar.height();
        canvas.line(QPointF(bar.right(), y), QPointF(bar.right() + 5, y), {TextColour});
        // Round values need no decimals once they are whole.
        const QString text = range.logarithmic && value >= 1
                ? QString::number(value, 'f', 0) + QLatin1String(m_style.unit)
                : valueText(value);
        canvas.text(QRectF(bar.right() + 8, y - lineHeight / 2, 100, lineHeight), H::Left,
                    V::Middle, text, TextColour);
    }
    if (range.logarithmic) {
        canvas.text(QRectF(bar.left() - 10, bar.top() - 26, 140, 20), H::Left, V::Middle,
                    QStringLiteral("logarithmic scale"), TextColour);
    }
    // The legend swatches stack below the bar, each taking 26 px.
    double below = bar.bottom() + 20;
    if (!missing.isEmpty()) {
        const QRectF swatch(bar.left(), below, 24, 16);
        canvas.fillRect(swatch, missingColour());
        canvas.strokeRect(swatch, {TextColour});
        canvas.text(QRectF(swatch.right() + 8, swatch.top() - 2, 120, 20), H::Left, V::Middle,
                    missing, TextColour);
        below += 26;
    }
    if (thin) {
        const QRectF swatch(bar.left(), below, 24, 16);
        // The thin swatch shows a mid-scale colour hatched in white.
        canvas.fillRect(swatch, scaleColour(0.5));
        canvas.hatchRect(swatch, White);
        canvas.strokeRect(swatch, {TextColour});
        // Wrapped within the picture's right edge.
        const double left = swatch.right() + 8;
        canvas.wrappedText(QRectF(left, swatch.top() - 2, Width - left - 6, 60), V::Top,
                           QStringLiteral("thin: median of fewer than %1").arg(ThinCount),
                           TextColour);
    }
}

// Returns the indices of the picture's two axes, or a refusal explaining why the grid cannot be
// shown. When names are given, the pair follows their order.
Tool::Checked<std::pair<int, int>> HeatmapPainter::planeOf(const Tool::Grid &grid,
                                                           const QStringList &names)
{
    using Refused = Tool::Checked<std::pair<int, int>>;
    const std::vector<GridAxis> &axes = grid.axes();
    QStringList ranged;
    for (const GridAxis &axis : axes) {
        if (axis.count() > 1)
            ranged.append(axis.quantity().name);
    }
    if (names.isEmpty()) {
        // Without names, the picture can show at most two axes that have more than one value.
        if (ranged.size() > 2) {
            return Refused::refused(
                    QStringLiteral("the grid has more than two axes of more than one value (%1); "
                                   "give --heatmap-axes two of them and the others one value")
                            .arg(ranged.join(QStringLiteral(", "))).toStdString());
        }
        // The ranged axes, and the first others up to two, in the grid's order.
        std::vector<int> chosen;
        // The ranged axes come first. Single-value axes then fill the pair, each inserted at its
        // sorted position so the pair stays in grid order. With axis counts [1, 5, 1], chosen goes
        // from {1} to {0, 1}.
        for (int a = 0; a < int(axes.size()); ++a) {
            if (axes[std::size_t(a)].count() > 1)
                chosen.push_back(a);
        }
        for (int a = 0; a < int(axes.size()) && chosen.size() < 2; ++a) {
            if (axes[std::size_t(a)].count() == 1)
                chosen.insert(std::upper_bound(chosen.begin(), chosen.end(), a), a);
        }
        return std::pair<int, int>(chosen[0], chosen[1]);
    }
    // Exactly two names are required, and they must differ.
    if (names.size() != 2 || names.at(0) == names.at(1)) {
        return Refused::refused(QStringLiteral("%1 is not two different axes A,B")
                                        .arg(MessageText::quoted(names.join(QLatin1Char(',')))).toStdString());
    }
    QStringList all;
    for (const GridAxis &axis : axes)
        all.append(axis.quantity().name);
    // Every name must be an axis. Removing the named axes from `ranged` leaves only the unnamed
    // axes that still have several values.
    for (const QString &name : names) {
        if (grid.axisIndex(name) < 0) {
            return Refused::refused(QStringLiteral("%1 is not an axis of the grid (%2)")
                                            .arg(MessageText::quoted(name),
                                                 all.join(QStringLiteral(", "))).toStdString());
        }
        ranged.removeAll(name);
    }
    // Any unnamed axis with more than one value is refused, and the message names the first such
    // axis.
    if (!ranged.isEmpty()) {
        return Refused::refused(QStringLiteral("%1 has more than one value, which a picture of "
                                               "%2 and %3 cannot show; give it one")
                                        .arg(MessageText::quoted(ranged.first()),
                                             names.at(0), names.at(1)).toStdString());
    }
    return std::pair<int, int>(grid.axisIndex(names.at(0)), grid.axisIndex(names.at(1)));
}

} // namespace Sweep
