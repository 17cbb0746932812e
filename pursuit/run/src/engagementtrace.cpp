/*
 * Records one engagement of a cell job tick by tick through runEngagement's callback. Tick 0 gives
 * the start positions, and each later tick gives a row. While recording, it tracks the closest
 * sampled distance. Afterwards it finds the closest distance between samples, assuming both move
 * straight and evenly within each tick. summary() and title() turn the outcome and the job's
 * settings into one line of text.
 */
#include "pursuit/run/engagementtrace.h"

#include "pursuit/run/matchup.h"
#include "pursuit/run/outputnumber.h"
#include "pursuit/run/parametertext.h"

#include "pursuit/benchsettings.h"
#include "pursuit/engagementparams.h"
#include "pursuit/registry.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <string_view>

namespace Pursuit::Run {

namespace {

double dot(Vec2 a, Vec2 b)
{
    return a.x * b.x + a.y * b.y;
}

// The smallest distance between two points moving straight and evenly, one
// from `p0` to `p1`, the other from `x0` to `x1`, over the same time.
double closestMoving(Vec2 p0, Vec2 p1, Vec2 x0, Vec2 x1)
{
    // Minimizes |start + change·t| over t in [0, 1], where t = -start·change / |change|². With
    // start (2, 0) and change (-4, 0), t = 8 / 16 = 0.5 and the distance is 0: the two pass each
    // other between samples. Without relative motion, t is 0.
    const Vec2 start = p0 - x0;
    const Vec2 change = (p1 - x1) - start;
    const double speed = dot(change, change);
    const double t = speed > 0 ? std::clamp(-dot(start, change) / speed, 0.0, 1.0) : 0.0;
    const Vec2 at = start + change * t;
    return std::hypot(at.x, at.y);
}

} // namespace

EngagementTrace EngagementTrace::record(const CellJob &job, std::uint32_t engagement)
{
    EngagementTrace trace;
    trace.m_job = job;
    trace.m_engagement = engagement;
    double closest = std::numeric_limits<double>::infinity();
    // Tick 0 only sets the starts and adds no row, so rows[k] is tick k + 1, which
    // interceptorBefore() relies on.
    trace.m_outcome = runEngagement(job, engagement, [&trace, &closest](const TickRecord &record) {
        if (record.tick == 0) {
            trace.m_targetStart = record.target;
            trace.m_interceptorStart = record.interceptor;
            return;
        }
        trace.m_rows.push_back({record.tick, record.target, record.interceptor, record.heading,
                                record.aim, record.distance, record.measured, record.rate,
                                record.filteredRate, record.turn, record.atLimit});
        // Wrapped ticks are skipped because a wrap jumps position. The strict < keeps the earliest
        // tick on ties.
        if (!record.wrapped && record.distance < closest) {
            closest = record.distance;
            trace.m_closestTick = record.tick;
        }
    });

    // Every tick's motion, from the previous row (or the starts) to its own;
    // an escape's last tick ends with P's wrap, which is no motion.
    const std::vector<TraceRow> &rows = trace.m_rows;
    // After a capture every row moved. After an escape the last row is P's wrap, so it is left
    // out. With no rows, nothing moved.
    const std::size_t moving =
            trace.m_outcome.captured || rows.empty() ? rows.size() : rows.size() - 1;
    double geometric = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < moving; ++i) {
        const Vec2 p0 = i == 0 ? trace.m_targetStart : rows[i - 1].target;
        const Vec2 x0 = i == 0 ? trace.m_interceptorStart : rows[i - 1].interceptor;
        const double distance = closestMoving(p0, rows[i].target, x0, rows[i].interceptor);
        if (distance < geometric) {
            geometric = distance;
            // If no row moved, m_geometricClosest keeps tick 0, and summary() then leaves it out.
            trace.m_geometricClosest = {distance, rows[i].tick};
        }
    }
    return trace;
}

bool EngagementTrace::idealSeeker(const EngagementParams &parameters)
{
    return atDefaults(parameters, ParameterGroup::Seeker);
}

// Takes up to two names and skips empty entries; a null rateNames gives none. For "a,,b,c" it
// yields a and b: "a" is taken, the empty entry before "b" is skipped, and after "b" the limit
// stops the loop.
std::vector<std::string> EngagementTrace::rateColumns(int law)
{
    // Comma-separated; a rate has two coordinates at most.
    std::vector<std::string> names;
    const char *text = lawInfo(law)->rateNames;
    std::string_view rest = text ? text : "";
    while (!rest.empty() && names.size() < 2) {
        // find() gives npos after the last name; min turns that into the end of the text.
        const std::size_t comma = std::min(rest.find(','), rest.size());
        if (comma > 0)
            names.emplace_back(rest.substr(0, comma));
        // min keeps the removal within the text when the last name had no comma after it.
        rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
    return names;
}

// rows[tick - 1] is the tick's own row, so rows[tick - 2] is the one before it. Tick 1 follows the
// start.
Vec2 EngagementTrace::interceptorBefore(std::uint32_t tick) const
{
    assert(tick >= 1 && tick <= m_rows.size());
    if (tick == 1)
        return m_interceptorStart;
    return m_rows[tick - 2].interceptor;
}

std::string EngagementTrace::summary() const
{
    std::string text;
    if (m_outcome.captured) {
        text = "captured at tick " + std::to_string(m_outcome.ticks) + " ("
                + fixedNumber(m_outcome.ticks * SecondsPerTick, 2) + " s)";
    } else {
        text = "escaped after " + std::to_string(m_outcome.ticks)
                + " ticks; closest approach " + fixedNumber(m_outcome.closestApproach, 3)
                + " at tick " + std::to_string(m_closestTick);
    }
    // Tick 0 means no moving step was measured.
    if (m_geometricClosest.tick == 0)
        return text;
    return text + "; moving straight, closest " + fixedNumber(m_geometricClosest.distance, 3)
            + " during tick " + std::to_string(m_geometricClosest.tick);
}

std::string EngagementTrace::title() const
{
    const LawInfo &law = *lawInfo(m_job.law);
    const Matchup matchup{&law, targetInfo(m_job.target), m_job.targetParams};
    // The lead law's gain is "coefficient" here, as it always was.
    const std::string gainName = law.id == LeadLawId ? "coefficient" : law.gainTitle;
    std::string settings = gainName + ' ' + law.gainScale.valueText(m_job.params.gain)
            + ", turn speed " + TurnSpeedSlider.valueText(m_job.params.turnSpeed);
    if (!matchup.isStandard())
        settings = matchup.title() + ": " + settings;
    // Starting heights appear only for a fixed start.
    if (m_job.fixedStart) {
        settings += ", starting heights P " + fixedNumber(m_job.targetStartY, 0) + ", X "
                + fixedNumber(m_job.interceptorStartY, 0);
    }
    const std::string changed = ParameterText::changedText(m_job.engagement);
    if (!changed.empty())
        settings += ", " + changed;
    return settings + "; seed " + std::to_string(m_job.seed) + ", engagement "
            + std::to_string(m_engagement) + ": " + summary();
}

} // namespace Pursuit::Run
