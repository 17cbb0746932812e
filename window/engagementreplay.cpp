// A headless engagement shown in the window: the window's own tick with the
// draws of that engagement's stream, ended where the headless run ends it.

#include "movingpointwindow.h"

#include "pursuit/counterrandom.h"
#include "pursuit/engagement.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsScene>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <stdexcept>

void MovingPointWindow::startReplay(const Pursuit::CellJob &job, std::uint32_t index)
{
    if (job.law != law() || job.target != target())
        throw std::invalid_argument("a replay runs the window's own law and target motion");
    // The engagement moves to the new stream before an earlier replay's goes.
    auto stream = std::make_unique<Pursuit::CounterRandomSource>(job.streamOf(index));
    drawFrom(*stream);
    m_replayRandom = std::move(stream);
    m_engagement->setTarget(job.target, job.targetParams);
    m_engagement->setEngagementParams(job.engagement);
    m_replay = Replay{job, index, 0, __builtin_huge_val(), std::nullopt};

    clearTrails();
    Pursuit::Engagement &run = engagement();
    placeReplayStart(run, job);
    showState(run.state());
    // Shown at once where the engagement starts, paused or not.
    placeTargetMarker(run.state().currentPosP);
    placeInterceptorMarker(run.state().currentPosX);
    m_lastTick = TickReport();
}

void MovingPointWindow::placeReplayStart(Pursuit::Engagement &run, const Pursuit::CellJob &job)
{
    if (job.fixedStart) {
        run.placeAt(job.targetStartY, job.interceptorStartY);
    } else {
        run.reset();
    }
}

std::optional<Pursuit::EngagementOutcome> MovingPointWindow::replayFrame()
{
    if (!m_replay || m_replay->outcome)
        return std::nullopt;
    Replay &replay = *m_replay;
    ++replay.ticks;
    Pursuit::Engagement &run = engagement();
    const Pursuit::RunState before = run.state();
    const Pursuit::TargetAdvance target = run.advanceTarget();
    m_lastTick = TickReport();

    if (target.wrapped) {
        // P has left the scene: the engagement escaped. The headless run
        // stops here, with P just past the edge and X where it stood, before
        // the restart that the window's own tick would show.
        Pursuit::RunState escaped = before;
        escaped.lastPosP = before.currentPosP;
        escaped.currentPosP = target.stepped;
        escaped.lastPosX = before.currentPosX;
        run.setState(escaped);
        showState(escaped);
        drawTargetStep(before.currentPosP, target.stepped);
        placeTargetMarker(target.stepped);
        const Pursuit::Vec2 apart = target.stepped - before.currentPosX;
        m_lastTick.wrapped = true;
        m_lastTick.distance = std::sqrt(apart.x * apart.x + apart.y * apart.y);
        m_lastTick.aim = current_pos_p;
        replay.outcome = Pursuit::EngagementOutcome{std::int32_t(replay.ticks), false, replay.closest};
        return replay.outcome;
    }
    drawTargetStep(target.from, target.to);
    placeTargetMarker(target.to);

    const Pursuit::InterceptorAdvance step = run.advanceInterceptor();
    m_lastTick.distance = step.distance;
    m_lastTick.aim = QPointF(step.aim.x, step.aim.y);
    m_lastTick.aimFrom = QPointF(step.from.x, step.from.y);
    m_lastTick.commandedHeading = step.idealAngle;
    replay.closest = std::min(replay.closest, step.distance);
    if (step.intercepted) {
        // Captured: the points stay as the capturing tick left them, X's
        // trail with them; nothing restarts.
        Pursuit::RunState captured = run.state();
        captured.currentPosP = target.to;
        captured.lastPosP = target.from;
        captured.lastPosX = step.from;
        captured.currentPosX = step.to;
        captured.angleX = step.heading;
        run.setState(captured);
        showState(captured);
        drawInterceptorStep(step.from, step.to);
        placeInterceptorMarker(step.to);
        std::cout << "Intercepted!" << std::endl;
        m_lastTick.intercepted = true;
        replay.outcome = Pursuit::EngagementOutcome{std::int32_t(replay.ticks), true, replay.closest};
        return replay.outcome;
    }
    showState(run.state());
    drawInterceptorStep(step.from, step.to);
    placeInterceptorMarker(step.to);
    return std::nullopt;
}

std::uint32_t MovingPointWindow::replayedEngagement() const
{
    return m_replay ? m_replay->engagement : 0;
}

std::uint32_t MovingPointWindow::replayedTicks() const
{
    return m_replay ? m_replay->ticks : 0;
}

const Pursuit::CellJob *MovingPointWindow::replayedJob() const
{
    return m_replay ? &m_replay->job : nullptr;
}

std::optional<Pursuit::EngagementOutcome> MovingPointWindow::replayOutcome() const
{
    return m_replay ? m_replay->outcome : std::nullopt;
}

void MovingPointWindow::endReplay()
{
    if (!m_replay)
        return;
    drawFrom(*m_random);
    m_engagement->setEngagementParams(m_engagementParams);
    m_replayRandom.reset();
    m_replay.reset();
}
