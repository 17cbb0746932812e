#include "grid.h"

#include "pursuit/cellsliders.h"

#include <stdexcept>

namespace Tool {

namespace {

// Sets the value of `axis` at `index` in the engagements of `job`.
void setAt(Pursuit::CellJob &job, const GridAxis &axis, int index)
{
    Pursuit::CellSliders::setAt(job, axis.quantity().role, axis.scale(), axis.position(index));
}

} // namespace

Grid Grid::create(GridAxis outer, GridAxis inner, std::vector<GridAxis> settings,
                  Pursuit::StreamKey::Domain domain, Matchup matchup)
{
    return Grid(std::move(outer), std::move(inner), std::move(settings), domain, matchup);
}

Grid Grid::gains(const GridAxis &gains, const GridAxis &turnSpeeds, Matchup matchup)
{
    Q_ASSERT(&gains.quantity() == &Quantities::gain(*matchup.law));
    return create(gains, turnSpeeds, {}, Pursuit::StreamKey::SweepCell, matchup);
}

Grid Grid::envelope(const GridAxis &gain, const GridAxis &turnSpeed, const GridAxis &heights,
                    Matchup matchup)
{
    Q_ASSERT(&gain.quantity() == &Quantities::gain(*matchup.law));
    return create(heights.as(Quantities::targetStartHeight()),
                   heights.as(Quantities::interceptorStartHeight()), {gain, turnSpeed},
                   Pursuit::StreamKey::EnvelopeCell, matchup);
}

Grid::Grid(GridAxis outer, GridAxis inner, std::vector<GridAxis> settings,
           Pursuit::StreamKey::Domain domain, Matchup matchup)
    : m_outer(std::move(outer)),
      m_inner(std::move(inner)),
      m_settings(std::move(settings)),
      m_domain(domain),
      m_matchup(matchup)
{
}

const GridAxis *Grid::find(Role role) const
{
    for (const GridAxis *axis : {&m_outer, &m_inner}) {
        if (axis->quantity().role == role)
            return axis;
    }
    for (const GridAxis &setting : m_settings) {
        if (setting.quantity().role == role)
            return &setting;
    }
    return nullptr;
}

Pursuit::CellJob Grid::cellJob(int index, quint64 seed, int engagements) const
{
    const int outer = index / m_inner.count();
    const int inner = index % m_inner.count();
    Pursuit::CellJob job;
    job.seed = seed;
    job.engagements = engagements;
    job.domain = m_domain;
    job.law = m_matchup.law->id;
    job.target = m_matchup.target->id;
    job.targetParams = m_matchup.params;
    // Every axis's positions fit a stream's cell word (GridAxis); a cell
    // that does not would share another's stream, so it never runs.
    if (!Pursuit::CellSliders::place(job, m_outer.position(outer), m_inner.position(inner)))
        throw std::logic_error("a grid's cell has no stream of its own");
    for (const GridAxis &setting : m_settings)
        setAt(job, setting, 0);
    setAt(job, m_outer, outer);
    setAt(job, m_inner, inner);
    return job;
}

} // namespace Tool
