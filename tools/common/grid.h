#ifndef GRID_H
#define GRID_H

#include "gridaxis.h"
#include "matchup.h"

#include "pursuit/counterrandom.h"
#include "pursuit/laneengine.h"

#include <vector>

namespace Tool {

// The most engagements a cell runs.
constexpr int MaxEngagementsPerCell = 1000000000;

// The cells of a headless run: two named axes, the outer one and the inner
// one, whose every pair of values is a cell, the settings that hold for
// every cell (single values), and the law and target motion of every cell.
// A sweep of the gains has the law's gain and the turn speed as its axes; an
// envelope has P's and X's starting heights and the gains as settings. The
// CSV's header, the heatmap's axis titles, the part file's run and the
// cells' streams all come from here. The cells of one position draw from the
// same streams whatever the law and target: laws are compared on the same
// draws.
class Grid
{
public:
    // Every axis's positions have their own halves of a stream's cell word
    // (GridAxis), so every grid of them has streams.
    static Grid create(GridAxis outer, GridAxis inner, std::vector<GridAxis> settings,
                                Pursuit::StreamKey::Domain domain, Matchup matchup = {});
    // A sweep of the gains (of the matchup's law): every engagement starts
    // as the reset button starts one.
    static Grid gains(const GridAxis &gains, const GridAxis &turnSpeeds, Matchup matchup = {});
    // An envelope at one gain and turn speed over P's and X's starting
    // heights, both taken from `heights`.
    static Grid envelope(const GridAxis &gain, const GridAxis &turnSpeed, const GridAxis &heights,
                         Matchup matchup = {});

    const GridAxis &outer() const { return m_outer; }
    const GridAxis &inner() const { return m_inner; }
    const std::vector<GridAxis> &settings() const { return m_settings; }
    Pursuit::StreamKey::Domain domain() const { return m_domain; }
    const Matchup &matchup() const { return m_matchup; }
    // The axis or setting of `role`, if the grid has one.
    const GridAxis *find(Role role) const;

    int cellCount() const { return m_outer.count() * m_inner.count(); }
    int cellIndex(int outerIndex, int innerIndex) const
    {
        return outerIndex * m_inner.count() + innerIndex;
    }

    // The engagements of cell `index`: the settings and the cell's values as
    // the sliders give them, drawing from the streams of (seed, the grid's
    // domain, the cell's two positions, the engagement).
    Pursuit::CellJob cellJob(int index, quint64 seed, int engagements) const;

private:
    Grid(GridAxis outer, GridAxis inner, std::vector<GridAxis> settings,
         Pursuit::StreamKey::Domain domain, Matchup matchup);

    GridAxis m_outer;
    GridAxis m_inner;
    std::vector<GridAxis> m_settings;
    Pursuit::StreamKey::Domain m_domain;
    Matchup m_matchup;
};

} // namespace Tool

#endif // GRID_H
