#ifndef PURSUIT_RUN_ENGAGEMENTTRACE_H
#define PURSUIT_RUN_ENGAGEMENTTRACE_H

#include "pursuit/laneengine.h"
#include "pursuit/vec2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Pursuit::Run {

// One tick of a traced engagement, in scene coordinates.
struct TraceRow
{
    std::uint32_t tick = 0; // from 1
    Vec2 target;            // P after its step (x = 0 after a wrap)
    Vec2 interceptor;       // X after its step, before any restart a capture causes
    double heading = 0;     // X's heading after the turn, degrees
    Vec2 aim;               // where the law predicted P
    double distance = 0;    // P after its step to X before its step
    // What the seeker gave the law: P measured (noise, bias and delay
    // applied), and the law's rate (EngagementTrace::rateColumns()) from the
    // true positions without a filter and filtered, as the law used it.
    Vec2 measured;
    Vec2 rate;
    Vec2 filteredRate;
    double turn = 0;      // X's turn this tick, degrees; 0 on P's wrapping tick
    bool atLimit = false; // the turn was at the turn limit
};

// One headless engagement recorded tick by tick, on the scalar path that the
// sweep's engines match bit for bit: the same outcome and tick as the sweep.
class EngagementTrace
{
public:
    static EngagementTrace record(const CellJob &job, std::uint32_t engagement);

    const CellJob &job() const { return m_job; }
    std::uint32_t engagement() const { return m_engagement; }
    Vec2 targetStart() const { return m_targetStart; }
    Vec2 interceptorStart() const { return m_interceptorStart; }
    const std::vector<TraceRow> &rows() const { return m_rows; }
    const EngagementOutcome &outcome() const { return m_outcome; }

    // Whether the law saw P exactly: every parameter of the seeker's group
    // (noise, bias, delay, filter, as registered) at its default.
    static bool idealSeeker(const EngagementParams &parameters);
    bool idealSeeker() const { return idealSeeker(m_job.engagement); }
    // The names of the rate the law takes from the measurements, one for
    // each coordinate of TraceRow::rate it fills: {"los_rate"},
    // {"p_velocity_x", "p_velocity_y"}; none for a law that takes none.
    std::vector<std::string> rateColumns() const { return rateColumns(m_job.law); }
    static std::vector<std::string> rateColumns(int law);

    // The tick whose measured distance was the closest approach (the first
    // of equals), counting only the ticks before a wrap; 0 for none.
    std::uint32_t closestTick() const { return m_closestTick; }
    // The closest approach with both points moving straight within each
    // tick, from where the tick found them to where it left them: the
    // smallest distance between the two moving points over the ticks before
    // a wrap (P's jump to the left edge is no motion). It can be well below
    // the law's measured distances, which are taken once a tick.
    struct Approach
    {
        double distance = 0;
        std::uint32_t tick = 0; // the tick during which it happened; 0 for none
    };
    Approach geometricClosest() const { return m_geometricClosest; }
    // X before its step in `tick` (1 to the last tick, not a wrap's tick):
    // where the law measured the distance from.
    Vec2 interceptorBefore(std::uint32_t tick) const;

    // "captured at tick 243 (4.86 s); moving straight, closest 8.113 during
    // tick 243" or "escaped after 616 ticks; closest approach 23.418 at tick
    // 201; moving straight, closest 21.907 during tick 201".
    std::string summary() const;
    // The settings, the seed, the engagement and the summary on one line:
    // "coefficient 0.75, turn speed 1.0; seed 42, engagement 7: captured at
    // tick 243 (4.86 s)", with ", starting heights P 120, X 400" after the
    // turn speed for an envelope's cell, the engagement parameters not at
    // their defaults after them (", noise 2.00, delay 3"), and
    // "Proportional navigation against Weave: navigation constant 3.0, ..."
    // for any law or target but the bench's own. The picture's title.
    std::string title() const;

private:
    CellJob m_job;
    std::uint32_t m_engagement = 0;
    Vec2 m_targetStart;
    Vec2 m_interceptorStart;
    std::vector<TraceRow> m_rows;
    EngagementOutcome m_outcome;
    std::uint32_t m_closestTick = 0;
    Approach m_geometricClosest;
};

} // namespace Pursuit::Run

#endif // PURSUIT_RUN_ENGAGEMENTTRACE_H
