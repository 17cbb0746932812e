/*
 * Keeps the rows of the approach under way, one for each tick the window reports. With a seeker
 * that is not ideal, it also steers a second engagement on the true positions to fill each row's
 * unfiltered rate. restart() clears everything and takes the window's points. record() appends a
 * row; on an escape or a capture it sets the event, takes the points again and restarts the truth,
 * and the next record() call clears the rows first. csv() formats the rows under the window's law
 * and parameters.
 */
#include "approachlog.h"

#include "movingpointwindow.h"
#include "pursuit/run/tracecsv.h"

#include "pursuit/engagement.h"
#include "pursuit/randomsource.h"

#include <cmath>

namespace {

// A window point as the trace's rows hold it.
Pursuit::Vec2 scenePoint(const QPointF &point)
{
    return {point.x(), point.y()};
}

QPointF windowPoint(Pursuit::Vec2 point)
{
    return QPointF(point.x, point.y);
}

} // namespace

ApproachLog::ApproachLog() = default;

ApproachLog::~ApproachLog() = default;

void ApproachLog::restart(const MovingPointWindow &window)
{
    m_rows.clear();
    m_event.clear();
    m_ticks = 0;
    keepFrom(window);
    startTruth(window);
}

void ApproachLog::startTruth(const MovingPointWindow &window)
{
    // With an ideal seeker there is no truth engagement, and trueRate() returns an empty Vec2.
    if (Pursuit::Run::EngagementTrace::idealSeeker(window.engagementParams())) {
        m_truth.reset();
        return;
    }
    // The truth runs on the live parameters with the Seeker group put back at its defaults.
    const Pursuit::EngagementParams ideal =
            Pursuit::withDefaults(window.liveEngagementParams(), Pursuit::ParameterGroup::Seeker);
    // The random source is created once, with seed 0, and is kept across every later restart of
    // the truth.
    if (!m_truthDraws)
        m_truthDraws = std::make_unique<Pursuit::EngineRandomSource>(0);
    m_truth = std::make_unique<Pursuit::Engagement>(Pursuit::SceneSize{window.sw, window.sh},
                                                    *m_truthDraws);
    m_truth->setLaw(window.law());
    m_truth->setTarget(window.target(), window.targetParams());
    m_truth->setEngagementParams(ideal);
}

Pursuit::Vec2 ApproachLog::trueRate(const MovingPointWindow &window, const QPointF &target,
                              const QPointF &lastTarget, const QPointF &interceptor,
                              double heading)
{
    if (!m_truth)
        return {};
    // The gains as the window's tick took them, sliders moved or not.
    Pursuit::GuidanceParams gains;
    // The gains are set on every call, so a slider moved between ticks counts from the next tick
    // on.
    gains.gain = window.p_coeff;
    gains.turnSpeed = window.turn_speed;
    m_truth->setParams(gains);
    Pursuit::RunState state;
    state.currentPosP = {target.x(), target.y()};
    state.lastPosP = {lastTarget.x(), lastTarget.y()};
    // X is given no previous step: its last position equals its present one.
    state.currentPosX = state.lastPosX = {interceptor.x(), interceptor.y()};
    state.angleX = heading;
    m_truth->setState(state);
    const Pursuit::InterceptorAdvance step = m_truth->advanceInterceptor();
    return step.rate;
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
        Pursuit::Run::TraceRow row = escapeRow(tick);
        // The rate is taken from where the last tick left P, X and the heading, with P at where
        // the wrapping tick found it.
        row.rate = trueRate(window, tick.target, m_target, m_interceptor, m_heading);
        append(row);
        m_event = "escaped";
        keepFrom(window);
        // X's step of this tick was the next approach's first, from the right edge.
        startTruth(window);
        // The returned rate is dropped. The call only advances the fresh truth by X's step of this
        // tick, from the start heading.
        trueRate(window, window.current_pos_p, window.last_pos_p, window.last_pos_x,
                 Pursuit::StartHeading);
        return;
    }
    Pursuit::Run::TraceRow row = tickRow(tick);
    row.rate = trueRate(window, tick.target, m_target, m_interceptor, m_heading);
    append(row);
    if (tick.intercepted) {
        m_event = "captured";
        keepFrom(window);
        startTruth(window);
        return;
    }
    // The next tick's rate and an escape's row start from where this tick left P and X.
    m_target = windowPoint(row.target);
    m_interceptor = windowPoint(row.interceptor);
    m_heading = row.heading;
}

Pursuit::Run::TraceRow ApproachLog::escapeRow(const TickReport &tick) const
{
    // P where its step took it, past the edge, before the wrap put it at the left.
    Pursuit::Run::TraceRow row;
    row.tick = m_ticks;
    row.target = scenePoint(tick.stepped);
    row.interceptor = scenePoint(m_interceptor);
    row.heading = m_heading;
    // An escape's row aims straight at P.
    row.aim = row.target;
    const Pursuit::Vec2 apart = row.target - row.interceptor;
    // The distance is Euclidean: with P at (803, 200) and X at (800, 196) it is 5.
    row.distance = std::sqrt(apart.x * apart.x + apart.y * apart.y);
    row.measured = scenePoint(tick.measured);
    row.filteredRate = scenePoint(tick.rate);
    return row;
}

Pursuit::Run::TraceRow ApproachLog::tickRow(const TickReport &tick) const
{
    Pursuit::Run::TraceRow row;
    row.tick = m_ticks;
    row.target = scenePoint(tick.target);
    row.interceptor = scenePoint(tick.interceptor);
    row.heading = tick.heading;
    row.aim = scenePoint(tick.aim);
    row.distance = tick.distance;
    row.measured = scenePoint(tick.measured);
    row.filteredRate = scenePoint(tick.rate);
    return row;
}

void ApproachLog::append(const Pursuit::Run::TraceRow &row)
{
    // At 131072 rows the oldest 65536 go, leaving 65537 after the push.
    if (qsizetype(m_rows.size()) >= MaxRows)
        m_rows.erase(m_rows.begin(), m_rows.begin() + MaxRows / 2);
    m_rows.push_back(row);
}

QByteArray ApproachLog::csv(const MovingPointWindow &window) const
{
    // The event is empty while the approach runs, "captured" or "escaped" once it has ended.
    return QByteArray::fromStdString(Pursuit::Run::TraceCsv::format(
            m_rows, window.law(), window.engagementParams(), m_event.toStdString()));
}
