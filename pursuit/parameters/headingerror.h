/*
 * Declares X's start heading error as a Geometry-group engagement parameter; at its default 0
 * every approach starts due left.
 */
#ifndef PURSUIT_PARAMETERS_HEADINGERROR_H
#define PURSUIT_PARAMETERS_HEADINGERROR_H

#include "parameterseam.h"

namespace Pursuit::Kernel {

// X's heading as an approach starts, off the bench's StartHeading.
struct HeadingError
{
    // The value is added as the approach starts: an error of 30 starts X at a heading of 210
    // degrees.
    static constexpr EngagementParameterInfo info{ParameterGroup::Geometry,
                                                  "heading_error", "Start heading error", "degrees",
                                                  SliderScale{-1800, 1800, 10.0, 1}, 0.0,
                                                  "added to X's heading of 180 degrees (due left) as every approach starts; positive turns it toward larger y"};
};

// Ties the description's 180 degrees to StartHeading, so changing that constant stops the build
// until the text follows.
static_assert(StartHeading == 180.0, "the description names the start heading");

} // namespace Pursuit::Kernel

#endif // PURSUIT_PARAMETERS_HEADINGERROR_H
