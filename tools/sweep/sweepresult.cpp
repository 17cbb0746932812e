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

qint64 SweepResult::ticksRun() const
{
    qint64 ticks = 0;
    for (const CaptureStatistics &cell : m_cells)
        ticks += cell.ticksRun();
    return ticks;
}

} // namespace Sweep
