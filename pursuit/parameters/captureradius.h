/*
 * Declares the capture radius as a Geometry-group engagement parameter, defaulting to the bench's
 * CaptureDistance.
 */
#ifndef PURSUIT_PARAMETERS_CAPTURERADIUS_H
#define PURSUIT_PARAMETERS_CAPTURERADIUS_H

#include "parameterseam.h"

namespace Pursuit::Kernel {

struct CaptureRadius
{
    // The test is strict: at a radius of 5, a true distance of exactly 5 is not yet a capture.
    static constexpr EngagementParameterInfo info{ParameterGroup::Geometry,
                                                  "capture_radius", "Capture radius", "scene units",
                                                  SliderScale{0, 1000, 10.0, 1}, CaptureDistance,
                                                  "X captures P when their true distance is strictly below it"};
};

} // namespace Pursuit::Kernel

#endif // PURSUIT_PARAMETERS_CAPTURERADIUS_H
