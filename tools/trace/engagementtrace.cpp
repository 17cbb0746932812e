#include "engagementtrace.h"

#include <limits>

namespace Trace {

EngagementTrace EngagementTrace::record(const Pursuit::CellJob &job, quint32 engagement)
{
    EngagementTrace trace;
    trace.m_job = job;
    trace.m_engagement = engagement;
    double closest = std::numeric_limits<double>::infinity();
    const auto point = [](const Pursuit::Vec2 &p) { return QPointF(p.x, p.y); };
    trace.m_outcome = Pursuit::runEngagement(
            job, engagement, [&trace, &closest, &point](const Pursuit::TickRecord &record) {
                if (record.tick == 0) {
                    trace.m_targetStart = point(record.target);
                    trace.m_interceptorStart = point(record.interceptor);
                    return;
                }
                trace.m_rows.append({record.tick, point(record.target), point(record.interceptor),
                                     record.heading, point(record.aim), record.distance});
                if (!record.wrapped && record.distance < closest) {
                    closest = record.distance;
                    trace.m_closestTick = record.tick;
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
                               .arg(QString::fromStdString(Pursuit::CoefficientSlider.valueText(m_job.params.gain)),
                                    QString::fromStdString(Pursuit::TurnSpeedSlider.valueText(m_job.params.turnSpeed)));
    if (m_job.fixedStart) {
        settings += QStringLiteral(", starting heights P %1, X %2")
                            .arg(m_job.targetStartY, 0, 'f', 0)
                            .arg(m_job.interceptorStartY, 0, 'f', 0);
    }
    return QStringLiteral("%1; seed %2, engagement %3: %4")
            .arg(settings, QString::number(m_job.seed), QString::number(m_engagement), summary());
}

} // namespace Trace
