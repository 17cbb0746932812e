#include "slideraxis.h"

namespace Sweep {

SliderAxis::SliderAxis(const SliderScale &scale, int first, int last, int step)
    : m_scale(scale), m_first(first), m_last(last), m_step(step)
{
}

QString SliderAxis::text(int index) const
{
    return m_scale.text(position(index));
}

} // namespace Sweep
