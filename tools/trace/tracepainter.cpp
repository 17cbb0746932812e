#include "tracepainter.h"

#include "engagementtrace.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

namespace Trace {

namespace {

constexpr int Margin = 40;      // around the scene rectangle
constexpr int TitleHeight = 50; // above it
constexpr int AimEvery = 10;    // ticks between two aim marks

const QColor TargetColor(220, 30, 30);
const QColor InterceptorColor(30, 60, 220);
const QColor AimColor(120, 120, 120, 110);

void mark(QPainter &painter, const QPointF &at, const QColor &color, const QString &label)
{
    painter.setPen(QPen(color, 2));
    painter.setBrush(Qt::white);
    painter.drawEllipse(at, 6, 6);
    painter.setPen(color);
    painter.drawText(at + QPointF(9, -8), label);
}

} // namespace

QSize TracePainter::size() const
{
    const Pursuit::SceneSize &scene = m_trace.job().scene;
    return QSize(scene.width + 2 * Margin, scene.height + 2 * Margin + TitleHeight);
}

void TracePainter::paint(QPainter &painter, const QString &title) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(QPoint(0, 0), size()), Qt::white);
    QFont font = painter.font();
    font.setPixelSize(18);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(Margin, 0, size().width() - 2 * Margin, TitleHeight + Margin / 2),
                     Qt::AlignLeft | Qt::AlignVCenter, title);

    font.setPixelSize(13);
    painter.setFont(font);
    painter.save();
    painter.translate(Margin, TitleHeight + Margin);
    paintScene(painter);
    paintPaths(painter);
    paintMarks(painter);
    painter.restore();
}

void TracePainter::paintScene(QPainter &painter) const
{
    const Pursuit::SceneSize &scene = m_trace.job().scene;
    painter.setPen(QPen(QColor(160, 160, 160), 1));
    painter.setBrush(QColor(248, 248, 248));
    painter.drawRect(QRectF(0, 0, scene.width, scene.height));
}

void TracePainter::paintPaths(QPainter &painter) const
{
    const QList<TraceRow> &rows = m_trace.rows();
    const bool escaped = !m_trace.outcome().captured;
    // An escape's last row has P wrapped to the left edge and X restarted on
    // the right: both paths end with the tick before it.
    const qsizetype drawn = escaped ? rows.size() - 1 : rows.size();

    QPainterPath target(m_trace.targetStart());
    QPainterPath interceptor(m_trace.interceptorStart());
    for (qsizetype i = 0; i < drawn; ++i) {
        target.lineTo(rows.at(i).target);
        interceptor.lineTo(rows.at(i).interceptor);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(AimColor, 1));
    for (qsizetype i = AimEvery - 1; i < drawn; i += AimEvery)
        painter.drawEllipse(rows.at(i).aim, 2.5, 2.5);
    painter.setPen(QPen(TargetColor, 2));
    painter.drawPath(target);
    painter.setPen(QPen(InterceptorColor, 2));
    painter.drawPath(interceptor);
}

void TracePainter::paintMarks(QPainter &painter) const
{
    mark(painter, m_trace.targetStart(), TargetColor, QStringLiteral("P start"));
    mark(painter, m_trace.interceptorStart(), InterceptorColor, QStringLiteral("X start"));

    const quint32 tick = m_trace.outcome().captured ? quint32(m_trace.outcome().ticks)
                                                    : m_trace.closestTick();
    if (tick == 0)
        return;
    const QPointF target = m_trace.rows().at(qsizetype(tick) - 1).target;
    const QPointF interceptor = m_trace.interceptorBefore(tick);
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
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

QByteArray TracePainter::svg(const QString &title) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size());
    generator.setViewBox(QRect(QPoint(0, 0), size()));
    generator.setTitle(title);
    QPainter painter(&generator);
    paint(painter, title);
    painter.end();
    return bytes;
}

} // namespace Trace
