#ifndef PURSUIT_TARGETSEAM_H
#define PURSUIT_TARGETSEAM_H

#include "draws.h"
#include "lawseam.h"

namespace Pursuit::Kernel {

// The drift every target motion starts from: u * k, u uniform in [0, 1) and
// k a whole number uniform in [-TargetJitterMax, TargetJitterMax], drawn in
// that order.
template<typename V, typename Draws>
typename V::D driftStep(Draws &draws)
{
    const typename V::D u = draws.uniform();
    const typename V::D k = draws.uniformInt(-TargetJitterMax, TargetJitterMax);
    return V::mul(u, k);
}

} // namespace Pursuit::Kernel

#endif // PURSUIT_TARGETSEAM_H
