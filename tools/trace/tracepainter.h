#ifndef TRACEPAINTER_H
#define TRACEPAINTER_H

#include <QSize>
#include <QString>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

namespace Trace {

class EngagementTrace;

// Paints one traced engagement over the scene rectangle: P's path red, X's
// blue, the aim point faintly every few ticks, both starts marked, the capture
// or the closest approach drawn as a short line between the two points where
// the law measured it, and a title with the settings and the outcome. The same
// painting serves the PNG and the SVG picture.
class TracePainter
{
public:
    explicit TracePainter(const EngagementTrace &trace) : m_trace(trace) {}

    // The picture's size in pixels.
    QSize size() const;
    void paint(QPainter &painter, const QString &title) const;

    // The picture encoded as PNG or SVG; empty when encoding fails.
    QByteArray png(const QString &title) const;
    QByteArray svg(const QString &title) const;

private:
    void paintScene(QPainter &painter) const;
    void paintPaths(QPainter &painter) const;
    void paintMarks(QPainter &painter) const;

    const EngagementTrace &m_trace;
};

} // namespace Trace

#endif // TRACEPAINTER_H
