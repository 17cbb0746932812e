#ifndef PURSUIT_GRIDQUANTITY_H
#define PURSUIT_GRIDQUANTITY_H

#include "pursuit/benchsettings.h"
#include "pursuit/cellsliders.h"
#include "pursuit/engagementparams.h"
#include "pursuit/registry.h"

#include <string>
#include <string_view>

namespace Pursuit {

// What one axis of a grid measures: its name in a CSV's header and on the
// command line, its title in pictures, its unit, the key of its line in a
// part file, and the slider (or scale) whose positions it takes. The law's
// gain (named by the law), the turn speed, the envelope's starting heights
// and every engagement parameter of the registry are quantities; a grid,
// its CSV, its pictures and its part files take all they say of an axis
// from here.
struct GridQuantity
{
    std::string name;        // "coefficient", "turn_speed", "p_start_y", "noise"
    std::string title;       // "Tracking coefficient", "P's starting height"
    std::string unit;        // "degrees per tick", "scene units"; empty for none
    std::string partKey;     // "coefficients", "turn-speeds", "heights", "noise"
    std::string description; // in messages: "tracking coefficient the slider can take"
    SliderScale scale;
    CellRole role;
    // With CellRole::Parameter: the engagement parameter's id, or for a law's
    // parameter MaxEngagementParameters + its index (CellSliders::setParameter).
    int parameter = -1;
    bool downwards = false;  // grows downwards in the scene: drawn from the top

    // "Turn speed (degrees per tick)", or the title alone without a unit.
    std::string axisTitle() const;
    // Sets what the quantity stands for in the engagements of `job` to the
    // value its scale yields at `position`.
    void setAt(CellJob &job, int position) const;
    // Whether it draws no stream of its own: every value of an engagement
    // parameter runs on the same draws.
    bool sharesStreams() const { return role == CellRole::Parameter; }
};

// The quantities of the laws, the turn speed, the envelope's starts and the
// engagement's parameters; each lives as long as the program.
namespace GridQuantities {
// A law's gain, named by the law: "coefficient" for the lead law (the
// tracking coefficient), "navigation_constant" for proportional navigation.
const GridQuantity &gain(const LawInfo &law);
// Gives `law`'s gain the slider `scale` from now on, as a law with that
// slider would have it: how the tests run the tools over gains that no
// built-in law's slider reaches (below zero). Only before any axis of it.
void setGainScale(const LawInfo &law, const SliderScale &scale);
const GridQuantity &turnSpeed();
const GridQuantity &targetStartHeight();
const GridQuantity &interceptorStartHeight();
// An engagement parameter of the registry.
const GridQuantity &parameter(const EngagementParameterInfo &info);
// Parameter `index` of `law` (LawInfo::parameters): whole numbers on a
// slider of divisor 1, others of the finest divisor of 1000, 100, 10 and 1
// whose positions fit an axis, from its minimum to its maximum. Levels of it share their streams as an
// engagement parameter's do.
const GridQuantity &lawParameter(const LawInfo &law, int index);
// The quantity that a command line names `name` in a grid of `law`: an
// engagement parameter, the turn speed, the law's gain or one of the law's
// parameters; null for none.
const GridQuantity *named(std::string_view name, const LawInfo &law);
} // namespace GridQuantities

} // namespace Pursuit

#endif // PURSUIT_GRIDQUANTITY_H
