/*
 * Exports a plugin with the single law NearDeviatedPursuit and no targets.
 */
#include "nearplugin.h"
#include "pluginkit.h"

INTERCEPTION_BENCH_PLUGIN(Pursuit::Plugin::Laws<Pursuit::Kernel::NearDeviatedPursuit>,
                          Pursuit::Plugin::Targets<>)
