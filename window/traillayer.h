#ifndef TRAILLAYER_H
#define TRAILLAYER_H

#include <QGraphicsItem>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPoint>

#include <optional>

class QPen;

// A transparent raster layer that keeps old trail segments as pixels instead
// of one scene item each. Segments are painted into it once, in order, with
// the pen that drew them; the layer then shows them exactly where and as the
// items showed them, so it can take their place in the stacking order.
//
// The layer is tiled in device pixels of the view and allocates a tile only
// where a segment reaches, so its memory follows the area drawn on, not the
// number of segments, and it has no fixed extent.
class TrailLayer : public QGraphicsItem
{
public:
    // Edge of a square tile, in device pixels.
    static constexpr int TileSize = 256;

    explicit TrailLayer(QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget) override;

    // Paints `segments`, oldest first, over what the layer already holds, at
    // `devicePixelRatio` device pixels per scene unit.
    void paintSegments(const QList<QLineF> &segments, const QPen &pen, qreal devicePixelRatio);

    qreal devicePixelRatio() const { return m_devicePixelRatio; }
    qsizetype tileCount() const { return m_tiles.size(); }

    // The smallest rectangle holding every end of every segment painted
    // since the last clear, in scene units; none before the first.
    std::optional<QRectF> segmentBounds() const { return m_segmentBounds; }
    // Forgets every segment: the layer holds no tile and shows nothing.
    void clear();

    // The largest tile index either way: 2^24 tiles of 256 device pixels
    // reach far beyond any view, and a walk over the keys cannot overflow.
    static constexpr int MaxTileKey = 1 << 24;
    static int tileKey(qreal tiles);

private:
    QRectF tileRect(const QPoint &key) const;
    QRect tileKeysCovering(const QRectF &rect) const;
    // Calls visit(key) for every tile key that `rect` touches.
    template<typename Visitor>
    void forEachTileKey(const QRectF &rect, Visitor &&visit) const
    {
        const QRect keys = tileKeysCovering(rect);
        for (int y = keys.top(); y <= keys.bottom(); ++y) {
            for (int x = keys.left(); x <= keys.right(); ++x)
                visit(QPoint(x, y));
        }
    }
    QImage &tileAt(const QPoint &key);
    void setDevicePixelRatio(qreal devicePixelRatio);
    void paintIntoTile(const QPoint &key, const QList<QLineF> &segments, const QPen &pen);
    void drawTile(QPainter *painter, const QPoint &key, const QRectF &exposed) const;

    QHash<QPoint, QImage> m_tiles;
    QRectF m_bounds;
    std::optional<QRectF> m_segmentBounds;
    qreal m_devicePixelRatio = 1;
};

#endif // TRAILLAYER_H
