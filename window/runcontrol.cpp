/*
 * Drives ticks from a timer's timeout signal, turning each event into a whole number of ticks at
 * the chosen speed and carrying the fraction over to the next event; while paused, only step()
 * runs a tick.
 */
#include "runcontrol.h"

#include <QTimer>

#include <algorithm>

RunControl::RunControl(QTimer *timer, std::function<void()> tick, QObject *parent)
    : QObject(parent), m_timer(timer), m_tick(std::move(tick))
{
    connect(m_timer, &QTimer::timeout, this, &RunControl::onTimeout);
}

QString RunControl::speedText(int speed)
{
    static const char *const texts[] = {"¼×", "½×", "1×", "2×", "4×", "8×"};
    return QString::fromUtf8(texts[std::clamp(speed, 0, int(QuarterTicksPerEvent.size()) - 1)]);
}

void RunControl::setPaused(bool paused)
{
    // An unchanged state sends no signal and leaves the timer as it is.
    if (paused == m_paused)
        return;
    m_paused = paused;
    // Stopped, the timer wakes nothing up: a paused window spends no time on ticks.
    if (paused)
        m_timer->stop();
    else
        m_timer->start();
    emit pausedChanged(paused);
}

void RunControl::step()
{
    if (!m_paused)
        return;
    runTick();
    emit advanced();
}

void RunControl::setSpeed(int speed)
{
    speed = std::clamp(speed, 0, int(QuarterTicksPerEvent.size()) - 1);
    if (speed == m_speed)
        return;
    m_speed = speed;
    emit speedChanged(speed);
}

void RunControl::onTimeout()
{
    // At ¼× one quarter is added per event, so a tick runs on every fourth event; at 8× the 32
    // quarters give eight ticks and no remainder.
    m_quarters += QuarterTicksPerEvent[std::size_t(m_speed)];
    const int ticks = m_quarters / 4;
    m_quarters %= 4;
    for (int i = 0; i < ticks; ++i)
        runTick();
    if (ticks > 0)
        emit advanced();
}

void RunControl::runTick()
{
    m_tick();
    ++m_ticksRun;
}
