/*
 * Keeps one engagement's run state on a single lane. startState and placeForReset place the target
 * P and the interceptor X. advanceTarget moves P and, on a wrap, restarts X. advanceInterceptor
 * steers X and, on a capture, restarts both. Every draw comes from the RandomSource passed in, so
 * the order of calls fixes the sequence of draws.
 */
#include "pursuit/tick.h"

#include "pursuit/randomsource.h"
#include "pursuit/targetmotion.h"

namespace Pursuit {

RunState startState(const SceneSize &scene)
{
    RunState state;
    state.currentPosP = state.lastPosP = QPointF(TargetStartX, TargetStartY);
    state.currentPosX = state.lastPosX = QPointF(scene.width, InterceptorStartY);
    state.angleX = StartHeading;
    return state;
}

void placeForReset(RunState &state, const SceneSize &scene, RandomSource &random)
{
    // P's height is drawn before X's, each between ResetMargin and height - ResetMargin.
    const double low = ResetMargin;
    const double high = scene.height - ResetMargin;
    state.currentPosP = QPointF(ResetTargetX, random.uniformReal(low, high));
    state.lastPosP = state.currentPosP;
    state.currentPosX = QPointF(scene.width, random.uniformReal(low, high));
    state.lastPosX = state.currentPosX;
    state.angleX = StartHeading;
}

TargetAdvance advanceTarget(RunState &state, const SceneSize &scene, RandomSource &random)
{
    const TargetStep step = stepTarget(state.currentPosP, scene.width, scene.height, random);
    state.lastPosP = step.last;
    state.currentPosP = step.current;
    // A wrap starts a new approach: X takes the start stepTarget drew, and its heading goes back
    // to StartHeading.
    if (step.wrapped) {
        state.currentPosX = step.interceptorStart;
        state.angleX = StartHeading;
    }
    return {QLineF(state.lastPosP, state.currentPosP), step.wrapped};
}

InterceptorAdvance advanceInterceptor(RunState &state, const GuidanceParams &params,
                                      const SceneSize &scene, RandomSource &random)
{
    InterceptorAdvance advance;
    // Guidance reads P's current and last positions as advanceTarget left them.
    advance.guidance = stepInterceptor(state.currentPosP, state.lastPosP, state.currentPosX,
                                       state.angleX, params);
    state.angleX = advance.guidance.heading;
    state.lastPosX = state.currentPosX;
    state.currentPosX = advance.guidance.position;
    // The segment is taken before any capture reset, so it still shows the step that captured.
    advance.segment = QLineF(state.lastPosX, state.currentPosX);

    advance.intercepted = advance.guidance.intercepted;
    if (advance.intercepted) {
        // Unlike placeForReset, X's new height may fall anywhere in the full scene height, and P
        // restarts at a fixed point.
        state.currentPosX = QPointF(scene.width, random.uniformReal(0, scene.height));
        state.lastPosX = state.currentPosX;
        state.angleX = StartHeading;
        state.currentPosP = QPointF(TargetRestartX, TargetRestartY);
        state.lastPosP = state.currentPosP;
    }
    return advance;
}

} // namespace Pursuit
