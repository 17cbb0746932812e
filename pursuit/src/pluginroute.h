#ifndef PURSUIT_PLUGINROUTE_H
#define PURSUIT_PLUGINROUTE_H

#include "plugintable.h"

#include "pursuit/plugins.h"

// Which code runs a law against a target: the built-in kernel, or the kernel
// of the plugin that registered one of them, called with the ids it knows.
namespace Pursuit {

struct PluginRoute
{
    const PluginTable *table = nullptr;    // null: the built-in kernel
    const PluginOrigin *origin = nullptr;  // the plugin's file
    int law = 0;                           // the ids as that code knows them
    int target = 0;

    // The one-lane entries of that code.
    const Plugin::OneLane &oneLane() const;
};

// Throws std::invalid_argument for an id that names nothing, or for a law
// of one plugin against a target of another, which no code runs.
PluginRoute routeOf(int law, int target);

// The one-lane entries of the built-in laws and targets.
extern const Plugin::OneLane BuiltinOneLane;

} // namespace Pursuit

#endif // PURSUIT_PLUGINROUTE_H
