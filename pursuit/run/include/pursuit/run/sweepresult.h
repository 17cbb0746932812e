#ifndef PURSUIT_RUN_SWEEPRESULT_H
#define PURSUIT_RUN_SWEEPRESULT_H

#include "pursuit/run/cellfigures.h"
#include "pursuit/run/rungrid.h"

#include "pursuit/capturestatistics.h"
#include "pursuit/laneengine.h"

#include <cstdint>
#include <vector>

namespace Pursuit::Run {

// The outcome of a run over a grid of cells: the statistics of every cell,
// stored by cell index (the grid's first axis outermost, its last
// innermost), and what produced them. Two kinds of grid:
//  - a sweep of the gains: the law's gains outer, turn speeds inner;
//    every engagement starts as the reset button starts one;
//  - an envelope at one setting of the gains: P's starting heights outer,
//    X's inner; every engagement starts at its cell's two heights;
// either of them over engagement parameters too, as further axes.
class SweepResult
{
public:
    enum class Kind { Gains, Envelope };

    SweepResult(Grid grid, int engagementsPerCell, std::uint64_t seed);

    // The cells of axes `outer` and `inner` (places among the axes) as a
    // grid of those two, every other axis held at its one value (its
    // cells' first): what a heatmap paints.
    SweepResult plane(int outer, int inner) const;
    // The axes that plane() held at one value, in the grid's order.
    const std::vector<GridAxis> &heldAxes() const { return m_held; }

    Kind kind() const;
    const Grid &grid() const { return m_grid; }
    const Matchup &matchup() const { return m_grid.matchup(); }
    // The gains: the sweep's axes, or the envelope's one setting.
    const GridAxis &gains() const { return *m_grid.find(CellRole::Gain); }
    const GridAxis &turnSpeeds() const { return *m_grid.find(CellRole::TurnSpeed); }
    // The grid's axes: rows (outer) and columns (inner).
    const GridAxis &outerAxis() const { return m_grid.outer(); }
    const GridAxis &innerAxis() const { return m_grid.inner(); }
    int engagementsPerCell() const { return m_engagementsPerCell; }
    std::uint64_t seed() const { return m_seed; }

    int cellCount() const { return int(m_cells.size()); }
    int cellIndex(int outerIndex, int innerIndex) const
    {
        return m_grid.cellIndex(outerIndex, innerIndex);
    }
    const CaptureStatistics &cell(int outerIndex, int innerIndex) const
    {
        return m_cells[std::size_t(cellIndex(outerIndex, innerIndex))];
    }
    CaptureStatistics &cell(int index) { return m_cells[std::size_t(index)]; }
    const CaptureStatistics &cell(int index) const { return m_cells[std::size_t(index)]; }
    void setCells(std::vector<CaptureStatistics> cells) { m_cells = std::move(cells); }
    // Every cell's figures as numbers, by cell index, a column per figure.
    CellTable figures() const;

    // The engagements of cell `index` at the gains as the sliders give them,
    // each drawing from the stream of (seed, the cell's kind and its two grid
    // positions, the engagement's index).
    CellJob cellJob(int index) const;

    // Every tick run over the whole grid.
    std::int64_t ticksRun() const;

private:
    Grid m_grid;
    std::vector<GridAxis> m_held;
    int m_engagementsPerCell;
    std::uint64_t m_seed;
    std::vector<CaptureStatistics> m_cells;
};

} // namespace Pursuit::Run

#endif // PURSUIT_RUN_SWEEPRESULT_H
