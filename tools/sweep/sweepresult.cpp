#include "sweepresult.h"

namespace Sweep {

SweepResult::SweepResult(const SliderAxis &coefficients, const SliderAxis &turnSpeeds,
                         int engagementsPerCell, quint64 seed)
    : SweepResult(Kind::Gains, coefficients, turnSpeeds, SliderAxis::defaultHeights(),
                  engagementsPerCell, seed)
{
}

SweepResult SweepResult::envelope(const SliderAxis &coefficient, const SliderAxis &turnSpeed,
                                  const SliderAxis &heights, int engagementsPerCell,
                                  quint64 seed)
{
    return SweepResult(Kind::Envelope, coefficient, turnSpeed, heights, engagementsPerCell, seed);
}

SweepResult::SweepResult(Kind kind, const SliderAxis &coefficients, const SliderAxis &turnSpeeds,
                         const SliderAxis &heights, int engagementsPerCell, quint64 seed)
    : m_kind(kind),
      m_coefficients(coefficients),
      m_turnSpeeds(turnSpeeds),
      m_heights(heights),
      m_engagementsPerCell(engagementsPerCell),
      m_seed(seed),
      m_cells(std::size_t(outerAxis().count()) * std::size_t(innerAxis().count()))
{
}

Pursuit::CellJob SweepResult::cellJob(int index) const
{
    const int outer = index / innerAxis().count();
    const int inner = index % innerAxis().count();
    Pursuit::CellJob job;
    job.seed = m_seed;
    job.engagements = m_engagementsPerCell;
    job.cell = Pursuit::StreamKey::cellOf(outerAxis().position(outer), innerAxis().position(inner));
    if (m_kind == Kind::Gains) {
        job.params.gain = m_coefficients.value(outer);
        job.params.turnSpeed = m_turnSpeeds.value(inner);
        job.domain = Pursuit::StreamKey::SweepCell;
        return job;
    }
    job.params.gain = m_coefficients.value(0);
    job.params.turnSpeed = m_turnSpeeds.value(0);
    job.domain = Pursuit::StreamKey::EnvelopeCell;
    job.fixedStart = true;
    job.targetStartY = m_heights.value(outer);
    job.interceptorStartY = m_heights.value(inner);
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
