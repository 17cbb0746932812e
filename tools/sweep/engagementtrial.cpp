#include "engagementtrial.h"

TrialOutcome EngagementTrial::run(Pursuit::Engagement &engagement)
{
    return run(engagement, [](const Pursuit::Engagement &, const Pursuit::TickOutcome &) {});
}
