#ifndef RUNCONTROL_H
#define RUNCONTROL_H

#include <QObject>
#include <QString>

#include <array>
#include <functional>

QT_BEGIN_NAMESPACE
class QTimer;
QT_END_NAMESPACE

// The pace of a run: whether the frame timer's events run ticks, and how
// many each. The timer keeps its interval; a faster speed runs more ticks per
// event and a slower one runs a tick only every second or fourth event, so
// every tick is the same tick whatever the speed. Paused, the timer stops and
// only step() runs a tick.
//
// What a tick is belongs to the caller: the window's frame tick, or any other
// engagement the window is made to show.
class RunControl : public QObject
{
    Q_OBJECT

public:
    // The speeds, slowest first, as quarter ticks per timer event: ¼× to 8×.
    static constexpr std::array<int, 6> QuarterTicksPerEvent = {1, 2, 4, 8, 16, 32};
    static constexpr int NormalSpeed = 2; // 1x: one tick per event, the timer's own pace

    // Takes `timer`'s events over; `tick` runs one tick.
    RunControl(QTimer *timer, std::function<void()> tick, QObject *parent = nullptr);

    bool isPaused() const { return m_paused; }
    // Index into QuarterTicksPerEvent.
    int speed() const { return m_speed; }
    // "¼×" to "8×", as the menu and the status bar show it.
    static QString speedText(int speed);
    // Ticks run since construction, by timer events and steps.
    qint64 ticksRun() const { return m_ticksRun; }

    // Replaces what one tick runs, e.g. with the tick of a replayed
    // engagement, which pauses the run when the engagement ends.
    void setTick(std::function<void()> tick) { m_tick = std::move(tick); }

public slots:
    void setPaused(bool paused);
    void togglePaused() { setPaused(!m_paused); }
    // One tick, only while paused.
    void step();
    void setSpeed(int speed);
    void faster() { setSpeed(m_speed + 1); }
    void slower() { setSpeed(m_speed - 1); }

signals:
    // After the ticks of one timer event or one step: time to redraw figures.
    void advanced();
    void pausedChanged(bool paused);
    void speedChanged(int speed);

private:
    void onTimeout();
    void runTick();

    QTimer *m_timer;
    std::function<void()> m_tick;
    bool m_paused = false;
    int m_speed = NormalSpeed;
    int m_quarters = 0; // quarter ticks owed, below one tick
    qint64 m_ticksRun = 0;
};

#endif // RUNCONTROL_H
