#ifndef PURSUIT_BASESPEED_H
#define PURSUIT_BASESPEED_H

#include "pursuit/engagementparams.h"

namespace Pursuit {

// X's base speed in `params`, and `params` with it set: what the window
// shows and takes as speed_x, without naming the parameter that holds it.
double interceptorSpeed(const EngagementParams &params);
EngagementParams withInterceptorSpeed(EngagementParams params, double speed);

} // namespace Pursuit

#endif // PURSUIT_BASESPEED_H
