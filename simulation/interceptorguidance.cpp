// The guidance of interceptor X and the capture test.

#include "movingpointwindow.h"

#include "randomsource.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsScene>

#include <iostream>

// Steers X toward P's predicted position, steps it forward and draws the step.
// A capture is decided on the distance measured before X's step.
void MovingPointWindow::intercept_point_p()
{
    const Pursuit::InterceptorStep step = Pursuit::stepInterceptor(
            current_pos_p, last_pos_p, current_pos_x, angle_x, guidanceParams());
    angle_x = step.heading;
    last_pos_x = current_pos_x;
    current_pos_x = step.position;

    QGraphicsLineItem *line = scene->addLine(last_pos_x.x(), last_pos_x.y(), current_pos_x.x(),
                                             current_pos_x.y(), path_pen_x);
    path_items_x.append(line);

    if (step.intercepted) {
        // Flushed at once: a terminal or a pipe sees each capture as it happens.
        std::cout << "Intercepted!" << std::endl;
        clear_path_x();
        current_pos_x = Pursuit::interceptorRestart(sw, sh, randomSource());
        last_pos_x = current_pos_x;
        angle_x = Pursuit::StartHeading;
        current_pos_p = QPointF(Pursuit::TargetRestartX, Pursuit::TargetRestartY);
        last_pos_p = current_pos_p;
    }

    point_x->setPos(current_pos_x.x() - 4, current_pos_x.y() - 4);
}
