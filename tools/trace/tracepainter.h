#ifndef TRACEPAINTER_H
#define TRACEPAINTER_H

#include "canvas.h"

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <vector>

namespace Pursuit::Run {
class EngagementTrace;
struct TraceRow;
}

namespace Trace {

using Pursuit::Run::EngagementTrace;
using Pursuit::Run::TraceRow;

// Paints one traced engagement over the scene rectangle: P's path red, X's
// blue, the aim point faintly every few ticks, both starts marked, the capture
// or the closest approach drawn as a short line between the two points the
// distance runs between, and a title with the settings and the outcome. When
// the seeker is not ideal, P as the seeker measured it is drawn too, as a
// thin dotted line, with a legend of the three lines below the scene. X may
// leave the scene on its way; the drawing shrinks to show its whole path. The
// same painting serves the PNG and the SVG picture.
class TracePainter
{
public:
    // The trace must outlive the painter.
    explicit TracePainter(const EngagementTrace &trace);

    // The picture's size in pixels.
    QSize size() const;
    void paint(Tool::Canvas &canvas, const QString &title) const;

    // The picture encoded as PNG or SVG; empty when encoding fails.
    QByteArray png(const QString &title) const;
    QByteArray svg(const QString &title) const;

private:
    // Scene units to the picture's pixels: a uniform scale and a shift.
    struct Mapping
    {
        double scale = 1;
        QPointF offset;
        QPointF map(const QPointF &point) const { return point * scale + offset; }
        QRectF map(const QRectF &rect) const
        {
            return QRectF(map(rect.topLeft()), map(rect.bottomRight()));
        }
        std::vector<QPointF> map(const std::vector<QPointF> &points) const;
    };

    QByteArray encoded(Tool::Canvas::Format format, const QString &title) const;
    QRectF drawingArea() const;
    Mapping sceneToPicture() const;
    void paintTitle(Tool::Canvas &canvas, const QString &title) const;
    void paintScene(Tool::Canvas &canvas, const Mapping &mapping) const;
    void paintPaths(Tool::Canvas &canvas, const Mapping &mapping) const;
    void paintMarks(Tool::Canvas &canvas, const Mapping &mapping) const;
    void paintLegend(Tool::Canvas &canvas) const;
    // The rectangle around the points of every path.
    QRectF pathBounds() const;

    const EngagementTrace &m_trace;
    // The rows drawn: all of them, or those before an escape's wrap.
    qsizetype m_drawnTicks = 0;
    // In scene units, from the starts through the rows drawn.
    std::vector<QPointF> m_targetPath;
    std::vector<QPointF> m_interceptorPath;
    // P as the seeker measured it in the rows drawn; empty for an ideal seeker.
    std::vector<QPointF> m_measuredPath;
};

} // namespace Trace

#endif // TRACEPAINTER_H
