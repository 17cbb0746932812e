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

#endif // PURSUIT_PARAMETERS_PARAMETERS_H
