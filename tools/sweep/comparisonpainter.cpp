#include "comparisonpainter.h"

#include "comparison.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Sweep {

using Tool::Canvas;
using Tool::Colour;

namespace {

// Margins: the title and the legend above, the capture rate's ticks and
// title on the left, the turn speed's below; a gap between panels, and
// between rows of panels room for the tick labels and the next row's titles.
constexpr double LeftMargin = 90;
constexpr double RightMargin = 30;
constexpr double TopMargin = 120;
constexpr double BottomMargin = 80;
constexpr double PanelGap = 32;
constexpr double RowGap = 64;
// The titles' sizes, and the least room they leave at either side.
constexpr double TitleFontSize = 20;
constexpr double SubtitleFontSize = 13;
constexpr double MinTitleFontSize = 10;
constexpr double TitleInset = 8;
// Tick labels below a panel: at least this far apart, tick to tick, and
// this much room between two labels' texts; a label may reach beyond its
// panel into the gap by up to half the gap less half the room kept between
// two panels' labels.
constexpr double TickLabelPitch = 44;
constexpr double TickLabelClearance = 12;
constexpr double PanelLabelClearance = TickLabelClearance;
constexpr double TickLabelReach = (PanelGap - PanelLabelClearance) / 2;

const Colour TextColour{30, 30, 30};
const Colour GridColour{225, 225, 225};
constexpr double BandAlpha = 0.25;
using H = Canvas::Horizontal;
using V = Canvas::Vertical;

// Distinct on white and for the common colour blindnesses: blue, orange,
// bluish green, reddish purple.
constexpr std::array<std::array<int, 3>, 4> LawColours = {{
    {0, 114, 178}, {230, 159, 0}, {0, 158, 115}, {204, 121, 167},
}};

} // namespace

int ComparisonPainter::columns(int panelCount)
{
    return std::clamp(panelCount, 1, MaxColumns);
}

int ComparisonPainter::rows(int panelCount)
{
    return std::max(1, (panelCount + MaxColumns - 1) / MaxColumns);
}

QSize ComparisonPainter::size(int panelCount)
{
    const int across = columns(panelCount);
    const int down = rows(panelCount);
    const double width = LeftMargin + RightMargin + across * PanelWidth + (across - 1) * PanelGap;
    const double height = TopMargin + BottomMargin + down * PanelHeight + (down - 1) * RowGap;
    return QSize(int(width), int(height));
}

int ComparisonPainter::maxPanels()
{
    // The picture grows by a row of MaxColumns panels at a time.
    int panels = MaxColumns;
    while (Canvas::fits(size(panels + MaxColumns)))
        panels += MaxColumns;
    return panels;
}

QRectF ComparisonPainter::panelArea(int index, int count)
{
    const int across = columns(count);
    return QRectF(LeftMargin + (index % across) * (PanelWidth + PanelGap),
                  TopMargin + (index / across) * (PanelHeight + RowGap), PanelWidth, PanelHeight);
}

Colour ComparisonPainter::lawColour(int index)
{
    const auto &rgb = LawColours[std::size_t(index) % LawColours.size()];
    return Colour{rgb[0], rgb[1], rgb[2]};
}

QByteArray ComparisonPainter::png(const Comparison &run, const QString &subtitle) const
{
    const int panels = int(run.targets().size());
    if (panels > maxPanels())
        return {};
    Canvas canvas(Canvas::Format::Png, size(panels));
    if (!canvas.isValid())
        return {};
    drawTitles(canvas, run, subtitle);
    drawLegend(canvas, run, canvas.size().width());
    for (int t = 0; t < panels; ++t)
        drawPanel(canvas, run, t);
    drawAxisTitles(canvas, run);
    return canvas.encoded();
}

// "Best capture rate by turn speed"; over a parameter, at which turn speed,
// and at the values of the fixed parameters.
QString ComparisonPainter::title(const Comparison &run)
{
    QString text = QStringLiteral("Best capture rate by ") + overName(run);
    const QString held = heldValues(run);
    if (!held.isEmpty())
        text += QStringLiteral(" at ") + held;
    return text;
}

