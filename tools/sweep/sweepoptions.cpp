#include "sweepoptions.h"

#include "sweepresult.h"

namespace Sweep {

GridAxis SweepOptions::startCoefficient()
{
    return GridAxis::single(Quantities::coefficient(), Pursuit::StartCoefficient);
}

GridAxis SweepOptions::startTurnSpeed()
{
    return GridAxis::single(Quantities::turnSpeed(), Pursuit::StartTurnSpeed);
}

GridAxis SweepOptions::defaultCoefficients()
{
    return GridAxis::create(Quantities::coefficient(), 0, 200, 10).value();
}

GridAxis SweepOptions::defaultTurnSpeeds()
{
    return GridAxis::create(Quantities::turnSpeed(), 5, 100, 5).value();
}

SweepResult SweepOptions::grid(quint64 seed) const
{
    if (envelope)
        return SweepResult::envelope(coefficients, turnSpeeds, heights, engagements, seed);
    return SweepResult(coefficients, turnSpeeds, engagements, seed);
}

} // namespace Sweep
