#ifndef REPLAYNAVIGATOR_H
#define REPLAYNAVIGATOR_H

#include <cstdint>

class MovingPointWindow;
class RunStatistics;

// Moves a replay to any of its ticks, backwards too: the replayed
// engagement starts again and runs its ticks up to that one, exactly as
// stepping runs them. Its draws come from the engagement's own counter
// stream, so the window then stands bit for bit where steps from the start
// would have left it: the points, the heading, the trails, the latest
// tick's report and the statistics (each tick recorded as a step records it).
class ReplayNavigator
{
public:
    // Both must outlive the navigator.
    ReplayNavigator(MovingPointWindow &window, RunStatistics &statistics);

    // The ticks the replay has run: 0 at its start. 0 without a replay.
    std::uint32_t tick() const;
    // The engagement's last tick, which captures or lets P escape: the
    // headless run's, known before the replay gets there. 0 without a replay.
    std::uint32_t lastTick() const;
    // The tick of the closest approach: the first with the smallest distance
    // the law measured, counting the ticks before a wrap only, as the trace
    // names it; 0 without a replay or such a tick.
    std::uint32_t closestTick() const;

    // Runs the replay from its start to `tick`, or to its last tick when
    // `tick` lies beyond. Does nothing without a replay.
    void goTo(std::uint32_t tick);
    // One tick back; nothing at the start.
    void stepBack();

private:
    // The replayed engagement run ahead to its end, drawing nothing.
    struct Course
    {
        std::uint32_t lastTick = 0;
        std::uint32_t closestTick = 0;
    };
    // On the window's own path (the core's engagement, not the headless
    // engines, whose first run would end the loading of plugins).
    Course course() const;

    MovingPointWindow &m_window;
    RunStatistics &m_statistics;
};

#endif // REPLAYNAVIGATOR_H
