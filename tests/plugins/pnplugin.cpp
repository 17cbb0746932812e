/*
 * Exports PnPlugin as a plugin law, with an empty target list.
 */
#include "pluginkit.h"
#include "pnplugin.h"

INTERCEPTION_BENCH_PLUGIN(Pursuit::Plugin::Laws<Pursuit::Kernel::PnPlugin>,
                          Pursuit::Plugin::Targets<>)
