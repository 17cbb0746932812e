#ifndef DIGESTGRID_H
#define DIGESTGRID_H

#include "pursuit/celljob.h"
#include "pursuit/registry.h"
#include "pursuit/run/matchup.h"

#include <vector>

// The cells whose every engagement's outcome the digest hashes, in the order
// they are hashed, for one law against one target motion:
//  1. gains cells, the sweep's streams: the law's gain at 7 positions of its
//     own slider (outer) times turn speeds at slider positions 5, 10, 30,
//     100 (inner), started as the reset button starts one. The gains are the
//     positions at 0, 20, 37.5, 50, 70, 80 and 100 % of the way from the
//     slider's minimum to its maximum, rounded down: the lead law's
//     coefficients 0.00, 0.40, 0.75, 1.00, 1.40, 1.60 and 2.00;
//  2. envelope cells, the envelope's streams: the law's starting gain and
//     turn speed 1.0, P's starting height 50, 450, 810 (outer) times X's 50,
//     450, 810 (inner).
// The lead law against the drift at its defaults, the engagement model at
// its own, is the digest's standard grid, whose line never changes.
namespace DigestGrid {

constexpr int GainPositions = 7;
constexpr int TurnSpeedPositions = 4;
constexpr int StartHeights = 3;
constexpr int CellCount = GainPositions * TurnSpeedPositions + StartHeights * StartHeights;

// The `index`-th gain position of `scale`, from 0 to GainPositions - 1.
int gainPosition(const Pursuit::SliderScale &scale, int index);
// Every cell of the grid of `matchup`'s law, with its parameters, against its
// target, with `engagements` engagements each from 0, under the engagement
// model `engagement`.
std::vector<Pursuit::CellJob> cells(const Pursuit::Run::Matchup &matchup,
                                    const Pursuit::EngagementParams &engagement,
                                    std::uint64_t seed, int engagements);

} // namespace DigestGrid

#endif // DIGESTGRID_H
