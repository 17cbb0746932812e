#ifndef APPROACHEXTENT_H
#define APPROACHEXTENT_H

#include <QPointF>
#include <QRectF>

#include <optional>

class MovingPointWindow;

// The part of the plane that the approaches on show reach: the scene's
// rectangle, widened on each side that P or X (a marker's point, a point of
// a trail) went past, far enough to hold the marker and the trail's pen.
// A side no point went past stays the scene's own, so an approach inside
// the scene covers the scene exactly.
class ApproachExtent
{
public:
    // Room beyond the outermost point: the larger marker's half and the pen.
    static constexpr qreal Margin = 8;

    explicit ApproachExtent(const QRectF &scene);

    void add(const QPointF &point);
    // Every point of `points`, a rectangle spanned by points.
    void add(const QRectF &points);

    // The scene's rectangle, each side pushed out to whole units past the
    // outermost point beyond it.
    QRectF rect() const;

    // What `window` shows of P and X: both points, X's trail, P's recent
    // segments and those settled into the trail layer.
    static QRectF of(const MovingPointWindow &window);

private:
    QRectF m_scene;
    std::optional<QRectF> m_points;
};

#endif // APPROACHEXTENT_H
