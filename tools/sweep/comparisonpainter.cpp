#include "comparisonpainter.h"

#include "comparison.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace Sweep {

namespace {

// Margins: the title and the legend above, the capture rate's ticks and
// title on the left, the turn speed's below; a gap between panels.
constexpr double LeftMargin = 90;
constexpr double RightMargin = 30;
constexpr double TopMargin = 120;
constexpr double BottomMargin = 80;
constexpr double PanelGap = 24;

const QColor TextColour(30, 30, 30);
const QColor GridColour(225, 225, 225);

// Distinct on white and for the common colour blindnesses: blue, orange,
// bluish green, reddish purple.
constexpr std::array<std::array<int, 3>, 4> LawColours = {{
    {0, 114, 178}, {230, 159, 0}, {0, 158, 115}, {204, 121, 167},
}};

} // namespace

QSize ComparisonPainter::size(int panelCount)
{
    const double width = LeftMargin + RightMargin + panelCount * PanelWidth
            + (panelCount - 1) * PanelGap;
    return QSize(int(width), int(TopMargin + PanelHeight + BottomMargin));
}

QRectF ComparisonPainter::panelArea(int index)
{
    return QRectF(LeftMargin + index * (PanelWidth + PanelGap), TopMargin, PanelWidth,
                  PanelHeight);
}

QColor ComparisonPainter::lawColour(int index)
{
    const auto &rgb = LawColours[std::size_t(index) % LawColours.size()];
    return QColor(rgb[0], rgb[1], rgb[2]);
}

QFont ComparisonPainter::font(int pixelSize, bool bold) const
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QImage ComparisonPainter::paint(const Comparison &run, const QString &subtitle) const
{
    const int panels = int(run.targets().size());
    const QSize pictureSize = size(panels);
    QImage image(pictureSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    painter.setPen(TextColour);
    painter.setFont(font(20, true));
    painter.drawText(QRectF(0, 12, pictureSize.width(), 28), Qt::AlignCenter,
                     QStringLiteral("Best capture rate by turn speed"));
    painter.setFont(font(13));
    painter.drawText(QRectF(0, 42, pictureSize.width(), 20), Qt::AlignCenter, subtitle);
    drawLegend(painter, run, pictureSize.width());
    for (int t = 0; t < panels; ++t)
        drawPanel(painter, run, t);

    painter.setPen(TextColour);
    painter.setFont(font(14, true));
    const QRectF first = panelArea(0);
    const QRectF last = panelArea(panels - 1);
    painter.drawText(QRectF(first.left(), first.bottom() + 40, last.right() - first.left(), 24),
                     Qt::AlignCenter, run.turnSpeeds().quantity().axisTitle());
    painter.save();
    painter.translate(first.left() - 62, first.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-first.height() / 2, -12, first.height(), 24), Qt::AlignCenter,
                     QStringLiteral("Capture rate of the best gain"));
    painter.restore();
    return image;
}

void ComparisonPainter::drawLegend(QPainter &painter, const Comparison &run, int width) const
{
    painter.setFont(font(13));
    const QFontMetricsF metrics(painter.font());
    const std::vector<const Pursuit::LawInfo *> laws = run.laws();
    double total = 0;
    for (const Pursuit::LawInfo *law : laws)
        total += 40 + metrics.horizontalAdvance(QLatin1String(law->title)) + 30;
    double x = (width - total) / 2;
    const double y = 80;
    for (std::size_t l = 0; l < laws.size(); ++l) {
        const QColor colour = lawColour(int(l));
        QColor band = colour;
        band.setAlphaF(0.25);
        painter.fillRect(QRectF(x, y - 7, 32, 14), band);
        painter.setPen(QPen(colour, 2.5));
        painter.drawLine(QPointF(x, y), QPointF(x + 32, y));
        painter.setPen(TextColour);
        const QString title = QLatin1String(laws[l]->title);
        painter.drawText(QRectF(x + 40, y - 10, metrics.horizontalAdvance(title) + 4, 20),
                         Qt::AlignLeft | Qt::AlignVCenter, title);
        x += 40 + metrics.horizontalAdvance(title) + 30;
    }
}

