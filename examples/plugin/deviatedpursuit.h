#ifndef DEVIATEDPURSUIT_H
#define DEVIATEDPURSUIT_H

#include "lawseam.h"

namespace Pursuit::Kernel {

// Deviated pursuit: X aims at P's bearing turned by a fixed angle, the gain
// `deviation` in degrees, and turns toward it by at most the turn speed,
// snapping onto it when the turn needed is smaller (as the lead law turns).
// Its aim point lies on that heading at P's distance. Its one parameter,
// `near_range`, is a distance within which X drops the deviation and flies
// straight at P; at its default, 0, it never does. The steer finds the
// parameter's value in gains.parameters[0], the place it has in the list.
struct DeviatedPursuit
{
    static constexpr LawInfo info{0,
                                  "deviated",
                                  "Deviated pursuit",
                                  "deviation",
                                  "deviation angle",
                                  "degrees",
                                  SliderScale{-60, 60, 1.0, 0},
                                  10.0,
                                  "X turns toward P's bearing turned by the deviation angle",
                                  {0, 0, 0},
                                  "",
                                  1,
                                  {{"near_range", 0.0, 0.0, 2000.0, false, "scene units",
                                    "within this distance of P, X flies straight at it"}}};

    template<typename V>
    struct State
    {
    };

    template<typename V>
    static void start(State<V> &, typename V::M)
    {
    }

    template<typename V>
    static Steer<V> steer(State<V> &, const Geometry<V> &g, const Gains<V> &gains)
    {
        using D = typename V::D;
        const D bearing = V::mul(V::atan2(V::sub(g.py, g.xy), V::sub(g.px, g.xx)),
                                 V::set1(DegreesPerRadian));
        const D deviation = V::select(V::less(g.distance, gains.parameters[0]), V::set1(0.0),
                                      gains.gain);
        const D idealAngle = V::add(bearing, deviation);
        const D angleDiff = angleDifference<V>(idealAngle, g.heading);
        const D rad = V::mul(idealAngle, V::set1(RadiansPerDegree));
        const D aimX = V::add(g.xx, V::mul(g.distance, V::cos(rad)));
        const D aimY = V::add(g.xy, V::mul(g.distance, V::sin(rad)));
        // It takes no rate from the measurements (rateNames empty).
        return {limitedTurn<V>(g.heading, angleDiff, gains.turnSpeed, idealAngle), aimX, aimY,
                idealAngle, V::set1(0.0), V::set1(0.0)};
    }
};

} // namespace Pursuit::Kernel

#endif // DEVIATEDPURSUIT_H