void ComparisonPainter::drawTitles(Canvas &canvas, const Comparison &run,
                                   const QString &subtitle) const
{
    const double width = canvas.size().width();
    const double room = width - 2 * TitleInset;
    const QString text = title(run);
    // Each on its line where it fits, shrunk if need be; otherwise wrapped,
    // the subtitle under the title's lines.
    double top = 40;
    if (setFittingFont(canvas, text, TitleFontSize, true, room))
        canvas.text(QRectF(0, 12, width, 28), H::Centre, V::Middle, text, TextColour);
    else
        top = centredLines(canvas, text, 4, width, room) + 2;
    if (setFittingFont(canvas, subtitle, SubtitleFontSize, false, room) && top == 40)
        canvas.text(QRectF(0, 42, width, 20), H::Centre, V::Middle, subtitle, TextColour);
    else
        centredLines(canvas, subtitle, top, width, room);
}

// `text` wrapped to `room` in the current font, each line centred across
// `width`, from `top` down; where the last line ends.
double ComparisonPainter::centredLines(Canvas &canvas, const QString &text, double top,
                                       double width, double room)
{
    for (const QString &line : canvas.wrapped(text, room)) {
        canvas.text(QRectF(0, top, width, canvas.lineHeight()), H::Centre, V::Top, line,
                    TextColour);
        top += canvas.lineHeight();
    }
    return top;
}

// The font of `size` pixels, or the largest smaller one (down to
// MinTitleFontSize) in which `text` fits `width`: a picture of one or two
// panels is narrower than a long title. Whether the text fits.
bool ComparisonPainter::setFittingFont(Canvas &canvas, const QString &text, double size,
                                       bool bold, double width)
{
    canvas.setFont(size, bold);
    while (size > MinTitleFontSize && canvas.textWidth(text) > width) {
        size -= 1;
        canvas.setFont(size, bold);
    }
    return canvas.textWidth(text) <= width;
}

// What it runs over (the turn speed) below the last row, across every column; the capture rate
// left of the first column, along every row.
void ComparisonPainter::drawAxisTitles(Canvas &canvas, const Comparison &run) const
{
    const int panelCount = int(run.targets().size());
    const QRectF first = panelArea(0, panelCount);
    const QRectF lastColumn = panelArea(columns(panelCount) - 1, panelCount);
    const QRectF lastRow = panelArea(panelCount - 1, panelCount);
    canvas.setFont(14, true);
    canvas.text(QRectF(first.left(), lastRow.bottom() + 40, lastColumn.right() - first.left(), 24),
                H::Centre, V::Middle, run.over().quantity().axisTitle(), TextColour);
    const double height = lastRow.bottom() - first.top();
    canvas.save();
    canvas.translate(QPointF(first.left() - 62, first.top() + height / 2));
    canvas.rotate(-90);
    canvas.text(QRectF(-height / 2, -12, height, 24), H::Centre, V::Middle,
                QStringLiteral("Capture rate of the best gain"), TextColour);
    canvas.restore();
}

void ComparisonPainter::drawLegend(Canvas &canvas, const Comparison &run, int width) const
{
    canvas.setFont(13);
    const std::vector<const Pursuit::LawInfo *> laws = run.laws();
    double total = 0;
    for (const Pursuit::LawInfo *law : laws)
        total += 40 + canvas.textWidth(QLatin1String(law->title)) + 30;
    double x = (width - total) / 2;
    const double y = 80;
    for (std::size_t l = 0; l < laws.size(); ++l) {
        const Colour colour = lawColour(int(l));
        canvas.fillRect(QRectF(x, y - 7, 32, 14), colour.withAlpha(BandAlpha));
        canvas.line(QPointF(x, y), QPointF(x + 32, y), {colour, 2.5});
        const QString title = QLatin1String(laws[l]->title);
        const double titleWidth = canvas.textWidth(title);
        canvas.text(QRectF(x + 40, y - 10, titleWidth + 4, 20), H::Left, V::Middle, title,
                    TextColour);
        x += 40 + titleWidth + 30;
    }
}

