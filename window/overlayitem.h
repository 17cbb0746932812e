#ifndef OVERLAYITEM_H
#define OVERLAYITEM_H

#include "pursuit/guidancelaw.h"

#include <QGraphicsItem>
#include <QPointF>

#include <optional>

// What the law sees, drawn over the scene as one item: the aim point it
// steers for (or, for a law that steers by a rate, the heading it commands),
// the line of sight from X to P, X's heading and the capture
// circle around P. Each part is shown or not on its own; the item follows the
// run by setGeometry once per redraw, not by an item per tick.
class OverlayItem : public QGraphicsItem
{
public:
    enum Part {
        AimPoint = 0x1,
        LineOfSight = 0x2,
        Heading = 0x4,
        CaptureCircle = 0x8,
    };
    Q_DECLARE_FLAGS(Parts, Part)

    // Where the parts stand, in scene coordinates.
    struct Geometry
    {
        QPointF target;            // P
        QPointF interceptor;       // X
        double heading = 0;        // X's heading, degrees
        std::optional<QPointF> aim; // none when no tick has aimed since the last restart
        // The heading the law asked for, degrees, when it steers by a rate and
        // not for its aim: the aim part then draws this from X instead.
        std::optional<double> commandedHeading;
        double captureRadius = Pursuit::CaptureDistance; // the circle's
    };

    // Length of the heading's arrow, in scene units.
    static constexpr double HeadingLength = 40.0;
    // Length of the commanded heading's arrow: longer than X's own, so that
    // the two show apart when they lie on one line.
    static constexpr double CommandLength = 60.0;

    explicit OverlayItem(QGraphicsItem *parent = nullptr);

    Parts parts() const { return m_parts; }
    void setParts(Parts parts);
    const Geometry &geometry() const { return m_geometry; }
    void setGeometry(const Geometry &geometry);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget) override;

private:
    QPointF headingTip() const;
    // The end of an arrow from X at `degrees`, `length` long.
    QPointF tipFromX(double degrees, double length) const;
    void paintArrow(QPainter *painter, const QPointF &tip) const;
    // The aim part: the aim point, or the commanded heading instead.
    bool showsAim() const;
    bool showsCommand() const;
    QRectF computeBounds() const;

    Parts m_parts;
    Geometry m_geometry;
    QRectF m_bounds;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(OverlayItem::Parts)

#endif // OVERLAYITEM_H
