/*
 * Applies one slider's value to a CellJob, by the slider's role, by parameter id, or by slider
 * position through its SliderScale, and places the job in the stream cell of an outer and inner
 * index.
 */
#include "pursuit/cellsliders.h"

#include "pursuit/streamcell.h"

namespace Pursuit::CellSliders {

// Setting either start height also switches the job to fixed starts. The Parameter role writes
// nothing here; setParameter() takes those values.
void set(CellJob &job, CellRole role, double value)
{
    switch (role) {
    case CellRole::Gain:
        job.params.gain = value;
        return;
    case CellRole::TurnSpeed:
        job.params.turnSpeed = value;
        return;
    case CellRole::TargetStartY:
        job.fixedStart = true;
        job.targetStartY = value;
        return;
    case CellRole::InterceptorStartY:
        job.fixedStart = true;
        job.interceptorStartY = value;
        return;
    case CellRole::Parameter:
        return;
    }
}

void setParameter(CellJob &job, int id, double value)
{
    // Ids below MaxEngagementParameters set engagement values. Higher ids index the law's values
    // from 0, so MaxEngagementParameters + 1 sets law value 1.
    if (id >= MaxEngagementParameters)
        job.params.law.values[id - MaxEngagementParameters] = value;
    else
        job.engagement[id] = value;
}

void setAt(CellJob &job, CellRole role, const SliderScale &scale, int position)
{
    set(job, role, scale.value(position));
}

bool place(CellJob &job, int outer, int inner)
{
    // When StreamCell::of gives no cell for the pair, the job keeps its cell and false is
    // returned.
    const std::optional<std::uint32_t> cell = StreamCell::of(outer, inner);
    if (!cell)
        return false;
    job.cell = *cell;
    return true;
}

} // namespace Pursuit::CellSliders
