#include "traceoptions.h"

#include "sweepresult.h"

#include <algorithm>

namespace Trace {

using Sweep::SliderAxis;
using Sweep::SweepResult;

// The job comes from a grid as the sweep builds it, so that it draws from the
// very streams the sweep's cell draws from.
Pursuit::CellJob TraceOptions::cellJob() const
{
    const int engagements = int(engagement) + 1;
    if (!start)
        return SweepResult(coefficient, turnSpeed, engagements, seed).cellJob(0);

    // The envelope's heights are one axis for P (outer) and X (inner): an
    // axis through both heights holds the cell.
    const int low = std::min(start->target, start->interceptor);
    const int high = std::max(start->target, start->interceptor);
    const SliderAxis heights =
            SliderAxis::create(Sweep::StartHeightScale, low, high, std::max(high - low, 1)).value();
    const SweepResult grid =
            SweepResult::envelope(coefficient, turnSpeed, heights, engagements, seed);
    const auto index = [&heights](int height) { return (height - heights.first()) / heights.step(); };
    return grid.cellJob(grid.cellIndex(index(start->target), index(start->interceptor)));
}

} // namespace Trace
