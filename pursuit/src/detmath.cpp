/*
 * Routes trigonometry and fmod through SLEEF's pure-C scalar functions instead of the platform
 * libm. sqrt uses std::sqrt, which IEEE arithmetic rounds correctly.
 */
#include "pursuit/detmath.h"

#include <sleef.h>

#include <cmath>

namespace Pursuit::DetMath {

double atan2(double y, double x)
{
    return Sleef_cinz_atan2d1_u10purec(y, x);
}

double sin(double x)
{
    return Sleef_cinz_sind1_u10purec(x);
}

double cos(double x)
{
    return Sleef_cinz_cosd1_u10purec(x);
}

double sqrt(double x)
{
    return std::sqrt(x);
}

double fmod(double a, double m)
{
    return Sleef_cinz_fmodd1_purec(a, m);
}

} // namespace Pursuit::DetMath
