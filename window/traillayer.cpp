#include "traillayer.h"

#include <QPainter>
#include <QPen>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The scene rectangle that a stroke of `line` with `pen` can touch, antialiased.
QRectF strokeBounds(const QLineF &line, const QPen &pen)
{
    const qreal margin = pen.widthF() + 1;
    return QRectF(line.p1(), line.p2()).normalized().adjusted(-margin, -margin, margin, margin);
}

// `bounds` widened to hold both ends of `line`.
QRectF withEnds(const std::optional<QRectF> &bounds, const QLineF &line)
{
    const QRectF ends = QRectF(line.p1(), line.p2()).normalized();
    if (!bounds)
        return ends;
    return QRectF(QPointF(std::min(bounds->left(), ends.left()),
                          std::min(bounds->top(), ends.top())),
                  QPointF(std::max(bounds->right(), ends.right()),
                          std::max(bounds->bottom(), ends.bottom())));
}

} // namespace

TrailLayer::TrailLayer(QGraphicsItem *parent)
    : QGraphicsItem(parent)
{
    // Paint only the exposed part of the tiles, not the whole layer.
    setFlag(ItemUsesExtendedStyleOption);
}

QRectF TrailLayer::boundingRect() const
{
    return m_bounds;
}

void TrailLayer::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const QRectF exposed = option->exposedRect & m_bounds;
    if (exposed.isEmpty())
        return;
    forEachTileKey(exposed, [&](const QPoint &key) { drawTile(painter, key, exposed); });
}

void TrailLayer::paintSegments(const QList<QLineF> &segments, const QPen &pen,
                               qreal devicePixelRatio)
{
    if (segments.isEmpty())
        return;
    setDevicePixelRatio(devicePixelRatio);

    // Each tile gets the segments that reach it, still oldest first, so every
    // pixel sees the same sequence of strokes as the view would.
    QHash<QPoint, QList<QLineF>> segmentsByTile;
    QRectF dirty;
    for (const QLineF &line : segments) {
        m_segmentBounds = withEnds(m_segmentBounds, line);
        const QRectF bounds = strokeBounds(line, pen);
        dirty |= bounds;
        forEachTileKey(bounds, [&](const QPoint &key) { segmentsByTile[key].append(line); });
    }

    QRectF bounds = m_bounds;
    for (auto it = segmentsByTile.cbegin(); it != segmentsByTile.cend(); ++it)
        bounds |= tileRect(it.key());
    if (bounds != m_bounds) {
        prepareGeometryChange();
        m_bounds = bounds;
    }

    for (auto it = segmentsByTile.cbegin(); it != segmentsByTile.cend(); ++it)
        paintIntoTile(it.key(), it.value(), pen);
    update(dirty);
}

void TrailLayer::clear()
{
    prepareGeometryChange();
    m_tiles.clear();
    m_bounds = QRectF();
    m_segmentBounds.reset();
}

QRectF TrailLayer::tileRect(const QPoint &key) const
{
    const qreal edge = TileSize / m_devicePixelRatio;
    return QRectF(key.x() * edge, key.y() * edge, edge, edge);
}

QRect TrailLayer::tileKeysCovering(const QRectF &rect) const
{
    const qreal edge = TileSize / m_devicePixelRatio;
    const QPoint first(tileKey(rect.left() / edge), tileKey(rect.top() / edge));
    const QPoint last(tileKey(rect.right() / edge), tileKey(rect.bottom() / edge));
    return QRect(first, last);
}

// The tile index of a coordinate measured in tile edges. P's height is an
// unbounded random walk, so the index is clamped before it becomes an int:
// a point beyond the outermost tile is drawn, clipped, into that tile.
int TrailLayer::tileKey(qreal tiles)
{
    return int(std::clamp(std::floor(tiles), qreal(-MaxTileKey), qreal(MaxTileKey)));
}

// The tile at `key`, allocated transparent on first use.
QImage &TrailLayer::tileAt(const QPoint &key)
{
    QImage &tile = m_tiles[key];
    if (tile.isNull()) {
        tile = QImage(TileSize, TileSize, QImage::Format_ARGB32_Premultiplied);
        tile.setDevicePixelRatio(m_devicePixelRatio);
        tile.fill(Qt::transparent);
    }
    return tile;
}

// Tiles already painted at another ratio (the view moved to another screen)
// are resampled onto the new grid; everything painted later is sharp.
void TrailLayer::setDevicePixelRatio(qreal devicePixelRatio)
{
    if (qFuzzyCompare(devicePixelRatio, m_devicePixelRatio))
        return;
    const QHash<QPoint, QImage> oldTiles = std::exchange(m_tiles, {});
    const qreal oldRatio = std::exchange(m_devicePixelRatio, devicePixelRatio);
    const qreal oldEdge = TileSize / oldRatio;

    for (auto it = oldTiles.cbegin(); it != oldTiles.cend(); ++it) {
        const QRectF area(it.key().x() * oldEdge, it.key().y() * oldEdge, oldEdge, oldEdge);
        forEachTileKey(area, [&](const QPoint &key) {
            QPainter painter(&tileAt(key));
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.translate(-tileRect(key).topLeft());
            painter.drawImage(area, it.value());
        });
    }

    QRectF bounds;
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it)
        bounds |= tileRect(it.key());
    prepareGeometryChange();
    m_bounds = bounds;
}

void TrailLayer::paintIntoTile(const QPoint &key, const QList<QLineF> &segments, const QPen &pen)
{
    QPainter painter(&tileAt(key));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-tileRect(key).topLeft());
    painter.setPen(pen);
    for (const QLineF &line : segments)
        painter.drawLine(line);
}

// Draws the part of one tile inside `exposed`, widened to whole device pixels
// so that the copy is a plain blit onto the view's pixel grid.
void TrailLayer::drawTile(QPainter *painter, const QPoint &key, const QRectF &exposed) const
{
    const auto it = m_tiles.constFind(key);
    if (it == m_tiles.cend())
        return;
    const QRectF area = tileRect(key);
    const QRectF visible = area & exposed;
    if (visible.isEmpty())
        return;
    const QRect source = QRectF((visible.topLeft() - area.topLeft()) * m_devicePixelRatio,
                                visible.size() * m_devicePixelRatio)
                                 .toAlignedRect()
            & QRect(0, 0, TileSize, TileSize);
    const QRectF target(area.topLeft() + QPointF(source.topLeft()) / m_devicePixelRatio,
                        QSizeF(source.size()) / m_devicePixelRatio);
    painter->drawImage(target, *it, source);
}
