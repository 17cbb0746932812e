// The simulation state of MovingPointWindow: its creation and X's trail.

#include "movingpointwindow.h"

#include "traillayer.h"

#include "pursuit/engagement.h"
#include "windowsettings.h"

#include <QBrush>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsView>

// 点Pと点Xの初期化
// Both markers stay at item position (0, 0) until the first tick places them;
// X's marker is added after P's, so it stacks above it.
void MovingPointWindow::init_entities()
{
    const Pursuit::RunState start = Pursuit::startState(sceneSize());

    current_pos_p = QPointF(start.currentPosP.x, start.currentPosP.y);
    last_pos_p = current_pos_p;
    point_p = scene->addEllipse(0, 0, WindowSettings::TargetMarkerSize, WindowSettings::TargetMarkerSize,
                                QPen(Qt::black), QBrush(Qt::black));
    path_pen_p = QPen(QColor(255, 0, 0, 100), 2);

    current_pos_x = QPointF(start.currentPosX.x, start.currentPosX.y);
    last_pos_x = current_pos_x;
    point_x = scene->addEllipse(0, 0, WindowSettings::InterceptorMarkerSize,
                                WindowSettings::InterceptorMarkerSize, QPen(Qt::blue), QBrush(Qt::blue));
    speed_x = Pursuit::InterceptorSpeed;
    path_pen_x = QPen(QColor(0, 0, 255, 100), 2);
    angle_x = start.angleX;
    path_items_x.clear();
}

// Removes X's trail from the scene; the removed segments are ours to delete.
// P's segments then in the scene are older than any X segment still to come,
// so they settle into the trail layer now.
void MovingPointWindow::clear_path_x()
{
    for (QGraphicsLineItem *line : std::as_const(path_items_x)) {
        scene->removeItem(line);
        delete line;
    }
    path_items_x.clear();
    settleRecentPathP();
}

void MovingPointWindow::clearTrails()
{
    for (QList<QGraphicsLineItem *> *lines : {&path_items_x, &m_recentPathItemsP}) {
        for (QGraphicsLineItem *line : std::as_const(*lines)) {
            scene->removeItem(line);
            delete line;
        }
        lines->clear();
    }
    if (m_trailLayer)
        m_trailLayer->clear();
}

// Paints P's recent segments, in order and with their pen, into the trail
// layer and removes their items. The layer stacks above both markers and below
// every item added after it, where these segments stood once X's trail is gone.
void MovingPointWindow::settleRecentPathP()
{
    if (m_recentPathItemsP.isEmpty())
        return;
    if (!m_trailLayer) {
        m_trailLayer = new TrailLayer;
        scene->addItem(m_trailLayer);
    }
    QList<QLineF> segments;
    segments.reserve(m_recentPathItemsP.size());
    for (QGraphicsLineItem *line : std::as_const(m_recentPathItemsP))
        segments.append(line->line());
    m_trailLayer->paintSegments(segments, path_pen_p, view->devicePixelRatioF());

    for (QGraphicsLineItem *line : std::as_const(m_recentPathItemsP)) {
        scene->removeItem(line);
        delete line;
    }
    m_recentPathItemsP.clear();
}
