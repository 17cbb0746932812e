// The AVX-512 engine: eight engagements side by side. Compiled for AVX-512F
// (without FMA contraction) and run only where the CPU has it.

#include "engineentry.h"
#include "lanecells.h"
#include "avx512lanes.h"

PURSUIT_ENGINE(Avx512, Pursuit::Avx512Lanes)
