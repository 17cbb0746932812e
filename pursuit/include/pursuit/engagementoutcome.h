#ifndef PURSUIT_ENGAGEMENTOUTCOME_H
#define PURSUIT_ENGAGEMENTOUTCOME_H

// Plain data, shared with the vector engines' translation units.
#include <cstdint>

namespace Pursuit {

// How one headless engagement ended.
struct EngagementOutcome
{
    std::int32_t ticks = 0; // ticks run, the capturing or wrapping tick included
    bool captured = false;  // X captured P; otherwise P wrapped around and escaped
    // The smallest distance that the law measured in the ticks before P
    // wrapped: the miss distance of an escape.
    double closestApproach = __builtin_huge_val();
};

} // namespace Pursuit

#endif // PURSUIT_ENGAGEMENTOUTCOME_H
