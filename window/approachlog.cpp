#include "approachlog.h"

#include "movingpointwindow.h"
#include "tracecsv.h"

#include <cmath>
#include <limits>

void ApproachLog::restart(const MovingPointWindow &window)
{
    m_rows.clear();
    m_event.clear();
    m_ticks = 0;
    keepFrom(window);
}

void ApproachLog::keepFrom(const MovingPointWindow &window)
{
    m_target = window.current_pos_p;
    m_interceptor = window.current_pos_x;
    m_heading = window.angle_x;
}

void ApproachLog::record(const TickReport &tick, const MovingPointWindow &window)
{
    // The approach that ended with the last tick makes way for this one's.
    if (!m_event.isEmpty()) {
        m_rows.clear();
        m_event.clear();
        m_ticks = 0;
    }
    ++m_ticks;
    if (tick.wrapped) {
        append(escapeRow(tick, window));
        m_event = "escaped";
        keepFrom(window);
        return;
    }
    const Trace::TraceRow row = tickRow(tick);
    append(row);
    if (tick.intercepted) {
        m_event = "captured";
        keepFrom(window);
        return;
    }
    m_target = row.target;
    m_interceptor = row.interceptor;
    m_heading = row.heading;
}

Trace::TraceRow ApproachLog::escapeRow(const TickReport &tick,
                                       const MovingPointWindow &window) const
{
    // P's step took it past the edge before the wrap put it at the left.
    const double speed = window.engagementParams()[Pursuit::ParameterId::TargetSpeed];
    Trace::TraceRow row;
    row.tick = m_ticks;
    row.target = QPointF(m_target.x() + speed, tick.target.y());
    row.interceptor = m_interceptor;
    row.heading = m_heading;
    row.aim = row.target;
    const QPointF apart = row.target - row.interceptor;
    row.distance = std::sqrt(apart.x() * apart.x() + apart.y() * apart.y());
    row.measured = tick.measured;
    const double unknown = std::numeric_limits<double>::quiet_NaN();
    row.rate = QPointF(unknown, unknown);
    row.filteredRate = tick.rate;
    return row;
}

Trace::TraceRow ApproachLog::tickRow(const TickReport &tick) const
{
    Trace::TraceRow row;
    row.tick = m_ticks;
    row.target = tick.target;
    row.interceptor = tick.interceptor;
    row.heading = tick.heading;
    row.aim = tick.aim;
    row.distance = tick.distance;
    row.measured = tick.measured;
    const double unknown = std::numeric_limits<double>::quiet_NaN();
    row.rate = QPointF(unknown, unknown);
    row.filteredRate = tick.rate;
    return row;
}

void ApproachLog::append(const Trace::TraceRow &row)
{
    if (m_rows.size() >= MaxRows)
        m_rows.remove(0, MaxRows / 2);
    m_rows.append(row);
}

QByteArray ApproachLog::csv(const MovingPointWindow &window) const
{
    return Trace::TraceCsv::format(m_rows, window.law(), window.engagementParams(), m_event);
}
