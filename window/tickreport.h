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
};

#endif // TICKREPORT_H
