/*
 * Collects a bounding box over the points and line ends the window shows, then widens the scene's
 * rectangle only on the sides that box passes. of() feeds it both markers, X's trail, P's recent
 * segments and the trail layer's settled bounds. rect() then adds the margin and rounds outward.
 */
#include "approachextent.h"

#include "movingpointwindow.h"
#include "traillayer.h"

#include <QGraphicsLineItem>
#include <QGraphicsScene>

#include <algorithm>
#include <cmath>

ApproachExtent::ApproachExtent(const QRectF &scene)
    : m_scene(scene)
{
}

void ApproachExtent::add(const QPointF &point)
{
    add(QRectF(point, point));
}

void ApproachExtent::add(const QRectF &points)
{
    const QRectF box = points.normalized();
    // The first box is taken as it is, so the origin never joins the box unless a point actually
    // lies there.
    if (!m_points) {
        m_points = box;
        return;
    }
    // The union is done by hand because QRectF::united skips null rectangles, and a lone point is
    // a zero-size, null rectangle that would be dropped.
    m_points = QRectF(QPointF(std::min(m_points->left(), box.left()),
                              std::min(m_points->top(), box.top())),
                      QPointF(std::max(m_points->right(), box.right()),
                              std::max(m_points->bottom(), box.bottom())));
}

QRectF ApproachExtent::rect() const
{
    if (!m_points)
        return m_scene;
    const QRectF &points = *m_points;
    // With the scene's left at 0 and the points' left at -3.4, this gives floor(-11.4) = -12. A
    // right side of 805.2 past a scene right of 800 gives ceil(813.2) = 814.
    const qreal left = points.left() < m_scene.left() ? std::floor(points.left() - Margin)
                                                      : m_scene.left();
    const qreal top = points.top() < m_scene.top() ? std::floor(points.top() - Margin)
                                                   : m_scene.top();
    const qreal right = points.right() > m_scene.right() ? std::ceil(points.right() + Margin)
                                                         : m_scene.right();
    const qreal bottom = points.bottom() > m_scene.bottom()
            ? std::ceil(points.bottom() + Margin)
            : m_scene.bottom();
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QRectF ApproachExtent::of(const MovingPointWindow &window)
{
    ApproachExtent extent(window.scene->sceneRect());
    extent.add(window.current_pos_p);
    extent.add(window.current_pos_x);
    const auto addLines = [&extent](const QList<QGraphicsLineItem *> &lines) {
        for (const QGraphicsLineItem *line : lines) {
            // The line ends are in item coordinates, so they are mapped to the scene before they
            // widen the box.
            extent.add(line->mapToScene(line->line().p1()));
            extent.add(line->mapToScene(line->line().p2()));
        }
    };
    addLines(window.path_items_x);
    addLines(window.recentPathItemsP());
    if (const TrailLayer *layer = window.trailLayer()) {
        if (const auto settled = layer->segmentBounds())
            extent.add(*settled);
    }
    return extent.rect();
}
