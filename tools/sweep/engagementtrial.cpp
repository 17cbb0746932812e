/*
 * Runs an engagement with an observer that does nothing, keeping only the outcome.
 */
#include "engagementtrial.h"

namespace Sweep {

TrialOutcome EngagementTrial::run(Pursuit::Engagement &engagement)
{
    return run(engagement, [](const Pursuit::Engagement &, const Pursuit::TickOutcome &) {});
}

} // namespace Sweep
