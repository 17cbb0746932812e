#ifndef PURSUIT_TARGETMOTION_H
#define PURSUIT_TARGETMOTION_H

#include <QPointF>

namespace Pursuit {

class RandomSource;

// Point P drifts right by a constant step with a random vertical jitter.
constexpr double TargetStepX = 2.0;
constexpr int TargetJitterMax = 4;

// The outcome of one step of point P.
struct TargetStep
{
    QPointF last;             // start of this tick's trail segment (P before the step)
    QPointF current;          // P after the step
    bool wrapped = false;     // P passed the right edge and restarted at x = 0
    QPointF interceptorStart; // on a wrap-around: X's new start on the right edge
};

// Moves P from `current` by one tick in a sw x sh scene. Draws u, then k in
// [-4, 4]; on a wrap-around a third draw places X at (sw, sh * u').
// After a wrap-around `last` equals `current`, so no segment spans the scene.
TargetStep stepTarget(const QPointF &current, int sw, int sh, RandomSource &random);

} // namespace Pursuit

#endif // PURSUIT_TARGETMOTION_H
