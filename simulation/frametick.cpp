// The frame tick and the motion of target P.

#include "movingpointwindow.h"

#include "pursuit/tick.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsScene>

void MovingPointWindow::update_frame()
{
    move_point_p();
    intercept_point_p();
}

// P drifts right with a random vertical jitter. Past the right edge it wraps
// to x = 0, which also starts a new approach of X from the right edge.
void MovingPointWindow::move_point_p()
{
    Pursuit::RunState state = runState();
    const Pursuit::TargetAdvance advance = Pursuit::advanceTarget(state, sceneSize(), randomSource());
    setRunState(state);
    m_lastTick.wrapped = advance.wrapped;

    if (advance.wrapped)
        clear_path_x();
    QGraphicsLineItem *segment = scene->addLine(advance.segment, path_pen_p);
    if (trailLayerEnabled())
        m_recentPathItemsP.append(segment);
    const double half = Pursuit::TargetMarkerSize / 2.0;
    point_p->setPos(current_pos_p.x() - half, current_pos_p.y() - half);
}
