#include "sweepoptions.h"

#include "comparison.h"
#include "sweepresult.h"

namespace Sweep {

GridAxis SweepOptions::startGain(const Pursuit::LawInfo &law)
{
    return GridAxis::startGain(law);
}

GridAxis SweepOptions::startTurnSpeed()
{
    return GridAxis::single(Quantities::turnSpeed(), Pursuit::StartTurnSpeed);
}

GridAxis SweepOptions::defaultGains(const Pursuit::LawInfo &law)
{
    return GridAxis::defaultGains(law);
}

GridAxis SweepOptions::defaultTurnSpeeds()
{
    return GridAxis::create(Quantities::turnSpeed(), 5, 100, 5).value();
}

qint64 SweepOptions::cellCount() const
{
    if (compare) {
        qint64 cells = 0;
        for (const GridAxis &gains : compareGains)
            cells += qint64(gains.count()) * turnSpeeds.count() * qint64(targets.size());
        return cells;
    }
    if (envelope)
        return qint64(heights.count()) * heights.count();
    return qint64(gains.count()) * turnSpeeds.count();
}

std::vector<Matchup> SweepOptions::targetMatchups() const
{
    std::vector<Matchup> matchups;
    for (const Tool::TargetSpec::Target &target : targets)
        matchups.push_back(Matchup{laws.front(), target.target, target.params});
    return matchups;
}

SweepResult SweepOptions::grid(quint64 seed) const
{
    if (envelope)
        return SweepResult::envelope(gains, turnSpeeds, heights, engagements, seed, matchup);
    return SweepResult(gains, turnSpeeds, engagements, seed, matchup);
}

Comparison SweepOptions::comparison(quint64 seed) const
{
    std::vector<Tool::Grid> grids;
    for (std::size_t l = 0; l < laws.size(); ++l) {
        for (const Tool::TargetSpec::Target &target : targets) {
            grids.push_back(Tool::Grid::gains(compareGains[l], turnSpeeds,
                                              Matchup{laws[l], target.target, target.params}));
        }
    }
    return Comparison(std::move(grids), engagements, seed);
}

} // namespace Sweep
