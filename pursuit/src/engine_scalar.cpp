// The scalar engine: one engagement after the other, on the very lane type
// that the window's engagement runs.

#include "engineentry.h"
#include "lanecells.h"
#include "scalarlanes.h"

PURSUIT_ENGINE(Scalar, Pursuit::ScalarLanes)
