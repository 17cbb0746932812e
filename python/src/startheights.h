#ifndef STARTHEIGHTS_H
#define STARTHEIGHTS_H

#include "pursuit/celljob.h"

#include <cstdint>

namespace Binding::StartHeights {

// Where P and X start, in scene units from the top.
struct Heights
{
    double target = 0;
    double interceptor = 0;
};

// The starting heights of engagement `engagement` of `job`: the fixed ones of
// an envelope's cell, or the two the reset draws from the engagement's
// stream, by the core's own reset.
Heights of(const Pursuit::CellJob &job, std::uint32_t engagement);

} // namespace Binding::StartHeights

#endif // STARTHEIGHTS_H
