// The frame tick and the motion of target P.

#include "movingpointwindow.h"

#include "pursuit/engagement.h"
#include "windowsettings.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsScene>

// Both halves on the engagement, the fields written once after them.
void MovingPointWindow::update_frame()
{
    Pursuit::Engagement &run = engagement();
    advanceTarget(run);
    advanceInterceptor(run);
    showState(run.state());
}

// P drifts right with a random vertical jitter. Past the right edge it wraps
// to x = 0, which also starts a new approach of X from the right edge.
void MovingPointWindow::move_point_p()
{
    Pursuit::Engagement &run = engagement();
    advanceTarget(run);
    showState(run.state());
}

void MovingPointWindow::advanceTarget(Pursuit::Engagement &run)
{
    const Pursuit::TargetAdvance advance = run.advanceTarget();
    m_lastTick.wrapped = advance.wrapped;
    m_lastTick.target = QPointF(advance.to.x, advance.to.y);
    m_lastTick.stepped = QPointF(advance.stepped.x, advance.stepped.y);

    if (advance.wrapped)
        clear_path_x();
    drawTargetStep(advance.from, advance.to);
    placeTargetMarker(advance.to);
}

void MovingPointWindow::drawTargetStep(const Pursuit::Vec2 &from, const Pursuit::Vec2 &to)
{
    m_recentPathItemsP.append(scene->addLine(from.x, from.y, to.x, to.y, path_pen_p));
}

void MovingPointWindow::placeTargetMarker(const Pursuit::Vec2 &at)
{
    const double half = WindowSettings::TargetMarkerSize / 2.0;
    point_p->setPos(at.x - half, at.y - half);
}
