#ifndef HEATMAPPAINTER_H
#define HEATMAPPAINTER_H

#include "pursuit/capturestatistics.h"
#include "sweepoptions.h"
#include "sweepresult.h"

#include "canvas.h"
#include "gridaxis.h"
#include "colour.h"

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace Sweep {

using Pursuit::CaptureStatistics;
class SweepResult;

// Paints a run as a heatmap: for a sweep, turn speed across and the law's gain
// up; for an envelope, X's starting height across and P's down,
// as in the scene. One coloured cell per cell of the grid, with a title, both
// axes with their tick labels and a colour scale. Cells without a value (a
// median time where nothing was captured, a miss distance where nothing
// escaped) are grey. No label says more than the cell knows: a capture
// rate shows "1.00" only when every engagement was captured and "0.00" only
// when none was (">0.99", "<0.01" otherwise); a median over fewer than
// ThinCount engagements is hatched and the legend says so; miss distances,
// which span tens to hundreds of units, take a logarithmic colour scale with
// round ticks (10, 20, 50, 100, ...). The picture's size is fixed, however
// many cells the grid has.
class HeatmapPainter
{
public:
    static constexpr int Width = 1100;
    static constexpr int Height = 800;
    // A median over fewer engagements than this is thin.
    static constexpr int ThinCount = 5;

    explicit HeatmapPainter(HeatmapMetric metric);

    // The heatmap of a grid of two axes (SweepResult::plane) as a PNG; empty
    // when encoding fails. The axes that the plane holds at one value are
    // named in the subtitle.
    QByteArray png(const SweepResult &result) const;
    // The places among the axes of `grid` of the heatmap's two, up and
    // across: those that `names` names, or without names the axes of more
    // than one value, the grid's first ones where fewer than two have more.
    // Refused (a message without an option's name) where a name is not an
    // axis's, where both are one, or where another axis has more than one
    // value, which one picture cannot show.
    static Tool::Checked<std::pair<int, int>> planeOf(const Tool::Grid &grid,
                                                      const QStringList &names);

    // A colour of the scale for `t` in [0, 1], dark blue through green to yellow.
    static Tool::Colour scaleColour(double t);
    // The colour of a cell without a value.
    static Tool::Colour missingColour();
    // Where the cells go.
    static QRectF plotArea();

private:
    // How a metric reads: its title, what a grey cell means, the decimals of
    // the scale's labels and of a cell's, the scale's unit, and whether the
    // scale always spans 0 to 1.
    struct Style
    {
        const char *title;
        const char *missing;
        int scaleDecimals;
        int cellDecimals;
        const char *unit;
        bool unitRange;
    };
    static Style styleOf(HeatmapMetric metric);

    // The range that the colour scale spans, evenly or by logarithm.
    struct Range
    {
        double low = 0;
        double high = 1;
        bool logarithmic = false;
        double normalised(double value) const;
        // Where the scale's ticks go: five even ones, or round values
        // (1, 2, 5 times a power of ten) on a logarithmic scale.
        std::vector<double> ticks() const;
    };

    std::optional<double> cellValue(const CaptureStatistics &cell) const;
    // Whether the cell's value is a median over fewer than ThinCount engagements.
    bool isThin(const CaptureStatistics &cell) const;
    // The cell's label.
    QString cellLabel(const CaptureStatistics &cell, double value) const;
    Range valueRange(const SweepResult &result) const;
    // A value as the colour scale labels it, and as a cell shows it.
    QString valueText(double value) const;
    QString cellText(double value) const;

    void drawTitle(Tool::Canvas &canvas, const SweepResult &result) const;
    void drawCells(Tool::Canvas &canvas, const SweepResult &result, const QRectF &plot,
                   const Range &range) const;
    void drawAxes(Tool::Canvas &canvas, const SweepResult &result, const QRectF &plot) const;
    void drawScale(Tool::Canvas &canvas, const QRectF &plot, const Range &range,
                   const QString &missing, bool thin) const;
    static int rowFromTop(const SweepResult &result, int outerIndex);

    HeatmapMetric m_metric;
    Style m_style;
};

} // namespace Sweep

#endif // HEATMAPPAINTER_H
