#include "sweepresult.h"

namespace Sweep {

SweepResult::SweepResult(Grid grid, int engagementsPerCell, quint64 seed)
    : m_grid(std::move(grid)),
      m_engagementsPerCell(engagementsPerCell),
      m_seed(seed),
      m_cells(std::size_t(m_grid.cellCount()))
{
}

SweepResult::SweepResult(const GridAxis &gains, const GridAxis &turnSpeeds,
                         int engagementsPerCell, quint64 seed, Tool::Matchup matchup)
    : SweepResult(Grid::gains(gains, turnSpeeds, matchup), engagementsPerCell, seed)
{
}

SweepResult SweepResult::envelope(const GridAxis &gain, const GridAxis &turnSpeed,
                                  const GridAxis &heights, int engagementsPerCell,
                                  quint64 seed, Tool::Matchup matchup)
{
    return SweepResult(Grid::envelope(gain, turnSpeed, heights, matchup), engagementsPerCell,
                       seed);
}

SweepResult::Kind SweepResult::kind() const
{
    return m_grid.domain() == Pursuit::StreamKey::EnvelopeCell ? Kind::Envelope : Kind::Gains;
}

Pursuit::CellJob SweepResult::cellJob(int index) const
{
    return m_grid.cellJob(index, m_seed, m_engagementsPerCell);
}

qint64 SweepResult::ticksRun() const
{
    qint64 ticks = 0;
    for (const CaptureStatistics &cell : m_cells)
        ticks += cell.ticksRun();
    return ticks;
}

} // namespace Sweep
