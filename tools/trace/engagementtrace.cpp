#include "engagementtrace.h"

#include <limits>

namespace Trace {

EngagementTrace EngagementTrace::record(const Pursuit::CellJob &job, quint32 engagement)
{
    EngagementTrace trace;
    trace.m_job = job;
    trace.m_engagement = engagement;
    double closest = std::numeric_limits<double>::infinity();
    trace.m_outcome = Pursuit::runEngagement(
            job, engagement,
            [&trace, &closest](quint32 tick, const Pursuit::TickOutcome &step,
                               const Pursuit::RunState &state) {
                if (tick == 0) {
                    trace.m_targetStart = state.currentPosP;
                    trace.m_interceptorStart = state.currentPosX;
                    return;
                }
                const Pursuit::InterceptorStep &law = step.guidance;
                trace.m_rows.append({tick, step.target, law.position, law.heading, law.aim,
                                     law.distance});
                if (!step.wrapped && law.distance < closest) {
                    closest = law.distance;
                    trace.m_closestTick = tick;
                }
            });
    return trace;
}

QPointF EngagementTrace::interceptorBefore(quint32 tick) const
{
    Q_ASSERT(tick >= 1 && tick <= quint32(m_rows.size()));
    if (tick == 1)
        return m_interceptorStart;
    return m_rows.at(qsizetype(tick) - 2).interceptor;
}

QString EngagementTrace::summary() const
{
    if (m_outcome.captured) {
        return QStringLiteral("captured at tick %1 (%2 s)")
                .arg(m_outcome.ticks)
                .arg(m_outcome.ticks * Pursuit::SecondsPerTick, 0, 'f', 2);
    }
    return QStringLiteral("escaped after %1 ticks; closest approach %2 at tick %3")
            .arg(m_outcome.ticks)
            .arg(m_outcome.closestApproach, 0, 'f', 3)
            .arg(m_closestTick);
}

QString EngagementTrace::title() const
{
    QString settings = QStringLiteral("coefficient %1, turn speed %2")
                               .arg(Pursuit::CoefficientSlider.valueText(m_job.params.coefficient),
                                    Pursuit::TurnSpeedSlider.valueText(m_job.params.turnSpeed));
    if (m_job.fixedStart) {
        settings += QStringLiteral(", starting heights P %1, X %2")
                            .arg(m_job.targetStartY, 0, 'f', 0)
                            .arg(m_job.interceptorStartY, 0, 'f', 0);
    }
    return QStringLiteral("%1; seed %2, engagement %3: %4")
            .arg(settings, QString::number(m_job.seed), QString::number(m_engagement), summary());
}

} // namespace Trace
