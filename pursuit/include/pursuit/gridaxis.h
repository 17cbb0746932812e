#ifndef PURSUIT_GRIDAXIS_H
#define PURSUIT_GRIDAXIS_H

#include "pursuit/gridquantity.h"

#include <optional>
#include <string>

namespace Pursuit {

// One axis of a grid: a quantity at the positions first, first + step, ...
// up to last. Values are formed exactly as the bench's sliders form them.
// Every axis holds at least one position, all of them on the scale, and
// its positions have halves of their own in a stream's cell word
// (StreamCell::spans), so that every grid of axes has streams.
class GridAxis
{
public:
    // Empty unless step >= 1, scale.minimum <= first <= last <= scale.maximum
    // and the positions first to last span a stream's cell word.
    static std::optional<GridAxis> create(const GridQuantity &quantity, int first, int last,
                                          int step);
    // One value: `value` of the quantity, as its slider gives it; a value
    // off the slider takes its nearest end (a law's starting gain is on it).
    static GridAxis single(const GridQuantity &quantity, double value);
    // The envelope's default heights, 50 to 810 by 20, as P's.
    static GridAxis defaultHeights();
    // The law's gains in a sweep without -g: its sweepGains, or where it
    // gives none its whole slider in at most 21 values by a round step.
    static GridAxis defaultGains(const LawInfo &law);
    // The law's starting gain, as its slider gives it.
    static GridAxis startGain(const LawInfo &law);
    // A parameter at its default.
    static GridAxis defaultOf(const EngagementParameterInfo &parameter);

    const GridQuantity &quantity() const { return *m_quantity; }
    const SliderScale &scale() const { return m_quantity->scale; }
    int first() const { return m_first; }
    int last() const { return m_last; }
    int step() const { return m_step; }
    // The same positions as another quantity on the same scale (X's heights
    // from P's).
    GridAxis as(const GridQuantity &quantity) const;

    // The number of positions on the axis, both ends included.
    int count() const { return (m_last - m_first) / m_step + 1; }
    // The position of the i-th value.
    int position(int index) const { return m_first + index * m_step; }
    // The i-th value, position / divisor in double, as the slider yields it.
    double value(int index) const { return scale().value(position(index)); }
    // The i-th value as the slider's label shows it ("0.75", "1.0").
    std::string text(int index) const { return scale().text(position(index)); }
    // "FROM:TO:STEP" as the options write it ("0.00:2.00:0.10").
    std::string rangeText() const;

    friend bool operator==(const GridAxis &a, const GridAxis &b)
    {
        return a.m_quantity == b.m_quantity && a.m_first == b.m_first && a.m_last == b.m_last
                && a.m_step == b.m_step;
    }

private:
    GridAxis(const GridQuantity &quantity, int first, int last, int step);

    const GridQuantity *m_quantity; // one of GridQuantities, which outlive every axis
    int m_first;
    int m_last;
    int m_step;
};

} // namespace Pursuit

#endif // PURSUIT_GRIDAXIS_H
