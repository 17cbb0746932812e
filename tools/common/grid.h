#ifndef GRID_H
#define GRID_H

#include "gridaxis.h"

#include "pursuit/counterrandom.h"
#include "pursuit/grid.h"
#include "pursuit/laneengine.h"
#include "pursuit/run/matchup.h"
#include "pursuit/run/rungrid.h"

#include <vector>

namespace Tool {

// The run layer's matchup and its grammar, as the programs name them.
using Pursuit::Run::Matchup;
namespace LawText = Pursuit::Run::LawText;
namespace LawSpec = Pursuit::Run::LawSpec;
namespace TargetSpec = Pursuit::Run::TargetSpec;
using Pursuit::Run::MaxEngagementsPerCell;

// The run layer's grid of a headless run (Pursuit::Run::Grid) with the Qt
// texts of its axes (GridAxis), as the programs write them.
class Grid
{
public:
    // Every axis's positions have their own halves of a stream's cell word
    // (GridAxis), so every grid of them has streams.
    static Grid create(std::vector<GridAxis> axes, std::vector<GridAxis> settings,
                       Pursuit::StreamKey::Domain domain, Matchup matchup = {});
    static Grid create(GridAxis outer, GridAxis inner, std::vector<GridAxis> settings,
                       Pursuit::StreamKey::Domain domain, Matchup matchup = {});
    // A sweep of the gains (of the matchup's law), over `parameters` too:
    // every engagement starts as the reset button starts one.
    static Grid gains(const GridAxis &gains, const GridAxis &turnSpeeds, Matchup matchup = {},
                      const std::vector<GridAxis> &parameters = {});
    // An envelope at one gain and turn speed over P's and X's starting
    // heights, both taken from `heights`, and over `parameters`.
    static Grid envelope(const GridAxis &gain, const GridAxis &turnSpeed, const GridAxis &heights,
                         Matchup matchup = {}, const std::vector<GridAxis> &parameters = {});

    const std::vector<GridAxis> &axes() const { return m_axes; }
    const GridAxis &outer() const { return m_axes[0]; }
    const GridAxis &inner() const { return m_axes[1]; }
    const std::vector<GridAxis> &settings() const { return m_settings; }
    // The axes of engagement parameters, in the grid's order.
    std::vector<GridAxis> parameterAxes() const;
    Pursuit::StreamKey::Domain domain() const { return m_run.domain(); }
    const Matchup &matchup() const { return m_run.matchup(); }
    const Pursuit::Grid &core() const { return m_run.core(); }
    const Pursuit::Run::Grid &run() const { return m_run; }
    // The axis or setting of `role`, if the grid has one.
    const GridAxis *find(Role role) const;
    // The place of the axis of `name` among the axes; -1 for none.
    int axisIndex(const QString &name) const;

    int cellCount() const { return m_run.cellCount(); }
    // The cell of an outer and an inner index; the other axes at their first.
    int cellIndex(int outerIndex, int innerIndex) const
    {
        return m_run.cellIndex(outerIndex, innerIndex);
    }
    // The index on each axis of cell `index`, and back.
    std::vector<int> indices(int index) const { return m_run.indices(index); }
    int cellIndex(const std::vector<int> &indices) const { return m_run.cellIndex(indices); }

    // The engagements of cell `index`: the settings and the cell's values as
    // the sliders give them, drawing from the streams of (seed, the grid's
    // domain, the cell's stream positions, the engagement).
    Pursuit::CellJob cellJob(int index, quint64 seed, int engagements) const
    {
        return m_run.cellJob(index, seed, engagements);
    }

private:
    explicit Grid(Pursuit::Run::Grid run);

    Pursuit::Run::Grid m_run;
    std::vector<GridAxis> m_axes;
    std::vector<GridAxis> m_settings;
};

} // namespace Tool

#endif // GRID_H
