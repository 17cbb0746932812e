#include "grid.h"

namespace Tool {

namespace {

std::vector<Pursuit::GridAxis> coreAxes(const std::vector<GridAxis> &axes)
{
    std::vector<Pursuit::GridAxis> core;
    for (const GridAxis &axis : axes)
        core.push_back(axis.core());
    return core;
}

std::vector<GridAxis> joined(std::vector<GridAxis> axes, const std::vector<GridAxis> &more)
{
    axes.insert(axes.end(), more.begin(), more.end());
    return axes;
}

} // namespace

Grid Grid::create(std::vector<GridAxis> axes, std::vector<GridAxis> settings,
                  Pursuit::StreamKey::Domain domain, Matchup matchup)
{
    return Grid(std::move(axes), std::move(settings), domain, matchup);
}

Grid Grid::create(GridAxis outer, GridAxis inner, std::vector<GridAxis> settings,
                  Pursuit::StreamKey::Domain domain, Matchup matchup)
{
    return create(std::vector<GridAxis>{std::move(outer), std::move(inner)}, std::move(settings),
                  domain, matchup);
}

Grid Grid::gains(const GridAxis &gains, const GridAxis &turnSpeeds, Matchup matchup,
                 const std::vector<GridAxis> &parameters)
{
    Q_ASSERT(&gains.quantity() == &Quantities::gain(*matchup.law));
    return create(joined({gains, turnSpeeds}, parameters), {}, Pursuit::StreamKey::SweepCell,
                  matchup);
}

Grid Grid::envelope(const GridAxis &gain, const GridAxis &turnSpeed, const GridAxis &heights,
                    Matchup matchup, const std::vector<GridAxis> &parameters)
{
    Q_ASSERT(&gain.quantity() == &Quantities::gain(*matchup.law));
    return create(joined({heights.as(Quantities::targetStartHeight()),
                          heights.as(Quantities::interceptorStartHeight())},
                         parameters),
                  {gain, turnSpeed}, Pursuit::StreamKey::EnvelopeCell, matchup);
}

Grid::Grid(std::vector<GridAxis> axes, std::vector<GridAxis> settings,
           Pursuit::StreamKey::Domain domain, Matchup matchup)
    : m_axes(std::move(axes)),
      m_settings(std::move(settings)),
      m_matchup(matchup),
      m_core(coreAxes(m_axes), coreAxes(m_settings), domain, matchup.law->id, matchup.target->id,
             matchup.params)
{
    Q_ASSERT(m_axes.size() >= 2);
}

std::vector<GridAxis> Grid::parameterAxes() const
{
    std::vector<GridAxis> found;
    for (const GridAxis &axis : m_axes) {
        if (axis.quantity().isParameter())
            found.push_back(axis);
    }
    return found;
}

const GridAxis *Grid::find(Role role) const
{
    for (const std::vector<GridAxis> *list : {&m_axes, &m_settings}) {
        for (const GridAxis &axis : *list) {
            if (axis.quantity().role == role && role != Role::Parameter)
                return &axis;
        }
    }
    return nullptr;
}

int Grid::axisIndex(const QString &name) const
{
    for (std::size_t a = 0; a < m_axes.size(); ++a) {
        if (m_axes[a].quantity().name == name)
            return int(a);
    }
    return -1;
}

int Grid::cellIndex(int outerIndex, int innerIndex) const
{
    std::vector<int> at(m_axes.size(), 0);
    at[0] = outerIndex;
    at[1] = innerIndex;
    return cellIndex(at);
}

Pursuit::CellJob Grid::cellJob(int index, quint64 seed, int engagements) const
{
    return m_core.cellJob(index, seed, engagements);
}

} // namespace Tool
