#include "tickreport.h"

#include <QtMath>

#include <cmath>

namespace {

// Far above the rounding of the law's own bearing to its aim, far below any
// turn a law commands by a rate.
constexpr double SameBearing = 1e-6; // degrees

} // namespace

bool TickReport::steeredForAim() const
{
    const QPointF towards = aim - aimFrom;
    if (towards.isNull())
        return true;
    const double bearing = qRadiansToDegrees(std::atan2(towards.y(), towards.x()));
    const double apart = std::remainder(commandedHeading - bearing, 360.0);
    return std::fabs(apart) < SameBearing;
}
