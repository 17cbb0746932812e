#include "startheights.h"

#include "pursuit/counterrandom.h"
#include "pursuit/engagement.h"

namespace Binding::StartHeights {

Heights of(const Pursuit::CellJob &job, std::uint32_t engagement)
{
    if (job.fixedStart)
        return {job.targetStartY, job.interceptorStartY};
    // The one-lane engagement's reset on the engagement's stream draws
    // what the engines' reset draws for it, in the same order.
    Pursuit::CounterRandomSource stream(job.streamOf(engagement));
    Pursuit::Engagement reset(job.scene, stream);
    reset.reset();
    const Pursuit::RunState &state = reset.state();
    return {state.currentPosP.y, state.currentPosX.y};
}

} // namespace Binding::StartHeights
