#include "digestgrid.h"

#include "pursuit/benchsettings.h"
#include "pursuit/cellsliders.h"

#include <cstdint>
#include <stdexcept>

namespace DigestGrid {

namespace {

// Where the gains lie on the slider, in thousandths of its width.
constexpr int GainThousandths[GainPositions] = {0, 200, 375, 500, 700, 800, 1000};
constexpr int TurnSpeeds[TurnSpeedPositions] = {5, 10, 30, 100};
constexpr int EnvelopeTurnSpeed = 10;
constexpr int Heights[StartHeights] = {50, 450, 810};

Pursuit::CellJob baseJob(const Pursuit::LawInfo &law, const Pursuit::TargetInfo &target,
                         const Pursuit::TargetParams &params,
                         const Pursuit::EngagementParams &engagement, std::uint64_t seed,
                         int engagements, Pursuit::StreamKey::Domain domain)
{
    Pursuit::CellJob job;
    job.law = law.id;
    job.target = target.id;
    job.targetParams = params;
    job.engagement = engagement;
    job.seed = seed;
    job.engagements = engagements;
    job.domain = domain;
    return job;
}

// `job` on the cell of (outer, inner); every position here fits the word.
void place(Pursuit::CellJob &job, int outer, int inner)
{
    if (!Pursuit::CellSliders::place(job, outer, inner))
        throw std::logic_error("a position of the digest's grid has no stream");
}

} // namespace

int gainPosition(const Pursuit::SliderScale &scale, int index)
{
    const std::int64_t width = std::int64_t(scale.maximum) - scale.minimum;
    return scale.minimum + int(width * GainThousandths[index] / 1000);
}

std::vector<Pursuit::CellJob> cells(const Pursuit::LawInfo &law, const Pursuit::TargetInfo &target,
                                    const Pursuit::TargetParams &params,
                                    const Pursuit::EngagementParams &engagement,
                                    std::uint64_t seed, int engagements)
{
    using Pursuit::CellRole;
    namespace Sliders = Pursuit::CellSliders;
    std::vector<Pursuit::CellJob> all;
    for (int g = 0; g < GainPositions; ++g) {
        const int gain = gainPosition(law.gainScale, g);
        for (const int turnSpeed : TurnSpeeds) {
            Pursuit::CellJob job =
                    baseJob(law, target, params, engagement, seed, engagements,
                            Pursuit::StreamKey::SweepCell);
            Sliders::setAt(job, CellRole::Gain, law.gainScale, gain);
            Sliders::setAt(job, CellRole::TurnSpeed, Pursuit::TurnSpeedSlider, turnSpeed);
            place(job, gain, turnSpeed);
            all.push_back(job);
        }
    }
    const int startGain = law.gainScale.position(law.startGain);
    for (const int targetHeight : Heights) {
        for (const int interceptorHeight : Heights) {
            Pursuit::CellJob job = baseJob(law, target, params, engagement, seed, engagements,
                                           Pursuit::StreamKey::EnvelopeCell);
            Sliders::setAt(job, CellRole::Gain, law.gainScale, startGain);
            Sliders::setAt(job, CellRole::TurnSpeed, Pursuit::TurnSpeedSlider, EnvelopeTurnSpeed);
            Sliders::setAt(job, CellRole::TargetStartY, Pursuit::StartHeightScale, targetHeight);
            Sliders::setAt(job, CellRole::InterceptorStartY, Pursuit::StartHeightScale,
                           interceptorHeight);
            place(job, targetHeight, interceptorHeight);
            all.push_back(job);
        }
    }
    return all;
}

} // namespace DigestGrid
