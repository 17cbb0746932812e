#include "tracepainter.h"

#include "engagementtrace.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>

namespace Trace {

namespace {

constexpr int Margin = 40;      // around the drawing
constexpr int TitleHeight = 50; // above it
constexpr int AimEvery = 10;    // ticks between two aim marks
constexpr int SvgResolution = 96; // dots per inch: one pixel is one CSS pixel

const QColor TargetColor(220, 30, 30);
const QColor InterceptorColor(30, 60, 220);
const QColor AimColor(120, 120, 120, 110);

// A ring at `at` and its label beside it, on the side toward the middle of
// the drawing: a start on the right edge keeps its label inside the picture.
void mark(QPainter &painter, const QPointF &at, const QColor &color, const QString &label,
          double middle)
{
    painter.setPen(QPen(color, 2));
    painter.setBrush(Qt::white);
    painter.drawEllipse(at, 6, 6);
    painter.setPen(color);
    const double width = QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(label);
    const double x = at.x() > middle ? at.x() - 9 - width : at.x() + 9;
    painter.drawText(QPointF(x, at.y() - 8), label);
}

} // namespace

TracePainter::TracePainter(const EngagementTrace &trace)
    : m_trace(trace), m_targetPath(trace.targetStart()), m_interceptorPath(trace.interceptorStart())
{
    const QList<TraceRow> &rows = m_trace.rows();
    // An escape's last row has P past the right edge and X where it stood:
    // both paths end with the tick before it, inside the scene.
    m_drawnTicks = m_trace.outcome().captured ? rows.size() : rows.size() - 1;
    for (qsizetype i = 0; i < m_drawnTicks; ++i) {
        m_targetPath.lineTo(rows.at(i).target);
        m_interceptorPath.lineTo(rows.at(i).interceptor);
    }
}

QSize TracePainter::size() const
{
    const Pursuit::SceneSize &scene = m_trace.job().scene;
    return QSize(scene.width + 2 * Margin, scene.height + 2 * Margin + TitleHeight);
}

void TracePainter::paint(QPainter &painter, const QString &title) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(QPoint(0, 0), size()), Qt::white);
    paintTitle(painter, title);

    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    const QTransform transform = sceneToPicture();
    paintScene(painter, transform);
    paintPaths(painter, transform);
    paintMarks(painter, transform);
}

// Where the scene goes at full size; a drawing that needs more room shrinks into it.
QRectF TracePainter::drawingArea() const
{
    const Pursuit::SceneSize &scene = m_trace.job().scene;
    return QRectF(Margin, TitleHeight + Margin, scene.width, scene.height);
}

// Scene units to the picture's pixels: one to one while the scene holds both
// paths, otherwise scaled down and centred so that the scene and both paths fit.
QTransform TracePainter::sceneToPicture() const
{
    const Pursuit::SceneSize &scene = m_trace.job().scene;
    const QRectF shown = QRectF(0, 0, scene.width, scene.height)
                                 .united(m_targetPath.boundingRect())
                                 .united(m_interceptorPath.boundingRect());
    const QRectF area = drawingArea();
    const double scale = std::min({1.0, area.width() / shown.width(),
                                   area.height() / shown.height()});
    const QPointF offset = area.center() - shown.center() * scale;
    return QTransform(scale, 0, 0, scale, offset.x(), offset.y());
}

void TracePainter::paintTitle(QPainter &painter, const QString &title) const
{
    QFont font = painter.font();
    font.setPixelSize(18);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(Margin, 0, size().width() - 2 * Margin, TitleHeight + Margin / 2),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, title);
}

void TracePainter::paintScene(QPainter &painter, const QTransform &transform) const
{
    const Pursuit::SceneSize &scene = m_trace.job().scene;
    painter.setPen(QPen(QColor(160, 160, 160), 1));
    painter.setBrush(QColor(248, 248, 248));
    painter.drawRect(transform.mapRect(QRectF(0, 0, scene.width, scene.height)));
}

void TracePainter::paintPaths(QPainter &painter, const QTransform &transform) const
{
    const QList<TraceRow> &rows = m_trace.rows();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(AimColor, 1));
    // An aim far ahead of P may lie anywhere; marks stay off the title and
    // inside the picture without a clip, which the SVG generator ignores.
    const QRectF shown = drawingArea().adjusted(-Margin / 2, -Margin / 2, Margin / 2, Margin / 2);
    for (qsizetype i = AimEvery - 1; i < m_drawnTicks; i += AimEvery) {
        const QPointF aim = transform.map(rows.at(i).aim);
        if (shown.contains(aim))
            painter.drawEllipse(aim, 2.5, 2.5);
    }
    painter.setPen(QPen(TargetColor, 2));
    painter.drawPath(transform.map(m_targetPath));
    painter.setPen(QPen(InterceptorColor, 2));
    painter.drawPath(transform.map(m_interceptorPath));
}

void TracePainter::paintMarks(QPainter &painter, const QTransform &transform) const
{
    const double middle = drawingArea().center().x();
    mark(painter, transform.map(m_trace.targetStart()), TargetColor, QStringLiteral("P start"),
         middle);
    mark(painter, transform.map(m_trace.interceptorStart()), InterceptorColor,
         QStringLiteral("X start"), middle);

    const quint32 tick = m_trace.outcome().captured ? quint32(m_trace.outcome().ticks)
                                                    : m_trace.closestTick();
    if (tick == 0)
        return;
    const QPointF target = transform.map(m_trace.rows().at(qsizetype(tick) - 1).target);
    const QPointF interceptor = transform.map(m_trace.interceptorBefore(tick));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(target, interceptor);
    painter.setBrush(Qt::black);
    painter.drawEllipse(target, 3, 3);
    painter.drawEllipse(interceptor, 3, 3);
    const QString label = m_trace.outcome().captured
            ? QStringLiteral("capture, tick %1").arg(tick)
            : QStringLiteral("closest %1, tick %2")
                      .arg(m_trace.outcome().closestApproach, 0, 'f', 3)
                      .arg(tick);
    painter.drawText((target + interceptor) / 2 + QPointF(10, 18), label);
}

QByteArray TracePainter::png(const QString &title) const
{
    QImage image(size(), QImage::Format_RGB32);
    QPainter painter(&image);
    paint(painter, title);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

QByteArray TracePainter::svg(const QString &title) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(SvgResolution);
    generator.setSize(size());
    generator.setViewBox(QRect(QPoint(0, 0), size()));
    generator.setTitle(title);
    QPainter painter;
    if (!painter.begin(&generator))
        return {};
    paint(painter, title);
    painter.end();
    return bytes;
}

} // namespace Trace
