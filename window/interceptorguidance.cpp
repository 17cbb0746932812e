// The guidance of interceptor X and the capture test.

#include "movingpointwindow.h"

#include "pursuit/engagement.h"
#include "windowsettings.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsScene>

#include <iostream>

// Steers X toward P's predicted position, steps it forward and draws the step.
// A capture is decided on the distance measured before X's step; the step is
// drawn all the same and leaves with the rest of X's trail.
void MovingPointWindow::intercept_point_p()
{
    Pursuit::Engagement &run = engagement();
    advanceInterceptor(run);
    showState(run.state());
}

void MovingPointWindow::advanceInterceptor(Pursuit::Engagement &run)
{
    const Pursuit::InterceptorAdvance advance = run.advanceInterceptor();
    m_lastTick.intercepted = advance.intercepted;
    m_lastTick.distance = advance.distance;
    m_lastTick.aim = QPointF(advance.aim.x, advance.aim.y);
    m_lastTick.aimFrom = QPointF(advance.from.x, advance.from.y);
    m_lastTick.commandedHeading = advance.idealAngle;
    m_lastTick.interceptor = QPointF(advance.to.x, advance.to.y);
    m_lastTick.heading = advance.heading;
    m_lastTick.measured = QPointF(advance.measured.x, advance.measured.y);
    m_lastTick.rate = QPointF(advance.rate.x, advance.rate.y);

    drawInterceptorStep(advance.from, advance.to);
    if (advance.intercepted) {
        // Flushed at once: a terminal or a pipe sees each capture as it happens.
        std::cout << "Intercepted!" << std::endl;
        clear_path_x();
    }

    // Where X stands now: on the right edge again after a capture.
    placeInterceptorMarker(run.state().currentPosX);
}

void MovingPointWindow::drawInterceptorStep(const Pursuit::Vec2 &from, const Pursuit::Vec2 &to)
{
    path_items_x.append(scene->addLine(from.x, from.y, to.x, to.y, path_pen_x));
}

void MovingPointWindow::placeInterceptorMarker(const Pursuit::Vec2 &at)
{
    const double half = WindowSettings::InterceptorMarkerSize / 2.0;
    point_x->setPos(at.x - half, at.y - half);
}
