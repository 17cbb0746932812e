#ifndef COMPARISONPAINTER_H
#define COMPARISONPAINTER_H

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

namespace Sweep {

class Comparison;

// Paints a comparison of laws and targets as one picture: a panel per
// target side by side, turn speed across and the best gain's capture rate
// up (0 to 1), one line per law through the chosen gain's capture rate on
// the estimate (ChosenGain) at every turn speed with the Wilson interval as
// a translucent band around it, and a dashed line at the rate that counts
// as handled (0.99). The panels share both axes, so the same height means
// the same rate in every panel. Needs a QGuiApplication for its fonts.
class ComparisonPainter
{
public:
    static constexpr int PanelWidth = 380;
    static constexpr int PanelHeight = 400;

    // `subtitle` goes under the title: how the figures come about.
    QImage paint(const Comparison &run, const QString &subtitle) const;

    // Where the panel of the `index`-th of `count` targets goes in a picture
    // of size(count).
    static QRectF panelArea(int index);
    static QSize size(int panelCount);
    // The colour of the `index`-th law's line.
    static QColor lawColour(int index);

private:
    QFont font(int pixelSize, bool bold = false) const;
    void drawPanel(QPainter &painter, const Comparison &run, int targetIndex) const;
    void drawLaw(QPainter &painter, const Comparison &run, int sectionIndex, const QRectF &plot,
                 const QColor &colour) const;
    void drawLegend(QPainter &painter, const Comparison &run, int width) const;
};

} // namespace Sweep

#endif // COMPARISONPAINTER_H
