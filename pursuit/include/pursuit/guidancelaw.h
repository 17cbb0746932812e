#ifndef PURSUIT_GUIDANCELAW_H
#define PURSUIT_GUIDANCELAW_H

#include "pursuit/benchsettings.h"
#include "pursuit/vec2.h"

// The constants every guidance law shares, its gains, and the lead law's
// steps for a single engagement. Plain constants and types: code built for
// any instruction set reads them.
namespace Pursuit {

// Constants of the law.
constexpr double MinSpeedDivisor = 0.1;   // lower bound of the speed divisor
constexpr double BoostRange = 800.0;      // range beyond which X speeds up
// The largest boost: X's step is at most this many times its base speed, so
// that no engagement, however long and whatever its parameters, carries X's
// position beyond finite numbers. At the defaults no engagement comes near it:
// within the 616 ticks P takes to cross, X's distance from P stays below
// 36,000 (a boost of 45).
constexpr double MaxBoost = 64.0;
constexpr double CaptureDistance = 10.0;  // strict: a distance of 10 is no capture
constexpr double StartHeading = 180.0;    // heading of every new approach
constexpr double TargetRestartX = 50.0;   // P's position after a capture
constexpr double TargetRestartY = 250.0;

// The conversions of angles, as Qt's qDegreesToRadians and qRadiansToDegrees
// form them: one multiplication by a constant.
constexpr double Pi = 3.14159265358979323846;
constexpr double RadiansPerDegree = Pi / 180;
constexpr double DegreesPerRadian = 180 / Pi;

// The most named parameters a law declares beside its gain (LawInfo).
constexpr int MaxLawParameters = 4;

// A law's named parameters, in the order its LawInfo lists them; unused
// places stay 0.
struct LawParams
{
    double values[MaxLawParameters] = {};
};

// The tunable gains and the law's own parameters. X's base speed is an
// engagement parameter (EngagementParams, interceptor_speed).
struct GuidanceParams
{
    double gain = StartCoefficient;    // the law's gain: the lead law's tracking coefficient
    double turnSpeed = StartTurnSpeed; // largest change of heading per tick, degrees
    LawParams law = {};                // the law's parameters (LawInfo::parameters)
};

// The floored remainder of a by 360: the value r with 0 <= r < 360 (or r == 360
// when a tiny negative remainder rounds up) such that a - r is a whole multiple of 360.
double flooredRemainder360(double a);

// The signed turn from `heading` to `idealAngle`, taken the short way, in
// [-180, 180]. `heading` may be any finite value; it is never reduced.
double headingDifference(double idealAngle, double heading);

// The lead law's turn: a snap onto `idealAngle` when the needed turn is
// strictly smaller than `turnSpeed`, otherwise `turnSpeed` toward it. A
// target straight behind (difference -180) turns toward smaller angles.
double turnedHeading(double heading, double idealAngle, double angleDiff, double turnSpeed);

} // namespace Pursuit

#endif // PURSUIT_GUIDANCELAW_H
