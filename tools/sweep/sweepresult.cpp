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
                         int engagementsPerCell, quint64 seed, Tool::Matchup matchup,
                         const std::vector<GridAxis> &parameters)
    : SweepResult(Grid::gains(gains, turnSpeeds, matchup, parameters), engagementsPerCell, seed)
{
}

SweepResult SweepResult::envelope(const GridAxis &gain, const GridAxis &turnSpeed,
                                  const GridAxis &heights, int engagementsPerCell,
                                  quint64 seed, Tool::Matchup matchup,
                                  const std::vector<GridAxis> &parameters)
{
    return SweepResult(Grid::envelope(gain, turnSpeed, heights, matchup, parameters),
                       engagementsPerCell, seed);
}

SweepResult SweepResult::plane(int outer, int inner) const
{
    const std::vector<GridAxis> &axes = m_grid.axes();
    std::vector<GridAxis> settings = m_grid.settings();
    std::vector<GridAxis> held;
    for (int a = 0; a < int(axes.size()); ++a) {
        if (a != outer && a != inner)
            held.push_back(axes[std::size_t(a)]);
    }
    settings.insert(settings.end(), held.begin(), held.end());
    SweepResult plane(Grid::create(axes[std::size_t(outer)], axes[std::size_t(inner)],
                                   std::move(settings), m_grid.domain(), m_grid.matchup()),
                      m_engagementsPerCell, m_seed);
    plane.m_held = std::move(held);
    std::vector<int> at(axes.size(), 0);
    for (int o = 0; o < plane.outerAxis().count(); ++o) {
        for (int i = 0; i < plane.innerAxis().count(); ++i) {
            at[std::size_t(outer)] = o;
            at[std::size_t(inner)] = i;
            plane.cell(plane.cellIndex(o, i)) = cell(m_grid.cellIndex(at));
        }
    }
    return plane;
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
