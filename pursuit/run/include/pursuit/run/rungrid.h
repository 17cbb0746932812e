#ifndef PURSUIT_RUN_RUNGRID_H
#define PURSUIT_RUN_RUNGRID_H

#include "pursuit/run/matchup.h"

#include "pursuit/celljob.h"
#include "pursuit/grid.h"
#include "pursuit/gridaxis.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Pursuit::Run {

// The most engagements a cell runs.
constexpr int MaxEngagementsPerCell = 1000000000;

// The title of `quantity` as a sentence names it: "turn speed", "seeker
// noise"; a point's name keeps its capital ("P's speed").
std::string inSentence(const GridQuantity &quantity);

// The cells of a run (Pursuit::Grid) with its matchup: named axes whose
// every combination of values is a cell (the first outermost), the settings
// that hold for every cell (single values), and the law and target motion of
// every cell. A sweep of the gains has the law's gain and the turn speed as
// its first two axes; an envelope has P's and X's starting heights, with the
// gains as settings; engagement parameters may follow as further axes. The
// first two axes are the grid's outer and inner ones. The CSV's header, the
// heatmap's axis titles, the part file's run and the cells' streams all come
// from here. The cells of one gain and turn speed (or pair of heights) draw
// from the same streams whatever the law, the target and the engagement
// parameters: they are compared on the same draws.
class Grid
{
public:
    // Every axis's positions have their own halves of a stream's cell word
    // (GridAxis), so every grid of them has streams.
    static Grid create(std::vector<GridAxis> axes, std::vector<GridAxis> settings,
                       StreamKey::Domain domain, Matchup matchup = {});
    static Grid create(GridAxis outer, GridAxis inner, std::vector<GridAxis> settings,
                       StreamKey::Domain domain, Matchup matchup = {});
    // A sweep of the gains (of the matchup's law), over `parameters` too:
    // every engagement starts as the reset button starts one.
    static Grid gains(const GridAxis &gains, const GridAxis &turnSpeeds, Matchup matchup = {},
                      const std::vector<GridAxis> &parameters = {});
    // An envelope at one gain and turn speed over P's and X's starting
    // heights, both taken from `heights`, and over `parameters`.
    static Grid envelope(const GridAxis &gain, const GridAxis &turnSpeed, const GridAxis &heights,
                         Matchup matchup = {}, const std::vector<GridAxis> &parameters = {});

    const std::vector<GridAxis> &axes() const { return m_core.axes(); }
    const GridAxis &outer() const { return axes()[0]; }
    const GridAxis &inner() const { return axes()[1]; }
    const std::vector<GridAxis> &settings() const { return m_core.settings(); }
    // The axes of engagement parameters, in the grid's order.
    std::vector<GridAxis> parameterAxes() const;
    StreamKey::Domain domain() const { return m_core.domain(); }
    const Matchup &matchup() const { return m_matchup; }
    const Pursuit::Grid &core() const { return m_core; }
    // The axis or setting of `role` (not a parameter's), if the grid has one.
    const GridAxis *find(CellRole role) const { return m_core.find(role); }
    // The place of the axis of `name` among the axes; -1 for none.
    int axisIndex(std::string_view name) const;

    int cellCount() const { return int(m_core.cellCount()); }
    // The cell of an outer and an inner index; the other axes at their first.
    int cellIndex(int outerIndex, int innerIndex) const;
    // The index on each axis of cell `index`, and back.
    std::vector<int> indices(int index) const { return m_core.indices(index); }
    int cellIndex(const std::vector<int> &indices) const { return int(m_core.cellIndex(indices)); }

    // The engagements of cell `index`: the settings and the cell's values as
    // the sliders give them, drawing from the streams of (seed, the grid's
    // domain, the cell's stream positions, the engagement).
    CellJob cellJob(int index, std::uint64_t seed, int engagements) const;

private:
    Grid(std::vector<GridAxis> axes, std::vector<GridAxis> settings, StreamKey::Domain domain,
         Matchup matchup);

    Matchup m_matchup;
    Pursuit::Grid m_core;
};

} // namespace Pursuit::Run

#endif // PURSUIT_RUN_RUNGRID_H
