#include "sweepresult.h"

namespace Sweep {

SweepResult::SweepResult(const SliderAxis &coefficients, const SliderAxis &turnSpeeds,
                         int engagementsPerCell, quint64 seed)
    : m_coefficients(coefficients),
      m_turnSpeeds(turnSpeeds),
      m_engagementsPerCell(engagementsPerCell),
      m_seed(seed),
      m_cells(std::size_t(coefficients.count()) * std::size_t(turnSpeeds.count()))
{
}

Pursuit::CellJob SweepResult::cellJob(int index) const
{
    const int coefficientIndex = index / m_turnSpeeds.count();
    const int turnIndex = index % m_turnSpeeds.count();
    Pursuit::CellJob job;
    job.params.coefficient = m_coefficients.value(coefficientIndex);
    job.params.turnSpeed = m_turnSpeeds.value(turnIndex);
    job.seed = m_seed;
    job.domain = Pursuit::StreamKey::SweepCell;
    job.cell = Pursuit::StreamKey::cellOf(m_coefficients.position(coefficientIndex),
                                          m_turnSpeeds.position(turnIndex));
    job.engagements = m_engagementsPerCell;
    return job;
}

qint64 SweepResult::ticksRun() const
{
    qint64 ticks = 0;
    for (const CaptureStatistics &cell : m_cells)
        ticks += cell.ticksRun();
    return ticks;
}

} // namespace Sweep
