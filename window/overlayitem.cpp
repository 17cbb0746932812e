/*
 * Draws the guidance overlay around interceptor X: the line of sight to P, a capture circle around
 * P, X's heading arrow, and either a commanded-heading arrow or an aim-point cross. The bounds are
 * cached: setParts() and setGeometry() announce a geometry change and recompute them, and
 * boundingRect() only returns the cache. computeBounds() and paint() test the same flags, so every
 * part painted lies inside the bounds.
 */
#include "overlayitem.h"

#include "pursuit/guidancelaw.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace {

constexpr double AimMarkRadius = 6.0;  // the aim point's cross, each arm
constexpr double PenMargin = 2.0;      // room for the widest pen, antialiased

const QColor AimColour(0, 150, 0);
const QColor SightColour(90, 90, 90, 170);
const QColor HeadingColour(0, 0, 160);
const QColor CircleColour(200, 0, 0, 200);

} // namespace

OverlayItem::OverlayItem(QGraphicsItem *parent)
    : QGraphicsItem(parent)
{
}

void OverlayItem::setParts(Parts parts)
{
    // An unchanged set of parts returns early and triggers no geometry change.
    if (parts == m_parts)
        return;
    prepareGeometryChange();
    m_parts = parts;
    m_bounds = computeBounds();
}

void OverlayItem::setGeometry(const Geometry &geometry)
{
    // There is no equality check here, so every call invalidates the item's bounds.
    prepareGeometryChange();
    m_geometry = geometry;
    m_bounds = computeBounds();
}

QRectF OverlayItem::boundingRect() const
{
    return m_bounds;
}

QPointF OverlayItem::tipFromX(double degrees, double length) const
{
    const double rad = qDegreesToRadians(degrees);
    // The angle is in degrees from the +x axis in scene coordinates, where y grows downward. For
    // example, 90° with length 20 gives a tip 20 units straight below X.
    return m_geometry.interceptor + QPointF(std::cos(rad), std::sin(rad)) * length;
}

QPointF OverlayItem::headingTip() const
{
    return tipFromX(m_geometry.heading, HeadingLength);
}

bool OverlayItem::showsAim() const
{
    // Both the aim cross and the commanded arrow depend on the AimPoint flag. When a commanded
    // heading is present it takes their place, so the two never show together.
    return m_parts & AimPoint && m_geometry.aim && !m_geometry.commandedHeading;
}

bool OverlayItem::showsCommand() const
{
    return m_parts & AimPoint && m_geometry.commandedHeading;
}

QRectF OverlayItem::computeBounds() const
{
    QRectF bounds;
    const auto unite = [&bounds](const QRectF &rect) {
        // The first rectangle seeds the bounds; every later one is united into them.
        bounds = bounds.isNull() ? rect : bounds.united(rect);
    };
    const QPointF &p = m_geometry.target;
    const QPointF &x = m_geometry.interceptor;
    if (showsCommand())
        unite(QRectF(x, tipFromX(*m_geometry.commandedHeading, CommandLength)).normalized());
    if (showsAim()) {
        const QPointF corner(AimMarkRadius, AimMarkRadius);
        unite(QRectF(*m_geometry.aim - corner, *m_geometry.aim + corner));
        unite(QRectF(x, *m_geometry.aim).normalized());
    }
    if (m_parts & LineOfSight)
        unite(QRectF(x, p).normalized());
    if (m_parts & Heading)
        unite(QRectF(x, headingTip()).normalized());
    if (m_parts & CaptureCircle) {
        const QPointF corner(m_geometry.captureRadius, m_geometry.captureRadius);
        unite(QRectF(p - corner, p + corner));
    }
    // With no part shown the bounds are empty. Otherwise they grow by 2 units on each side so that
    // antialiased pen edges are not clipped.
    return bounds.isNull() ? QRectF()
                           : bounds.adjusted(-PenMargin, -PenMargin, PenMargin, PenMargin);
}

void OverlayItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QPointF &p = m_geometry.target;
    const QPointF &x = m_geometry.interceptor;
    painter->setBrush(Qt::NoBrush);
    // Parts are painted in a fixed order: sight line, circle, heading, command, then aim. Later
    // parts draw over earlier ones.
    if (m_parts & LineOfSight) {
        painter->setPen(QPen(SightColour, 1, Qt::DashLine));
        painter->drawLine(x, p);
    }
    if (m_parts & CaptureCircle) {
        painter->setPen(QPen(CircleColour, 1));
        painter->drawEllipse(p, m_geometry.captureRadius, m_geometry.captureRadius);
    }
    if (m_parts & Heading) {
        painter->setPen(QPen(HeadingColour, 1.5));
        paintArrow(painter, headingTip());
    }
    if (showsCommand()) {
        painter->setPen(QPen(AimColour, 1.5, Qt::DashLine));
        paintArrow(painter, tipFromX(*m_geometry.commandedHeading, CommandLength));
    }
    if (showsAim()) {
        const QPointF aim = *m_geometry.aim;
        painter->setPen(QPen(AimColour, 1, Qt::DotLine));
        painter->drawLine(x, aim);
        painter->setPen(QPen(AimColour, 2));
        // The two diagonals form the aim cross, each arm 6 units long from the aim point.
        painter->drawLine(aim - QPointF(AimMarkRadius, AimMarkRadius),
                          aim + QPointF(AimMarkRadius, AimMarkRadius));
        painter->drawLine(aim - QPointF(AimMarkRadius, -AimMarkRadius),
                          aim + QPointF(AimMarkRadius, -AimMarkRadius));
    }
}

void OverlayItem::paintArrow(QPainter *painter, const QPointF &tip) const
{
    painter->drawLine(QLineF(m_geometry.interceptor, tip));
    // The barb runs 8 units from the tip back toward X, and two copies rotated by ±25° form the
    // arrowhead. The pen is switched to solid first, so even the dashed command arrow gets a solid
    // head.
    QLineF barb(tip, m_geometry.interceptor);
    barb.setLength(8);
    QPen solid = painter->pen();
    solid.setStyle(Qt::SolidLine);
    painter->setPen(solid);
    for (double turn : {25.0, -25.0}) {
        QLineF side = barb;
        side.setAngle(barb.angle() + turn);
        painter->drawLine(side);
    }
}
