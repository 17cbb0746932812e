/*
 * Holds one statistics slot per grid cell, in the grid's cell order, with the seed and engagements
 * per cell that build each cell's job. plane cuts a two-axis view out of a larger result: the
 * other axes move into the settings and into m_held, and each plane cell is a copy of the source
 * cell at index 0 on every held axis.
 */
#include "pursuit/run/sweepresult.h"

namespace Pursuit::Run {

SweepResult::SweepResult(Grid grid, int engagementsPerCell, std::uint64_t seed)
    : m_grid(std::move(grid)),
      m_engagementsPerCell(engagementsPerCell),
      m_seed(seed),
      m_cells(std::size_t(m_grid.cellCount()))
{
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
    // Held axes follow the existing settings, in their grid order.
    settings.insert(settings.end(), held.begin(), held.end());
    SweepResult plane(Grid::create(axes[std::size_t(outer)], axes[std::size_t(inner)],
                                   std::move(settings), m_grid.domain(), m_grid.matchup()),
                      m_engagementsPerCell, m_seed);
    plane.m_held = std::move(held);
    // Axes other than outer and inner stay at 0, so plane(0, 2) of a three-axis grid reads cells
    // {o, 0, i}.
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
    // Only the EnvelopeCell domain is an envelope; any other domain counts as gains.
    return m_grid.domain() == StreamKey::EnvelopeCell ? Kind::Envelope : Kind::Gains;
}

CellTable SweepResult::figures() const
{
    CellTable table;
    table.reserve(m_cells.size());
    for (const CaptureStatistics &cell : m_cells)
        table.append(CellFigures::of(cell));
    return table;
}

CellJob SweepResult::cellJob(int index) const
{
    return m_grid.cellJob(index, m_seed, m_engagementsPerCell);
}

std::int64_t SweepResult::ticksRun() const
{
    // Summed in 64 bits over all cells.
    std::int64_t ticks = 0;
    for (const CaptureStatistics &cell : m_cells)
        ticks += cell.ticksRun();
    return ticks;
}

} // namespace Pursuit::Run
