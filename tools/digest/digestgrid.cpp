/*
 * Builds the digest's cell jobs for one matchup in the order they are hashed: 7 gains times 4 turn
 * speeds, then 3 target heights times 3 interceptor heights. Each cell comes from a run grid whose
 * axes hold one position each, so cell 0 of that grid is its only cell. The caller's engagement
 * model then replaces the model the grid gave. Reordering the loops or the tables reorders the
 * hashed bytes and so changes the digest line.
 */
#include "digestgrid.h"

#include "pursuit/run/rungrid.h"

#include "pursuit/gridquantity.h"

#include <cstdint>
#include <stdexcept>

namespace DigestGrid {

namespace {

// Where the gains lie on the slider, in thousandths of its width.
constexpr int GainThousandths[GainPositions] = {0, 200, 375, 500, 700, 800, 1000};
constexpr int TurnSpeeds[TurnSpeedPositions] = {5, 10, 30, 100};
constexpr int EnvelopeTurnSpeed = 10;
constexpr int Heights[StartHeights] = {50, 450, 810};

// `quantity` at the one position `position`; every position here is on its
// scale and fits a stream's cell word.
Pursuit::GridAxis at(const Pursuit::GridQuantity &quantity, int position)
{
    // A minimum and a maximum at the same position, with step 1, make an axis of exactly one
    // value; a position the quantity cannot stream throws std::logic_error instead of returning.
    const std::optional<Pursuit::GridAxis> axis =
            Pursuit::GridAxis::create(quantity, position, position, 1);
    if (!axis)
        throw std::logic_error("a position of the digest's grid has no stream");
    return *axis;
}

// The one cell of a grid of single positions, under the engagement model
// `engagement`.
Pursuit::CellJob onlyCell(const Pursuit::Run::Grid &grid,
                          const Pursuit::EngagementParams &engagement, std::uint64_t seed,
                          int engagements)
{
    Pursuit::CellJob job = grid.cellJob(0, seed, engagements);
    // Overwrites whatever model the grid's job carried, so every cell runs under the one
    // engagement model given.
    job.engagement = engagement;
    return job;
}

} // namespace

int gainPosition(const Pursuit::SliderScale &scale, int index)
{
    // Widened to 64 bits so that width times 1000 cannot overflow int; integer division then
    // rounds toward zero, e.g. a 0 to 200 scale at index 2 gives 200 * 375 / 1000 = 75.
    const std::int64_t width = std::int64_t(scale.maximum) - scale.minimum;
    return scale.minimum + int(width * GainThousandths[index] / 1000);
}

std::vector<Pursuit::CellJob> cells(const Pursuit::Run::Matchup &matchup,
                                    const Pursuit::EngagementParams &engagement,
                                    std::uint64_t seed, int engagements)
{
    namespace Quantities = Pursuit::GridQuantities;
    using Pursuit::Run::Grid;
    const Pursuit::LawInfo &law = *matchup.law;
    const Pursuit::GridQuantity &gain = Quantities::gain(law);
    std::vector<Pursuit::CellJob> all;
    for (int g = 0; g < GainPositions; ++g) {
        for (const int turnSpeed : TurnSpeeds) {
            const Grid grid = Grid::gains(at(gain, gainPosition(law.gainScale, g)),
                                          at(Quantities::turnSpeed(), turnSpeed), matchup);
            all.push_back(onlyCell(grid, engagement, seed, engagements));
        }
    }
    // All nine envelope cells share the law's starting gain and the turn speed at position 10;
    // only the two start heights vary.
    const Pursuit::GridAxis startGain = Pursuit::GridAxis::startGain(law);
    const Pursuit::GridAxis turnSpeed = at(Quantities::turnSpeed(), EnvelopeTurnSpeed);
    for (const int targetHeight : Heights) {
        for (const int interceptorHeight : Heights) {
            // Unlike the gains cells, this grid is created with the envelope's stream key named
            // explicitly.
            const Grid grid = Grid::create(at(Quantities::targetStartHeight(), targetHeight),
                                           at(Quantities::interceptorStartHeight(),
                                              interceptorHeight),
                                           {startGain, turnSpeed},
                                           Pursuit::StreamKey::EnvelopeCell, matchup);
            all.push_back(onlyCell(grid, engagement, seed, engagements));
        }
    }
    return all;
}

} // namespace DigestGrid
