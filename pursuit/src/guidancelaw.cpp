/*
 * Moves an interceptor one tick toward a moving target under a predictive pursuit law.
 * stepInterceptor estimates the target's velocity from its last two positions and aims where the
 * target will be after a time proportional to distance over speed. It takes the signed heading
 * error to that aim, turns by at most turnSpeed and moves at a speed boosted when far away.
 */
#include "pursuit/guidancelaw.h"

#include "pursuit/detmath.h"

#include <algorithm>
#include <cmath>

namespace Pursuit {

// Floored rather than truncated remainder, so a positive m gives a result of the sign of m:
// fmod(-190, 360) is -190, which becomes 170.
double flooredRemainder(double a, double m)
{
    double r = DetMath::fmod(a, m);
    if (r < 0)
        r += m;
    return r;
}

double headingDifference(double idealAngle, double heading)
{
    // Signed shortest turn: ideal 10, heading 350 gives flooredRemainder(-160, 360) = 200, minus
    // 180 is +20.
    return flooredRemainder(idealAngle - heading + 180, 360) - 180;
}

double turnedHeading(double heading, double idealAngle, double angleDiff, double turnSpeed)
{
    // Within one turn step the heading snaps to the ideal angle. Otherwise it moves turnSpeed
    // toward it, unwrapped, so it may leave [0, 360).
    if (std::abs(angleDiff) < turnSpeed)
        return idealAngle;
    if (angleDiff > 0)
        return heading + turnSpeed;
    return heading - turnSpeed;
}

InterceptorStep stepInterceptor(const QPointF &currentPosP, const QPointF &lastPosP,
                                const QPointF &currentPosX, double angleX,
                                const GuidanceParams &params)
{
    InterceptorStep step;

    const QPointF velocityP = currentPosP - lastPosP;
    const QPointF distVec = currentPosP - currentPosX;
    // The sum's power 0.5, correctly rounded: its square root.
    step.distance = DetMath::sqrt(distVec.x() * distVec.x() + distVec.y() * distVec.y());

    // The floor on the divisor keeps a zero or tiny speed from blowing up the prediction time.
    const double predictionTime =
            (step.distance / std::max(params.speed, MinSpeedDivisor)) * params.coefficient;
    step.aim = currentPosP + velocityP * predictionTime;

    const QPointF diff = step.aim - currentPosX;
    step.idealAngle = DetMath::atan2(diff.y(), diff.x()) * DetMath::DegreesPerRadian;
    step.angleDiff = headingDifference(step.idealAngle, angleX);
    step.heading = turnedHeading(angleX, step.idealAngle, step.angleDiff, params.turnSpeed);

    const double rad = step.heading * DetMath::RadiansPerDegree;
    // Beyond BoostRange the speed scales with distance: 1600 away doubles it.
    const double boost = std::max(1.0, step.distance / BoostRange);
    const double dx = DetMath::cos(rad) * params.speed * boost;
    const double dy = DetMath::sin(rad) * params.speed * boost;
    step.position = currentPosX + QPointF(dx, dy);

    // Capture is judged on the distance before this tick's move.
    step.intercepted = step.distance < CaptureDistance;
    return step;
}

} // namespace Pursuit
