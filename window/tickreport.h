#ifndef TICKREPORT_H
#define TICKREPORT_H

#include <QPointF>

// What the window's latest tick did, for whatever watches the run (the live
// statistics, the overlays, the approach's record) without reaching into the core.
struct TickReport
{
    bool wrapped = false;     // P passed the right edge: the approach escaped, X restarted
    bool intercepted = false; // X captured P: both points restarted
    double distance = 0;      // from X before its step to P, true
    QPointF aim;              // the point the law steered X for
    QPointF aimFrom;          // X before its step, where the law aimed from
    double commandedHeading = 0; // degrees: the heading the law asked for, before the turn limit
    QPointF target;           // P after its step (at the left edge after a wrap), before a capture's restart
    QPointF stepped;          // P after its step, before a wrap puts it at the left edge
    QPointF interceptor;      // X after its step, before a capture's restart
    double heading = 0;       // X's heading after the turn, degrees
    QPointF measured;         // P as the seeker gave it to the law
    QPointF rate;             // the law's rate as it used it, filtered

    // Whether the law steered for its aim point: the heading it asked for
    // points from X at that point (the lead law, a deviated pursuit). A law
    // that steers by a rate (proportional navigation) asks for a heading of
    // its own and names where it sees P as its aim, which says nothing more.
    bool steeredForAim() const;
};

#endif // TICKREPORT_H
