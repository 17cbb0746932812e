#include "sweepoptions.h"

#include "sweepresult.h"

namespace Sweep {

SliderAxis SweepOptions::startCoefficient()
{
    const int position = CoefficientSlider.position(Pursuit::StartCoefficient);
    return SliderAxis::create(CoefficientSlider, position, position, 1).value();
}

SliderAxis SweepOptions::startTurnSpeed()
{
    const int position = TurnSpeedSlider.position(Pursuit::StartTurnSpeed);
    return SliderAxis::create(TurnSpeedSlider, position, position, 1).value();
}

SweepResult SweepOptions::grid(quint64 seed) const
{
    if (envelope)
        return SweepResult::envelope(coefficients, turnSpeeds, heights, engagements, seed);
    return SweepResult(coefficients, turnSpeeds, engagements, seed);
}

} // namespace Sweep
