// The simulation state of MovingPointWindow: its creation and X's trail.

#include "movingpointwindow.h"

#include <QBrush>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsScene>

// 点Pと点Xの初期化
// Both markers stay at item position (0, 0) until the first tick places them;
// X's marker is added after P's, so it stacks above it.
void MovingPointWindow::init_entities()
{
    current_pos_p = QPointF(50, 250);
    last_pos_p = current_pos_p;
    point_p = scene->addEllipse(0, 0, 6, 6, QPen(Qt::black), QBrush(Qt::black));
    path_pen_p = QPen(QColor(255, 0, 0, 100), 2);

    current_pos_x = QPointF(sw, 300);
    last_pos_x = current_pos_x;
    point_x = scene->addEllipse(0, 0, 8, 8, QPen(Qt::blue), QBrush(Qt::blue));
    speed_x = 3.0;
    path_pen_x = QPen(QColor(0, 0, 255, 100), 2);
    angle_x = Pursuit::StartHeading;
    path_items_x.clear();
}

// Removes X's trail from the scene; the removed segments are ours to delete.
void MovingPointWindow::clear_path_x()
{
    for (QGraphicsLineItem *line : std::as_const(path_items_x)) {
        scene->removeItem(line);
        delete line;
    }
    path_items_x.clear();
}
