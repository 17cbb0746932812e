#ifndef SWEEPRESULT_H
#define SWEEPRESULT_H

#include "grid.h"

#include "pursuit/run/sweepresult.h"
#include "pursuit/run/sweeprunner.h"

#include <vector>

namespace Sweep {

using Pursuit::CaptureStatistics;
using Pursuit::Run::SweepRunner;
using Tool::Grid;
using Tool::GridAxis;

// The run layer's result of a grid (Pursuit::Run::SweepResult: the cells,
// their jobs and figures) with its axes' Qt texts, as the programs' options,
// painters and part files name them: the accessors below give the grid and
// its axes as Tool types, the cells are the run layer's.
class SweepResult : public Pursuit::Run::SweepResult
{
public:
    using Kind = Pursuit::Run::SweepResult::Kind;

    SweepResult(Grid grid, int engagementsPerCell, quint64 seed);
    // The run layer's result, its cells kept.
    explicit SweepResult(Pursuit::Run::SweepResult result);
    // A sweep of the gains of the matchup's law.
    SweepResult(const GridAxis &gains, const GridAxis &turnSpeeds, int engagementsPerCell,
                quint64 seed, Tool::Matchup matchup = {},
                const std::vector<GridAxis> &parameters = {});
    // An envelope at the one gain and turn speed of the two axes.
    static SweepResult envelope(const GridAxis &gain, const GridAxis &turnSpeed,
                                const GridAxis &heights, int engagementsPerCell, quint64 seed,
                                Tool::Matchup matchup = {},
                                const std::vector<GridAxis> &parameters = {});

    // Pursuit::Run::SweepResult::plane() with its texts.
    SweepResult plane(int outer, int inner) const;
    const std::vector<GridAxis> &heldAxes() const { return m_held; }

    const Grid &grid() const { return m_grid; }
    const GridAxis &gains() const { return *m_grid.find(Tool::Role::Gain); }
    const GridAxis &turnSpeeds() const { return *m_grid.find(Tool::Role::TurnSpeed); }
    const GridAxis &outerAxis() const { return m_grid.outer(); }
    const GridAxis &innerAxis() const { return m_grid.inner(); }

private:
    Grid m_grid;
    std::vector<GridAxis> m_held;
};

// The axes of the run layer with their Qt texts.
std::vector<GridAxis> toolAxes(const std::vector<Pursuit::GridAxis> &axes);

} // namespace Sweep

#endif // SWEEPRESULT_H
