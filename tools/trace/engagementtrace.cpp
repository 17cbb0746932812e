/*
 * Replays one engagement of a cell through Pursuit::runEngagement and keeps, from its per-tick
 * callback, the two starting points, one row for every later tick and the tick of the smallest
 * distance the engine reported. After the run it measures a second closest approach, assuming both
 * points move in straight lines within each tick, from the rows and starts. summary() and title()
 * turn the outcome and both measures into the line printed on standard error and the picture's
 * title. idealSeeker() and rateColumns() decide which seeker columns the CSV writes.
 */
#include "engagementtrace.h"

#include "matchup.h"
#include "parametersettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Trace {

namespace {

// The smallest distance between two points moving straight and evenly, one
// from `p0` to `p1`, the other from `x0` to `x1`, over the same time.
double closestMoving(const QPointF &p0, const QPointF &p1, const QPointF &x0, const QPointF &x1)
{
    // Works in P's position relative to X: `start` is that offset at the tick's beginning, and
    // `change` is how much the offset moves over the whole tick.
    const QPointF start = p0 - x0;
    const QPointF change = (p1 - x1) - start;
    const double speed = QPointF::dotProduct(change, change);
    // The offset at fraction t is start + t·change. Its squared length is smallest at t =
    // -start·change / |change|², clamped to [0, 1] so that only this tick's motion counts. For
    // example, start (3, 0) and change (-6, 0) give t = 18/36 = 0.5 and a distance of 0. With no
    // relative motion, the offset never changes, so t = 0 gives the answer.
    const double t = speed > 0 ? std::clamp(-QPointF::dotProduct(start, change) / speed, 0.0, 1.0)
                               : 0.0;
    const QPointF at = start + t * change;
    return std::hypot(at.x(), at.y());
}

} // namespace

EngagementTrace EngagementTrace::record(const Pursuit::CellJob &job, quint32 engagement)
{
    EngagementTrace trace;
    trace.m_job = job;
    trace.m_engagement = engagement;
    // Starts at infinity so that the first tick that qualifies always sets the closest tick.
    double closest = std::numeric_limits<double>::infinity();
    const auto point = [](const Pursuit::Vec2 &p) { return QPointF(p.x, p.y); };
    trace.m_outcome = Pursuit::runEngagement(
            job, engagement, [&trace, &closest, &point](const Pursuit::TickRecord &record) {
                // Tick 0 only gives the starting positions and gets no row, so row i holds tick i
                // + 1.
                if (record.tick == 0) {
                    trace.m_targetStart = point(record.target);
                    trace.m_interceptorStart = point(record.interceptor);
                    return;
                }
                trace.m_rows.append({record.tick, point(record.target), point(record.interceptor),
                                     record.heading, point(record.aim), record.distance,
                                     point(record.measured), point(record.rate),
                                     point(record.filteredRate)});
                // A tick flagged as wrapped never becomes the closest tick. Because the comparison
                // is strict, a later tick with an equal distance keeps the earlier one.
                if (!record.wrapped && record.distance < closest) {
                    closest = record.distance;
                    trace.m_closestTick = record.tick;
                }
            });

    // Every tick's motion, from the previous row (or the starts) to its own;
    // an escape's last tick ends with P's wrap, which is no motion.
    const QList<TraceRow> &rows = trace.m_rows;
    // A capture measures every row; an escape leaves out its last row. With no rows and no capture
    // the count is -1, so the loop does not run.
    const qsizetype moving = trace.m_outcome.captured ? rows.size() : rows.size() - 1;
    double geometric = std::numeric_limits<double>::infinity();
    for (qsizetype i = 0; i < moving; ++i) {
        // The first row moves from the recorded starts, and each later row moves from the row
        // before it.
        const QPointF p0 = i == 0 ? trace.m_targetStart : rows.at(i - 1).target;
        const QPointF x0 = i == 0 ? trace.m_interceptorStart : rows.at(i - 1).interceptor;
        const double distance = closestMoving(p0, rows.at(i).target, x0, rows.at(i).interceptor);
        // Only a tick from a row can be stored here, and those ticks are never 0. summary()
        // therefore reads a tick of 0 as meaning no motion was measured.
        if (distance < geometric) {
            geometric = distance;
            trace.m_geometricClosest = {distance, rows.at(i).tick};
        }
    }
    return trace;
}

