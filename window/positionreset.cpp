// The reset button's re-placement of both points.

#include "movingpointwindow.h"

#include "pursuit/engagement.h"

// ボタン押下時の再配置
// Markers are not moved here: the next tick places them at the new positions.
// A replay ends first: the new run draws from the program's source.
void MovingPointWindow::reset_all_positions()
{
    endReplay();
    clear_path_x();
    Pursuit::Engagement &run = engagement();
    run.reset();
    showState(run.state());
}
