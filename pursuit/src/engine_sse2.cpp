// The SSE2 engine: two engagements side by side. Every x86-64 CPU has SSE2,
// so it serves where AVX2 is missing. SLEEF's SSE2 functions without FMA.

#include "engineentry.h"
#include "lanecells.h"
#include "sse2lanes.h"

PURSUIT_ENGINE(Sse2, Pursuit::Sse2Lanes)