// True when every parameter of the seeker group is at its default; the CSV then omits the seeker
// columns.
bool EngagementTrace::idealSeeker(const Pursuit::EngagementParams &parameters)
{
    return Pursuit::atDefaults(parameters, Pursuit::ParameterGroup::Seeker);
}

QStringList EngagementTrace::rateColumns(int law)
{
    // The names are comma-separated; skipping empty parts turns a law with no rate names into no
    // columns.
    const QString names = QString::fromUtf8(Pursuit::lawInfo(law)->rateNames);
    // A rate has two coordinates at most.
    return names.split(QLatin1Char(','), Qt::SkipEmptyParts).mid(0, 2);
}

QPointF EngagementTrace::interceptorBefore(quint32 tick) const
{
    // Valid ticks run from 1 to the row count. Tick n's step starts where the row for tick n - 1
    // ended, at index n - 2; for example, tick 3 reads row 1.
    Q_ASSERT(tick >= 1 && tick <= quint32(m_rows.size()));
    if (tick == 1)
        return m_interceptorStart;
    return m_rows.at(qsizetype(tick) - 2).interceptor;
}

QString EngagementTrace::summary() const
{
    QString text;
    if (m_outcome.captured) {
        // The time is the tick count times Pursuit::SecondsPerTick, shown with two decimals.
        text = QStringLiteral("captured at tick %1 (%2 s)")
                       .arg(m_outcome.ticks)
                       .arg(m_outcome.ticks * Pursuit::SecondsPerTick, 0, 'f', 2);
    } else {
        text = QStringLiteral("escaped after %1 ticks; closest approach %2 at tick %3")
                       .arg(m_outcome.ticks)
                       .arg(m_outcome.closestApproach, 0, 'f', 3)
                       .arg(m_closestTick);
    }
    if (m_geometricClosest.tick == 0)
        return text;
    return text + QStringLiteral("; moving straight, closest %1 during tick %2")
                          .arg(m_geometricClosest.distance, 0, 'f', 3)
                          .arg(m_geometricClosest.tick);
}

QString EngagementTrace::title() const
{
    // The matchup is built only to name the law and target and to tell whether they are the
    // bench's standard pair.
    const Pursuit::LawInfo &law = *Pursuit::lawInfo(m_job.law);
    const Tool::Matchup matchup{&law, Pursuit::targetInfo(m_job.target), m_job.targetParams};
    // The lead law's gain is "coefficient" here, as it always was.
    const QString gainName = matchup.law->id == Pursuit::LeadLawId
            ? QStringLiteral("coefficient")
            : QLatin1String(law.gainTitle);
    QString settings = QStringLiteral("%1 %2, turn speed %3")
                               .arg(gainName,
                                    QString::fromStdString(law.gainScale.valueText(m_job.params.gain)),
                                    QString::fromStdString(Pursuit::TurnSpeedSlider.valueText(m_job.params.turnSpeed)));
    // The standard matchup gets no prefix; any other is named before the settings.
    if (!matchup.isStandard())
        settings = matchup.title() + QStringLiteral(": ") + settings;
    // Start heights are shown as whole numbers, as --start takes them.
    if (m_job.fixedStart) {
        settings += QStringLiteral(", starting heights P %1, X %2")
                            .arg(m_job.targetStartY, 0, 'f', 0)
                            .arg(m_job.interceptorStartY, 0, 'f', 0);
    }
    // Lists only the engagement parameters that differ from their defaults; nothing is added when
    // all are at their defaults.
    const QString changed = Tool::ParameterSettings::changedText(m_job.engagement);
    if (!changed.isEmpty())
        settings += QStringLiteral(", ") + changed;
    return QStringLiteral("%1; seed %2, engagement %3: %4")
            .arg(settings, QString::number(m_job.seed), QString::number(m_engagement), summary());
}

} // namespace Trace