void ComparisonPainter::drawPanel(QPainter &painter, const Comparison &run,
                                  int targetIndex) const
{
    const QRectF plot = panelArea(targetIndex);
    const std::vector<Tool::Matchup> targets = run.targets();
    const GridAxis &turns = run.turnSpeeds();
    const auto xOf = [&plot, &turns](int t) {
        return turns.count() == 1 ? plot.center().x()
                                  : plot.left() + plot.width() * t / (turns.count() - 1);
    };
    const auto yOf = [&plot](double rate) { return plot.bottom() - rate * plot.height(); };

    // The grid, the ticks and the rate that counts as handled.
    painter.setFont(font(12));
    const QFontMetricsF metrics(painter.font());
    for (int i = 0; i <= 5; ++i) {
        const double rate = i / 5.0;
        painter.setPen(QPen(GridColour, 1));
        painter.drawLine(QPointF(plot.left(), yOf(rate)), QPointF(plot.right(), yOf(rate)));
        if (targetIndex == 0) {
            painter.setPen(TextColour);
            painter.drawText(QRectF(plot.left() - 48, yOf(rate) - metrics.height() / 2, 40,
                                    metrics.height()),
                             Qt::AlignRight | Qt::AlignVCenter, QString::number(rate, 'f', 1));
        }
    }
    const int stride = std::max(1, int(std::ceil(turns.count() * 44.0 / plot.width())));
    painter.setPen(TextColour);
    for (int t = 0; t < turns.count(); t += stride) {
        painter.drawLine(QPointF(xOf(t), plot.bottom()), QPointF(xOf(t), plot.bottom() + 5));
        painter.drawText(QRectF(xOf(t) - 30, plot.bottom() + 7, 60, metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, turns.text(t));
    }
    painter.setPen(QPen(TextColour, 1, Qt::DashLine));
    painter.drawLine(QPointF(plot.left(), yOf(ReachedPercent / 100.0)),
                     QPointF(plot.right(), yOf(ReachedPercent / 100.0)));

    painter.setRenderHint(QPainter::Antialiasing, true);
    for (std::size_t l = 0; l < run.laws().size(); ++l) {
        drawLaw(painter, run, int(l * targets.size()) + targetIndex, plot, lawColour(int(l)));
    }

    painter.setPen(QPen(TextColour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    painter.setFont(font(15, true));
    painter.drawText(QRectF(plot.left(), plot.top() - 28, plot.width(), 24), Qt::AlignCenter,
                     targets[std::size_t(targetIndex)].targetTitle());
}

void ComparisonPainter::drawLaw(QPainter &painter, const Comparison &run, int sectionIndex,
                                const QRectF &plot, const QColor &colour) const
{
    const GridAxis &turns = run.turnSpeeds();
    const auto xOf = [&plot, &turns](int t) {
        return turns.count() == 1 ? plot.center().x()
                                  : plot.left() + plot.width() * t / (turns.count() - 1);
    };
    const auto yOf = [&plot](double rate) { return plot.bottom() - rate * plot.height(); };

    QPolygonF upper;
    QPolygonF lower;
    QPolygonF line;
    for (int t = 0; t < turns.count(); ++t) {
        const CaptureStatistics &cell = *ChosenGain::of(run, sectionIndex, t).estimate;
        const std::optional<CaptureStatistics::Interval> interval = cell.captureRateInterval();
        line.append(QPointF(xOf(t), yOf(cell.captureRate())));
        upper.append(QPointF(xOf(t), yOf(interval ? interval->high : cell.captureRate())));
        lower.prepend(QPointF(xOf(t), yOf(interval ? interval->low : cell.captureRate())));
    }
    QColor band = colour;
    band.setAlphaF(0.25);
    painter.setPen(Qt::NoPen);
    painter.setBrush(band);
    painter.drawPolygon(upper + lower);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(line);
    if (turns.count() == 1)
        painter.drawEllipse(line.front(), 3, 3);
}

} // namespace Sweep
