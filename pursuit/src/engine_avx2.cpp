// The AVX2 engine: four engagements side by side. The doubles use AVX (and
// SLEEF's AVX functions without FMA), the Philox words AVX2's integer lanes.
// Compiled for AVX2 (without FMA contraction) and run only where the CPU has it.

#include "engineentry.h"
#include "lanecells.h"
#include "avx2lanes.h"

PURSUIT_ENGINE(Avx2, Pursuit::Avx2Lanes)
