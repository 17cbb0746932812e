// The guidance of interceptor X and the capture test.

#include "movingpointwindow.h"

#include "pursuit/tick.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsScene>

#include <iostream>

// Steers X toward P's predicted position, steps it forward and draws the step.
// A capture is decided on the distance measured before X's step; the step is
// drawn all the same and leaves with the rest of X's trail.
void MovingPointWindow::intercept_point_p()
{
    Pursuit::RunState state = runState();
    const Pursuit::InterceptorAdvance advance =
            Pursuit::advanceInterceptor(state, guidanceParams(), sceneSize(), randomSource());
    setRunState(state);
    m_lastTick.intercepted = advance.intercepted;
    m_lastTick.distance = advance.guidance.distance;
    m_lastTick.aim = advance.guidance.aim;

    path_items_x.append(scene->addLine(advance.segment, path_pen_x));
    if (advance.intercepted) {
        // Flushed at once: a terminal or a pipe sees each capture as it happens.
        std::cout << "Intercepted!" << std::endl;
        clear_path_x();
    }

    const double half = Pursuit::InterceptorMarkerSize / 2.0;
    point_x->setPos(current_pos_x.x() - half, current_pos_x.y() - half);
}
