#ifndef PURSUIT_DETMATH_H
#define PURSUIT_DETMATH_H

// The law's elementary maths, with the same bits on every x86-64 machine and
// in every lane width. atan2, sin and cos come from SLEEF's deterministic
// functions of the family without fused multiply-add ("cinz"): the scalar
// function and its 2-, 4- and 8-lane forms give identical results, and none of
// them needs FMA, so a machine without it computes the same bits. The square
// root and the remainder are exact (correctly rounded and exact by
// definition), so every correct implementation agrees on them.
namespace Pursuit::DetMath {

// The conversions of angles, as Qt's qDegreesToRadians and qRadiansToDegrees
// form them: one multiplication by a constant.
constexpr double Pi = 3.14159265358979323846;
constexpr double RadiansPerDegree = Pi / 180;
constexpr double DegreesPerRadian = 180 / Pi;

// atan2(y, x) in radians, within 1.0 ULP; atan2(0, 0) is 0.
double atan2(double y, double x);
// sin(x) and cos(x) of x in radians, within 1.0 ULP.
double sin(double x);
double cos(double x);
// The square root, correctly rounded.
double sqrt(double x);
// The truncated remainder of a by m (the sign of a), exact.
double fmod(double a, double m);

} // namespace Pursuit::DetMath

#endif // PURSUIT_DETMATH_H
