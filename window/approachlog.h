#ifndef APPROACHLOG_H
#define APPROACHLOG_H

#include "tickreport.h"

#include "pursuit/run/engagementtrace.h"

#include <QByteArray>
#include <QPointF>

#include <memory>
#include <vector>

class MovingPointWindow;

namespace Pursuit {
class Engagement;
class RandomSource;
}

// The window's approach in progress, tick by tick, in the trace's rows: what
// File ▸ Export approach as CSV writes for an approach that no headless
// engagement reproduces. Only the approach under way is kept (the one that
// just ended until the next tick starts another), so it takes the memory of
// one approach however long the window runs, and at most MaxRows rows.
//
// A row is what interception-trace writes for the same tick: P after its
// step, X after its step before a capture's restart; an escape's row has P
// just past the right edge and X where it stood. With a seeker that is not
// ideal, the law's rate on the true positions, unfiltered, comes from a
// second engagement that steers by the true positions beside the window's,
// as the trace keeps a second state of the law.
class ApproachLog
{
public:
    ApproachLog();
    ~ApproachLog();
    ApproachLog(const ApproachLog &) = delete;
    ApproachLog &operator=(const ApproachLog &) = delete;

    // More rows than this and the oldest half goes (an approach whose P
    // hardly moves); an approach across the scene takes about 600.
    static constexpr qsizetype MaxRows = qsizetype(1) << 17;

    // A new approach starts from the window's present points and heading.
    void restart(const MovingPointWindow &window);
    // Takes the tick the window has just run.
    void record(const TickReport &tick, const MovingPointWindow &window);

    const std::vector<Pursuit::Run::TraceRow> &rows() const { return m_rows; }
    // "captured" or "escaped" once the approach ended; empty while it runs.
    QByteArray event() const { return m_event; }
    // The rows as interception-trace writes them, under the window's law
    // and engagement model.
    QByteArray csv(const MovingPointWindow &window) const;

private:
    void keepFrom(const MovingPointWindow &window);
    Pursuit::Run::TraceRow escapeRow(const TickReport &tick) const;
    Pursuit::Run::TraceRow tickRow(const TickReport &tick) const;
    void append(const Pursuit::Run::TraceRow &row);
    // The truth's engagement started afresh from the window's law, target
    // and state; none with an ideal seeker.
    void startTruth(const MovingPointWindow &window);
    // The law's unfiltered rate on the true positions under the window's
    // gains: P at `target` after
    // its step from `lastTarget`, X at `interceptor` heading `heading`.
    Pursuit::Vec2 trueRate(const MovingPointWindow &window, const QPointF &target,
                     const QPointF &lastTarget, const QPointF &interceptor, double heading);

    std::unique_ptr<Pursuit::RandomSource> m_truthDraws; // what a capture's restart draws
    std::unique_ptr<Pursuit::Engagement> m_truth;
    std::vector<Pursuit::Run::TraceRow> m_rows;
    QByteArray m_event;
    quint32 m_ticks = 0;
    // Where the last tick left P (an escape's row steps it past the edge),
    // and X with its heading (an escape's row shows them).
    QPointF m_target;
    QPointF m_interceptor;
    double m_heading = 0;
};

#endif // APPROACHLOG_H
