#include "tracepainter.h"

#include "pursuit/run/engagementtrace.h"

#include <algorithm>

namespace Trace {

using Tool::Canvas;
using Tool::Colour;

namespace {

// A scene point as the canvas takes it.
QPointF point(Pursuit::Vec2 at)
{
    return QPointF(at.x, at.y);
}

constexpr int Margin = 40;      // around the drawing
constexpr int TitleHeight = 50; // above it
constexpr int AimEvery = 10;    // ticks between two aim marks
constexpr double TextSize = 13; // the marks' labels
constexpr double TitleSize = 18;
constexpr double LegendLine = 28; // a legend entry's sample of its line

const Colour TargetColor{220, 30, 30};
const Colour InterceptorColor{30, 60, 220};
const Colour MeasuredColor{0, 150, 80};
// P as the seeker measured it: thin green dots.
const Canvas::Pen MeasuredPen{MeasuredColor, 2, false, false, true};
const Colour AimColor{120, 120, 120, 110 / 255.0};
const Colour Black{0, 0, 0};
const Colour White{255, 255, 255};
const Colour SceneEdge{160, 160, 160};
const Colour SceneFill{248, 248, 248};

// A ring at `at` and its label beside it, on the side toward the middle of
// the drawing: a start on the right edge keeps its label inside the picture.
void mark(Canvas &canvas, const QPointF &at, const Colour &color, const QString &label,
          double middle)
{
    canvas.fillCircle(at, 6, White);
    canvas.strokeCircle(at, 6, {color, 2});
    const double width = canvas.textWidth(label);
    const double x = at.x() > middle ? at.x() - 9 - width : at.x() + 9;
    canvas.text(QPointF(x, at.y() - 8), label, color);
}

} // namespace

std::vector<QPointF> TracePainter::Mapping::map(const std::vector<QPointF> &points) const
{
    std::vector<QPointF> mapped;
    mapped.reserve(points.size());
    for (const QPointF &point : points)
        mapped.push_back(map(point));
    return mapped;
}

TracePainter::TracePainter(const EngagementTrace &trace)
    : m_trace(trace),
      m_targetPath{point(trace.targetStart())},
      m_interceptorPath{point(trace.interceptorStart())}
{
    const std::vector<Pursuit::Run::TraceRow> &rows = m_trace.rows();
    // An escape's last row has P past the right edge and X where it stood:
    // both paths end with the tick before it, inside the scene.
    m_drawnTicks = m_trace.outcome().captured ? qsizetype(rows.size()) : qsizetype(rows.size()) - 1;
    for (qsizetype i = 0; i < m_drawnTicks; ++i) {
        m_targetPath.push_back(point(rows[std::size_t(i)].target));
        m_interceptorPath.push_back(point(rows[std::size_t(i)].interceptor));
    }
    if (m_trace.idealSeeker())
        return;
    for (qsizetype i = 0; i < m_drawnTicks; ++i)
        m_measuredPath.push_back(point(rows[std::size_t(i)].measured));
}

QSize TracePainter::size() const
{
    const Pursuit::SceneSize &scene = m_trace.job().scene;
    return QSize(scene.width + 2 * Margin, scene.height + 2 * Margin + TitleHeight);
}

void TracePainter::paint(Canvas &canvas, const QString &title) const
{
    paintTitle(canvas, title);
    canvas.setFont(TextSize);
    const Mapping mapping = sceneToPicture();
    paintScene(canvas, mapping);
    paintPaths(canvas, mapping);
    paintMarks(canvas, mapping);
    if (!m_measuredPath.empty())
        paintLegend(canvas);
}

// Where the scene goes at full size; a drawing that needs more room shrinks into it.
QRectF TracePainter::drawingArea() const
{
    const Pursuit::SceneSize &scene = m_trace.job().scene;
    return QRectF(Margin, TitleHeight + Margin, scene.width, scene.height);
}

QRectF TracePainter::pathBounds() const
{
    QPointF low = m_targetPath.front();
    QPointF high = low;
    for (const std::vector<QPointF> *path : {&m_targetPath, &m_interceptorPath, &m_measuredPath}) {
        for (const QPointF &point : *path) {
            low = QPointF(std::min(low.x(), point.x()), std::min(low.y(), point.y()));
            high = QPointF(std::max(high.x(), point.x()), std::max(high.y(), point.y()));
        }
    }
    return QRectF(low, high);
}

// One to one while the scene holds both paths, otherwise scaled down and
// centred so that the scene and both paths fit.
TracePainter::Mapping TracePainter::sceneToPicture() const
{
    const Pursuit::SceneSize &scene = m_trace.job().scene;
    const QRectF shown = QRectF(0, 0, scene.width, scene.height).united(pathBounds());
    const QRectF area = drawingArea();
    const double scale = std::min({1.0, area.width() / shown.width(),
                                   area.height() / shown.height()});
    return Mapping{scale, area.center() - shown.center() * scale};
}

void TracePainter::paintTitle(Canvas &canvas, const QString &title) const
{
    canvas.setFont(TitleSize);
    canvas.wrappedText(QRectF(Margin, 0, size().width() - 2 * Margin, TitleHeight + Margin / 2),
                       Canvas::Vertical::Middle, title, Black);
}

void TracePainter::paintScene(Canvas &canvas, const Mapping &mapping) const
{
    const Pursuit::SceneSize &scene = m_trace.job().scene;
    const QRectF rect = mapping.map(QRectF(0, 0, scene.width, scene.height));
    canvas.fillRect(rect, SceneFill);
    canvas.strokeRect(rect, {SceneEdge});
}

void TracePainter::paintPaths(Canvas &canvas, const Mapping &mapping) const
{
    const std::vector<Pursuit::Run::TraceRow> &rows = m_trace.rows();
    // An aim far ahead of P may lie anywhere; marks stay off the title and
    // inside the picture.
    const QRectF shown = drawingArea().adjusted(-Margin / 2, -Margin / 2, Margin / 2, Margin / 2);
    for (qsizetype i = AimEvery - 1; i < m_drawnTicks; i += AimEvery) {
        const QPointF aim = mapping.map(point(rows[std::size_t(i)].aim));
        if (shown.contains(aim))
            canvas.strokeCircle(aim, 2.5, {AimColor});
    }
    canvas.polyline(mapping.map(m_targetPath), {TargetColor, 2});
    canvas.polyline(mapping.map(m_interceptorPath), {InterceptorColor, 2});
    if (!m_measuredPath.empty())
        canvas.polyline(mapping.map(m_measuredPath), MeasuredPen);
}

// Below the scene, in the margin: each line's sample and what it shows.
void TracePainter::paintLegend(Canvas &canvas) const
{
    const struct
    {
        Canvas::Pen pen;
        QString label;
    } entries[] = {{{TargetColor, 2}, QStringLiteral("P")},
                   {{InterceptorColor, 2}, QStringLiteral("X")},
                   {MeasuredPen, QStringLiteral("P as X's seeker measured it")}};
    const QRectF area = drawingArea();
    const double y = area.bottom() + Margin * 0.6;
    double x = area.left();
    for (const auto &entry : entries) {
        canvas.line(QPointF(x, y), QPointF(x + LegendLine, y), entry.pen);
        x += LegendLine + 6;
        canvas.text(QPointF(x, y + TextSize / 3), entry.label, Black);
        x += canvas.textWidth(entry.label) + 20;
    }
}

void TracePainter::paintMarks(Canvas &canvas, const Mapping &mapping) const
{
    const double middle = drawingArea().center().x();
    mark(canvas, mapping.map(point(m_trace.targetStart())), TargetColor, QStringLiteral("P start"), middle);
    mark(canvas, mapping.map(point(m_trace.interceptorStart())), InterceptorColor,
         QStringLiteral("X start"), middle);

    const quint32 tick = m_trace.outcome().captured ? quint32(m_trace.outcome().ticks)
                                                    : m_trace.closestTick();
    if (tick == 0)
        return;
    const QPointF target = mapping.map(point(m_trace.rows()[tick - 1].target));
    const QPointF interceptor = mapping.map(point(m_trace.interceptorBefore(tick)));
    const Canvas::Pen pen{Black, 2};
    canvas.line(target, interceptor, pen);
    for (const QPointF &end : {target, interceptor}) {
        canvas.fillCircle(end, 3, Black);
        canvas.strokeCircle(end, 3, pen);
    }
    const QString label = m_trace.outcome().captured
            ? QStringLiteral("capture, tick %1").arg(tick)
            : QStringLiteral("closest %1, tick %2")
                      .arg(m_trace.outcome().closestApproach, 0, 'f', 3)
                      .arg(tick);
    canvas.text((target + interceptor) / 2 + QPointF(10, 18), label, Black);
}

QByteArray TracePainter::encoded(Canvas::Format format, const QString &title) const
{
    Canvas canvas(format, size());
    if (!canvas.isValid())
        return {};
    canvas.setTitle(title);
    paint(canvas, title);
    return canvas.encoded();
}

QByteArray TracePainter::png(const QString &title) const
{
    return encoded(Canvas::Format::Png, title);
}

QByteArray TracePainter::svg(const QString &title) const
{
    return encoded(Canvas::Format::Svg, title);
}

} // namespace Trace
