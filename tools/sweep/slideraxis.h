#ifndef SLIDERAXIS_H
#define SLIDERAXIS_H

#include "pursuit/benchsettings.h"

#include <QString>

#include <optional>

namespace Sweep {

using Pursuit::CoefficientSlider;
using Pursuit::SliderScale;
using Pursuit::TurnSpeedSlider;

// Starting heights of an envelope: whole scene units from the top of the
// scene to its bottom edge.
constexpr SliderScale StartHeightScale{0, Pursuit::SceneHeight, 1.0, 0};

// One axis of the sweep: the slider positions first, first + step, ... up to
// last. Values are formed exactly as the bench's sliders form them. Every
// axis holds at least one position, all of them on the slider.
class SliderAxis
{
public:
    // Empty unless step >= 1 and scale.minimum <= first <= last <= scale.maximum.
    // The envelope's default heights, 50 to 810 by 20.
    static SliderAxis defaultHeights();

    static std::optional<SliderAxis> create(const SliderScale &scale, int first, int last,
                                            int step);

    const SliderScale &scale() const { return m_scale; }
    int first() const { return m_first; }
    int last() const { return m_last; }
    int step() const { return m_step; }

    // The number of positions on the axis, both ends included.
    int count() const { return (m_last - m_first) / m_step + 1; }
    // The slider position of the i-th value.
    int position(int index) const { return m_first + index * m_step; }
    // The i-th value, position / divisor in double, as the slider yields it.
    double value(int index) const { return m_scale.value(position(index)); }
    // The i-th value as the slider's label shows it ("0.75", "1.0").
    QString text(int index) const;

private:
    SliderAxis(const SliderScale &scale, int first, int last, int step);

    SliderScale m_scale;
    int m_first;
    int m_last;
    int m_step;
};

} // namespace Sweep

#endif // SLIDERAXIS_H
