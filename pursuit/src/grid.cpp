/*
 * A Grid is the cartesian product of its varying axes; its settings are axes held at their first
 * position. Cells are numbered row-major with the last axis fastest. cellJob decodes a cell's
 * number into axis indices, places the cell's random streams from two of its positions, then
 * writes the settings and axes into the job.
 */
#include "pursuit/grid.h"

#include <stdexcept>

namespace Pursuit {

Grid::Grid(std::vector<GridAxis> axes, std::vector<GridAxis> settings, StreamKey::Domain domain,
           int law, int target, TargetParams targetParams, LawParams lawParams)
    : m_axes(std::move(axes)),
      m_settings(std::move(settings)),
      m_domain(domain),
      m_law(law),
      m_target(target),
      m_targetParams(targetParams),
      m_lawParams(lawParams)
{
}

const GridAxis *Grid::find(const GridQuantity &quantity) const
{
    // Matches by the quantity's address, not its name: quantities come from GridQuantities' single
    // instances.
    for (const std::vector<GridAxis> *list : {&m_axes, &m_settings}) {
        for (const GridAxis &axis : *list) {
            if (&axis.quantity() == &quantity)
                return &axis;
        }
    }
    return nullptr;
}

const GridAxis *Grid::find(CellRole role) const
{
    for (const std::vector<GridAxis> *list : {&m_axes, &m_settings}) {
        for (const GridAxis &axis : *list) {
            // Parameter is never matched, since many quantities share that role.
            if (axis.quantity().role == role && role != CellRole::Parameter)
                return &axis;
        }
    }
    return nullptr;
}

std::int64_t Grid::cellCount() const
{
    std::int64_t cells = 1;
    // With no axes the grid has one cell.
    for (const GridAxis &axis : m_axes)
        cells *= axis.count();
    return cells;
}

std::vector<int> Grid::indices(std::int64_t index) const
{
    std::vector<int> found(m_axes.size());
    // The last axis varies fastest. With counts {3, 4}, index 7 gives found[1] = 3 and leaves 1,
    // so found[0] = 1; cellIndex({1, 3}) = 1*4 + 3 = 7.
    for (std::size_t a = m_axes.size(); a-- > 0;) {
        const int count = m_axes[a].count();
        found[a] = int(index % count);
        index /= count;
    }
    return found;
}

std::int64_t Grid::cellIndex(const std::vector<int> &indices) const
{
    std::int64_t index = 0;
    for (std::size_t a = 0; a < m_axes.size(); ++a)
        index = index * m_axes[a].count() + indices[a];
    return index;
}

int Grid::positionOf(CellRole role, const std::vector<int> &indices) const
{
    for (std::size_t a = 0; a < m_axes.size(); ++a) {
        if (m_axes[a].quantity().role == role)
            return m_axes[a].position(indices[a]);
    }
    // A role that no axis carries falls back to a setting's single position; a grid with neither
    // throws.
    const GridAxis *setting = find(role);
    if (!setting)
        throw std::logic_error("a grid without the positions of its streams");
    return setting->position(0);
}

std::pair<int, int> Grid::streamPositions(const std::vector<int> &indices) const
{
    // A grid with start heights seeds its streams from both heights; any other grid seeds them
    // from gain and turn speed.
    if (find(CellRole::TargetStartY)) {
        return {positionOf(CellRole::TargetStartY, indices),
                positionOf(CellRole::InterceptorStartY, indices)};
    }
    return {positionOf(CellRole::Gain, indices), positionOf(CellRole::TurnSpeed, indices)};
}

CellJob Grid::cellJob(std::int64_t index, std::uint64_t seed, int engagements) const
{
    const std::vector<int> at = indices(index);
    CellJob job;
    job.seed = seed;
    job.engagements = engagements;
    job.domain = m_domain;
    job.law = m_law;
    job.target = m_target;
    job.targetParams = m_targetParams;
    job.params.law = m_lawParams;
    // Every axis's positions fit a stream's cell word (GridAxis); a cell
    // that does not would share another's stream, so it never runs.
    const auto [outer, inner] = streamPositions(at);
    if (!CellSliders::place(job, outer, inner))
        throw std::logic_error("a grid's cell has no stream of its own");
    // Settings are applied first, so an axis on the same quantity overrides its setting.
    for (const GridAxis &setting : m_settings)
        setting.quantity().setAt(job, setting.position(0));
    for (std::size_t a = 0; a < m_axes.size(); ++a)
        m_axes[a].quantity().setAt(job, m_axes[a].position(at[a]));
    return job;
}

} // namespace Pursuit
