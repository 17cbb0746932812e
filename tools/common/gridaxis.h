#ifndef GRIDAXIS_H
#define GRIDAXIS_H

#include "pursuit/run/checked.h"

#include "pursuit/benchsettings.h"
#include "pursuit/cellsliders.h"
#include "pursuit/gridaxis.h"
#include "pursuit/registry.h"
#include "pursuit/run/rungrid.h"

#include <QString>

#include <optional>

namespace Tool {

using Pursuit::SliderScale;
// A value read from outside the program, or why it was refused.
using Pursuit::Run::Checked;

// What a setting of the law or of an engagement's start sets in the
// engagements of a cell.
using Role = Pursuit::CellRole;

// What one axis of a grid measures (Pursuit::GridQuantity) in the texts the
// tools write: its name in the CSV's header, its title on a heatmap, its
// unit, the key of its line in a part file, and the slider (or scale of
// whole units) whose positions it takes.
struct Quantity
{
    QString name;        // "coefficient", "turn_speed", "p_start_y", "noise"
    QString title;       // "Tracking coefficient", "P's starting height"
    QString unit;        // "degrees per tick", "scene units"; empty for none
    QString partKey;     // "coefficients", "turn-speeds", "heights"
    QString description; // in messages: "tracking coefficient the slider can take"
    SliderScale scale;
    Role role;
    bool downwards = false; // grows downwards in the scene: drawn from the top
    const Pursuit::GridQuantity *core = nullptr; // what it says of

    // "Turn speed (degrees per tick)", or the title alone without a unit.
    QString axisTitle() const;
    // The title as a sentence names it: "turn speed", "seeker noise"; a
    // point's name keeps its capital ("P's speed").
    QString inSentence() const { return QString::fromStdString(Pursuit::Run::inSentence(*core)); }
    // Whether it is one of the engagement's parameters.
    bool isParameter() const { return role == Role::Parameter; }
};

// The quantities of the laws, the envelope's starts and the engagement's
// parameters.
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
// An engagement parameter.
const Quantity &parameter(const Pursuit::EngagementParameterInfo &info);
// The one that says what `core` says.
const Quantity &of(const Pursuit::GridQuantity &core);
// By the name a command line gives, in a grid of `law`: an engagement
// parameter, the turn speed or the law's gain; null for none.
const Quantity *named(const QString &name, const Pursuit::LawInfo &law);
} // namespace Quantities

// Starting heights of an envelope: whole scene units from the top of the
// scene to its bottom edge.
using Pursuit::StartHeightScale;

// One axis of a grid (Pursuit::GridAxis) with its quantity's texts: a
// quantity at the positions first, first + step, ... up to last.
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
    // The core's axis with its quantity's texts.
    static GridAxis of(const Pursuit::GridAxis &axis);

    const Pursuit::GridAxis &core() const { return m_axis; }
    const Quantity &quantity() const { return *m_quantity; }
    const SliderScale &scale() const { return m_axis.scale(); }
    int first() const { return m_axis.first(); }
    int last() const { return m_axis.last(); }
    int step() const { return m_axis.step(); }
    // The same positions as another quantity on the same scale (X's heights
    // from P's).
    GridAxis as(const Quantity &quantity) const;

    // The number of positions on the axis, both ends included.
    int count() const { return m_axis.count(); }
    // The position of the i-th value.
    int position(int index) const { return m_axis.position(index); }
    // The i-th value, position / divisor in double, as the slider yields it.
    double value(int index) const { return m_axis.value(index); }
    // The i-th value as the slider's label shows it ("0.75", "1.0").
    QString text(int index) const;
    // "FROM:TO:STEP" as the options write it ("0.00:2.00:0.10").
    QString rangeText() const;

private:
    GridAxis(const Pursuit::GridAxis &axis, const Quantity &quantity);

    Pursuit::GridAxis m_axis;
    const Quantity *m_quantity; // one of Quantities, which outlive every axis
};

} // namespace Tool

#endif // GRIDAXIS_H
