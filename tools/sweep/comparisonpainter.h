#ifndef COMPARISONPAINTER_H
#define COMPARISONPAINTER_H

#include "canvas.h"
#include "colour.h"
#include "gridaxis.h"

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QString>

#include <vector>

namespace Sweep {

class Comparison;

// Paints a comparison of laws and targets as one picture: a panel per
// target, up to MaxColumns side by side and then in further rows, turn speed
// across and the best gain's capture rate up (0 to 1), one line per law
// through the chosen gain's capture rate on the second, independent set of
// engagements (ChosenGain) at every turn speed with the Wilson interval
// as a translucent band around it, and a dashed line at the rate that counts
// as handled (0.99). The panels share both axes, so the same height means
// the same rate in every panel. A picture holds at most maxPanels() targets.
class ComparisonPainter
{
public:
    static constexpr int PanelWidth = 380;
    static constexpr int PanelHeight = 400;
    static constexpr int MaxColumns = 8;
    // The size of the panels' tick labels.
    static constexpr double TickFontSize = 12;

    // The comparison as a PNG, `subtitle` under the title (how the figures
    // come about); empty when it has more than maxPanels() targets or
    // encoding fails.
    QByteArray png(const Comparison &run, const QString &subtitle) const;

    // The most panels whose picture stays within the canvas's bounds.
    static int maxPanels();
    // Where the panel of the `index`-th of `count` targets goes in a picture
    // of size(count).
    static QRectF panelArea(int index, int count);
    static QSize size(int panelCount);
    // The colour of the `index`-th law's line.
    static Tool::Colour lawColour(int index);

    // A level labelled below a panel: its index on what the comparison runs
    // over, and the box its text takes in the canvas's current font.
    struct TickLabel
    {
        int index;
        QRectF box;
    };
    // The labels below the panel whose plot is `plot`: every stride-th level,
    // each centred on its tick but kept within the panel and half the gap
    // beside it, so that its text never meets a neighbouring panel's.
    static std::vector<TickLabel> tickLabels(const Tool::Canvas &canvas, const Tool::GridAxis &levels,
                                             const QRectF &plot);

private:
    static int columns(int panelCount);
    static int rows(int panelCount);
    static QString title(const Comparison &run);
    static double centredLines(Tool::Canvas &canvas, const QString &text, double top,
                               double width, double room);
    static bool setFittingFont(Tool::Canvas &canvas, const QString &text, double size, bool bold,
                               double width);
    void drawTitles(Tool::Canvas &canvas, const Comparison &run, const QString &subtitle) const;
    void drawAxisTitles(Tool::Canvas &canvas, const Comparison &run) const;
    void drawPanel(Tool::Canvas &canvas, const Comparison &run, int targetIndex) const;
    void drawLaw(Tool::Canvas &canvas, const Comparison &run, int sectionIndex,
                 const QRectF &plot, const Tool::Colour &colour) const;
    void drawLegend(Tool::Canvas &canvas, const Comparison &run, int width) const;
};

} // namespace Sweep

#endif // COMPARISONPAINTER_H
