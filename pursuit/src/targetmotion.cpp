/*
 * Advances the target one tick: x by TargetStepX, y by u * k, with u drawn before k. Past the
 * right edge x wraps to 0, and the interceptor gets a new start on the right edge.
 */
#include "pursuit/targetmotion.h"

#include "pursuit/randomsource.h"

namespace Pursuit {

TargetStep stepTarget(const QPointF &current, int sw, int sh, RandomSource &random)
{
    const double u = random.uniform();
    const int k = random.uniformInt(-TargetJitterMax, TargetJitterMax);
    const double dy = u * k;

    TargetStep step;
    step.last = current;
    step.current = current + QPointF(TargetStepX, dy);
    if (step.current.x() > sw) {
        step.current.setX(0);
        // After a wrap, last equals current, so the wrapped step has no length.
        step.last = step.current;
        step.wrapped = true;
        step.interceptorStart = QPointF(sw, sh * random.uniform());
    }
    return step;
}

} // namespace Pursuit
