// The plugin's one exported entry: its laws and its targets, in order.

#include "deviatedpursuit.h"
#include "pluginkit.h"
#include "steptarget.h"

INTERCEPTION_BENCH_PLUGIN(Pursuit::Plugin::Laws<Pursuit::Kernel::DeviatedPursuit>,
                          Pursuit::Plugin::Targets<Pursuit::Kernel::StepTarget>)
