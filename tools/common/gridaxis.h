#ifndef GRIDAXIS_H
#define GRIDAXIS_H

#include "pursuit/benchsettings.h"
#include "pursuit/cellsliders.h"
#include "pursuit/registry.h"

#include <QString>

#include <optional>

namespace Tool {

using Pursuit::SliderScale;

// What a setting of the law or of an engagement's start sets in the
// engagements of a cell.
using Role = Pursuit::CellRole;

// What one axis of a grid measures: its name in the CSV's header, its title
// on a heatmap, its unit, the key of its line in a part file, and the slider
// (or scale of whole units) whose positions it takes. Another law names its
// gain differently and gives it its own scale; the grid, the CSV, the
// heatmap and the part file take all of it from here.
struct Quantity
{
    QString name;        // "coefficient", "turn_speed", "p_start_y"
    QString title;       // "Tracking coefficient", "P's starting height"
    QString unit;        // "degrees per tick", "scene units"; empty for none
    QString partKey;     // "coefficients", "turn-speeds", "heights"
    QString description; // in messages: "tracking coefficient the slider can take"
    SliderScale scale;
    Role role;
    bool downwards = false; // grows downwards in the scene: drawn from the top

    // "Turn speed (degrees per tick)", or the title alone without a unit.
    QString axisTitle() const;
};

// The quantities of the laws and of the envelope's starts.
namespace Quantities {
// A law's gain, named by the law: "coefficient" for the lead law (the
// tracking coefficient), "navigation_constant" for proportional navigation.
const Quantity &gain(const Pursuit::LawInfo &law);
// Gives `law`'s gain the slider `scale` from now on, as a law with that
// slider would have it: how the tests run the tools over gains that no
// built-in law's slider reaches (below zero). Only before any axis of it.
void setGainScale(const Pursuit::LawInfo &law, const SliderScale &scale);
// The lead law's gain.
const Quantity &coefficient();
const Quantity &turnSpeed();
const Quantity &targetStartHeight();
const Quantity &interceptorStartHeight();
} // namespace Quantities

// Starting heights of an envelope: whole scene units from the top of the
// scene to its bottom edge.
using Pursuit::StartHeightScale;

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
    static std::optional<GridAxis> create(const Quantity &quantity, int first, int last,
                                          int step);
    // One value: `value` of the quantity, as its slider gives it; a value
    // off the slider takes its nearest end (a law's starting gain is on it).
    static GridAxis single(const Quantity &quantity, double value);
    // The envelope's default heights, 50 to 810 by 20, as P's.
    static GridAxis defaultHeights();
    // The law's gains in a sweep without -g: its sweepGains, or where it
    // gives none its whole slider in at most 21 values by a round step.
    static GridAxis defaultGains(const Pursuit::LawInfo &law);
    // The law's starting gain, as its slider gives it.
    static GridAxis startGain(const Pursuit::LawInfo &law);

    const Quantity &quantity() const { return *m_quantity; }
    const SliderScale &scale() const { return m_quantity->scale; }
    int first() const { return m_first; }
    int last() const { return m_last; }
    int step() const { return m_step; }
    // The same positions as another quantity on the same scale (X's heights
    // from P's).
    GridAxis as(const Quantity &quantity) const;

    // The number of positions on the axis, both ends included.
    int count() const { return (m_last - m_first) / m_step + 1; }
    // The position of the i-th value.
    int position(int index) const { return m_first + index * m_step; }
    // The i-th value, position / divisor in double, as the slider yields it.
    double value(int index) const { return scale().value(position(index)); }
    // The i-th value as the slider's label shows it ("0.75", "1.0").
    QString text(int index) const;
    // "FROM:TO:STEP" as the options write it ("0.00:2.00:0.10").
    QString rangeText() const;

private:
    GridAxis(const Quantity &quantity, int first, int last, int step);

    const Quantity *m_quantity; // one of Quantities, which outlive every axis
    int m_first;
    int m_last;
    int m_step;
};

} // namespace Tool

#endif // GRIDAXIS_H
