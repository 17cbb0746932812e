// The reset button's re-placement of both points.

#include "movingpointwindow.h"

#include "engagement.h"

// ボタン押下時の再配置
// Markers are not moved here: the next tick places them at the new positions.
void MovingPointWindow::reset_all_positions()
{
    clear_path_x();
    const Pursuit::Placement placement = Pursuit::resetPlacement(sw, sh, randomSource());
    current_pos_p = placement.target;
    last_pos_p = current_pos_p;
    current_pos_x = placement.interceptor;
    last_pos_x = current_pos_x;
    angle_x = Pursuit::StartHeading;
}
