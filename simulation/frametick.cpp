// The frame tick and the motion of target P.

#include "movingpointwindow.h"

#include "randomsource.h"
#include "targetmotion.h"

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
    const Pursuit::TargetStep step = Pursuit::stepTarget(current_pos_p, sw, sh, randomSource());
    last_pos_p = step.last;
    current_pos_p = step.current;
    if (step.wrapped) {
        clear_path_x();
        current_pos_x = step.interceptorStart;
        angle_x = Pursuit::StartHeading;
    }

    QGraphicsLineItem *segment = scene->addLine(last_pos_p.x(), last_pos_p.y(),
                                                current_pos_p.x(), current_pos_p.y(), path_pen_p);
    if (trailLayerEnabled())
        m_recentPathItemsP.append(segment);
    point_p->setPos(current_pos_p.x() - 3, current_pos_p.y() - 3);
}
