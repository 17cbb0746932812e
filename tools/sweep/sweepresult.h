#ifndef SWEEPRESULT_H
#define SWEEPRESULT_H

#include "capturestatistics.h"
#include "slideraxis.h"

#include "pursuit/laneengine.h"

#include <vector>

namespace Sweep {

// The outcome of a sweep: the statistics of every cell of the grid, stored by
// cell index (coefficient outer, turn speed inner), and what produced them.
class SweepResult
{
public:
    SweepResult(const SliderAxis &coefficients, const SliderAxis &turnSpeeds,
                int engagementsPerCell, quint64 seed);

    const SliderAxis &coefficients() const { return m_coefficients; }
    const SliderAxis &turnSpeeds() const { return m_turnSpeeds; }
    int engagementsPerCell() const { return m_engagementsPerCell; }
    quint64 seed() const { return m_seed; }

    int cellCount() const { return int(m_cells.size()); }
    int cellIndex(int coefficientIndex, int turnIndex) const
    {
        return coefficientIndex * m_turnSpeeds.count() + turnIndex;
    }
    const CaptureStatistics &cell(int coefficientIndex, int turnIndex) const
    {
        return m_cells[std::size_t(cellIndex(coefficientIndex, turnIndex))];
    }
    CaptureStatistics &cell(int index) { return m_cells[std::size_t(index)]; }
    void setCells(std::vector<CaptureStatistics> cells) { m_cells = std::move(cells); }

    // The engagements of cell `index`: the gains as the sliders give them,
    // each engagement started as the reset button starts one and drawing
    // from the stream of (seed, the cell's two slider positions, its index).
    Pursuit::CellJob cellJob(int index) const;

    // Every tick run over the whole grid.
    qint64 ticksRun() const;

private:
    SliderAxis m_coefficients;
    SliderAxis m_turnSpeeds;
    int m_engagementsPerCell;
    quint64 m_seed;
    std::vector<CaptureStatistics> m_cells;
};

} // namespace Sweep

#endif // SWEEPRESULT_H