void ComparisonPainter::drawPanel(Canvas &canvas, const Comparison &run, int targetIndex) const
{
    const std::vector<Tool::Matchup> targets = run.targets();
    const int panelCount = int(targets.size());
    const QRectF plot = panelArea(targetIndex, panelCount);
    const GridAxis &turns = run.over();
    const auto xOf = [&plot, &turns](int t) {
        return turns.count() == 1 ? plot.center().x()
                                  : plot.left() + plot.width() * t / (turns.count() - 1);
    };
    const auto yOf = [&plot](double rate) { return plot.bottom() - rate * plot.height(); };

    // The grid, the ticks and the rate that counts as handled.
    canvas.setFont(TickFontSize);
    const double lineHeight = canvas.lineHeight();
    // The rates' labels beside the first panel of each row.
    const bool firstColumn = targetIndex % columns(panelCount) == 0;
    for (int i = 0; i <= 5; ++i) {
        const double rate = i / 5.0;
        canvas.line(QPointF(plot.left(), yOf(rate)), QPointF(plot.right(), yOf(rate)),
                    {GridColour});
        if (firstColumn) {
            canvas.text(QRectF(plot.left() - 48, yOf(rate) - lineHeight / 2, 40, lineHeight),
                        H::Right, V::Middle, QString::number(rate, 'f', 1), TextColour);
        }
    }
    for (const TickLabel &label : tickLabels(canvas, turns, plot)) {
        const double x = xOf(label.index);
        canvas.line(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 5), {TextColour});
        canvas.text(QRectF(label.box.center().x() - 30, label.box.top(), 60, lineHeight),
                    H::Centre, V::Top, turns.text(label.index), TextColour);
    }
    canvas.line(QPointF(plot.left(), yOf(ReachedPercent / 100.0)),
                QPointF(plot.right(), yOf(ReachedPercent / 100.0)), {TextColour, 1, true});

    for (std::size_t l = 0; l < run.laws().size(); ++l) {
        drawLaw(canvas, run, int(l * targets.size()) + targetIndex, plot, lawColour(int(l)));
    }

    canvas.strokeRect(plot, {TextColour});
    canvas.setFont(15, true);
    canvas.text(QRectF(plot.left(), plot.top() - 28, plot.width(), 24), H::Centre, V::Middle,
                QString::fromStdString(targets[std::size_t(targetIndex)].targetTitle()), TextColour);
}

std::vector<ComparisonPainter::TickLabel>
ComparisonPainter::tickLabels(const Canvas &canvas, const GridAxis &levels, const QRectF &plot)
{
    const auto xOf = [&plot, &levels](int t) {
        return levels.count() == 1 ? plot.center().x()
                                   : plot.left() + plot.width() * t / (levels.count() - 1);
    };
    double widest = 0;
    for (int t = 0; t < levels.count(); ++t)
        widest = std::max(widest, canvas.textWidth(levels.text(t)));
    const double pitch = std::max(TickLabelPitch, widest + TickLabelClearance);
    const int stride = std::max(1, int(std::ceil(levels.count() * pitch / plot.width())));
    std::vector<TickLabel> labels;
    for (int t = 0; t < levels.count(); t += stride) {
        const double width = canvas.textWidth(levels.text(t));
        const double centre = std::clamp(xOf(t), plot.left() - TickLabelReach + width / 2,
                                         plot.right() + TickLabelReach - width / 2);
        labels.push_back({t, QRectF(centre - width / 2, plot.bottom() + 7, width,
                                    canvas.lineHeight())});
    }
    return labels;
}

void ComparisonPainter::drawLaw(Canvas &canvas, const Comparison &run, int sectionIndex,
                                const QRectF &plot, const Colour &colour) const
{
    const GridAxis &turns = run.over();
    const auto xOf = [&plot, &turns](int t) {
        return turns.count() == 1 ? plot.center().x()
                                  : plot.left() + plot.width() * t / (turns.count() - 1);
    };
    const auto yOf = [&plot](double rate) { return plot.bottom() - rate * plot.height(); };

    // The band runs along the upper bounds and back along the lower ones.
    std::vector<QPointF> band;
    std::vector<QPointF> lower;
    std::vector<QPointF> line;
    for (int t = 0; t < turns.count(); ++t) {
        const CaptureStatistics &cell = *ChosenGain::of(run, sectionIndex, t).estimate;
        const std::optional<CaptureStatistics::Interval> interval = cell.captureRateInterval();
        line.emplace_back(xOf(t), yOf(cell.captureRate()));
        band.emplace_back(xOf(t), yOf(interval ? interval->high : cell.captureRate()));
        lower.emplace_back(xOf(t), yOf(interval ? interval->low : cell.captureRate()));
    }
    band.insert(band.end(), lower.rbegin(), lower.rend());
    canvas.fillPolygon(band, colour.withAlpha(BandAlpha));
    const Canvas::Pen pen{colour, 2.5, false, true};
    canvas.polyline(line, pen);
    if (turns.count() == 1)
        canvas.strokeCircle(line.front(), 3, pen);
}

} // namespace Sweep
