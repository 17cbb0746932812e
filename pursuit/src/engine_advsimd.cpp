// The Advanced SIMD engine: two engagements side by side on AArch64, where
// every CPU has Advanced SIMD. SLEEF's functions without FMA (advsimdnofma),
// which give the bits of the scalar and x86 forms.

#include "engineentry.h"
#include "lanecells.h"
#include "advsimdlanes.h"

PURSUIT_ENGINE(Advsimd, Pursuit::AdvsimdLanes)
