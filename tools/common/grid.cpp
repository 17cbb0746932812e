#include "grid.h"

#include "pursuit/streamcell.h"

namespace Tool {

namespace {

// Sets what `role` stands for in the engagements of `job`.
void apply(Pursuit::CellJob &job, Role role, double value)
{
    switch (role) {
    case Role::Gain:
        job.params.gain = value;
        return;
    case Role::TurnSpeed:
        job.params.turnSpeed = value;
        return;
    case Role::TargetStartY:
        job.fixedStart = true;
        job.targetStartY = value;
        return;
    case Role::InterceptorStartY:
        job.fixedStart = true;
        job.interceptorStartY = value;
        return;
    }
}

} // namespace

Checked<Grid> Grid::create(GridAxis outer, GridAxis inner, std::vector<GridAxis> settings,
                           Pursuit::StreamKey::Domain domain, Matchup matchup)
{
    for (const GridAxis *axis : {&outer, &inner}) {
        if (!Pursuit::StreamCell::fits(axis->first()) || !Pursuit::StreamCell::fits(axis->last())) {
            return Checked<Grid>::refused(
                    QStringLiteral("has %1 beyond what a stream's cell holds")
                            .arg(axis->quantity().name));
        }
    }
    return Grid(std::move(outer), std::move(inner), std::move(settings), domain, matchup);
}

Grid Grid::gains(const GridAxis &gains, const GridAxis &turnSpeeds, Matchup matchup)
{
    Q_ASSERT(&gains.quantity() == &Quantities::gain(*matchup.law));
    return *create(gains, turnSpeeds, {}, Pursuit::StreamKey::SweepCell, matchup);
}

Grid Grid::envelope(const GridAxis &gain, const GridAxis &turnSpeed, const GridAxis &heights,
                    Matchup matchup)
{
    Q_ASSERT(&gain.quantity() == &Quantities::gain(*matchup.law));
    return *create(heights.as(Quantities::targetStartHeight()),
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
    // create() checked that every position fits.
    job.cell = *Pursuit::StreamCell::of(m_outer.position(outer), m_inner.position(inner));
    for (const GridAxis &setting : m_settings)
        apply(job, setting.quantity().role, setting.value(0));
    apply(job, m_outer.quantity().role, m_outer.value(outer));
    apply(job, m_inner.quantity().role, m_inner.value(inner));
    return job;
}

} // namespace Tool
