#ifndef PURSUIT_LAWS_LEADLAW_H
#define PURSUIT_LAWS_LEADLAW_H

#include "lawseam.h"

namespace Pursuit::Kernel {

// The lead law: X predicts where P will be after distance / speed * gain
// ticks if it kept its last step, and turns toward that point by at most the
// turn speed, snapping onto it when the turn needed is smaller. P's last
// step is the rate it takes from the measurements.
struct LeadLaw
{
    static constexpr LawInfo info{
            0,
            "lead",
            "Lead",
            "coefficient",
            "tracking coefficient",
            "",
            CoefficientSlider,
            StartCoefficient,
            "X turns toward where P will be a tracking coefficient times the time to reach it "
            "ahead, by at most the turn speed a tick",
            {0, 200, 10},
            "p_velocity_x,p_velocity_y"};

    template<typename V>
    struct State
    {
        RateFilter<V> velocityX, velocityY; // P's velocity
    };

    template<typename V>
    static void start(State<V> &state, typename V::M lanes)
    {
        startFilter<V>(state.velocityX, lanes);
        startFilter<V>(state.velocityY, lanes);
    }

    template<typename V>
    static Steer<V> steer(State<V> &state, const Geometry<V> &g, const Gains<V> &gains)
    {
        using D = typename V::D;
        const D velocityX = filterRate<V>(state.velocityX, V::sub(g.px, g.lastPx), gains);
        const D velocityY = filterRate<V>(state.velocityY, V::sub(g.py, g.lastPy), gains);
        const D predictionTime = V::mul(V::div(g.distance, gains.speedDivisor), gains.gain);
        const D aimX = V::add(g.px, V::mul(velocityX, predictionTime));
        const D aimY = V::add(g.py, V::mul(velocityY, predictionTime));
        const D idealAngle = V::mul(V::atan2(V::sub(aimY, g.xy), V::sub(aimX, g.xx)),
                                    V::set1(DegreesPerRadian));
        const D angleDiff = angleDifference<V>(idealAngle, g.heading);
        return {limitedTurn<V>(g.heading, angleDiff, gains.turnSpeed, idealAngle), aimX, aimY,
                idealAngle, velocityX, velocityY};
    }
};

template<>
struct LawById<0>
{
    using type = LeadLaw;
};

} // namespace Pursuit::Kernel

#endif // PURSUIT_LAWS_LEADLAW_H
