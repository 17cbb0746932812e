#ifndef PURSUIT_TARGETSEAM_H
#define PURSUIT_TARGETSEAM_H

#include "draws.h"
#include "lawseam.h"

namespace Pursuit::Kernel {

// The drift every target motion starts from: u * k, u uniform in [0, 1) and
// k a whole number uniform in [-K, K], drawn in that order; K is the
// engagement's jitter_max (TargetJitterMax unless set), which the draws carry.
template<typename V, typename Draws>
typename V::D driftStep(Draws &draws)
{
    const int jitter = draws.jitterMax();
    const typename V::D u = draws.uniform();
    const typename V::D k = draws.uniformInt(-jitter, jitter);
    return V::mul(u, k);
}

} // namespace Pursuit::Kernel

#endif // PURSUIT_TARGETSEAM_H
