#ifndef ENGAGEMENTTRIAL_H
#define ENGAGEMENTTRIAL_H

#include "pursuit/engagement.h"

namespace Sweep {

// How one engagement ended.
struct TrialOutcome
{
    bool captured = false; // X captured P; otherwise P wrapped around and escaped
    int ticks = 0;         // ticks run, the capturing or wrapping tick included
};

// One engagement of the sweep: both points placed as the reset button places
// them, then the bench's tick, until X first captures P or P first wraps.
// P gains 2 units a tick, so every engagement ends within a crossing.
class EngagementTrial
{
public:
    static TrialOutcome run(Pursuit::Engagement &engagement);

    // The same, calling afterTick(engagement, outcome) after every tick.
    template<typename Observer>
    static TrialOutcome run(Pursuit::Engagement &engagement, Observer &&afterTick)
    {
        engagement.reset();
        for (int ticks = 1;; ++ticks) {
            const Pursuit::TickOutcome outcome = engagement.tick();
            afterTick(static_cast<const Pursuit::Engagement &>(engagement), outcome);
            if (outcome.intercepted)
                return {true, ticks};
            if (outcome.wrapped)
                return {false, ticks};
        }
    }
};

} // namespace Sweep

#endif // ENGAGEMENTTRIAL_H
