#ifndef TRACETITLE_H
#define TRACETITLE_H

#include "pursuit/run/engagementtrace.h"

#include <QString>

namespace Trace {

using Pursuit::Run::EngagementTrace;
using Pursuit::Run::TraceRow;

// The settings, the seed, the engagement and the summary on one line:
// "coefficient 0.75, turn speed 1.0; seed 42, engagement 7: captured at
// tick 243 (4.86 s)", with ", starting heights P 120, X 400" after the
// turn speed for an envelope's cell, the engagement parameters not at
// their defaults after them (", noise 2.00, delay 3"), and
// "Proportional navigation against Weave: navigation constant 3.0, ..."
// for any law or target but the bench's own. The picture's title.
QString title(const EngagementTrace &trace);

} // namespace Trace

#endif // TRACETITLE_H
