/*
 * create checks the step and both ends against the scale before the private constructor runs;
 * defaultHeights skips that check and builds 50 to 810 by 20, which count() makes (810 - 50) / 20
 * + 1 = 39 positions.
 */
#include "slideraxis.h"

namespace Sweep {

std::optional<SliderAxis> SliderAxis::create(const SliderScale &scale, int first, int last,
                                             int step)
{
    if (step < 1 || first > last || !scale.contains(first) || !scale.contains(last))
        return std::nullopt;
    return SliderAxis(scale, first, last, step);
}

SliderAxis SliderAxis::defaultHeights()
{
    return SliderAxis(StartHeightScale, 50, 810, 20);
}

SliderAxis::SliderAxis(const SliderScale &scale, int first, int last, int step)
    : m_scale(scale), m_first(first), m_last(last), m_step(step)
{
}

QString SliderAxis::text(int index) const
{
    return QString::fromStdString(m_scale.text(position(index)));
}

} // namespace Sweep
