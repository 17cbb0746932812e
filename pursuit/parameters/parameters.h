#ifndef PURSUIT_PARAMETERS_PARAMETERS_H
#define PURSUIT_PARAMETERS_PARAMETERS_H

// Every engagement parameter: one line each.
#include "targetspeed.h"
#include "jittermax.h"
#include "interceptorspeed.h"
#include "boostrange.h"
#include "captureradius.h"
#include "seekernoise.h"
#include "seekerbias.h"
#include "seekerdelay.h"
#include "seekerfilter.h"
#include "airframelag.h"

// A build of the registry for a test may register trial parameters beside
// these (tests/registration/trialparameter.h): the file this names.
#ifdef PURSUIT_TRIAL_PARAMETERS
#include PURSUIT_TRIAL_PARAMETERS
#endif

#endif // PURSUIT_PARAMETERS_PARAMETERS_H
