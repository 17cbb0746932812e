#ifndef PURSUIT_TICK_H
#define PURSUIT_TICK_H

#include "pursuit/benchsettings.h"
#include "pursuit/guidancelaw.h"

#include <QLineF>
#include <QPointF>

// One frame tick of the bench, written once: the window's methods and the
// headless engagement both run these functions over the run state, in the
// order of a tick (the target's advance, then the interceptor's), and apply
// what they return to a scene or to statistics.
namespace Pursuit {

class RandomSource;

// The scene rectangle that the points move in; x 0 to width, y 0 to height.
struct SceneSize
{
    int width = SceneWidth;
    int height = SceneHeight;
};

// The run state that one tick carries to the next.
struct RunState
{
    QPointF currentPosP;
    QPointF lastPosP;
    QPointF currentPosX;
    QPointF lastPosX;
    double angleX = StartHeading;
};

// The state the program starts with: P at its start, X on the right edge at
// its start height, heading StartHeading.
RunState startState(const SceneSize &scene);

// What the reset button does to the state: P at (ResetTargetX, y_P) and X at
// (width, y_X), both heights uniform on [ResetMargin, height - ResetMargin)
// with P's drawn first; each last position equals the current one; heading
// StartHeading.
void placeForReset(RunState &state, const SceneSize &scene, RandomSource &random);

// What the target's advance did.
struct TargetAdvance
{
    QLineF segment;       // P's trail segment of this tick
    bool wrapped = false; // P passed the right edge; X restarted on it
};

// P's step (x + TargetStepX, y + jitter). Past the right edge P wraps to
// x = 0 and X restarts on the right edge at a random height, heading
// StartHeading; X's last position is left as it was.
TargetAdvance advanceTarget(RunState &state, const SceneSize &scene, RandomSource &random);

// What the interceptor's advance did.
struct InterceptorAdvance
{
    InterceptorStep guidance; // the law's step: distance, aim, heading, X after its step
    QLineF segment;           // X's trail segment of this tick, drawn before any restart
    bool intercepted = false; // the distance before X's step was below the capture distance
};

// X's step under the law. On a capture both points restart: X on the right
// edge at a height uniform on [0, height), heading StartHeading, and P at
// (TargetRestartX, TargetRestartY).
InterceptorAdvance advanceInterceptor(RunState &state, const GuidanceParams &params,
                                      const SceneSize &scene, RandomSource &random);

} // namespace Pursuit

#endif // PURSUIT_TICK_H
