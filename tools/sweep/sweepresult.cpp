/*
 * Gives the run layer's grid results their Tool axes and grid. Constructors from a Grid build the
 * run-layer result from grid.run() and keep the Grid; the one from a run-layer result rebuilds the
 * Grid and the held axes from that result's own axes. plane() takes the second path, so a plane
 * carries its held axes too.
 */
#include "sweepresult.h"

namespace Sweep {

std::vector<GridAxis> toolAxes(const std::vector<Pursuit::GridAxis> &axes)
{
    std::vector<GridAxis> converted;
    converted.reserve(axes.size());
    for (const Pursuit::GridAxis &axis : axes)
        converted.push_back(GridAxis::of(axis));
    return converted;
}

// The base is built before m_grid, so grid.run() is called before the Grid is moved into the
// member; m_held stays empty on this path.
SweepResult::SweepResult(Grid grid, int engagementsPerCell, quint64 seed)
    : Pursuit::Run::SweepResult(grid.run(), engagementsPerCell, seed), m_grid(std::move(grid))
{
}

// The qualified base grid() is needed: the derived grid() returns m_grid, which is not built yet
// here.
SweepResult::SweepResult(Pursuit::Run::SweepResult result)
    : Pursuit::Run::SweepResult(std::move(result)),
      m_grid(Grid::create(toolAxes(Pursuit::Run::SweepResult::grid().axes()),
                          toolAxes(Pursuit::Run::SweepResult::grid().settings()),
                          Pursuit::Run::SweepResult::grid().domain(), matchup())),
      m_held(toolAxes(Pursuit::Run::SweepResult::heldAxes()))
{
}

SweepResult::SweepResult(const GridAxis &gains, const GridAxis &turnSpeeds,
                         int engagementsPerCell, quint64 seed, Tool::Matchup matchup,
                         const std::vector<GridAxis> &parameters)
    : SweepResult(Grid::gains(gains, turnSpeeds, matchup, parameters), engagementsPerCell, seed)
{
}

SweepResult SweepResult::envelope(const GridAxis &gain, const GridAxis &turnSpeed,
                                  const GridAxis &heights, int engagementsPerCell,
                                  quint64 seed, Tool::Matchup matchup,
                                  const std::vector<GridAxis> &parameters)
{
    return SweepResult(Grid::envelope(gain, turnSpeed, heights, matchup, parameters),
                       engagementsPerCell, seed);
}

SweepResult SweepResult::plane(int outer, int inner) const
{
    return SweepResult(Pursuit::Run::SweepResult::plane(outer, inner));
}

} // namespace Sweep
