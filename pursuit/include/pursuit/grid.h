#ifndef PURSUIT_GRID_H
#define PURSUIT_GRID_H

#include "pursuit/celljob.h"
#include "pursuit/gridaxis.h"

#include <cstdint>
#include <vector>

namespace Pursuit {

// The cells of a run: named axes, whose every combination of values is a
// cell (the first axis outermost, the last innermost), the settings that
// hold for every cell (single values), the law and target motion of every
// cell, and the domain of its streams. A sweep of the gains has the law's
// gain and the turn speed as its first axes; an envelope has P's and X's
// starting heights, with the gains as settings; any engagement parameter may
// be a further axis or a setting.
//
// A cell's streams are those of its gain and turn speed positions, or of its
// two starting heights where the grid has them, whether those are axes or
// settings. Engagement parameters never enter the stream: every level of a
// parameter runs on the same draws, as every law and target do, so that
// levels are compared on common random numbers.
class Grid
{
public:
    Grid(std::vector<GridAxis> axes, std::vector<GridAxis> settings, StreamKey::Domain domain,
         int law = LeadLawId, int target = DriftTargetId, TargetParams targetParams = {},
         LawParams lawParams = {});

    const std::vector<GridAxis> &axes() const { return m_axes; }
    const std::vector<GridAxis> &settings() const { return m_settings; }
    StreamKey::Domain domain() const { return m_domain; }
    int law() const { return m_law; }
    int target() const { return m_target; }
    const TargetParams &targetParams() const { return m_targetParams; }
    // The law's parameters of every cell, but for those an axis or a setting gives.
    const LawParams &lawParams() const { return m_lawParams; }
    // The axis or setting of `quantity`, if the grid has one.
    const GridAxis *find(const GridQuantity &quantity) const;
    // The axis or setting of `role` (not a parameter's), if the grid has one.
    const GridAxis *find(CellRole role) const;

    // Every combination of the axes' values; 1 without any axis.
    std::int64_t cellCount() const;
    // The index on each axis of cell `index`, in the order of the axes.
    std::vector<int> indices(std::int64_t index) const;
    std::int64_t cellIndex(const std::vector<int> &indices) const;

    // The engagements of cell `index`: the settings and the cell's values as
    // the sliders give them, drawing from the streams of (seed, the grid's
    // domain, the cell's stream positions, the engagement). Throws
    // std::logic_error where the grid has no stream positions.
    CellJob cellJob(std::int64_t index, std::uint64_t seed, int engagements) const;

private:
    // The two positions of the cell's stream word.
    std::pair<int, int> streamPositions(const std::vector<int> &indices) const;
    int positionOf(CellRole role, const std::vector<int> &indices) const;

    std::vector<GridAxis> m_axes;
    std::vector<GridAxis> m_settings;
    StreamKey::Domain m_domain;
    int m_law;
    int m_target;
    TargetParams m_targetParams;
    LawParams m_lawParams;
};

} // namespace Pursuit

#endif // PURSUIT_GRID_H
