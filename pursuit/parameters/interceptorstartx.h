#ifndef PURSUIT_PARAMETERS_INTERCEPTORSTARTX_H
#define PURSUIT_PARAMETERS_INTERCEPTORSTARTX_H

#include "parameterseam.h"

namespace Pursuit::Kernel {

// Where across the scene X starts every approach; the bench starts it on the
// right edge.
struct InterceptorStartX
{
    static constexpr EngagementParameterInfo info{ParameterGroup::Geometry,
                                                  "x_start_x", "X's start x", "scene units",
                                                  SliderScale{0, SceneWidth, 1.0, 0}, double(SceneWidth),
                                                  "the x at which X starts every approach, its height drawn or fixed as before; the default is the scene's right edge"};
};

} // namespace Pursuit::Kernel

#endif // PURSUIT_PARAMETERS_INTERCEPTORSTARTX_H
