#include "traceoptions.h"

#include "grid.h"

#include <algorithm>

namespace Trace {

using Tool::Grid;
using Tool::GridAxis;

Tool::GridAxis TraceOptions::startGain(const Pursuit::LawInfo &law)
{
    return GridAxis::startGain(law);
}

// The job comes from a grid as the sweep builds it, so that it draws from the
// very streams the sweep's cell draws from.
Pursuit::CellJob TraceOptions::cellJob() const
{
    Pursuit::CellJob job = gridCellJob();
    job.engagement = parameters;
    return job;
}

Pursuit::CellJob TraceOptions::gridCellJob() const
{
    const int engagements = int(engagement) + 1;
    if (!start) {
        const Grid grid = Grid::gains(gain, turnSpeed, matchup);
        if (!estimate)
            return grid.cellJob(0, seed, engagements);
        return Grid::create(grid.outer(), grid.inner(), grid.settings(),
                            Pursuit::StreamKey::EstimateCell, matchup)
                .cellJob(0, seed, engagements);
    }

    // The envelope's heights are one axis for P (outer) and X (inner): an
    // axis through both heights holds the cell.
    const int low = std::min(start->target, start->interceptor);
    const int high = std::max(start->target, start->interceptor);
    const GridAxis heights = GridAxis::create(Tool::Quantities::targetStartHeight(), low, high,
                                              std::max(high - low, 1))
                                     .value();
    const Grid grid = Grid::envelope(gain, turnSpeed, heights, matchup);
    const auto index = [&heights](int height) { return (height - heights.first()) / heights.step(); };
    return grid.cellJob(grid.cellIndex(index(start->target), index(start->interceptor)), seed,
                        engagements);
}

} // namespace Trace
