#ifndef TICKREPORT_H
#define TICKREPORT_H

#include <QPointF>

// What the window's latest tick did, for whatever watches the run (the live
// statistics, the overlays) without reaching into the core.
struct TickReport
{
    bool wrapped = false;     // P passed the right edge: the approach escaped, X restarted
    bool intercepted = false; // X captured P: both points restarted
    double distance = 0;      // from X before its step to P, true
    QPointF aim;              // the point the law steered X for
    QPointF aimFrom;          // X before its step, where the law aimed from
    double commandedHeading = 0; // degrees: the heading the law asked for, before the turn limit

    // Whether the law steered for its aim point: the heading it asked for
    // points from X at that point (the lead law, a deviated pursuit). A law
    // that steers by a rate (proportional navigation) asks for a heading of
    // its own and names where it sees P as its aim, which says nothing more.
    bool steeredForAim() const;
};

#endif // TICKREPORT_H
