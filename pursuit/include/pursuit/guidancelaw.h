#ifndef PURSUIT_GUIDANCELAW_H
#define PURSUIT_GUIDANCELAW_H

#include "pursuit/benchsettings.h"

#include <QPointF>

namespace Pursuit {

// Constants of the law.
constexpr double MinSpeedDivisor = 0.1;   // lower bound of the speed divisor
constexpr double BoostRange = 800.0;      // range beyond which X speeds up
constexpr double CaptureDistance = 10.0;  // strict: a distance of 10 is no capture
constexpr double StartHeading = 180.0;    // heading of every new approach
constexpr double TargetRestartX = 50.0;   // P's position after a capture
constexpr double TargetRestartY = 250.0;

// The tunable gains and X's base speed.
struct GuidanceParams
{
    double coefficient = StartCoefficient; // how far ahead P's position is predicted
    double turnSpeed = StartTurnSpeed;     // largest change of heading per tick, degrees
    double speed = InterceptorSpeed;       // X's base step length, units per tick
};

// The outcome of one step of point X.
struct InterceptorStep
{
    double distance = 0;   // from X before its step to P after its step
    QPointF aim;           // predicted position of P
    double idealAngle = 0; // heading toward the aim, degrees in [-180, 180]
    double angleDiff = 0;  // signed turn needed, the short way
    double heading = 0;    // X's heading after the turn
    QPointF position;      // X after its step
    bool intercepted = false;
};

// The floored remainder of a by m: the value r with 0 <= r < m (or r == m when
// a tiny negative remainder rounds up) such that a - r is a whole multiple of m.
double flooredRemainder(double a, double m);

// The signed turn from `heading` to `idealAngle`, taken the short way, in
// [-180, 180]. `heading` may be any finite value; it is never reduced.
double headingDifference(double idealAngle, double heading);

// The heading after one tick's turn: a snap onto `idealAngle` when the needed
// turn is strictly smaller than `turnSpeed`, otherwise `turnSpeed` toward it.
// A target straight behind (difference -180) turns toward smaller angles.
double turnedHeading(double heading, double idealAngle, double angleDiff, double turnSpeed);

// One tick of the guidance law: predict where P will be, turn toward it by at
// most turnSpeed degrees, step forward (boosted beyond BoostRange), and test
// for a capture on the distance measured before the step.
InterceptorStep stepInterceptor(const QPointF &currentPosP, const QPointF &lastPosP,
                                const QPointF &currentPosX, double angleX,
                                const GuidanceParams &params);

} // namespace Pursuit

#endif // PURSUIT_GUIDANCELAW_H
