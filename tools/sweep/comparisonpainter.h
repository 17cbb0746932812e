#ifndef COMPARISONPAINTER_H
#define COMPARISONPAINTER_H

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

namespace Sweep {

class Comparison;
class SweepResult;

// Paints a comparison of laws and targets as one picture: a panel per
// target side by side, turn speed across and the best gain's capture rate
// up (0 to 1), one line per law through its best capture rate at every
// turn speed with the Wilson interval as a translucent band around it, and
// a dashed line at the rate that counts as handled (0.99). The panels share
// both axes, so the same height means the same rate in every panel. Needs a
// QGuiApplication for its fonts.
class ComparisonPainter
{
public:
    static constexpr int PanelWidth = 380;
    static constexpr int PanelHeight = 400;

    QImage paint(const Comparison &run) const;

    // Where the panel of the `index`-th of `count` targets goes in a picture
    // of size(count).
    static QRectF panelArea(int index);
    static QSize size(int panelCount);
    // The colour of the `index`-th law's line.
    static QColor lawColour(int index);

private:
    QFont font(int pixelSize, bool bold = false) const;
    void drawPanel(QPainter &painter, const Comparison &run, int targetIndex) const;
    void drawLaw(QPainter &painter, const SweepResult &section, const QRectF &plot,
                 const QColor &colour) const;
    void drawLegend(QPainter &painter, const Comparison &run, int width) const;
};

} // namespace Sweep

#endif // COMPARISONPAINTER_H
