/*
 * Turns the parsed options into grids and runs: the default axes, the count of cells, and either
 * one sweep or envelope grid or a comparison of one grid per law and target. run() chooses between
 * the two on `compare`. comparison() pairs laws[l] with lawParams[l] and compareGains[l], so those
 * three must hold the same number of entries; targetMatchups() reads front() of laws and
 * lawParams, so it needs at least one law.
 */
#include "sweepoptions.h"

#include "comparison.h"
#include "partfile.h"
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
        // With --over, the parameter's levels take the place of the turn speeds; e.g. two laws of
        // 10 gains, 20 levels and 3 targets give 10*20*3 + 10*20*3 = 1200 cells.
        const qint64 levels = over ? over->count() : turnSpeeds.count();
        qint64 cells = 0;
        for (const GridAxis &gains : compareGains)
            cells += qint64(gains.count()) * levels * qint64(targets.size());
        return cells;
    }
    // An envelope counts its heights on both of its axes, so 8 heights give 64 cells before the
    // parameters.
    qint64 cells = envelope ? qint64(heights.count()) * heights.count()
                            : qint64(gains.count()) * turnSpeeds.count();
    // Each axis holds at most 2^16 values: checked as it grows, the count
    // stays far from overflowing.
    for (const GridAxis &axis : parameters) {
        // Once past the limit the exact count no longer matters, so the product stops growing and
        // the result only shows that the limit is exceeded.
        if (cells > PartFile::MaxCells)
            break;
        cells *= axis.count();
    }
    return cells;
}

std::vector<Matchup> SweepOptions::targetMatchups() const
{
    std::vector<Matchup> matchups;
    for (const Tool::TargetSpec::Target &target : targets)
        matchups.push_back(Matchup{laws.front(), target.target, target.params, lawParams.front()});
    return matchups;
}

Tool::Grid SweepOptions::sweepGrid() const
{
    if (envelope)
        return Tool::Grid::envelope(gains, turnSpeeds, heights, matchup, parameters);
    return Tool::Grid::gains(gains, turnSpeeds, matchup, parameters);
}

SweepResult SweepOptions::grid(quint64 seed) const
{
    return SweepResult(sweepGrid(), engagements, seed);
}

Tool::Grid SweepOptions::compareGrid(const GridAxis &gains, const Matchup &matchup) const
{
    // The parameters' single values are settings of every cell, beside the
    // one turn speed of a comparison over a parameter.
    std::vector<GridAxis> settings = parameters;
    // The one turn speed becomes a setting at the front, since the inner axis is now the --over
    // parameter.
    if (over)
        settings.insert(settings.begin(), turnSpeeds);
    return Tool::Grid::create(gains, over ? *over : turnSpeeds, std::move(settings),
                              Pursuit::StreamKey::SweepCell, matchup);
}

Comparison SweepOptions::comparison(quint64 seed) const
{
    std::vector<Tool::Grid> grids;
    for (std::size_t l = 0; l < laws.size(); ++l) {
        for (const Tool::TargetSpec::Target &target : targets) {
            const Matchup matchup{laws[l], target.target, target.params, lawParams[l]};
            grids.push_back(compareGrid(compareGains[l], matchup));
        }
    }
    return Comparison(std::move(grids), engagements, seed);
}

Comparison SweepOptions::run(quint64 seed) const
{
    return compare ? comparison(seed) : Comparison(grid(seed));
}

} // namespace Sweep
