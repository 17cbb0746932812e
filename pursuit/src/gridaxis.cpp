/*
 * A GridAxis is an inclusive range of slider positions, first to last by step, over one
 * GridQuantity held by pointer. create checks a requested range, while the other factories build
 * axes from defaults or from a single value. The quantity must outlive the axis.
 */
#include "pursuit/gridaxis.h"

#include "pursuit/streamcell.h"

#include <algorithm>
#include <iterator>

namespace Pursuit {

std::optional<GridAxis> GridAxis::create(const GridQuantity &quantity, int first, int last,
                                         int step)
{
    // Rejects a step below 1, a reversed range, ends outside the scale, and any range a stream's
    // cell word cannot span.
    if (step < 1 || first > last || !quantity.scale.contains(first)
        || !quantity.scale.contains(last) || !StreamCell::spans(first, last))
        return std::nullopt;
    return GridAxis(quantity, first, last, step);
}

GridAxis GridAxis::single(const GridQuantity &quantity, double value)
{
    const SliderScale &scale = quantity.scale;
    // Clamped, so a value off the scale still yields a position on it.
    const int position = std::clamp(scale.position(value), scale.minimum, scale.maximum);
    return GridAxis(quantity, position, position, 1);
}

GridAxis GridAxis::defaultHeights()
{
    // Positions 50 to 810 by 20, which makes (810 - 50) / 20 + 1 = 39 heights.
    return GridAxis(GridQuantities::targetStartHeight(), 50, 810, 20);
}

GridAxis GridAxis::defaultGains(const LawInfo &law)
{
    const GridQuantity &gain = GridQuantities::gain(law);
    const SliderGrid &given = law.sweepGains;
    // The registered grid is in positions of the law's own slider.
    const bool ownSlider = gain.scale.minimum == law.gainScale.minimum
            && gain.scale.maximum == law.gainScale.maximum
            && gain.scale.divisor == law.gainScale.divisor;
    if (ownSlider) {
        if (const std::optional<GridAxis> axis = create(gain, given.first, given.last, given.step))
            return *axis;
    }
    constexpr int MostSteps = 20;
    const SliderScale &scale = gain.scale;
    const int span = scale.maximum - scale.minimum;
    // The smallest of 1, 2 and 5 times a power of ten that spans the slider
    // in MostSteps steps or fewer.
    int step = 1;
    // Worked examples: a span of 150 fails 20, 40 and 100 at decade 1, and at decade 10 fits 20 *
    // 10 = 200, so the step is 10. A span of 95 fits 20 * 5 at decade 1, so the step is 5. A span
    // of 0 takes a step of 1.
    for (int decade = 1;; decade *= 10) {
        const int rounds[] = {1 * decade, 2 * decade, 5 * decade};
        const auto fits = std::find_if(std::begin(rounds), std::end(rounds),
                                       [span](int round) { return span <= MostSteps * round; });
        if (fits != std::end(rounds)) {
            step = *fits;
            break;
        }
    }
    // Every registered slider's positions fit a stream (registration.h);
    // one that did not would run at the starting gain alone.
    if (const std::optional<GridAxis> axis =
                create(gain, scale.minimum, scale.minimum + span / step * step, step))
        return *axis;
    return startGain(law);
}

GridAxis GridAxis::startGain(const LawInfo &law)
{
    return single(GridQuantities::gain(law), law.startGain);
}

GridAxis GridAxis::defaultOf(const EngagementParameterInfo &parameter)
{
    return single(GridQuantities::parameter(parameter), parameter.defaultValue);
}

GridAxis::GridAxis(const GridQuantity &quantity, int first, int last, int step)
    : m_quantity(&quantity), m_first(first), m_last(last), m_step(step)
{
}

// The same positions, relabelled with another quantity that should share their scale.
GridAxis GridAxis::as(const GridQuantity &quantity) const
{
    return GridAxis(quantity, m_first, m_last, m_step);
}

std::string GridAxis::rangeText() const
{
    // Formats as "first:last:step", with the step written by the same scale text as a position.
    return scale().text(m_first) + ':' + scale().text(m_last) + ':' + scale().text(m_step);
}

} // namespace Pursuit
