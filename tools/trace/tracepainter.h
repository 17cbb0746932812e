#ifndef TRACEPAINTER_H
#define TRACEPAINTER_H

#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTransform>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

namespace Trace {

class EngagementTrace;

// Paints one traced engagement over the scene rectangle: P's path red, X's
// blue, the aim point faintly every few ticks, both starts marked, the capture
// or the closest approach drawn as a short line between the two points where
// the law measured it, and a title with the settings and the outcome. X may
// leave the scene on its way; the drawing shrinks to show its whole path. The
// same painting serves the PNG and the SVG picture.
class TracePainter
{
public:
    // The trace must outlive the painter.
    explicit TracePainter(const EngagementTrace &trace);

    // The picture's size in pixels.
    QSize size() const;
    void paint(QPainter &painter, const QString &title) const;

    // The picture encoded as PNG or SVG; empty when encoding fails.
    QByteArray png(const QString &title) const;
    QByteArray svg(const QString &title) const;

private:
    QRectF drawingArea() const;
    QTransform sceneToPicture() const;
    void paintTitle(QPainter &painter, const QString &title) const;
    void paintScene(QPainter &painter, const QTransform &transform) const;
    void paintPaths(QPainter &painter, const QTransform &transform) const;
    void paintMarks(QPainter &painter, const QTransform &transform) const;

    const EngagementTrace &m_trace;
    // The rows drawn: all of them, or those before an escape's wrap.
    qsizetype m_drawnTicks = 0;
    // In scene units, from the starts through the rows drawn.
    QPainterPath m_targetPath;
    QPainterPath m_interceptorPath;
};

} // namespace Trace

#endif // TRACEPAINTER_H
